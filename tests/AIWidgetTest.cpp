/*
 * Tests the AI card from its parts up to the whole. The first four tests call the static helpers
 * of the limit row, the card and the two tool columns with fixed values, passing in the clock
 * where one is needed, so results don't depend on the time of the run. The last two put the card
 * itself on a stage and check that it follows the preferences and the usage service. There the
 * first preferences are set before show(), and later changes need the fake queue or settle()
 * before the card is read again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CardRig.h"
#include "Model/Services/AIUsageService.h"
#include "UI/Cards/AIWidget.h"
#include "UI/Cards/ClaudeColumn.h"
#include "UI/Cards/CodexColumn.h"
#include "UI/Cards/LimitRow.h"
#include "UI/Cards/RefreshButton.h"
#include "UI/Cards/ToolHeader.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/PillButton.h"

using namespace vanto;
using namespace vanto::test;
using namespace std::chrono_literals;
using Kind = ClaudeLimitsState::Kind;

namespace {
// A reading that is not a number. The expectations below treat it as nothing used: "0%", the
// tool's own colour and the shortest bar.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes the reset before the length, the other way round from RateWindow, because tests vary the
// reset more. The default of 300 minutes is the five-hour window; the Codex test passes 10080,
// which is seven days.
RateWindow window(double used, std::optional<std::chrono::system_clock::time_point> reset = std::nullopt,
                  std::int64_t minutes = 300) {
    return RateWindow{used, minutes, reset};
}

ClaudeAccount account(const std::string& id, ClaudeLimitsState state,
                      const std::string& folder = "/home/u/.claude") {
    return ClaudeAccount{id, id.substr(0, id.find('@')), folder, std::move(state)};
}
} // namespace

TEST(LimitRow, ResetTextsPercentagesAndColours) {
    CardRig rig;
    const auto now = local(2026, 1, 2, 10, 0);
    struct R {
        std::optional<std::chrono::system_clock::time_point> reset;
        const char* text;
    };
    // The cases sit on the edges: a reset at exactly now has already passed, 20 seconds rounds up
    // to a minute, and from 24 hours on the text names a day instead of a span. With now on Friday
    // 10:00, five days and two hours later is Wednesday 12:00 PM, and the extra 30 seconds don't
    // show.
    for (const R& r :
         {R{std::nullopt, ""}, R{now - 1min, "Reset \u00b7 nothing used since"},
          R{now, "Reset \u00b7 nothing used since"}, R{now + 20s, "Resets in 1 min"},
          R{now + 90min, "Resets in 1 h 30 min"}, R{now + 23h + 59min, "Resets in 23 h 59 min"},
          R{now + 24h, "Resets Sat 10:00 AM"}, R{now + 24h * 5 + 2h + 30s, "Resets Wed 12:00 PM"}})
        EXPECT_EQ(LimitRow::resetText(window(10, r.reset), now), QString::fromUtf8(r.text));

    EXPECT_EQ(LimitRow::help("5-hour limit", 42.4), "5-hour limit: 42% used, 58% left");
    EXPECT_EQ(LimitRow::help("Weekly limit", 0), "Weekly limit: 0% used, 100% left");
    // Only the remainder is clamped: 130 stays as reported, while 100 - 130 becomes 0 left.
    EXPECT_EQ(LimitRow::help("Weekly limit", 130), "Weekly limit: 130% used, 0% left");
    EXPECT_EQ(LimitRow::help("Weekly limit", kNaN), "Weekly limit: 0% used, 100% left");

    const QColor tool(10, 20, 30);
    const QColor orange = Paint::qcolor(Palette::systemOrange()), red = Paint::qcolor(Palette::systemRed());
    struct C {
        double used;
        QColor color;
        const char* percent;
    };
    // The colour is chosen from the exact value and the text from the rounded one, so 69.5 reads
    // "70%" in the tool's colour while 70 itself is orange. In the same way 89.6 reads "90%" but
    // turns red only at 90.
    for (const C& c : {C{69.5, tool, "70%"}, C{70, orange, "70%"}, C{89.6, orange, "90%"}, C{90, red, "90%"},
                       C{kNaN, tool, "0%"}, C{-3, tool, "-3%"}}) {
        EXPECT_EQ(LimitRow::barColor(c.used, tool), c.color) << c.used;
        EXPECT_EQ(LimitRow("t", window(c.used), tool, now).percentText(), c.percent) << c.used;
    }
    // The bar is never narrower than 4 nor wider than its track: on a track of 100, 1% would be 1
    // wide and is drawn as 4, and 150% stops at 100.
    for (auto [used, width] : {std::pair{0.0, 4.0}, {50.0, 50.0}, {150.0, 100.0}, {kNaN, 4.0}, {1.0, 4.0}})
        EXPECT_DOUBLE_EQ(LimitRow::fillWidth(used, 100), width) << used;

    // A window whose reset has passed counts as unused, whatever it last said.
    LimitRow passed("5-hour limit", window(88, now - 1s), tool, now);
    EXPECT_EQ(passed.percentText(), "0%");
    EXPECT_EQ(passed.toolTip(), "5-hour limit: 0% used, 100% left");
}

// Claude gets one column per account and Codex a single one, in the order the tools were picked.
// With no account known, Claude still keeps one column, whose id is the bare "claude". Accounts
// add nothing while Claude itself is not picked.
TEST(AIWidget, ColumnsFollowTheToolsAndAccounts) {
    using K = AIWidget::Column::Kind;
    const auto a = account("ana@x.io", ClaudeLimitsState::failed());
    const auto b = account("bo@x.io", ClaudeLimitsState::failed());
    // Reduces columns to their ids, so one comparison covers both their number and their order.
    auto ids = [](const std::vector<AIWidget::Column>& cs) {
        std::vector<std::string> out;
        for (const auto& c : cs)
            out.push_back(c.id());
        return out;
    };
    EXPECT_EQ(ids(AIWidget::columns({AITool::codex}, {a})), std::vector<std::string>{"codex"});
    EXPECT_EQ(ids(AIWidget::columns({AITool::claude, AITool::codex}, {a, b})),
              (std::vector<std::string>{"claude:ana@x.io", "claude:bo@x.io", "codex"}));
    EXPECT_EQ(ids(AIWidget::columns({AITool::codex, AITool::claude}, {})),
              (std::vector<std::string>{"codex", "claude"}));
    EXPECT_EQ(AIWidget::columns({AITool::claude}, {})[0].kind, K::claudeChecking);
    EXPECT_TRUE(AIWidget::columns({}, {a}).empty());
}

TEST(ClaudeColumn, NotesTrailingTextsAndRows) {
    const std::string home = "/home/u";
    using N = std::optional<ColumnNote>;
    // With no account, the second argument decides: false means the check is still under way, true
    // that it ended without finding a sign-in.
    EXPECT_EQ(ClaudeColumn::note(std::nullopt, false, home), (N{{"Checking your limits\u2026", " ", false}}));
    EXPECT_EQ(ClaudeColumn::note(std::nullopt, true, home),
              (N{{"Not signed in", "Sign in to Claude Code and your limits show up here.", true}}));
    EXPECT_EQ(ClaudeColumn::note(account("a@x", ClaudeLimitsState::ok({}, "max")), true, home), std::nullopt);
    EXPECT_EQ(ClaudeColumn::note(account("a@x", ClaudeLimitsState::expired()), true, home)->title,
              "Couldn\u2019t renew sign-in");
    EXPECT_EQ(ClaudeColumn::note(account("a@x", ClaudeLimitsState::failed()), true, home),
              (N{{"Couldn\u2019t reach Claude", "Trying again soon.", true}}));
    struct F {
        const char* folder;
        const char* detail;
    };
    // The usual folder needs no variable in the advice. One elsewhere under home is shortened with
    // "~", but /home/user2 only shares its first letters with /home/u and must stay whole, so the
    // prefix has to end at a folder boundary.
    for (const F& f :
         {F{"/home/u/.claude", "Run claude in a terminal and sign in again."},
          F{"/home/u/work/claude-b",
            "Run claude in a terminal with CLAUDE_CONFIG_DIR=~/work/claude-b and sign in again."},
          F{"/home/user2/.config/c",
            "Run claude in a terminal with CLAUDE_CONFIG_DIR=/home/user2/.config/c and sign in again."}})
        EXPECT_EQ(
            ClaudeColumn::note(account("a@x", ClaudeLimitsState::signedOut(), f.folder), true, home)->detail,
            QString::fromUtf8(f.detail));

    const auto ok = account("<b>ana</b>@x.io", ClaudeLimitsState::ok({}, "max"));
    // The flag says whether several accounts are shown. Alone, an account is marked by its plan,
    // "max" becoming "Max"; among several, by its label, because the plan would not tell them
    // apart.
    EXPECT_EQ(ClaudeColumn::trailing(ok, false), "Max");
    EXPECT_EQ(ClaudeColumn::trailing(ok, true), "<b>ana</b>");
    EXPECT_EQ(ClaudeColumn::trailing(account("a@x", ClaudeLimitsState::failed()), false), "");
    EXPECT_EQ(ClaudeColumn::trailing(std::nullopt, true), "");
    EXPECT_EQ(ClaudeColumn::capitalized("PRO plus"), "Pro Plus");

    ClaudeLimits limits;
    limits.fiveHour = window(12);
    // No overall weekly window is set yet, so a per-model one stands in: Opus at 55, not Sonnet at
    // 7. The rows come in the order asked for, here weekly first.
    limits.weeklyByModel = {{"Opus", window(55)}, {"Sonnet", window(7)}};
    using L = std::vector<LimitLine>;
    EXPECT_EQ(ClaudeColumn::rows(limits, {AILimit::weekly, AILimit::fiveHour}),
              (L{{"Weekly limit", window(55)}, {"5-hour limit", window(12)}}));
    // The overall window now wins, although 40 is lower than the 55 for Opus.
    limits.weekly = window(40);
    EXPECT_EQ(ClaudeColumn::rows(limits, {AILimit::weekly}), (L{{"Weekly limit", window(40)}}));
    limits = {};
    EXPECT_TRUE(ClaudeColumn::rows(limits, {AILimit::fiveHour, AILimit::weekly}).empty());
}

TEST(CodexColumn, NotesAndWindows) {
    using N = std::optional<ColumnNote>;
    const auto t = local(2026, 1, 2);
    EXPECT_EQ(CodexColumn::note(std::nullopt),
              (N{{"Codex isn\u2019t on this computer", "Turn it off in Settings.", false}}));
    EXPECT_EQ(CodexColumn::note(CodexUsage{}),
              (N{{"Not used this week", "Limits show after your next Codex message.", false}}));
    // Use is known but no limits were reported. The date alone moves the note on from "Not used
    // this week".
    CodexUsage used{std::nullopt, t};
    EXPECT_EQ(CodexColumn::note(used),
              (N{{"No limits yet", "Codex reports them after your next message.", false}}));
    used.limits = CodexLimits{t, "plus", std::nullopt, window(30, {}, 10080)}; // no primary: never rows
    EXPECT_EQ(CodexColumn::note(used)->title, "No limits yet");
    used.limits->primary = window(60, {}, 10080);
    EXPECT_EQ(CodexColumn::note(used), std::nullopt);
    EXPECT_EQ(CodexColumn::trailing(used), "Plus");
    using L = std::vector<LimitLine>;
    // Both windows are a week long: the five-hour row has none.
    EXPECT_EQ(CodexColumn::rows(*used.limits, {AILimit::fiveHour, AILimit::weekly}),
              (L{{"Weekly limit", window(60, {}, 10080)}}));
    // Rows are matched by window length, not by which slot holds the window: the secondary one, at
    // 300 minutes, fills the five-hour row, and the primary stays the weekly one.
    used.limits->secondary = window(5, {}, 300);
    EXPECT_EQ(CodexColumn::rows(*used.limits, {AILimit::fiveHour, AILimit::weekly}),
              (L{{"5-hour limit", window(5, {}, 300)}, {"Weekly limit", window(60, {}, 10080)}}));
}

namespace {
// The order of members matters: ai refers into rig, so rig comes first, and stage, being last, is
// destroyed before both. card stays null until show() is called, which lets a test set its
// preferences beforehand.
struct AICard : ::testing::Test {
    CardRig rig;
    AIUsageService& ai = *rig.app->ai;
    AIWidget* card = nullptr;
    std::unique_ptr<CardStage> stage;
    void show(int width = 330) {
        // The cast is unchecked and relies on the rig building an AIWidget for HomeWidget::ai.
        card = static_cast<AIWidget*>(rig.card(HomeWidget::ai));
        stage = std::make_unique<CardStage>(card, width, false);
    }
};
} // namespace

TEST_F(AICard, WatchesWhileOnScreenAndRefreshesOnAsk) {
    rig.env.prefs->aiTools = std::vector<AITool>{AITool::claude};
    show(210);
    EXPECT_TRUE(ai.isWatching());
    EXPECT_EQ(card->columnCount(), 1u);
    rig.env.queue.runUntilIdle(); // the first fetch finds no sign-in
    ASSERT_TRUE(ai.checkedClaude());
    auto* refresh = card->findChild<RefreshButton*>();
    ASSERT_TRUE(refresh);
    // The queue has not run since the click, so the fetch is caught halfway, with the button
    // disabled and renamed.
    refresh->click();
    EXPECT_TRUE(ai.fetchingLimits());
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_EQ(refresh->accessibleName(), "Refreshing\u2026");
    // Lets the fetch finish, so that hiding is the only thing left to end the watch.
    rig.env.queue.runUntilIdle();
    stage->stage.hide();
    EXPECT_FALSE(ai.isWatching());
}

TEST_F(AICard, NothingPickedAsksForTheSettingsAndLabelsStayText) {
    // An empty list means that no limit is picked, so the card shows its empty state even though
    // both accounts have a working sign-in.
    rig.env.prefs->aiLimits = std::vector<AILimit>{};
    ai.setDemo(std::nullopt, {account("<i>ana</i>@x.io", ClaudeLimitsState::ok({}, "max")),
                              account("bo@x.io", ClaudeLimitsState::ok({}, "pro"))});
    show();
    ASSERT_TRUE(card->showsEmptyState());
    auto* settings = card->findChild<PillButton*>();
    ASSERT_TRUE(settings);
    settings->click();
    EXPECT_EQ(rig.settingsShown, std::vector<std::string>{"ai"});

    rig.env.prefs->aiLimits = std::vector<AILimit>{AILimit::fiveHour};
    rig.env.prefs->aiTools = std::vector<AITool>{AITool::claude};
    CardStage::settle();
    EXPECT_EQ(card->columnCount(), 2u);
    const auto headers = card->findChildren<ToolHeader*>();
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0]->trailing(), "<i>ana</i>"); // the label among several, literally
    // Qt reads tags in a tool tip as rich text, so the label has to go through plainToolTip to
    // appear as typed.
    EXPECT_EQ(headers[0]->toolTip(), Paint::plainToolTip("<i>ana</i>"));
    // With one account hidden the other stands alone, so its header changes from the label to the
    // plan. The headers are looked up again because the change of columns may have replaced them.
    rig.env.prefs->hiddenClaudeAccounts = std::vector<std::string>{"bo@x.io"};
    CardStage::settle();
    EXPECT_EQ(card->columnCount(), 1u);
    EXPECT_EQ(card->findChildren<ToolHeader*>().at(0)->trailing(), "Max");
}
