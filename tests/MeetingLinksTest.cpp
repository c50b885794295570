/*
 * Table tests for the path from free text to a joinable meeting: finding links in text, splitting
 * a URL into parts, choosing the first meeting link and turning it into an application URL. The
 * functions under test are static and take strings, so rows are independent and need no fixture. A
 * new rule is best pinned by a pair of rows, one that passes and a near miss that does not.
 */
#include <gtest/gtest.h>

#include "Core/LinkDetector.h"
#include "Core/MeetingLinks.h"
#include "Core/UrlParts.h"

using namespace vanto;

namespace {
using Texts = std::vector<std::optional<std::string>>;
// Stands both for an absent text in the input and for no link in the expected result.
constexpr auto none = std::nullopt;
} // namespace

// The edges are the hard part. A closing full stop or an outer bracket is dropped, yet the bracket
// in Foo_(bar) stays because it is balanced inside the link. A bare host such as zoom.us/j/99 is
// found too, but not inside a mail address or straight after a letter, as in the last row.
TEST(LinkDetector, FindsLinksInTextOrderWithoutTheirSurroundings) {
    struct Case {
        const char* text;
        std::vector<std::string> urls;
    } cases[] = {
        {"Join: https://zoom.us/j/123. Thanks", {"https://zoom.us/j/123"}},
        {"(https://meet.google.com/abc-defg-hij)", {"https://meet.google.com/abc-defg-hij"}},
        {"see https://en.wikipedia.org/wiki/Foo_(bar), ok", {"https://en.wikipedia.org/wiki/Foo_(bar)"}},
        {"<a href=\"https://teams.microsoft.com/l/meetup-join/x?y=1\">Join</a>",
         {"https://teams.microsoft.com/l/meetup-join/x?y=1"}},
        {"<https://whereby.com/room>", {"https://whereby.com/room"}},
        {"meet.google.com/abc-defg-hij or zoom.us/j/99", {"https://meet.google.com/abc-defg-hij", "https://zoom.us/j/99"}},
        {"msteams:/l/meetup-join/abc zoommtg://zoom.us/join?confno=1", {"msteams:/l/meetup-join/abc", "zoommtg://zoom.us/join?confno=1"}},
        {"mail me at bob@zoom.us, file.txt, e.g. this", {}},
        {"nothing here: https:// and http:", {}},
        {"smb://x.zoom.us/share", {}},
        // Separators of other scripts end a link and may stand right before one: a no-break space, a
        // zero-width space, a full-width colon or bracket, an ideographic space, curly quotes.
        {"https://zoom.us/j/123\u00A0(Passcode 1)", {"https://zoom.us/j/123"}},
        {"Join:\u00A0https://zoom.us/j/123", {"https://zoom.us/j/123"}},
        {"https://zoom.us/j/123\u200Bnext", {"https://zoom.us/j/123"}},
        {"\u200Bmeet.google.com/abc-defg-hij\u200B", {"https://meet.google.com/abc-defg-hij"}},
        {"\u4F1A\u8B70\uFF1Ahttps://zoom.us/j/5\uFF08\u30D1\u30B9\uFF09", {"https://zoom.us/j/5"}},
        {"\u3000https://whereby.com/room\u3001ok", {"https://whereby.com/room"}},
        {"\u201Chttps://whereby.com/room\u201D", {"https://whereby.com/room"}},
        // Letters of other scripts stay inside; bytes that are not UTF-8 end the link.
        {"https://de.wikipedia.org/wiki/K\u00E4se ok", {"https://de.wikipedia.org/wiki/K\u00E4se"}},
        {"https://zoom.us/j/7\xff\xfe", {"https://zoom.us/j/7"}},
        {"caf\u00E9zoom.us/j/7", {}},
    };
    // Compares the whole list, so an extra link fails the row just as a missing one does.
    for (const auto& c : cases) {
        std::vector<std::string> urls;
        for (const auto& m : LinkDetector::find(c.text)) urls.push_back(m.url);
        EXPECT_EQ(urls, c.urls) << c.text;
    }
}

TEST(UrlParts, KeepsPartsAsWrittenAndDecodesQueryValues) {
    // One URL covers the parts that are easily mixed up: user info and port must not leak into the
    // host, and the case of scheme and host is kept.
    auto p = UrlParts::parse("HTTPS://user:pw@Us02Web.Zoom.us:443/j/12%33?pwd=a%2Bb&flag&x=#frag");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->scheme, "HTTPS");
    EXPECT_EQ(p->host, "Us02Web.Zoom.us");
    // The path stays encoded, although %33 is just the digit 3; decoding applies to query values,
    // where %2B becomes a plus sign.
    EXPECT_EQ(p->path, "/j/12%33");
    EXPECT_EQ(p->fragment, "frag");
    auto items = p->queryItems();
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].value, "a+b");
    // A name without an equals sign has no value, while "x=" has an empty one. The application URL
    // for Zoom depends on this difference.
    EXPECT_EQ(items[1].value, std::nullopt);
    EXPECT_EQ(items[2].value, "");
    EXPECT_FALSE(UrlParts::parse("no scheme here"));
    // A scheme must begin with a letter.
    EXPECT_FALSE(UrlParts::parse("1http://x"));
}

// The first meeting link wins, not the first link: in the second row example.com is passed over
// for the Meet address behind it. The result is returned as written, so the upper-case host keeps
// its case.
TEST(MeetingLinks, FindsTheFirstMeetingLinkInTextOrder) {
    struct Case {
        // In order of priority: URL, location, notes. Trailing texts may be left out.
        Texts texts;
        std::optional<std::string> link;
    } cases[] = {
        // URL before location before notes.
        {{"https://zoom.us/j/1", "https://meet.google.com/a", "https://webex.com/b"}, "https://zoom.us/j/1"},
        {{none, "Room 4", "first https://example.com/x then https://meet.google.com/abc"}, "https://meet.google.com/abc"},
        {{"", none, "https://whereby.com/r"}, "https://whereby.com/r"},
        // Host case is ignored; a subdomain passes; a host merely ending in the letters does not.
        {{"https://US02WEB.ZOOM.US/j/5"}, "https://US02WEB.ZOOM.US/j/5"},
        {{"https://evilzoom.us/j/5"}, none},
        // Scheduling rooms need /video (case-sensitive; a plain suffix test on the host).
        {{"https://cal.com/video/abc"}, "https://cal.com/video/abc"},
        {{"https://app.cal.com/Video/abc"}, none},
        {{"https://cal.com/team/meet"}, none},
        {{"https://xcal.com/video/abc"}, none},
        // Slack: only huddles on the exact host; a subdomain is not held to the rule.
        {{"https://app.slack.com/huddle/T1/C2"}, "https://app.slack.com/huddle/T1/C2"},
        {{"https://app.slack.com/client/T1/C2"}, none},
        {{"https://app.slack.com/Huddle/T1"}, none},
        {{"https://x.app.slack.com/client/T1"}, "https://x.app.slack.com/client/T1"},
        // Teams on a subdomain is a meeting link.
        {{"https://eu.teams.microsoft.com/l/x"}, "https://eu.teams.microsoft.com/l/x"},
        // Application schemes by themselves; other schemes never pass the host test.
        {{"facetime://someone"}, "facetime://someone"},
        {{"ftp://zoom.us/j/1"}, none},
        {{none, none, none}, none},
    };
    for (const auto& c : cases) {
        std::string label;
        // An absent text is printed as a marker, since an empty optional must not be dereferenced.
        for (const auto& t : c.texts) label += (t ? *t : "<none>") + " | ";
        EXPECT_EQ(MeetingLinks::find(c.texts), c.link) << label;
    }
}

// For Zoom, the number after /j/ becomes confno and pwd is carried over, while uname is dropped
// and the host is lowered. The number must be digits throughout, so 123abc gives nothing. For
// Teams just the scheme changes; path, query and fragment stay as they are.
TEST(MeetingLinks, AppURLForZoomAndTeamsOnly) {
    struct Case {
        const char* url;
        // An empty pwd is kept as "pwd=", a pwd without an equals sign is left out. Escapes stay
        // escaped: a decoded %26 would split the password at the ampersand.
        std::optional<std::string> app;
    } cases[] = {
        {"https://us02web.zoom.us/j/123456?pwd=abc&uname=x", "zoommtg://us02web.zoom.us/join?action=join&confno=123456&pwd=abc"},
        {"https://ZOOM.us/j/42/extra", "zoommtg://zoom.us/join?action=join&confno=42"},
        {"https://zoom.us/j/42?pwd=", "zoommtg://zoom.us/join?action=join&confno=42&pwd="},
        {"https://zoom.us/j/42?pwd", "zoommtg://zoom.us/join?action=join&confno=42"},
        {"https://zoom.us/j/42?pwd=a%20b%26c", "zoommtg://zoom.us/join?action=join&confno=42&pwd=a%20b%26c"},
        {"https://agency.zoomgov.com/j/7", "zoommtg://agency.zoomgov.com/join?action=join&confno=7"},
        {"https://zoom.us/j/123abc", none},
        {"https://zoom.us/s/123", none},
        {"https://zoom.us/J/123", none},
        {"https://zoom.us/j/", none},
        {"zoommtg://zoom.us/join?confno=1", none},
        {"https://teams.microsoft.com/l/meetup-join/19%3ameeting/0?context=%7b%7d#x",
         "msteams://teams.microsoft.com/l/meetup-join/19%3ameeting/0?context=%7b%7d#x"},
        {"https://teams.live.com/meet/123", "msteams://teams.live.com/meet/123"},
        {"https://eu.teams.microsoft.com/l/x", none},
        {"https://meet.google.com/abc", none},
    };
    // A meeting link need not have an application URL: the eu.teams.microsoft.com host passes
    // MeetingLinks::find but yields none here.
    for (const auto& c : cases) EXPECT_EQ(MeetingLinks::appURL(c.url), c.app) << c.url;
}
