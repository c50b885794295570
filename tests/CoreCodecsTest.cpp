#include <gtest/gtest.h>
#include <vector>

#include "Core/Base64.h"
#include "Core/Iso8601.h"

using namespace vanto;
using namespace std::chrono;

TEST(Base64, RoundTripsAndSkipsOnlyWhenLenient) {
    for (const std::string& s : std::vector<std::string>{"", "f", "fo", "foo", "foob", "fooba", "foobar", std::string("\0\xff\x10", 3)})
        EXPECT_EQ(Base64::decode(Base64::encode(s), false), s);
    EXPECT_EQ(Base64::encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(Base64::decode("Zm9v\nYmFy", true), "foobar");
    EXPECT_EQ(Base64::decode("Zm9v\nYmFy", false), std::nullopt);
    EXPECT_EQ(Base64::decode("Zm9vY", true), std::nullopt); // cut in the middle of a byte
    EXPECT_EQ(Base64::decode("Zg==Zg==", false), std::nullopt);
    EXPECT_EQ(Base64::decode("Zg", false), "f");
}

TEST(Iso8601, ReadsInternetDatesWithAndWithoutFractions) {
    const auto base = sys_days(2026y / March / 2) + 9h;
    struct Case {
        const char* text;
        std::optional<system_clock::time_point> at;
    } cases[] = {
        {"2026-03-02T09:00:00Z", base},
        {"2026-03-02T10:30:00+01:30", base},
        {"2026-03-02T04:00:00-05:00", base},
        {"2026-03-02T09:00:00.250Z", base + 250ms},
        {"2026-03-02 09:00:00Z", std::nullopt},
        {"2026-02-30T09:00:00Z", std::nullopt},
        {"2026-03-02T09:00:00", std::nullopt},
        {"2026-03-02T09:00:00.Z", std::nullopt},
        {"2026-03-02T09:00:00Zjunk", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Iso8601::parse(c.text), c.at) << c.text;
}
