// Feeds arbitrary bytes to the URL command parser and its decisions. Built by scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Core/UrlCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto parsed = vanto::UrlCommand::parse(text)) {
        (void)vanto::UrlCommand::decide(*parsed);
        for (const auto& [name, value] : parsed->query) {
            (void)vanto::UrlCommand::wholeNumber(value);
            (void)vanto::UrlCommand::decimalNumber(value);
        }
    }
    (void)vanto::UrlCommand::wholeNumber(text);
    (void)vanto::UrlCommand::decimalNumber(text);
    return 0;
}
