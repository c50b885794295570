#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "CardRig.h"
#include "Model/Services/CalendarService.h"
#include "UI/Cards/CalendarWidget.h"
#include "UI/Cards/DateTexts.h"
#include "UI/Cards/EventRow.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/PillButton.h"

using namespace vanto;
using namespace vanto::test;
using namespace std::chrono_literals;

namespace {
struct Locale {
    explicit Locale(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~Locale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

CalendarEvent event(const std::string& title, std::chrono::system_clock::time_point start,
                    std::chrono::minutes length, std::optional<std::string> link = std::nullopt) {
    CalendarEvent e;
    e.id = title;
    e.title = title;
    e.start = start;
    e.end = start + length;
    e.calendarName = "Work";
    e.joinURL = std::move(link);
    return e;
}
} // namespace

TEST(DateTexts, FollowTheLocale) {
    CardRig rig; // US English, Berlin time
    struct F {
        const char* longFormat;
        const char* noWeekday;
        const char* withWeekday;
    };
    for (const F& f :
         {F{"dddd, MMMM d, yyyy", "MMM d", "dddd, MMM d"}, F{"dddd, d MMMM yyyy", "d MMM", "dddd, d MMM"},
          F{"dddd, d. MMMM yyyy", "d. MMM", "dddd, d. MMM"}, F{"dddd d MMMM yyyy", "d MMM", "dddd d MMM"},
          F{"dddd, d 'de' MMMM 'de' yyyy", "d 'de' MMM", "dddd, d 'de' MMM"},
          F{"yyyy\u5e74M\u6708d\u65e5dddd", "M\u6708d\u65e5", "M\u6708d\u65e5dddd"}}) {
        EXPECT_EQ(DateTexts::trimmedFormat(QString::fromUtf8(f.longFormat), false),
                  QString::fromUtf8(f.noWeekday));
        EXPECT_EQ(DateTexts::trimmedFormat(QString::fromUtf8(f.longFormat), true),
                  QString::fromUtf8(f.withWeekday));
    }
    const auto t = local(2026, 1, 2, 9, 5);
    EXPECT_EQ(DateTexts::weekday(t), "Friday");
    EXPECT_EQ(DateTexts::dayMonth(t), "Jan 2");
    EXPECT_EQ(DateTexts::weekdayDayMonth(t), "Friday, Jan 2");
    EXPECT_EQ(DateTexts::shortTime(t), "9:05 AM");
    EXPECT_EQ(DateTexts::weekdayTime(t), "Fri 9:05 AM");
    Locale german("de_DE");
    EXPECT_EQ(DateTexts::dayMonth(t), "2. Jan.");
    EXPECT_EQ(DateTexts::shortTime(t), "09:05");
    Locale plain("C"); // its short format has seconds, which no card shows
    EXPECT_EQ(DateTexts::shortTime(t), "09:05");
    EXPECT_EQ(DateTexts::weekdayTime(t), "Fri 09:05");
}

TEST(EventRow, TimeTextsJoinTintAndHelp) {
    CardRig rig;
    const auto now = local(2026, 1, 2, 10, 0);
    struct C {
        CalendarEvent e;
        const char* text;
        bool underway;
    };
    auto allDay = event("Holiday", local(2026, 1, 2), 24h * 60);
    allDay.allDay = true;
    const C cases[] = {
        {allDay, "All day", true}, // green while under way, but never "Now"
        {event("Standup", now - 10min, 30min), "Now \u00b7 until 10:20 AM", true},
        {event("Soon", now + 20s, 30min), "Now", false},
        {event("Sooner", now + 40s, 30min), "In 1 min", false}, // the minute is rounded
        {event("Review", now + 10min, 30min), "In 10 min", false},
        {event("Late", now + 59min, 30min), "In 59 min", false},
        {event("Lunch", now + 2h, 60min), "12:00 PM \u2013 1:00 PM", false},
    };
    for (const C& c : cases) {
        EXPECT_EQ(EventRow::timeText(c.e, now), QString::fromUtf8(c.text)) << c.e.title;
        EXPECT_EQ(EventRow::isUnderway(c.e, now), c.underway) << c.e.title;
    }
    EXPECT_FALSE(EventRow::joinIsUrgent(event("a", now + 900s, 30min), now));
    EXPECT_TRUE(EventRow::joinIsUrgent(event("a", now + 899s, 30min), now));
    EXPECT_TRUE(EventRow::joinIsUrgent(event("a", now - 5min, 30min), now)); // already began
    EXPECT_EQ(EventRow::joinHelp("https://meet.example.com/abc-def"), "Join on meet.example.com");
    EXPECT_EQ(EventRow::joinHelp("https://b\u00fccher.example/x"), "Join on xn--bcher-kva.example");
    EXPECT_EQ(EventRow::joinHelp("zoommtg:join?confno=1"), "Join on the call");
    auto located = event("Plan <b>", now, 30min);
    located.location = "Room 4";
    EXPECT_EQ(EventRow::help(located), "Plan <b>\nWork\nRoom 4");
    EXPECT_EQ(EventRow::help(event("x", now, 30min)), "x\nWork");
}

TEST(CalendarWidget, DayTitlesAndTheEmptyHint) {
    CardRig rig;
    const auto now = local(2026, 1, 2, 23, 30);
    EXPECT_EQ(CalendarWidget::dayTitle(local(2026, 1, 3), now), "Tomorrow");
    EXPECT_EQ(CalendarWidget::dayTitle(local(2026, 1, 4), now), "Sunday, Jan 4");
    EXPECT_EQ(CalendarWidget::emptyHint(1, 7), "Nothing in the next 7 days either");
    EXPECT_EQ(CalendarWidget::emptyHint(3, 14), "Scroll for the next days");
}

namespace {
struct CalendarCard : ::testing::Test {
    CardRig rig;
    CalendarService& calendar = *rig.app->calendar;
    CalendarWidget* card = nullptr;
    std::unique_ptr<CardStage> stage;

    void show() {
        card = static_cast<CalendarWidget*>(rig.card(HomeWidget::calendar));
        stage = std::make_unique<CardStage>(card, 236, false);
    }
    void at(std::chrono::system_clock::time_point t) { rig.env.queue.setNow(t); }
    // The agenda's texts top to bottom.
    QStringList lines() const {
        QStringList out;
        for (auto* t : card->agenda()->findChildren<LineText*>())
            out << t->text();
        return out;
    }
    QList<EventRow*> rows() const { return card->agenda()->findChildren<EventRow*>(); }
};
} // namespace

TEST_F(CalendarCard, AccessChoosesTheBody) {
    rig.calendarStore.status = EventStore::AuthorizationStatus::notDetermined;
    show();
    EXPECT_EQ(card->body(), CalendarWidget::Body::request);
    auto* ask = card->findChild<PillButton*>();
    ASSERT_TRUE(ask);
    ask->click();
    rig.env.queue.runUntilIdle();
    EXPECT_EQ(rig.calendarStore.accessRequests, 1);
    EXPECT_EQ(card->body(), CalendarWidget::Body::agenda);

    // Denied never shows events, even ones the service still holds.
    calendar.events = {event("Secret", rig.env.queue.now() + 1h, 30min)};
    calendar.access = CalendarService::Access::denied;
    EXPECT_EQ(card->body(), CalendarWidget::Body::denied);
    EXPECT_FALSE(card->findChild<EventRow*>() && card->findChild<EventRow*>()->isVisibleTo(card));
}

TEST_F(CalendarCard, AnEmptyAgendaAndOneOfLaterDays) {
    at(local(2026, 1, 2, 9, 0));
    calendar.access = CalendarService::Access::granted;
    show();
    EXPECT_EQ(card->weekdayText()->text(), "Friday");
    EXPECT_EQ(card->dateText()->text(), "Jan 2");
    EXPECT_EQ(lines(), (QStringList{"Nothing else today", "Nothing in the next 7 days either"}));

    calendar.events = {event("Dentist", local(2026, 1, 3, 8, 0), 60min),
                       event("Trip", local(2026, 1, 5, 7, 0), 60min)};
    EXPECT_EQ(lines(),
              (QStringList{"Nothing else today", "Scroll for the next days", "TOMORROW", "Dentist",
                           "8:00 AM \u2013 9:00 AM", "MONDAY, JAN 5", "Trip", "7:00 AM \u2013 8:00 AM"}));
}

TEST_F(CalendarCard, EventsAcrossMidnightAndTheClockChangeLandOnTheirDays) {
    calendar.access = CalendarService::Access::granted;
    // Berlin moves its clocks forward on 29 March 2026 at 2:00.
    calendar.events = {event("Late show", local(2026, 3, 28, 23, 0), 120min),
                       event("Brunch", local(2026, 3, 29, 10, 0), 60min),
                       event("Standup", local(2026, 3, 30, 9, 0), 15min)};
    at(local(2026, 3, 28, 22, 0));
    show();
    EXPECT_EQ(lines(), (QStringList{"Late show", "11:00 PM \u2013 1:00 AM", "TOMORROW", "Brunch",
                                    "10:00 AM \u2013 11:00 AM", "MONDAY, MAR 30", "Standup",
                                    "9:00 AM \u2013 9:15 AM"}));
    // Past midnight the show still runs: it is today's now, and the brunch is today's too.
    at(local(2026, 3, 29, 0, 30));
    calendar.willChange = calendar.willChange() + 1;
    EXPECT_EQ(lines(),
              (QStringList{"Late show", "Now \u00b7 until 1:00 AM", "Brunch", "10:00 AM \u2013 11:00 AM",
                           "TOMORROW", "Standup", "9:00 AM \u2013 9:15 AM"}));
}

TEST_F(CalendarCard, JoinButtonMenuAndLiteralTitles) {
    const auto now = local(2026, 1, 2, 10, 0);
    at(now);
    calendar.access = CalendarService::Access::granted;
    calendar.events = {event("<b>Design</b> & co", now - 40min, 30min, "https://meet.example.com/x"),
                       event("Sync", now + 5min, 30min, "https://meet.example.com/y"),
                       event("Later", now + 30min, 30min, "https://meet.example.com/z")};
    std::vector<std::string> joined;
    rig.ctx.actions.join = [&](const CalendarEvent& e) { joined.push_back(e.title); };
    show();
    // The ended one is gone from the agenda; the others join, green only when close.
    auto list = rows();
    ASSERT_EQ(list.size(), 2);
    ASSERT_TRUE(list[0]->joinButton());
    EXPECT_EQ(list[0]->joinButton()->toolTip(), Paint::plainToolTip("Join on meet.example.com"));
    list[0]->joinButton()->click();
    EXPECT_EQ(joined, std::vector<std::string>{"Sync"});

    // A row whose meeting has ended keeps its link in the menu.
    EventRow ended(calendar.events()[0], now, &rig.ctx, rig.services->openCalendar);
    EXPECT_FALSE(ended.joinButton());
    std::unique_ptr<QMenu> menu(ended.buildMenu());
    QStringList items;
    for (auto* a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Join Call", "Copy Meeting Link", "-", "Open Calendar"}));
    menu->actions()[1]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://meet.example.com/x");
    menu->actions()[3]->trigger();
    EXPECT_EQ(rig.calendarOpens, 1);
    // Markup in a title is text: the label shows it and the tooltip escapes it.
    const auto texts = ended.findChildren<LineText*>();
    EXPECT_EQ(texts[0]->text(), "<b>Design</b> & co");
    EXPECT_TRUE(ended.toolTip().contains("&lt;b&gt;Design&lt;/b&gt; &amp; co"));
}
