/*
 * Writes Codex session logs into a temporary folder and checks what LogReader makes of them, pass
 * by pass. The fixture points CODEX_HOME at that folder and stamps each file it appends to with
 * the fake clock's time, because the reader judges a log's age by that same clock. A test appends
 * bytes, calls read(), then looks at the returned usage, at the lastPass() counters for work done
 * and at state() for what is remembered per file. The last test goes straight to readNew() and
 * compares it with a plain line splitter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>

#include "Core/UsageParsing.h"
#include "MarkerLinesReference.h"
#include "Model/Services/LogReader.h"
#include "TestEnv.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace std::chrono;
namespace fs = std::filesystem;
using TP = system_clock::time_point;

namespace {

// Writes the instant in UTC with whole seconds, so 3661 seconds past midnight ends in T01:01:01Z.
// Fractions are lost, and the tests compare parsed dates for equality, so they need a clock that
// sits on a whole second. The qualified std::chrono::days is needed because the local variable of
// the same name is already in scope in its own initializer.
std::string iso(TP t) {
    const auto secs = time_point_cast<seconds>(t);
    const auto days = floor<std::chrono::days>(secs);
    const year_month_day ymd{days};
    const hh_mm_ss hms{secs - days};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), long(hms.hours().count()),
                  long(hms.minutes().count()), long(hms.seconds().count()));
    return buf;
}

// A token-count line as Codex writes it: a reply, and limits when used >= 0.
std::string tokenLine(TP when, double used = -1, bool reply = true) {
    std::string payload = R"({"type":"token_count")";
    if (reply) payload += R"(,"info":{"last_token_usage":{"input_tokens":10,"output_tokens":3}})";
    // Zero is a real reading and still writes limits; only a negative value leaves them out.
    // std::to_string turns 10 into 10.000000, which has to parse back as 10.
    if (used >= 0)
        payload += R"(,"rate_limits":{"plan_type":"plus","primary":{"used_percent":)" + std::to_string(used) +
                   R"(,"window_minutes":300}})";
    payload += "}";
    return R"({"timestamp":")" + iso(when) + R"(","type":"event_msg","payload":)" + payload + "}";
}

// A well-formed line without the token_count marker, so it adds to the bytes read but not to
// linesHandled. The pad sets its length.
std::string otherLine(std::size_t pad = 40) {
    return R"({"timestamp":"2026-03-02T08:00:00Z","type":"response_item","payload":{"type":"message","text":")" +
           std::string(pad, 'x') + R"("}})";
}

// Each test gets its own folder, clock and reader, so offsets and limits remembered by one test
// cannot reach the next. CODEX_HOME belongs to the whole process and is therefore unset again in
// TearDown.
class LogReaderPass : public ::testing::Test {
protected:
    void SetUp() override {
        codexHome = test::makeTempDir("codex");
        sessions = codexHome + "/sessions";
        fs::create_directories(sessions + "/2026/03/02");
        ::setenv("CODEX_HOME", codexHome.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("CODEX_HOME"); }

    std::string log(const std::string& rel = "2026/03/02/rollout-1.jsonl") { return sessions + "/" + rel; }
    void append(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before touch() runs. The other way round, the write would replace the fake time with the
        // machine's real one.
        std::ofstream(path, std::ios::app | std::ios::binary) << bytes;
        touch(path, clock.now());
    }
    void touch(const std::string& path, TP when) {
        // utimensat wants seconds and nanoseconds apart: 1.5 s is 1500000000 ns and becomes {1,
        // 500000000}. The same pair serves as access and modification time.
        const auto ns = duration_cast<nanoseconds>(when.time_since_epoch()).count();
        timespec times[2] = {{time_t(ns / 1000000000), long(ns % 1000000000)},
                             {time_t(ns / 1000000000), long(ns % 1000000000)}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    // Must stay declared before the reader, which is constructed from it.
    test::FakeMainQueue clock;
    LogReader reader{clock};
    std::string codexHome, sessions;
};

} // namespace

TEST_F(LogReaderPass, GrowthIsReadOnceAndAHalfLineWaits) {
    const TP t1 = clock.now() - hours(2), t2 = clock.now() - hours(1);
    const std::string first = tokenLine(t1, 10) + "\n";
    const std::string second = tokenLine(t2, 20);
    // The first 50 bytes of the second line come without a newline. Only the first token line may
    // be handled now; the half line has to wait in leftover.
    append(log(), otherLine() + "\n" + first + second.substr(0, 50));

    auto usage = reader.read();
    ASSERT_TRUE(usage);
    EXPECT_EQ(usage->lastUsed, t1);
    EXPECT_EQ(usage->limits->primary->usedPercent, 10);
    EXPECT_EQ(reader.lastPass().linesHandled, 1u);
    EXPECT_EQ(reader.state(log())->leftover, second.substr(0, 50));

    append(log(), second.substr(50) + "\n");
    usage = reader.read();
    EXPECT_EQ(reader.lastPass().linesHandled, 1u);
    // The rest of the line plus its newline. The 50 bytes kept from the last pass are joined from
    // memory, not read from the file again.
    EXPECT_EQ(reader.lastPass().bytesRead, second.size() - 50 + 1);
    EXPECT_EQ(usage->lastUsed, t2);
    EXPECT_EQ(usage->limits->primary->usedPercent, 20);
    EXPECT_EQ(reader.state(log())->leftover, "");

    // Unchanged: not even opened, state kept.
    const auto before = *reader.state(log());
    usage = reader.read();
    EXPECT_EQ(reader.lastPass().filesOpened, 0u);
    EXPECT_EQ(reader.lastPass().bytesRead, 0u);
    EXPECT_EQ(reader.state(log())->offset, before.offset);
    EXPECT_EQ(usage->lastUsed, t2);
}

// After the rewrite the file is smaller than the remembered offset, which is how this case differs
// from growth. The new content has a reply but no limits, so lastUsed moves on to one hour ago
// while the 50 percent comes from the text that is gone.
TEST_F(LogReaderPass, ARewrittenShorterLogIsReadFromItsStart) {
    append(log(), tokenLine(clock.now() - hours(3), 50) + "\n" + otherLine(500) + "\n");
    reader.read();
    const std::string shorter = tokenLine(clock.now() - hours(1)) + "\n";
    std::ofstream(log(), std::ios::trunc | std::ios::binary) << shorter;
    touch(log(), clock.now());
    auto usage = reader.read();
    EXPECT_EQ(reader.lastPass().bytesRead, shorter.size());
    EXPECT_EQ(usage->lastUsed, clock.now() - hours(1));
    EXPECT_EQ(usage->limits->primary->usedPercent, 50); // limits are never cleared
}

TEST_F(LogReaderPass, OnlyRecentVisibleLowerCaseJsonlFilesAreOpened) {
    const std::string line = tokenLine(clock.now() - hours(1), 5) + "\n";
    append(log("recent.jsonl"), line);
    append(log("edge.jsonl"), line);
    // The age limit is inclusive: a log exactly lookBack old is still opened, and one a minute
    // older is not.
    touch(log("edge.jsonl"), clock.now() - LogReader::lookBack);
    append(log("old.jsonl"), line);
    touch(log("old.jsonl"), clock.now() - LogReader::lookBack - minutes(1));
    append(log("CAPS.JSONL"), line);
    append(log("notes.json"), line);
    append(log(".hidden.jsonl"), line);
    append(log(".archive/inside.jsonl"), line);
    append(log("deep/a/b/nested.jsonl"), line);

    reader.read();
    // Eight logs were written; recent, edge and nested are the three that count. The others fail
    // by age, by upper-case or different extension, or by a dot at the start of the file's or
    // folder's name.
    EXPECT_EQ(reader.lastPass().filesOpened, 3u);
    EXPECT_TRUE(reader.state(log("recent.jsonl")));
    EXPECT_TRUE(reader.state(log("edge.jsonl")));
    EXPECT_TRUE(reader.state(log("deep/a/b/nested.jsonl")));
    EXPECT_FALSE(reader.state(log("old.jsonl")));
    EXPECT_FALSE(reader.state(log(".archive/inside.jsonl")));
}

TEST_F(LogReaderPass, AnOverlongUnfinishedLineIsDropped) {
    const std::string good = tokenLine(clock.now() - minutes(5), 77) + "\n";
    std::string huge = R"({"timestamp":"2026-03-02T08:00:00Z","payload":{"type":"token_count","x":")";
    huge += std::string(LogReader::leftoverLimit, 'y');
    append(log(), huge);
    reader.read();
    EXPECT_EQ(reader.state(log())->leftover, "");
    // The dropped bytes still count as consumed. If the offset stayed behind, the next pass would
    // read the same overlong piece again.
    EXPECT_EQ(reader.state(log())->offset, huge.size());
    // Its rest arrives as a fragment that does not parse; the line after it counts.
    append(log(), R"(token_count"}}
)" + good);
    auto usage = reader.read();
    // The fragment contains the marker too, so it is handed over and counted although it yields
    // nothing; the good line is the second.
    EXPECT_EQ(reader.lastPass().linesHandled, 2u);
    EXPECT_EQ(usage->limits->primary->usedPercent, 77);
}

// Limits are ranked by the timestamp inside the line, not by reading order: 90 from five hours ago
// loses to 30 from one hour ago. On equal dates the later read wins, so 31 replaces 30. The lines
// carry no reply, which is why lastUsed stays empty.
TEST_F(LogReaderPass, NewestLimitsByTheirLineDate) {
    const TP newer = clock.now() - hours(1), older = clock.now() - hours(5);
    append(log("a.jsonl"), tokenLine(newer, 30, false) + "\n");
    reader.read();
    append(log("a.jsonl"), tokenLine(older, 90, false) + "\n");
    auto usage = reader.read();
    EXPECT_EQ(usage->limits->primary->usedPercent, 30) << "older limits read later are ignored";
    append(log("a.jsonl"), tokenLine(newer, 31, false) + "\n");
    usage = reader.read();
    EXPECT_EQ(usage->limits->primary->usedPercent, 31) << "the same date read later wins";
    EXPECT_EQ(usage->lastUsed, std::nullopt);
}

// The marker search is only a cheap first filter. This line passes it and counts as handled, but
// its payload type is agent_message, so the result is an empty usage rather than nullopt: the
// sessions folder does exist.
TEST_F(LogReaderPass, MarkerInsideAnotherEventIsParsedAndRejected) {
    append(
        log(),
        R"({"timestamp":"2026-03-02T08:00:00Z","payload":{"type":"agent_message","message":"token_count"}})"
        "\n");
    auto usage = reader.read();
    EXPECT_EQ(reader.lastPass().linesHandled, 1u);
    EXPECT_EQ(*usage, CodexUsage{});
}

TEST_F(LogReaderPass, RepliesOlderThanEightDaysAreForgottenButLimitsStay) {
    append(log(), tokenLine(clock.now() - hours(24 * 10), 12) + "\n");
    auto usage = reader.read();
    EXPECT_EQ(usage->lastUsed, std::nullopt);
    ASSERT_TRUE(usage->limits);
    const TP recent = clock.now() - hours(1);
    append(log(), tokenLine(recent) + "\n");
    EXPECT_EQ(reader.read()->lastUsed, recent);
    // The reply is now 8 days and 1 hour old. The log is touched but has not grown, so no new line
    // can cause the change: the reply held from the earlier pass has to expire by age alone.
    clock.advance(Seconds(8 * 86400));
    touch(log(), clock.now());
    usage = reader.read();
    EXPECT_EQ(usage->lastUsed, std::nullopt);
    EXPECT_EQ(usage->limits->primary->usedPercent, 12);
}

// The default folder under HOME is created on purpose. A reader that fell back to it when
// CODEX_HOME leads nowhere would return an empty usage instead of nullopt.
TEST_F(LogReaderPass, NoSessionsFolderGivesNothing) {
    const std::string home = std::getenv("HOME");
    fs::create_directories(home + "/.codex/sessions");
    ::setenv("CODEX_HOME", (codexHome + "/nothing-here").c_str(), 1);
    EXPECT_EQ(reader.read(), std::nullopt);
    fs::remove_all(home + "/.codex");
}

TEST_F(LogReaderPass, LinesAcrossChunkBoundariesReachTheHandlerOnce) {
    // Several megabytes of mixed lines, with marker lines placed at every offset around the 1 MiB
    // chunk edges, read in one pass and again in many small appends.
    std::string text;
    std::size_t expected = 0;
    int i = 0;
    while (text.size() < 3u * 1024 * 1024 + 5000) {
        // Every seventh line is a marker line, and so is any line that starts in the last 400
        // bytes before a MiB edge. At size 1048300, for example, the remainder exceeds 1048176, so
        // a marker line is placed there, close to or across the edge.
        const bool marker = (i % 7 == 0) || (text.size() % (1 << 20)) > (1 << 20) - 400;
        text += marker ? tokenLine(clock.now() - seconds(i), 1) : otherLine(100 + i % 300);
        text += "\n";
        expected += marker;
        ++i;
    }
    append(log("one.jsonl"), text);
    reader.read();
    EXPECT_EQ(reader.lastPass().linesHandled, expected);

    // Removed so that the second reader, which starts with no state, finds only two.jsonl and its
    // count can be compared with the same expected number.
    fs::remove(log("one.jsonl"));
    LogReader second{clock};
    std::size_t handled = 0;
    // The cuts fall at fixed byte positions regardless of line ends, so lines get split between
    // passes. linesHandled covers one pass only, hence the sum.
    for (std::size_t at = 0; at < text.size(); at += 777777) {
        append(log("two.jsonl"), text.substr(at, 777777));
        second.read();
        handled += second.lastPass().linesHandled;
    }
    EXPECT_EQ(handled, expected);
}

TEST_F(LogReaderPass, HandsOverExactlyTheLinesAPlainSplitFinds) {
    // Random logs against the plain reference: lines from empty to longer than a read chunk, the
    // marker at line starts and ends, twice in a line, cut short, split between two appends and
    // between two chunks; appends of every size from one byte to several chunks.
    std::mt19937 rng(5);
    // The fixed seed above keeps the generator's sequence the same from run to run. The pieces are
    // mostly near misses that can also join up into a whole marker across two picks, such as
    // token_coun followed by a t.
    const std::string marker(LogReader::codexMarker);
    const std::string pieces[] = {marker, "token_coun", "oken_count", "k_", "_count", "\"", "{}", "x", "\r"};
    for (int round = 0; round < 12; ++round) {
        std::string text;
        while (text.size() < 700000) {
            // Out of 200, one pick is a very long run, 39 are whole markers, 50 are pieces, 50 are
            // short runs of a single letter and 60 end the line.
            const std::size_t kind = rng() % 200;
            if (kind == 0)
                text += std::string(rng() % 300000, 'y');
            else if (kind < 40)
                text += marker;
            else if (kind < 90)
                text += pieces[rng() % std::size(pieces)];
            else if (kind < 140)
                text += std::string(rng() % 100, "abk_nt"[rng() % 6]);
            else
                text += '\n';
        }
        // A new path per round makes the reader start without an offset or leftover from the round
        // before.
        const std::string path = log("random-" + std::to_string(round) + ".jsonl");
        std::vector<std::string> handed;
        // The line arrives as a view, so it is copied into a string to be compared after the
        // reader has moved on.
        const auto take = [&](std::string_view line) { handed.emplace_back(line); };
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t n =
                std::min(text.size() - at, std::size_t(1) + rng() % (rng() % 2 ? 64 : 400000));
            append(path, text.substr(at, n));
            at += n;
            reader.readNew(path, marker, take);
        }
        const auto expected = test::markerLines(text, marker);
        // Checked first and fatally, because the loop below indexes handed by the expected count.
        ASSERT_EQ(handed.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(handed[i], expected[i]) << "round " << round << ", line " << i;
    }
}
