/*
 * Pins down the texts made from durations, shares and byte counts, mostly through tables of an
 * input and its exact output. The rounding differs from function to function, so the tables
 * concentrate on values just below and at a boundary. Not-a-number, infinities and the ends of the
 * integer range are inputs too, and must give text like the rest.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "Core/Format.h"

using namespace vanto;
using namespace std::chrono;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct SecondsCase {
    double in;
    const char* out;
};
} // namespace

// Elapsed time is cut down to whole seconds, so 59.9 stays 0:59. Hours appear only from 3600 on:
// 3661.7 is 3600 + 60 + 1, hence 1:01:01. Negative and non-finite input reads 0:00.
TEST(Format, Clock) {
    const SecondsCase cases[] = {{0, "0:00"},        {-5, "0:00"},     {kNaN, "0:00"},     {kInf, "0:00"},
                                 {-kInf, "0:00"},    {0.5, "0:00"},    {59.9, "0:59"},     {60, "1:00"},
                                 {3599, "59:59"},    {3600, "1:00:00"}, {36000, "10:00:00"}, {360000, "100:00:00"},
                                 {3661.7, "1:01:01"}};
    for (auto c : cases) EXPECT_EQ(Format::clock(c.in), c.out) << c.in;
}

// Remaining time is rounded up instead, so 0:00 shows only once nothing is left: 0.2 gives 0:01,
// and 59.01 becomes 60 seconds, 1:00.
TEST(Format, Countdown) {
    const SecondsCase cases[] = {{0.2, "0:01"}, {59.01, "1:00"}, {0, "0:00"}, {-3, "0:00"}, {kNaN, "0:00"},
                                 {-kInf, "0:00"}};
    for (auto c : cases) EXPECT_EQ(Format::countdown(c.in), c.out) << c.in;
}

TEST(Format, Relative) {
    // A fixed instant keeps the results independent of the machine's clock.
    const auto from = system_clock::time_point(seconds(1'700'000'000));
    struct Case {
        seconds delta;
        // Less than 30 seconds either way is "now"; from 30 on it rounds to a full minute.
        const char* out;
    } cases[] = {{seconds(29), "now"},          {seconds(-29), "now"},       {seconds(30), "in 1 min"},
                 {seconds(-30), "1 min ago"},   {minutes(59), "in 59 min"},  {minutes(60), "in 1 h"},
                 {hours(25), "in 25 h"},        {minutes(-90), "1 h 30 min ago"}, {seconds(0), "now"}};
    for (auto c : cases) EXPECT_EQ(Format::relative(from, from + c.delta), c.out) << c.delta.count();
}

// Whole minutes, rounded up: 61 seconds show as 0:02. Hours do not wrap into days, so 90000
// seconds are 25:00.
TEST(Format, HoursMinutes) {
    const SecondsCase cases[] = {{1, "0:01"},    {60, "0:01"},      {61, "0:02"},  {3600, "1:00"}, {5400, "1:30"},
                                 {90000, "25:00"}, {0, "0:00"},     {-1, "0:00"},  {kNaN, "0:00"}, {kInf, "0:00"}};
    for (auto c : cases) EXPECT_EQ(Format::hoursMinutes(c.in), c.out) << c.in;
}

TEST(Format, Minutes) {
    struct Case {
        std::int64_t in;
        // Only positive values are split into hours; -120 stays in minutes.
        const char* out;
    } cases[] = {{0, "0 min"}, {30, "30 min"}, {59, "59 min"}, {60, "1 h"},
                 {90, "1 h 30 min"}, {480, "8 h"}, {-5, "-5 min"}, {-120, "-120 min"}};
    for (auto c : cases) EXPECT_EQ(Format::minutes(c.in), c.out) << c.in;
}

TEST(Format, Percent) {
    // The share is held between 0 and 1 before it is shown. 0.125 is exact in binary, so it tests
    // a true tie: 12.5 goes up to 13, where rounding to even would give 12.
    const SecondsCase cases[] = {{0.004, "0%"}, {0.005, "1%"},  {0.5, "50%"},   {0.996, "100%"}, {1.7, "100%"},
                                 {-0.2, "0%"},  {kNaN, "0%"},   {kInf, "100%"}, {-kInf, "0%"},   {0.125, "13%"}};
    for (auto c : cases) EXPECT_EQ(Format::percent(c.in), c.out) << c.in;
}

TEST(Format, Bytes) {
    struct Case {
        std::int64_t in;
        const char* out;
    } cases[] = {{0, "0 bytes"},          {1, "1 byte"},        {999, "999 bytes"},   {1000, "1 KB"},
                 {1499, "1 KB"},          {1500, "2 KB"},       {999'499, "999 KB"},  {999'999, "1 MB"},
                 {1'500'000, "1.5 MB"},   {1'000'000, "1 MB"},  {2'250'000'000, "2.25 GB"},
                 {1'000'000'000'000, "1 TB"}, {-2048, "-2 KB"},
                 {std::numeric_limits<std::int64_t>::max(), "9.22 EB"}};
    for (auto c : cases) EXPECT_EQ(Format::bytes(c.in), c.out) << c.in;
    // The smallest 64-bit value has no positive counterpart, so simply negating it would overflow.
    EXPECT_FALSE(Format::bytes(std::numeric_limits<std::int64_t>::min()).empty());
}

// Values past what a 64-bit count holds give some text and never trap.
TEST(Format, HugeValuesNeverCrash) {
    // Converting a double beyond the integer's range is undefined in C++. 2 to the 63rd is the
    // first value too large for a signed 64-bit count.
    for (double v : {1e19, 9.3e18, 1e300, std::ldexp(1.0, 63), std::numeric_limits<double>::max()}) {
        EXPECT_FALSE(Format::clock(v).empty());
        EXPECT_FALSE(Format::countdown(v).empty());
        EXPECT_FALSE(Format::hoursMinutes(v).empty());
        EXPECT_EQ(Format::percent(v), "100%");
    }
    const auto lo = system_clock::time_point::min();
    const auto hi = system_clock::time_point::max();
    // The difference between these two ends does not fit the clock's own duration type.
    EXPECT_FALSE(Format::relative(lo, hi).empty());
    EXPECT_FALSE(Format::relative(hi, lo).empty());
    EXPECT_FALSE(Format::minutes(std::numeric_limits<std::int64_t>::max()).empty());
    EXPECT_FALSE(Format::minutes(std::numeric_limits<std::int64_t>::min()).empty());
}
