/*
 * Pins down how a URL string becomes an action, from the finished decision down to the number and
 * query readers beneath it. One table runs whole URLs through decide, a second test feeds text to
 * wholeNumber and decimalNumber, and the last looks at parse and its decoded query items. Bad
 * input ends in an empty action, a fallback value or nullopt, and the tests fix which of these
 * applies where.
 */
#include <gtest/gtest.h>

#include "Core/UrlCommand.h"

using namespace vanto::UrlCommand;

namespace {
// A row that gives {} for action expects a value-initialised Action, which stands for a URL that
// asks for nothing.
struct Case {
    const char* url;
    Action action;
};
} // namespace

TEST(UrlCommand, EveryHostAndParameter) {
    // Hosts and values match by exact case: "Shelf" falls back to home and "OPEN" yields nothing.
    // Unreadable awake minutes become 0, while 9000000000000000000 is readable and gets capped at
    // kMaxMinutes. For a timer, usable minutes win over action=stop, so 5 with stop starts 300 s,
    // but 0 or "abc" with stop cancels. The scheme, user, port, path and fragment do not affect
    // the choice, whereas a raw blank or a bad escape such as %zz rejects the whole URL.
    const Case cases[] = {
        {"vanto://open", OpenTab{Tab::home}},
        {"vanto://open?tab=shelf", OpenTab{Tab::shelf}},
        {"vanto://open?tab=Shelf", OpenTab{Tab::home}},
        {"vanto://open?tab=", OpenTab{Tab::home}},
        {"vanto://ai", OpenTab{Tab::home}},
        {"vanto://shelf", OpenTab{Tab::shelf}},
        {"vanto://close", CloseAll{}},
        {"vanto://toggle", Toggle{}},
        {"vanto://awake", AwakeOn{0}},
        {"vanto://awake?minutes=0", AwakeOn{0}},
        {"vanto://awake?minutes=-5", AwakeOn{-5}},
        {"vanto://awake?minutes=45", AwakeOn{45}},
        {"vanto://awake?minutes=1.5", AwakeOn{0}},
        {"vanto://awake?minutes=%2045", AwakeOn{0}},
        {"vanto://awake?minutes=99999999999999999999", AwakeOn{0}},
        {"vanto://awake?minutes=9000000000000000000", AwakeOn{kMaxMinutes}},
        {"vanto://awake?action=off&minutes=30", AwakeOff{}},
        {"vanto://task?text=Call%20mum%20tomorrow%20at%209", AddTask{"Call mum tomorrow at 9"}},
        {"vanto://task?text=1+1", AddTask{"1+1"}},
        {"vanto://task?text=", {}},
        {"vanto://task", {}},
        {"vanto://settings?page=about", ShowSettings{"about"}},
        {"vanto://settings?page=About", ShowSettings{std::nullopt}},
        {"vanto://settings", ShowSettings{std::nullopt}},
        {"vanto://timer?minutes=0.5", StartTimer{30, ""}},
        {"vanto://timer?minutes=5&label=Tea", StartTimer{300, "Tea"}},
        {"vanto://timer?minutes=5&minutes=10", StartTimer{300, ""}},
        {"vanto://timer?minutes=5&action=stop", StartTimer{300, ""}},
        {"vanto://timer?minutes=abc&action=stop", CancelTimer{}},
        {"vanto://timer?minutes=0&action=stop", CancelTimer{}},
        {"vanto://timer?minutes=inf", {}},
        {"vanto://timer?minutes=1e400", {}},
        {"vanto://timer?minutes=1e300", StartTimer{double(kMaxMinutes) * 60, ""}},
        {"vanto://timer", {}},
        {"vanto://demo?moment=volume&level=0.3", Demo{Demo::Kind::volume, 0.3}},
        {"vanto://demo?moment=volume", Demo{Demo::Kind::volume, 0.6}},
        {"vanto://demo?moment=brightness&level=nan", Demo{Demo::Kind::brightness, 0.7}},
        {"vanto://demo?moment=charging", Demo{Demo::Kind::charging}},
        {"vanto://demo?moment=low", Demo{Demo::Kind::low}},
        {"vanto://demo?moment=airpods", Demo{Demo::Kind::airpods, 0, "AirPods Pro"}},
        {"vanto://demo?moment=airpods&name=Studio", Demo{Demo::Kind::airpods, 0, "Studio"}},
        {"vanto://demo?moment=timerdone", Demo{Demo::Kind::timerDone}},
        {"vanto://demo?moment=meeting", Demo{Demo::Kind::meeting, 0, "", "Design review"}},
        {"vanto://demo?moment=meteor", {}},
        {"vanto://demo", {}},
        {"vanto://OPEN", {}},
        {"vanto://unknown", {}},
        {"vanto:open", {}},
        {"other://open?tab=shelf", OpenTab{Tab::shelf}},
        {"vanto://user@open:8080/path?tab=shelf#frag", OpenTab{Tab::shelf}},
        {"not a url", {}},
        {"vanto://open?tab=sh elf", {}},
        {"vanto://timer?minutes=%zz", {}},
        {"", {}},
        {"://open", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(decide(c.url), c.action) << c.url;
}

TEST(UrlCommand, NumbersAreStrict) {
    EXPECT_EQ(wholeNumber("+12"), 12);
    EXPECT_EQ(wholeNumber("-9223372036854775808"), INT64_MIN);
    // One past INT64_MAX must give nullopt, not wrap round to a negative number.
    EXPECT_EQ(wholeNumber("9223372036854775808"), std::nullopt);
    // Blanks, exponents, hex and a digit outside ASCII are refused; the number has to fill the
    // whole text.
    for (const char* bad : {"", "+", " 1", "1 ", "1e3", "0x10", "١"}) EXPECT_EQ(wholeNumber(bad), std::nullopt) << bad;
    EXPECT_EQ(decimalNumber("2.5e1"), 25);
    EXPECT_EQ(decimalNumber(".5"), 0.5);
    EXPECT_EQ(decimalNumber("5."), 5);
    EXPECT_EQ(decimalNumber("-0.25"), -0.25);
    // A point or an exponent needs digits beside it: ".5" and "5." pass above, but "." and "1e" do
    // not. 1e999 is well formed yet too large for a double, so it is refused as well.
    for (const char* bad : {"", ".", "e5", "1e", "1,5", "nan", "infinity", " 1", "1e999"})
        EXPECT_EQ(decimalNumber(bad), std::nullopt) << bad;
}

TEST(UrlCommand, QueryItemsDecodeAndTheFirstValueWins) {
    // %41 decodes to A and %2b to +, while a literal + stays a plus and is not turned into a
    // blank. A name without "=" has an empty value, which differs from the nullopt of a name that
    // is absent.
    auto p = parse("vanto://x?a=1&a=2&b&c=%41%2b+&=v");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->value("a"), "1");
    EXPECT_EQ(p->value("b"), "");
    EXPECT_EQ(p->value("c"), "A++");
    EXPECT_EQ(p->value(""), "v");
    EXPECT_EQ(p->value("d"), std::nullopt);
    // A value past what a double holds is no number, however long.
    std::string huge = "vanto://timer?minutes=" + std::string(100000, '9') + "&action=stop";
    // The 100000 nines overflow to no number, so the minutes count as unusable and action=stop
    // decides.
    EXPECT_EQ(decide(huge), Action(CancelTimer{}));
}
