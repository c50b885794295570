#include <gtest/gtest.h>

#include "Core/DateDetector.h"
#include "Core/LocalCalendar.h"
#include "Core/TaskText.h"
#include "LocalTimeZone.h"

using namespace vanto;
using test::local;
using TimePoint = std::chrono::system_clock::time_point;

namespace {

// A detector that reports one given phrase, to check the parser's steps apart from detection.
TaskText::Detector reporting(std::string phrase, std::optional<TimePoint> date) {
    return [phrase, date](std::string_view text, TimePoint) {
        std::vector<DateDetector::Match> out;
        auto at = text.find(phrase);
        if (at != std::string_view::npos) out.push_back({at, phrase.size(), date});
        return out;
    };
}

std::string show(const ParsedTask& p) {
    std::string s = "'" + p.title + "' ";
    if (p.due) {
        auto f = LocalCalendar::fields(*p.due);
        s += std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day) + " " +
             std::to_string(f.hour) + ":" + std::to_string(f.minute);
    } else {
        s += "none";
    }
    return s + (p.hasTime ? " timed" : "");
}

struct Row {
    const char* text;
    const char* title;
    std::optional<TimePoint> due;
    bool hasTime;
};

void expectRows(const std::vector<Row>& rows, TimePoint now) {
    for (const auto& r : rows) {
        ParsedTask got = TaskText::parse(r.text, now);
        ParsedTask want{r.title, r.due, r.hasTime};
        EXPECT_EQ(got, want) << r.text << " -> " << show(got) << " wanted " << show(want);
    }
}

} // namespace

class TaskTextTest : public ::testing::Test {
protected:
    test::LocalTimeZone zone{"Europe/Berlin"};
};

TEST_F(TaskTextTest, ParserSteps) {
    const TimePoint now = local(2026, 3, 4, 10, 0);
    const TimePoint fridayAtNine = local(2026, 3, 6, 9, 0);
    // Trailing connectors are dropped repeatedly and in any case; the same words inside stay.
    EXPECT_EQ(TaskText::parse("Call at mum At ON Friday", now, reporting("Friday", fridayAtNine)),
              (ParsedTask{"Call at mum", local(2026, 3, 6), false}));
    // A day-only phrase gives the start of the day even when the detector gave an hour.
    EXPECT_EQ(TaskText::parse("Pay rent on Friday", now, reporting("Friday", fridayAtNine)).due, local(2026, 3, 6));
    // Runs of spaces around the phrase collapse; the title characters are trimmed by character, so
    // a title ending in a letter that shares a byte with the en dash survives.
    EXPECT_EQ(TaskText::parse("Buy   milk   Friday   now", now, reporting("Friday", fridayAtNine)).title,
              "Buy milk now");
    EXPECT_EQ(TaskText::parse("Visit Ē Friday", now, reporting("Friday", fridayAtNine)).title, "Visit Ē");
    EXPECT_EQ(TaskText::parse("\u2013 Plan \u2013 Friday", now, reporting("Friday", fridayAtNine)).title, "Plan");
    // A match without a date, or with a range outside the text, gives the fallback.
    EXPECT_EQ(TaskText::parse("  Plan Friday \n", now, reporting("Friday", std::nullopt)),
              (ParsedTask{"Plan Friday", std::nullopt, false}));
    auto outside = [](std::string_view, TimePoint) {
        return std::vector<DateDetector::Match>{{5, 100, TimePoint{}}};
    };
    EXPECT_EQ(TaskText::parse("Plan Friday", now, outside).due, std::nullopt);
    // Leading white space of every kind is trimmed, tabs inside stay.
    EXPECT_EQ(TaskText::parse("\u00a0\u2028Plan\tit\u3000", now).title, "Plan\tit");
}

TEST_F(TaskTextTest, WorkedExamplesOnAWednesdayMorning) {
    const TimePoint now = local(2026, 3, 4, 10, 0); // Wednesday 10:00
    expectRows(
        {
            {"Call mum tomorrow at 5pm", "Call mum", local(2026, 3, 5, 17, 0), true},
            {"Pay rent on Friday", "Pay rent", local(2026, 3, 6), false},
            {"Standup 9:30", "Standup", local(2026, 3, 5, 9, 30), true},
            {"Report due today 9:30", "Report due", local(2026, 3, 4, 9, 30), true},
            {"Buy milk - tomorrow", "Buy milk", local(2026, 3, 5), false},
            {"Lunch tomorrow with Sam", "Lunch with Sam", local(2026, 3, 5), false},
            {"Call mum, tomorrow", "Call mum", local(2026, 3, 5), false},
            {"tomorrow at 5pm", "tomorrow at 5pm", std::nullopt, false},
            {"Water the plants", "Water the plants", std::nullopt, false},
            {"", "", std::nullopt, false},
            {"   \t ", "", std::nullopt, false},
        },
        now);
}

TEST_F(TaskTextTest, DetectorPhrases) {
    const TimePoint now = local(2026, 3, 4, 10, 0); // Wednesday 10:00
    expectRows(
        {
            // Only the last phrase counts; the earlier one stays in the title.
            {"Move Friday meeting to tomorrow", "Move Friday meeting to", local(2026, 3, 5), false},
            // A bare time that is still ahead means today; one that passed rolls to tomorrow.
            {"Dentist 4:15pm", "Dentist", local(2026, 3, 4, 16, 15), true},
            {"Gym at 7 am", "Gym", local(2026, 3, 5, 7, 0), true},
            {"Call at noon", "Call", local(2026, 3, 4, 12, 0), true},
            {"Bins 17:00", "Bins", local(2026, 3, 4, 17, 0), true},
            {"Send report yesterday at 5pm", "Send report", local(2026, 3, 3, 17, 0), true},
            {"Pack tonight", "Pack", local(2026, 3, 4, 21, 0), true},
            {"Read this evening", "Read", local(2026, 3, 4, 19, 0), true},
            {"Run tomorrow morning", "Run", local(2026, 3, 5, 9, 0), true},
            {"Review 5pm on Friday", "Review", local(2026, 3, 6, 17, 0), true},
            {"Review Fri 9:30", "Review", local(2026, 3, 6, 9, 30), true},
            {"Taxes next Wednesday", "Taxes", local(2026, 3, 11), false},
            {"Taxes wednesday", "Taxes", local(2026, 3, 4), false},
            {"Renew passport March 20", "Renew passport", local(2026, 3, 20), false},
            {"Renew passport 2 March", "Renew passport", local(2027, 3, 2), false},
            {"Party on 2026-12-31 at 8pm", "Party", local(2026, 12, 31, 20, 0), true},
            {"Call back in 3 days", "Call back", local(2026, 3, 7), false},
            // Times counted from now carry their time of day.
            {"Call back in 2 hours", "Call back", local(2026, 3, 4, 12, 0), true},
            {"Tea in 30 minutes", "Tea", local(2026, 3, 4, 10, 30), true},
            {"Stretch in an hour", "Stretch", local(2026, 3, 4, 11, 0), true},
            {"Stand up in 5 min", "Stand up", local(2026, 3, 4, 10, 5), true},
            {"Lock in 2 hourly", "Lock in 2 hourly", std::nullopt, false},
            // Dates a time point cannot hold are no dates at all.
            {"Renew passport 2300-01-01", "Renew passport 2300-01-01", std::nullopt, false},
            {"Archive 1600-01-01", "Archive 1600-01-01", std::nullopt, false},
            {"Renew passport March 5, 2300", "Renew passport March 5, 2300", std::nullopt, false},
            // Words that are not dates.
            {"Buy 2 apples", "Buy 2 apples", std::nullopt, false},
            {"Top 10 films", "Top 10 films", std::nullopt, false},
            {"Morning run", "Morning run", std::nullopt, false},
            {"Pick up the sun hat", "Pick up the sun hat", std::nullopt, false},
            {"March on", "March on", std::nullopt, false},
            {"Ask what may happen", "Ask what may happen", std::nullopt, false},
            {"Todays list", "Todays list", std::nullopt, false},
            {"Fix 25:00 bug", "Fix 25:00 bug", std::nullopt, false},
            {"Order February 30", "Order February 30", std::nullopt, false},
        },
        now);
}

TEST_F(TaskTextTest, DaylightSavingChange) {
    // Europe/Berlin moves from 02:00 to 03:00 on Sunday 29 March 2026.
    const TimePoint saturday = local(2026, 3, 28, 10, 0);
    ParsedTask standup = TaskText::parse("Standup 9:30", saturday);
    EXPECT_EQ(standup.due, local(2026, 3, 29, 9, 30));
    EXPECT_EQ(*standup.due - local(2026, 3, 28, 9, 30), std::chrono::hours(23)); // wall clock kept
    EXPECT_EQ(TaskText::parse("Call mum tomorrow", saturday).due, local(2026, 3, 29));
    EXPECT_EQ(TaskText::parse("Brunch tomorrow at 11am", saturday).due, local(2026, 3, 29, 11, 0));
    EXPECT_EQ(LocalCalendar::fields(*TaskText::parse("Brunch tomorrow at 11am", saturday).due).hour, 11);
    // Counted from now, the hour that is skipped is not counted.
    EXPECT_EQ(TaskText::parse("Check in 2 hours", local(2026, 3, 29, 1, 30)).due, local(2026, 3, 29, 4, 30));
    // On the short day itself "today" starts at midnight and a day later is a calendar day away.
    const TimePoint sunday = local(2026, 3, 29, 12, 0);
    EXPECT_EQ(LocalCalendar::startOfDay(sunday), local(2026, 3, 29));
    EXPECT_EQ(*LocalCalendar::addDays(LocalCalendar::startOfDay(sunday), 1) - LocalCalendar::startOfDay(sunday),
              std::chrono::hours(23));
}

TEST(LocalCalendar, SecondsText) {
    EXPECT_EQ(LocalCalendar::secondsText(TimePoint(std::chrono::seconds(1772442000))), "1772442000.0");
    EXPECT_EQ(LocalCalendar::secondsText(TimePoint(std::chrono::milliseconds(1772442000500))), "1772442000.5");
    EXPECT_EQ(LocalCalendar::secondsText(TimePoint{}), "0.0");
    // Round numbers too are written out in full, never with an exponent.
    EXPECT_EQ(LocalCalendar::secondsText(TimePoint(std::chrono::seconds(1772000000))), "1772000000.0");
    EXPECT_EQ(LocalCalendar::secondsText(TimePoint(std::chrono::seconds(-100000000))), "-100000000.0");
}
