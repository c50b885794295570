#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vanto::test {

// What a reader of a growing log must have handed over once it has seen `text`: every complete
// line that holds the marker, without its line feed, in file order. Plain and slow on purpose.
inline std::vector<std::string> markerLines(std::string_view text, std::string_view marker) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
        const std::string_view line = text.substr(start, end - start);
        if (line.find(marker) != std::string_view::npos) out.emplace_back(line);
    }
    return out;
}

} // namespace vanto::test
