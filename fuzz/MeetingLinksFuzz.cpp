// Event texts (URL, location, notes, split at NUL bytes) through the link detector and the
// meeting-link recogniser, and every link found through the native-application rewrite.
#include <optional>
#include <string>
#include <vector>

#include "Core/LinkDetector.h"
#include "Core/MeetingLinks.h"
#include "Core/UrlParts.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<std::optional<std::string>> texts;
    // Yields one to three texts: "a", NUL, "b" gives two, and empty input gives one empty text.
    // Whatever follows a third NUL is left out of the texts, though the last call below still gets
    // the whole input.
    for (std::size_t start = 0; texts.size() < 3;) {
        const std::size_t nul = all.find('\0', start);
        texts.emplace_back(std::string(all.substr(start, nul == std::string_view::npos ? nul : nul - start)));
        if (nul == std::string_view::npos) break;
        start = nul + 1;
    }
    for (const auto& text : texts) {
        for (const auto& m : LinkDetector::find(*text)) {
            // Checking begin first keeps the subtraction from wrapping, and comparing against the
            // remainder avoids a sum that could overflow. With 10 bytes and begin 7, length may be
            // 1 to 3.
            VANTO_FUZZ_CHECK(m.begin < text->size() && m.length <= text->size() - m.begin && m.length > 0);
            if (auto parts = UrlParts::parse(m.url)) (void)parts->queryItems();
            (void)MeetingLinks::appURL(m.url);
        }
    }
    if (auto link = MeetingLinks::find(texts)) {
        VANTO_FUZZ_CHECK(!link->empty());
        (void)MeetingLinks::appURL(*link);
    }
    (void)MeetingLinks::appURL(all);
    return 0;
}
