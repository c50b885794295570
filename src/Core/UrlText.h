#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vanto {

// URLs kept as their absolute text, with the few readings the model needs. The text is what the
// platform hands over (percent-encoded); nothing here normalises it.
namespace UrlText {
// True for a URL reference made only of the characters a URL may hold: ASCII letters, digits,
// the reserved and unreserved marks, and "%" followed by two hexadecimal digits. Empty text,
// spaces, control characters and other bytes are refused.
bool isValid(std::string_view url);
// The scheme as written ("HTTPS" stays upper-case), or nothing for a reference without one.
std::optional<std::string> scheme(std::string_view url);
// The host as written in the URL (percent-encoded form, brackets of an IPv6 literal removed),
// or nothing when the URL has no host or an empty one.
std::optional<std::string> host(std::string_view url);
// A URL whose scheme is "file" in any case.
bool isFileURL(std::string_view url);
// The percent-decoded path of a file URL, without a trailing slash (except for "/"). The bytes
// are returned as decoded; they need not be UTF-8.
std::optional<std::string> filePath(std::string_view url);
// The file URL of an absolute path, percent-encoding what a URL cannot carry as it is.
std::string fileURL(std::string_view path);
} // namespace UrlText

} // namespace vanto
