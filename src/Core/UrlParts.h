#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// The parts of an absolute URL, each as written (percent-encoding kept).
struct UrlParts {
    std::string scheme;              // as written; compare lower-cased
    std::optional<std::string> host; // without user info and port; none without an authority
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    struct QueryItem {
        std::string name;
        std::optional<std::string> value; // percent-decoded; none when the item has no "="
    };

    // None unless the text starts with a scheme followed by ":" and holds no white space.
    static std::optional<UrlParts> parse(std::string_view url);
    std::vector<QueryItem> queryItems() const;
};

namespace Url {
std::string lower(std::string_view s);
std::string percentDecode(std::string_view s);
// Encodes every byte outside the unreserved set (letters, digits, "-._~").
std::string percentEncode(std::string_view s);
} // namespace Url

} // namespace vanto
