#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// Finds the web and meeting-application links in free text (invitations, locations, notes), in
// text order. A link without a scheme ("meet.google.com/abc") is reported as an https link.
namespace LinkDetector {
struct Match {
    std::size_t begin = 0;  // byte offset of the link in the text
    std::size_t length = 0; // bytes
    std::string url;
    friend bool operator==(const Match&, const Match&) = default;
};
std::vector<Match> find(std::string_view text);
} // namespace LinkDetector

} // namespace vanto
