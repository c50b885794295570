/*
 * Checks the text that Log hands to a sink, or to standard error when none is set.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Core/Log.h"

using namespace vanto;

TEST(Log, LinesCarryThePrefixAndStayOneLine) {
    std::vector<std::string> lines;
    auto old = Log::setSink([&](const std::string& l) { lines.push_back(l); });
    Log::error("couldn't save dropped image: disk full");
    Log::raw("Vanto: couldn't save the shelf: no space");
    Log::error("two\nlines");
    // The sink captures the local vector by reference, so the old one must be back before the test
    // returns.
    Log::setSink(old);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Tessaryl: couldn't save dropped image: disk full",
                                        "Vanto: couldn't save the shelf: no space", "Tessaryl: two lines"}));
}

TEST(Log, WritesToStandardErrorWithoutASink) {
    testing::internal::CaptureStderr();
    Log::error("hello");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tessaryl: hello\n");
}
