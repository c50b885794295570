#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "Core/LocalCalendar.h"
#include "Linux/VdirEventStore.h"
#include "LocalTimeZone.h"
#include "TestEnv.h"
#include "fakes/FakeMainQueue.h"

// Edits written back into another program's files: what the edit does not touch stays as written,
// and the programs that share the folder still read the result.

using namespace vanto;
using test::local;

namespace {

// The body must end its last line itself, as END:VCALENDAR is put directly after it. The text is
// built with plain newlines and each one is then replaced by eol, so the body may be written with
// \n in either case.
std::string ics(const std::string& body, const char* eol = "\n") {
    std::string text =
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Other Program//EN\n" + body + "END:VCALENDAR\n";
    if (std::string(eol) == "\n") return text;
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string(eol) : std::string(1, c);
    return out;
}

// Holds forms that are easily lost when an item is written out anew from parsed data: a list of
// two categories on one line, VALUE=DATE-TIME, which is already the default for DUE, and a
// property private to another program.
const std::string kErrand = "BEGIN:VTODO\nUID:errand\nDTSTAMP:20260201T000000Z\nSUMMARY:Post office\n"
                            "CATEGORIES:home,errands\nDUE;VALUE=DATE-TIME:20260302T160000Z\n"
                            "X-OTHER-PROGRAM-FLAG:keep me\nEND:VTODO\n";

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Runs a command of fixed words and returns what it printed (both streams) and its exit status.
std::pair<std::string, int> run(const std::string& command) {
    std::string out;
    // popen goes through the shell, so quotes and leading assignments such as TZ=... work in a
    // command. The added redirection puts error text into the output, where a failed expectation
    // can print it.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {"", -1};
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        out.append(buf.data(), n);
    // pclose gives the wait status, not the bare exit code: on Linux an exit code of 3 arrives as
    // 768. Comparing with 0 is still right for success, and -1 above stands for a pipe that
    // couldn't be opened.
    return {out, ::pclose(pipe)};
}

class VdirRewriteTest : public ::testing::Test {
protected:
    // The other fields stay unset, and an unset field leaves that part of the item alone.
    EventStore::ReminderEdit edit(const std::string& id) {
        EventStore::ReminderEdit e;
        e.id = id;
        return e;
    }
    std::string file(const std::string& name) { return test::readFile(root + "/list/" + name); }

    // Declared before the queue, because the queue's start time is computed by local() in this
    // zone.
    test::LocalTimeZone zone{"Europe/Berlin"};
    test::FakeMainQueue queue{local(2026, 3, 2, 10, 0)};
    std::string root = test::makeTempDir("rewrite") + "/Calendars";
};

} // namespace

TEST_F(VdirRewriteTest, UntouchedLinesAndLineEndingsStayAsWritten) {
    struct Case {
        const char* eol;
    } cases[] = {{"\n"}, {"\r\n"}};
    for (const auto& c : cases) {
        const std::string original = ics(kErrand, c.eol);
        test::writeFile(root + "/list/errand.ics", original);
        // A new store for each line ending, as the file under the same name has just been
        // replaced.
        VdirEventStore store(queue, root);
        auto done = edit("list/errand.ics");
        done.completed = true;
        ASSERT_EQ(store.save(done), std::nullopt);
        const std::string text = file("errand.ics");
        const std::string eol = c.eol;
        EXPECT_TRUE(has(text, "CATEGORIES:home,errands" + eol)) << text;
        // One CATEGORIES line must remain; splitting the two values into a line each would mean
        // the same but alter what the other program wrote.
        EXPECT_EQ(count(text, "CATEGORIES"), 1) << text;
        EXPECT_TRUE(has(text, "DUE;VALUE=DATE-TIME:20260302T160000Z" + eol)) << text;
        EXPECT_TRUE(has(text, "X-OTHER-PROGRAM-FLAG:keep me" + eol)) << text;
        EXPECT_TRUE(has(text, "PRODID:-//Other Program//EN" + eol)) << text;
        EXPECT_TRUE(has(text, "STATUS:COMPLETED" + eol)) << text;
        // In a CRLF file the two counts match when no line ends in a bare \n, which covers the
        // lines the save added, such as STATUS. In an LF file no \r\n may appear.
        EXPECT_EQ(count(text, "\r\n"), eol == "\r\n" ? count(text, "\n") : 0) << text;
        EXPECT_TRUE(store.reminder("list/errand.ics")->completed);
    }
}

TEST_F(VdirRewriteTest, SnoozeKeepsTheFormOfTheDueTime) {
    struct Case {
        const char* due;     // as the file has it
        const char* written; // after a snooze to 10:10 Berlin time on 2 March 2026
    } cases[] = {
        {"DUE;VALUE=DATE-TIME:20260302T160000Z", "DUE;VALUE=DATE-TIME:20260302T091000Z"},
        {"DUE:20260302T160000Z", "DUE:20260302T091000Z"},
        {"DUE;TZID=America/New_York:20260302T110000", "DUE;TZID=America/New_York:20260302T041000"},
        {"DUE:20260302T170000", "DUE:20260302T101000"},
        {"DUE;VALUE=DATE:20260302", "DUE:20260302T101000"},
    };
    // The new time is one instant in several forms: 10:10 in Berlin is 09:10 UTC and 04:10 in New
    // York, as neither city is on summer time on 2 March. A floating due time takes the wall clock
    // as it is. A due date has no room for a time, so that row changes to a floating date and time
    // and loses VALUE=DATE.
    for (const auto& c : cases) {
        test::writeFile(root + "/list/t.ics", ics(std::string("BEGIN:VTODO\nUID:t\nDTSTAMP:20260201T000000Z\n"
                                                              "SUMMARY:Call\n") +
                                                  c.due + "\nEND:VTODO\n"));
        VdirEventStore store(queue, root);
        auto snooze = edit("list/t.ics");
        snooze.due = EventStore::DueComponents{2026, 3, 2, 10, 10, {}};
        snooze.removeAllAlarms = true;
        snooze.addAlarms = {local(2026, 3, 2, 10, 10)};
        ASSERT_EQ(store.save(snooze), std::nullopt) << c.due;
        const std::string text = file("t.ics");
        EXPECT_TRUE(has(text, std::string(c.written) + "\n")) << c.due << "\n" << text;
        // Guards against a new DUE line being added beside the old one.
        EXPECT_EQ(count(text, "DUE"), 1) << text;
        // Whatever the form in the file, reading it back gives Berlin wall time again, with second
        // 0.
        EXPECT_EQ(store.reminder("list/t.ics")->due, (EventStore::DueComponents{2026, 3, 2, 10, 10, 0}))
            << c.due;
    }
}

TEST_F(VdirRewriteTest, RemovingOneItemOfAFileKeepsTheRestAsWritten) {
    const std::string event = "BEGIN:VEVENT\nUID:ev\nDTSTAMP:20260201T000000Z\nDTSTART:20260302T090000Z\n"
                              "DTEND:20260302T100000Z\nSUMMARY:Planning\nCATEGORIES:work,team\nEND:VEVENT\n";
    test::writeFile(root + "/list/both.ics", ics(event + kErrand));
    VdirEventStore store(queue, root);
    ASSERT_EQ(store.remove("list/both.ics/errand"), std::nullopt);
    // Compares the whole file: the event's lines and the calendar's header come out byte for byte
    // as if the to-do had never been there. The file itself stays, because an item is left in it.
    EXPECT_EQ(file("both.ics"), ics(event));
}

TEST_F(VdirRewriteTest, AFileHoldingANulByteIsNeverWrittenBack) {
    // libical reads up to the NUL byte; an edit of the text would go on past it.
    const std::string event = "BEGIN:VEVENT\nUID:ev\nDTSTAMP:20260201T000000Z\nDTSTART:20260302T090000Z\n"
                              "SUMMARY:Planning\nEND:VEVENT\n";
    // The length, 13, is given so that the NUL at the front of the tail is kept; it would
    // otherwise end the literal at once.
    const std::string original = ics(event + kErrand) + std::string("\0X-TAIL:kept\n", 13);
    test::writeFile(root + "/list/both.ics", original);
    VdirEventStore store(queue, root);
    // The item can still be read. What is refused is changing the file, by save and by remove
    // alike.
    ASSERT_TRUE(store.reminder("list/both.ics/errand"));
    auto done = edit("list/both.ics/errand");
    done.completed = true;
    auto refused = store.save(done);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(has(*refused, "can't be changed")) << *refused;
    EXPECT_TRUE(store.remove("list/both.ics/errand"));
    EXPECT_EQ(file("both.ics"), original);
}

// The programs a user keeps beside Vanto on the same folders read what it wrote.
TEST_F(VdirRewriteTest, TodomanAndKhalReadTheRewrittenFiles) {
    ASSERT_EQ(run("command -v todoman khal").second, 0) << "scripts/setup installs todoman and khal";
    const std::string event =
        "BEGIN:VEVENT\nUID:ev\nDTSTAMP:20260201T000000Z\nDTSTART;VALUE=DATE-TIME:20260302T090000Z\n"
        "DTEND:20260302T100000Z\nSUMMARY:Planning\nCATEGORIES:work,team\nEND:VEVENT\n";
    test::writeFile(root + "/list/both.ics", ics(event + kErrand));
    test::writeFile(root + "/list/snoozed.ics",
                    ics("BEGIN:VTODO\nUID:s\nDTSTAMP:20260201T000000Z\nSUMMARY:Snoozed\n"
                        "CATEGORIES:a,b\nDUE;TZID=Europe/Berlin:20260302T090000\n"
                        "END:VTODO\n"));
    VdirEventStore store(queue, root);
    auto done = edit("list/both.ics/errand");
    done.completed = true;
    ASSERT_EQ(store.save(done), std::nullopt);
    auto snooze = edit("list/snoozed.ics");
    snooze.due = EventStore::DueComponents{2026, 3, 2, 10, 10, {}};
    ASSERT_EQ(store.save(snooze), std::nullopt);

    // The readers' settings and caches go into a folder of their own, so that nothing but calendar
    // files lies under root.
    const std::string dir = test::makeTempDir("readers");
    test::writeFile(dir + "/todoman.py", "path = \"" + root + "/*\"\ncache_path = \"" + dir +
                                             "/todoman.sqlite3\"\ndate_format = \"%Y-%m-%d\"\n"
                                             "time_format = \"%H:%M\"\n");
    auto [tasks, todomanStatus] =
        run("TZ=Europe/Berlin todoman -c '" + dir + "/todoman.py' --porcelain list --status ANY");
    EXPECT_EQ(todomanStatus, 0) << tasks;
    EXPECT_FALSE(has(tasks, "Failed")) << tasks;
    EXPECT_TRUE(has(tasks, "\"summary\": \"Post office\"")) << tasks;
    EXPECT_TRUE(has(tasks, "\"completed\": true")) << tasks;
    EXPECT_TRUE(has(tasks, "\"summary\": \"Snoozed\"")) << tasks;
    const auto due = std::chrono::system_clock::to_time_t(local(2026, 3, 2, 10, 10));
    EXPECT_TRUE(has(tasks, "\"due\": " + std::to_string(due))) << tasks;

    test::writeFile(dir + "/khal.conf",
                    "[calendars]\n[[list]]\npath = " + root +
                        "/list\n[locale]\n"
                        "timeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                        "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
                        "[sqlite]\npath = " +
                        dir + "/khal.db\n");
    auto [events, khalStatus] = run("TZ=Europe/Berlin khal -c '" + dir + "/khal.conf' list 2026-03-02 2d");
    EXPECT_EQ(khalStatus, 0) << events;
    // The event shares its file with the to-do completed above, so khal is reading a rewritten
    // file. 09:00 to 10:00 UTC shows as 10:00 to 11:00 in Berlin.
    EXPECT_TRUE(has(events, "10:00-11:00 Planning")) << events;
}
