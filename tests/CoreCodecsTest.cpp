/*
 * Checks Base64 both ways, and how strict and lenient decoding treat line breaks, padding and cut
 * text.
 */
#include <gtest/gtest.h>
#include <vector>

#include "Core/Base64.h"

using namespace vanto;
using namespace std::chrono;

TEST(Base64, RoundTripsAndSkipsOnlyWhenLenient) {
    for (const std::string& s : std::vector<std::string>{"", "f", "fo", "foo", "foob", "fooba", "foobar", std::string("\0\xff\x10", 3)})
        EXPECT_EQ(Base64::decode(Base64::encode(s), false), s);
    EXPECT_EQ(Base64::encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(Base64::decode("Zm9v\nYmFy", true), "foobar");
    EXPECT_EQ(Base64::decode("Zm9v\nYmFy", false), std::nullopt);
    // Four characters give "foo"; the fifth carries only six bits, too few for a byte, so even
    // lenient decoding refuses.
    EXPECT_EQ(Base64::decode("Zm9vY", true), std::nullopt); // cut in the middle of a byte
    EXPECT_EQ(Base64::decode("Zg==Zg==", false), std::nullopt);
    EXPECT_EQ(Base64::decode("Zg", false), "f");
}
