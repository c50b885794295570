#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// Recognises the link of an online meeting among the links of an event, and turns Zoom and Teams
// web links into the links of their desktop applications.
namespace MeetingLinks {
// Hosts of the meeting services; a host matches when it equals an entry or ends in "." and an entry.
inline constexpr std::array<std::string_view, 18> hosts = {
    "zoom.us",         "zoomgov.com",       "meet.google.com", "teams.microsoft.com", "teams.live.com",
    "teams.cloud.microsoft", "webex.com",   "facetime.apple.com", "whereby.com",      "around.co",
    "meet.jit.si",     "chime.aws",         "gotomeeting.com", "meet.goto.com",       "bluejeans.com",
    "join.skype.com",  "cal.com",           "app.slack.com"};
// Schemes that are meeting links whatever their host.
inline constexpr std::array<std::string_view, 4> appSchemes = {"zoommtg", "zoomus", "msteams", "facetime"};

// The first meeting link in the texts, taken in order (absent texts are skipped). Web links count
// only over http and https, so a link can never hand Join a file share or another local scheme.
std::optional<std::string> find(const std::vector<std::optional<std::string>>& texts);
// The desktop application's link for a Zoom join link or a Teams link; none for every other link.
std::optional<std::string> appURL(std::string_view url);
} // namespace MeetingLinks

} // namespace vanto
