/*
 * find() takes the links LinkDetector reports in each text, and accepted() splits each one with
 * UrlParts and judges it by scheme, then host, then for two hosts by path. appURL() is separate:
 * it parses a link again and rewrites it when the host is one it knows. Hosts are lower-cased
 * before they are compared with the table in the header.
 */
#include "Core/MeetingLinks.h"

#include <algorithm>

#include "Core/LinkDetector.h"
#include "Core/UrlParts.h"

namespace vanto::MeetingLinks {

namespace {

// These are positions in the header's table, as are hosts[3] to hosts[5] in appURL(), so
// reordering that table would move the special rules to other hosts.
constexpr std::string_view kZoom = hosts[0];
constexpr std::string_view kZoomGov = hosts[1];
constexpr std::string_view kScheduling = hosts[16];
constexpr std::string_view kSlack = hosts[17];

bool hostMatches(std::string_view host, std::string_view entry) {
    if (host == entry) return true;
    // The dot must sit right before the entry: "us02web.zoom.us" matches "zoom.us", "notzoom.us"
    // does not. The size test keeps the index from going below zero.
    return host.size() > entry.size() && host.ends_with(entry) && host[host.size() - entry.size() - 1] == '.';
}

bool accepted(const std::string& url) {
    auto parts = UrlParts::parse(url);
    if (!parts) return false;
    std::string scheme = Url::lower(parts->scheme);
    // Decided before the host is looked at, because links such as "msteams:/l/..." carry none.
    if (std::find(appSchemes.begin(), appSchemes.end(), scheme) != appSchemes.end()) return true;
    if (scheme != "http" && scheme != "https") return false;
    if (!parts->host) return false;
    std::string host = Url::lower(*parts->host);
    bool known = std::any_of(hosts.begin(), hosts.end(), [&](std::string_view h) { return hostMatches(host, h); });
    if (!known) return false;
    // The host has already matched an entry, so a plain suffix test is enough to pick out this
    // one.
    if (host.ends_with(kScheduling)) return parts->path.starts_with("/video");
    if (host == kSlack) return parts->path.find("huddle") != std::string::npos;
    return true;
}

} // namespace

std::optional<std::string> find(const std::vector<std::optional<std::string>>& texts) {
    for (const auto& text : texts) {
        if (!text || text->empty()) continue;
        for (const auto& match : LinkDetector::find(*text))
            if (accepted(match.url)) return match.url;
    }
    return std::nullopt;
}

std::optional<std::string> appURL(std::string_view url) {
    auto parts = UrlParts::parse(url);
    if (!parts || !parts->host) return std::nullopt;
    std::string host = Url::lower(*parts->host);
    if (hostMatches(host, kZoom) || host.ends_with(kZoomGov)) {
        std::vector<std::string_view> pieces;
        std::string_view path = parts->path;
        while (!path.empty()) {
            auto slash = path.find('/');
            auto piece = path.substr(0, slash);
            // Dropping empty pieces makes "/j/123/" read like "/j/123", and keeps the digit check
            // below from passing on an empty number.
            if (!piece.empty()) pieces.push_back(piece);
            if (slash == std::string_view::npos) break;
            path.remove_prefix(slash + 1);
        }
        // The path is taken as written, so a non-ASCII digit would arrive percent-encoded: plain
        // digits are all a meeting number can hold here.
        if (pieces.size() < 2 || pieces[0] != "j" ||
            !std::all_of(pieces[1].begin(), pieces[1].end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        std::string out = "zoommtg://" + host + "/join?action=join&confno=" + std::string(pieces[1]);
        for (const auto& item : parts->queryItems()) {
            // Only the first pwd item counts; if it has no value, none is added.
            if (item.name != "pwd") continue;
            if (item.value) out += "&pwd=" + Url::percentEncode(*item.value);
            break;
        }
        return out;
    }
    // Only the scheme changes; everything from the first colon on is kept as written.
    if (host == hosts[3] || host == hosts[4] || host == hosts[5]) {
        auto colon = url.find(':');
        return "msteams" + std::string(url.substr(colon));
    }
    return std::nullopt;
}

} // namespace vanto::MeetingLinks
