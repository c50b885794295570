// The two outside formats of the AI usage: a Codex log line (the fast reader held to the general
// JSON parser's reading) and the body of the Claude usage answer; and their time stamps.
#include "Core/UsageParsing.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto fast = UsageParsing::codex(text);
    const auto general = UsageParsing::codexByGeneralParser(text);
    VANTO_FUZZ_CHECK(fast == general);
    (void)UsageParsing::claudeLimits(text);
    (void)UsageParsing::date(text);
    return 0;
}
