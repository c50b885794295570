/*
 * Checks the readers that turn timestamps, Codex log lines and Claude usage replies into typed
 * values. Tables fix the result for named cases, and the Codex reader is also compared with a
 * slower general parser over thousands of damaged lines. The tests separate input that is refused
 * whole, giving nullopt, from input that is accepted with some fields absent. Expected times are
 * built by at, so they do not rely on the date parser being tested.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Core/UsageParsing.h"

using namespace vanto;
using namespace std::chrono;
using TP = system_clock::time_point;

namespace {
// Builds a time from seconds since 1970 plus milliseconds, so at(kStamp, 250) is a quarter of a
// second past the stamp.
TP at(long long s, long long ms = 0) {
    return TP(seconds(s)) + milliseconds(ms);
}
// 2025-03-01T09:30:15Z
constexpr long long kStamp = 1740821415;
} // namespace

TEST(UsageParsingDate, Table) {
    // Offsets are taken off to reach UTC: 04:00:15.5-05:30 is 09:30:15.5Z, that is kStamp plus 500
    // ms. Fractions may have one to six digits in these rows and keep their microseconds.
    struct Case {
        const char* text;
        // nullopt means the text is refused as a whole. A good start is not enough: "Zjunk" fails
        // although the date before it is valid.
        std::optional<TP> want;
    } cases[] = {
        {"2025-03-01T09:30:15.250Z", at(kStamp, 250)},
        {"2025-03-01T09:30:15Z", at(kStamp)},
        {"2025-03-01T10:30:15+01:00", at(kStamp)},
        {"2025-03-01T04:00:15.5-05:30", at(kStamp, 500)},
        {"2025-03-01T09:30:15.123456Z", at(kStamp) + microseconds(123456)},
        {"1970-01-01T00:00:00Z", at(0)},
        {"2025-03-01 09:30:15Z", std::nullopt},  // a blank for the T
        {"2025-03-01t09:30:15Z", std::nullopt},  // lower-case t
        {"2025-03-01T09:30:15", std::nullopt},   // no zone
        {"2025-03-01T09:30:15.Z", std::nullopt}, // a point without digits
        {"2025-02-29T09:30:15Z", std::nullopt},  // no such day
        {"2025-13-01T09:30:15Z", std::nullopt},
        {"2025-03-01T24:00:00Z", std::nullopt},
        {"2025-03-01T09:30:15Zjunk", std::nullopt},
        {"2025-03-01T09:30:15+0100", std::nullopt},
        {"9999-12-31T23:59:59Z", std::nullopt}, // past what the clock holds
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsageParsing::date(std::string_view(c.text)), c.want) << c.text;
}

TEST(UsageParsingCodex, Table) {
    // A bare member without braces, so that a case can also put it in front of a payload that is
    // not an object.
    const std::string stamp = R"("timestamp":"2025-03-01T09:30:15.250Z")";
    const TP when = at(kStamp, 250);
    // Wraps a payload in an object with the valid stamp, so a row built with it succeeds or fails
    // on its payload alone.
    auto line = [&](const std::string& payload) { return "{" + stamp + R"(,"payload":)" + payload + "}"; };
    const std::string full = line(R"({"type":"token_count","info":{"last_token_usage":{"input_tokens":5}},
        "rate_limits":{"plan_type":"plus",
          "primary":{"used_percent":12.5,"window_minutes":300,"resets_at":1740835815},
          "secondary":{"used_percent":40,"window_minutes":10080.0,"resets_at":1741300000}}})");
    // 10080.0 in the text must come out as the whole number 10080, the same as if it had no point.
    CodexLimits fullLimits{when, "plus", RateWindow{12.5, 300, at(1740835815)},
                           RateWindow{40, 10080, at(1741300000)}};

    // A window needs a numeric used_percent or it is dropped; lacking or out-of-range minutes
    // become 0, and a bad reset time is left empty. Minutes are cut, so 299.9 gives 299. A
    // repeated key counts with its last value even if that one is unusable: used_percent 5
    // followed by "x" loses the window. Note the two kinds of huge number: 1e300 fits a double and
    // merely counts as missing minutes, but 1e400 does not and rejects the whole line.
    struct Case {
        const char* name;
        std::string text;
        // Two kinds of nothing: nullopt says the line is unreadable or not a token_count event,
        // while an empty CodexLine says it is such an event but carries neither usage nor limits.
        std::optional<UsageParsing::CodexLine> want;
    } cases[] = {
        {"reply with limits", full, UsageParsing::CodexLine{UsageEntry{when}, fullLimits}},
        {"no rate_limits: entry only", line(R"({"type":"token_count","info":{"last_token_usage":{}}})"),
         UsageParsing::CodexLine{UsageEntry{when}, std::nullopt}},
        {"no info: limits only", line(R"({"type":"token_count","rate_limits":{}})"),
         UsageParsing::CodexLine{std::nullopt, CodexLimits{when, std::nullopt, std::nullopt, std::nullopt}}},
        {"neither: a pair of nothing", line(R"({"type":"token_count"})"), UsageParsing::CodexLine{}},
        {"info without last_token_usage", line(R"({"type":"token_count","info":{"total":1}})"),
         UsageParsing::CodexLine{}},
        {"info null", line(R"({"type":"token_count","info":null})"), UsageParsing::CodexLine{}},
        {"rate_limits not an object", line(R"({"type":"token_count","rate_limits":[1]})"),
         UsageParsing::CodexLine{}},
        {"plan only", line(R"({"type":"token_count","rate_limits":{"plan_type":"pro"}})"),
         UsageParsing::CodexLine{std::nullopt, CodexLimits{when, "pro", std::nullopt, std::nullopt}}},
        {"plan not a string", line(R"({"type":"token_count","rate_limits":{"plan_type":3}})"),
         UsageParsing::CodexLine{std::nullopt, CodexLimits{when, std::nullopt, std::nullopt, std::nullopt}}},
        {"window without minutes",
         line(
             R"({"type":"token_count","rate_limits":{"primary":{"used_percent":12.5,"resets_at":1740835815}}})"),
         UsageParsing::CodexLine{
             std::nullopt,
             CodexLimits{when, std::nullopt, RateWindow{12.5, 0, at(1740835815)}, std::nullopt}}},
        {"minutes cut to whole",
         line(
             R"({"type":"token_count","rate_limits":{"primary":{"used_percent":1,"window_minutes":299.9}}})"),
         UsageParsing::CodexLine{std::nullopt,
                                 CodexLimits{when, std::nullopt, RateWindow{1, 299, {}}, std::nullopt}}},
        {"out-of-range numbers count as missing",
         line(
             R"({"type":"token_count","rate_limits":{"primary":{"used_percent":150,"window_minutes":1e300,"resets_at":-1e300}}})"),
         UsageParsing::CodexLine{std::nullopt,
                                 CodexLimits{when, std::nullopt, RateWindow{150, 0, {}}, std::nullopt}}},
        {"booleans are not numbers",
         line(
             R"({"type":"token_count","rate_limits":{"primary":{"used_percent":true},"secondary":{"used_percent":3,"window_minutes":false,"resets_at":true}}})"),
         UsageParsing::CodexLine{std::nullopt,
                                 CodexLimits{when, std::nullopt, std::nullopt, RateWindow{3, 0, {}}}}},
        {"used_percent as text",
         line(R"({"type":"token_count","rate_limits":{"primary":{"used_percent":"12"}}})"),
         UsageParsing::CodexLine{std::nullopt, CodexLimits{when, std::nullopt, std::nullopt, std::nullopt}}},
        {"numeric timestamp", R"({"timestamp":1740821415,"payload":{"type":"token_count","rate_limits":{}}})",
         std::nullopt},
        {"no timestamp", R"({"payload":{"type":"token_count","rate_limits":{}}})", std::nullopt},
        {"unreadable timestamp",
         R"({"timestamp":"2025-03-01 09:30:15Z","payload":{"type":"token_count","rate_limits":{}}})",
         std::nullopt},
        {"type in capitals", line(R"({"type":"Token_count","rate_limits":{}})"), std::nullopt},
        {"type one letter off", line(R"({"type":"token_counts","rate_limits":{}})"), std::nullopt},
        {"other event mentioning the marker",
         line(R"({"type":"agent_message","message":"token_count is logged","rate_limits":{}})"),
         std::nullopt},
        {"payload not an object", "{" + stamp + R"(,"payload":"token_count"})", std::nullopt},
        {"array at the top", "[" + full + "]", std::nullopt},
        {"broken JSON", full.substr(0, full.size() - 3), std::nullopt},
        {"number beyond a double",
         line(R"({"type":"token_count","rate_limits":{"primary":{"used_percent":1e400}}})"), std::nullopt},
        {"empty", "", std::nullopt},
        {"trailing bytes after the object", full + "x", std::nullopt},
        {"a repeated key counts with its last value",
         line(
             R"({"type":"agent_message","type":"token_count","rate_limits":{"primary":{"used_percent":5,"used_percent":"x"},"plan_type":"a","plan_type":"b","secondary":{"used_percent":1},"secondary":7}})"),
         UsageParsing::CodexLine{std::nullopt, CodexLimits{when, "b", std::nullopt, std::nullopt}}},
        {"a repeated payload replaces the first",
         "{" + stamp +
             R"(,"payload":{"type":"token_count","info":{"last_token_usage":{}}},"payload":{"type":"token_count"}})",
         UsageParsing::CodexLine{}},
        {"members inside arrays and other objects are not the ones read",
         line(
             R"({"type":"token_count","extra":[{"rate_limits":{}},{"type":"x"}],"nested":{"info":{"last_token_usage":{}}},"info":{"last_token_usage":[{}]}})"),
         UsageParsing::CodexLine{}},
        {"timestamp repeated as a number",
         R"({"timestamp":"2025-03-01T09:30:15Z","timestamp":5,"payload":{"type":"token_count"}})",
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsageParsing::codex(c.text), c.want) << c.name;
}

// The fast paths (the plain walk and the fast parser behind it) must read every line exactly as the
// general parser does: the table above, lines whose values the parsers could read apart, and random
// damage to all of them.
TEST(UsageParsingCodex, FastPathAgreesWithTheGeneralParser) {
    // Written on one line, as a log entry would be, and free of oddities, so it gives the damage
    // below a full set of fields to hit.
    const std::string base =
        R"({"timestamp":"2025-03-01T09:30:15.250Z","payload":{"type":"token_count","info":{"last_token_usage":{"input_tokens":5}},"rate_limits":{"plan_type":"plus","primary":{"used_percent":12.5,"window_minutes":300,"resets_at":1740835815},"secondary":{"used_percent":40,"window_minutes":10080.0,"resets_at":1741300000}}}})";
    // Left open on purpose: it ends after a comma inside payload, so what is appended must supply
    // at least one member and then both closing braces.
    const std::string stamp = R"({"timestamp":"2025-03-01T09:30:15Z","payload":{"type":"token_count",)";
    std::vector<std::string> lines = {
        base,
        stamp + R"("rate_limits":{"primary":{"used_percent":-0}}}})",
        stamp + R"("rate_limits":{"primary":{"used_percent":-0.0}}}})",
        stamp + R"("rate_limits":{"primary":{"used_percent":18446744073709551616}}}})",
        stamp + R"("rate_limits":{"primary":{"used_percent":-9223372036854775809}}}})",
        stamp + R"("rate_limits":{"primary":{"used_percent":1e-400}}}})",
        stamp + R"("rate_limits":{"primary":{"used_percent":1E+2,"resets_at":0.1e1}}}})",
        stamp +
            R"("rate_limits":{"primary":{"used_percent":999999999999999999,"resets_at":9999999999999999999}}}})",
        stamp +
            R"("rate_limits":{"primary":{"used_percent":0.30000000000000004441,"window_minutes":-12.9}}}})",
        stamp + R"("rate_limits":{"primary":{"used_percent":)" + std::string(250, '7') + R"(.5}}}})",
        stamp + R"("rate_limits":{"primary":{"used_percent":1,"used_percent":"2"},"primary":{}}}})",
        R"({"timestamp":"2025-03-01T09:30:15Z","payload":{"type":"tok\u0065n_count","rate_limits":{}}})",
        stamp + R"("note":"\ud800"}})",
        stamp + R"("note":"\ud83d\ude00"}})",
        R"({"timestamp":"2025-03-01T09:30:15Z","pay\u006coad":{"type":"token_count"}})",
        stamp + R"("rate_limits":{"plan_type":"a\"b\\c\/d\n"}}})",
        " \t" + base + " \r",
        base + "\n",
        base + " " + base,
        std::string(2000, '[') + std::string(2000, ']'),
        stamp + R"("x":)" + std::string(1500, '[') + std::string(1500, ']') + "}}",
        stamp + "\"n\":\"\xff\"}}",
        stamp + "\"n\":\"\xc3\xa9\"}}",
        stamp + std::string("\"n\":\"a\0b\"}}", 12),
        "null",
        "true",
        "1",
        "\"token_count\"",
        "[]",
        "{}",
    };
    // The seed is fixed and the standard defines the sequence of mt19937, so a failing line comes
    // up again on the next run.
    std::mt19937 random(20261231);
    // Made of characters that matter to JSON: brackets, quotes, number parts, the letters of true,
    // false and null, and the backslash and u of an escape. Edits drawn from it break or change
    // the structure more often than random bytes would.
    const std::string alphabet = "{}[]\":,.-+0123456789eEtrufalsn \\u\x7f\xc3\xa9";
    // Taken before the loop because lines grows inside it. Testing against lines.size() would
    // damage the damaged lines in turn and never finish.
    const std::size_t seeds = lines.size();
    for (std::size_t i = 0; i < seeds; ++i) {
        // With 30 seeds this adds 30 * 400 = 12000 lines to the 30 undamaged ones.
        for (int k = 0; k < 400; ++k) {
            // A copy, not a reference: the seed must stay intact for the next round, and push_back
            // may move the vector's storage.
            std::string damaged = lines[i];
            const int edits = 1 + int(random() % 4);
            // Erasing can use up a short line such as "1". The empty check stops the loop before
            // the remainder by size() would divide by zero.
            for (int e = 0; e < edits && !damaged.empty(); ++e) {
                const std::size_t at = random() % damaged.size();
                switch (random() % 3) {
                case 0:
                    damaged[at] = alphabet[random() % alphabet.size()];
                    break;
                case 1:
                    // Asks for one to three bytes; near the end erase takes just what is there.
                    damaged.erase(at, 1 + random() % 3);
                    break;
                default:
                    // Inserts in front of an existing byte, so this edit does not append after the
                    // last one.
                    damaged.insert(at, 1, alphabet[random() % alphabet.size()]);
                    break;
                }
            }
            lines.push_back(std::move(damaged));
        }
    }
    std::size_t read = 0;
    for (const std::string& l : lines) {
        const auto fast = UsageParsing::codex(l);
        // Compares the whole optional, so the two must agree on refusing a line as well as on its
        // values. The message is cut to 300 bytes because some lines are thousands long.
        EXPECT_EQ(fast, UsageParsing::codexByGeneralParser(l)) << l.substr(0, 300);
        // Adds 1 for a line that was read and 0 for one that was refused.
        read += fast.has_value();
    }
    // Without this floor the test could pass with both parsers refusing nearly everything, which
    // would prove little about the values.
    EXPECT_GT(read, 100u); // the damage left plenty of readable lines to compare
}

TEST(UsageParsingClaude, Table) {
    const TP five = at(1740837600);      // 2025-03-01T14:00:00Z
    // The text for this time has a fraction and a +00:00 offset, so the milliseconds must survive
    // and the offset must count like Z.
    const TP week = at(1741165200, 123); // 2025-03-05T09:00:00.123Z
    // The body gives no window lengths; 300 and 10080 minutes follow from the key, being 5 * 60
    // and 7 * 24 * 60. A utilization that is null, text or a boolean drops its window, while a bad
    // resets_at loses only the reset time.
    struct Case {
        const char* name;
        const char* body;
        // A value is expected if five_hour or seven_day can be read. A model window by itself is
        // not enough, so seven_day_opus alone gives nullopt, just like an HTML page or an empty
        // body.
        std::optional<ClaudeLimits> want;
    } cases[] = {
        {"all four",
         R"({"five_hour":{"utilization":12.0,"resets_at":"2025-03-01T14:00:00Z"},
             "seven_day":{"utilization":40,"resets_at":"2025-03-05T09:00:00.123+00:00"},
             "seven_day_opus":{"utilization":0,"resets_at":null},
             "seven_day_sonnet":{"utilization":7.5}})",
         ClaudeLimits{RateWindow{12, 300, five},
                      RateWindow{40, 10080, week},
                      {{"Opus", RateWindow{0, 10080, {}}}, {"Sonnet", RateWindow{7.5, 10080, {}}}}}},
        {"sonnet alone among the models keeps its name",
         R"({"seven_day":{"utilization":1},"seven_day_opus":null,"seven_day_sonnet":{"utilization":2}})",
         ClaudeLimits{std::nullopt, RateWindow{1, 10080, {}}, {{"Sonnet", RateWindow{2, 10080, {}}}}}},
        {"five hour only", R"({"five_hour":{"utilization":99.5,"resets_at":"bad"}})",
         ClaudeLimits{RateWindow{99.5, 300, {}}, std::nullopt, {}}},
        {"null seven_day", R"({"five_hour":{"utilization":3},"seven_day":null})",
         ClaudeLimits{RateWindow{3, 300, {}}, std::nullopt, {}}},
        {"utilization null", R"({"five_hour":{"utilization":null},"seven_day":{"utilization":"5"}})",
         std::nullopt},
        {"utilization a boolean", R"({"five_hour":{"utilization":false}})", std::nullopt},
        {"only a model window", R"({"seven_day_opus":{"utilization":50}})", std::nullopt},
        {"not an object", R"([{"five_hour":{"utilization":1}}])", std::nullopt},
        {"empty object", "{}", std::nullopt},
        {"html error page", "<html>502</html>", std::nullopt},
        {"empty body", "", std::nullopt},
    };
    // The case name is printed on failure, since the bodies are long and differ in small details.
    for (const auto& c : cases)
        EXPECT_EQ(UsageParsing::claudeLimits(c.body), c.want) << c.name;
}
