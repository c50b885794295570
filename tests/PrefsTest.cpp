/*
 * Pins how Prefs turns stored JSON into typed settings and writes them back. The Prefs tests fill
 * a FakeDefaultsStore, build a Prefs over it with a probe saying which AI tools are present, and
 * compare the getters with what the store then holds. Building a Prefs can itself write, because
 * it migrates the home row of widgets, so the store's list of writes is a result to check beside
 * the getters. The last test expands the settings table macro, which takes a new setting through
 * the default, write and read-back checks once its key count is raised.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Model/Shell/Prefs.h"
#include "fakes/FakeDefaultsStore.h"

using namespace vanto;
using nlohmann::json;
using test::FakeDefaultsStore;

namespace {

// Captures by value, so the probe still works after this function's parameters are gone. The first
// flag is claude, the second codex.
Prefs::ToolProbe tools(bool claude, bool codex) {
    return [=] { return Prefs::ToolsOnMachine{claude, codex}; };
}

using W = HomeWidget;

} // namespace

// A store without a stamp counts as older than 4, so even an empty one is migrated. The other
// defaults are given by the getters without being stored.
TEST(Prefs, EmptyStoreGivesEveryDefaultAndWritesOnlyTheMigration) {
    FakeDefaultsStore store;
    Prefs p(store, tools(false, false));
    EXPECT_EQ(p.display(), DisplayChoice::all);
    EXPECT_EQ(p.gesture(), OpenGesture::hover);
    EXPECT_DOUBLE_EQ(p.hoverDelay(), 0.12);
    EXPECT_TRUE(p.hideInFullScreen());
    EXPECT_TRUE(p.haptics());
    EXPECT_TRUE(p.showOnNonNotchDisplays());
    EXPECT_EQ(p.externalLook(), ExternalLook::same);
    // Six of the eight widgets: mirror is not in the default row, and ai is left out because the
    // probe found no tool.
    EXPECT_EQ(p.widgets(), (std::vector<W>{W::media, W::calendar, W::tasks, W::battery, W::timer, W::awake}));
    EXPECT_TRUE(p.mediaBesideNotch());
    EXPECT_FALSE(p.mediaPopOnTrackChange());
    EXPECT_EQ(p.hudMode(), HUDMode::off);
    EXPECT_TRUE(p.batteryCharging());
    EXPECT_TRUE(p.batteryLowAlert());
    EXPECT_FALSE(p.batteryPercentBeside());
    EXPECT_TRUE(p.devicesAlert());
    EXPECT_TRUE(p.calendarEnabled());
    EXPECT_TRUE(p.hiddenCalendars().empty());
    EXPECT_TRUE(p.meetingHeadsUp());
    EXPECT_EQ(p.calendarDays(), 7);
    EXPECT_EQ(p.taskScope(), TaskScope::today);
    EXPECT_TRUE(p.hiddenTaskLists().empty());
    EXPECT_EQ(p.taskAddList(), "");
    EXPECT_TRUE(p.taskAlerts());
    EXPECT_EQ(p.awakeMinutes(), 60);
    EXPECT_TRUE(p.awakeScreenOn());
    EXPECT_FALSE(p.awakeLidClosed());
    EXPECT_TRUE(p.awakeBeside());
    EXPECT_TRUE(p.awakeStopLowBattery());
    EXPECT_TRUE(p.widgetSizes().empty());
    // With no tool found the list still falls back to claude; only the ai widget depends on a tool
    // being there.
    EXPECT_EQ(p.aiTools(), std::vector<AITool>{AITool::claude});
    EXPECT_TRUE(p.hiddenClaudeAccounts().empty());
    EXPECT_EQ(p.aiLimits(), (std::vector<AILimit>{AILimit::fiveHour, AILimit::weekly}));
    EXPECT_TRUE(p.shelfEnabled());
    EXPECT_TRUE(p.shelfOpenOnDrag());
    EXPECT_EQ(p.shelfExpiryDays(), 0);
    EXPECT_TRUE(p.timerSound());
    EXPECT_TRUE(p.mirrorFlip());
    EXPECT_TRUE(p.hotKeyEnabled());
    EXPECT_TRUE(p.showMenuBarIcon());
    EXPECT_FALSE(p.onboarded());
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"widgets", "widgetsVersion"}));
    EXPECT_EQ(store.value("widgetsVersion"), json(4));
    EXPECT_EQ(store.value("widgets"), json({"media", "calendar", "tasks", "battery", "timer", "awake"}));
}

// The probe feeds two defaults at once: which tools are listed, and whether the row has an ai
// widget. One tool of either kind is enough for the widget.
TEST(Prefs, ToolsOnTheMachineChooseTheAIDefaults) {
    struct Case {
        bool claude, codex;
        std::vector<AITool> aiTools;
        bool aiCard;
    } cases[] = {
        {false, false, {AITool::claude}, false},
        {true, false, {AITool::claude}, true},
        {false, true, {AITool::codex}, true},
        {true, true, {AITool::claude, AITool::codex}, true},
    };
    for (const auto& c : cases) {
        FakeDefaultsStore store;
        Prefs p(store, tools(c.claude, c.codex));
        EXPECT_EQ(p.aiTools(), c.aiTools) << c.claude << c.codex;
        // With a tool found, ai stands right after tasks; otherwise the row is the plain default.
        auto expected =
            c.aiCard ? std::vector<W>{W::media, W::calendar, W::tasks, W::ai, W::battery, W::timer, W::awake}
                     : Prefs::defaultWidgets();
        EXPECT_EQ(p.widgets(), expected) << c.claude << c.codex;
        // Once stored, the list would be read back at the next start, and a tool found later could
        // no longer change the default.
        EXPECT_FALSE(store.value("aiTools")) << "a default is never written at start";
    }
}

// Two steps bring a row to stamp 4. Below 3, tasks and awake are appended if missing; then ai goes
// after the first tasks, or at the end when there is none. A Boolean aiTab decides whether ai is
// added; without one the probe decides. So media, battery with aiTab on becomes media, battery,
// tasks, awake, and then media, battery, tasks, ai, awake.
TEST(Prefs, MigrationsOfTheHomeRow) {
    struct Case {
        const char* name;
        json seed;
        // Reported as claude alone. It matters only where the seed has no Boolean aiTab: with
        // aiTab 1 the probe is still asked, with aiTab false it is overruled.
        bool toolsFound;
        // The row after construction, in order. Duplicates in the seed stay: tasks, media, tasks
        // gains one ai, after the first tasks.
        std::vector<W> widgets;
    } cases[] = {
        {"early version, aiTab on",
         {{"widgets", {"media", "battery"}}, {"aiTab", true}},
         false,
         {W::media, W::battery, W::tasks, W::ai, W::awake}},
        {"early version, aiTab off, tools found",
         {{"widgets", {"media", "battery"}}, {"aiTab", false}},
         true,
         {W::media, W::battery, W::tasks, W::awake}},
        {"stamp 3, aiTab off",
         {{"widgets", {"media"}}, {"widgetsVersion", 3}, {"aiTab", false}},
         true,
         {W::media}},
        {"stamp 3, no aiTab, tools found",
         {{"widgets", {"media"}}, {"widgetsVersion", 3}},
         true,
         {W::media, W::ai}},
        {"stamp 3, no aiTab, no tools", {{"widgets", {"media"}}, {"widgetsVersion", 3}}, false, {W::media}},
        {"stamp 3, aiTab not a Boolean",
         {{"widgets", {"tasks"}}, {"widgetsVersion", 3}, {"aiTab", 1}},
         true,
         {W::tasks, W::ai}},
        {"stamp 3, empty list, aiTab on",
         {{"widgets", json::array()}, {"widgetsVersion", 3}, {"aiTab", true}},
         false,
         {W::ai}},
        {"stamp 3, ai after the first tasks",
         {{"widgets", {"tasks", "media", "tasks"}}, {"widgetsVersion", 3}},
         true,
         {W::tasks, W::ai, W::media, W::tasks}},
        {"stamp 3, ai already there",
         {{"widgets", {"ai", "tasks"}}, {"widgetsVersion", 3}},
         true,
         {W::ai, W::tasks}},
        {"stamp 2 keeps the order it has",
         {{"widgets", {"awake", "media"}}, {"widgetsVersion", 2}},
         false,
         {W::awake, W::media, W::tasks}},
        {"stamp 4 is never migrated",
         {{"widgets", {"media"}}, {"widgetsVersion", 4}, {"aiTab", true}},
         true,
         {W::media}},
        {"stamp 4, empty list stays empty", {{"widgets", json::array()}, {"widgetsVersion", 4}}, true, {}},
        {"stamp 9 is left alone", {{"widgets", {"timer"}}, {"widgetsVersion", 9}}, true, {W::timer}},
        {"stamp as text counts", {{"widgets", {"timer"}}, {"widgetsVersion", "4"}}, true, {W::timer}},
        {"bad list at stamp 4 reads as the default",
         {{"widgets", {"media", 3}}, {"widgetsVersion", 4}},
         true,
         Prefs::defaultWidgets()},
    };
    for (const auto& c : cases) {
        FakeDefaultsStore store(c.seed);
        Prefs p(store, tools(c.toolsFound, false));
        EXPECT_EQ(p.widgets(), c.widgets) << c.name;
        // A missing stamp counts as 0, which puts the seed among those to be migrated.
        int before = 0;
        // The seed is const here, and operator[] on a const json must not be given a key it lacks,
        // so contains comes first.
        if (c.seed.contains("widgetsVersion")) {
            const json& v = c.seed["widgetsVersion"];
            // A stamp stored as the text "4" counts as 4, so the test has to read it the same way
            // to expect no migration.
            before = v.is_string() ? std::stoi(v.get<std::string>()) : v.get<int>();
        }
        // The stamp moves to 4 even when the row stays as it was, as for media at stamp 3 with
        // aiTab off. Later starts then leave the row alone.
        if (before <= 3) {
            EXPECT_EQ(store.value("widgetsVersion"), json(4)) << c.name;
            json list = json::array();
            for (W w : c.widgets)
                list.push_back(std::string(rawValue(w)));
            EXPECT_EQ(store.value("widgets"), list) << c.name;
        } else {
            // From stamp 4 on nothing is written: a stamp of 9 is not lowered, an empty row is not
            // refilled, and an unreadable list is not replaced by the default it reads as.
            EXPECT_TRUE(store.writes.empty()) << c.name;
        }
        // The migration consults aiTab but neither removes nor rewrites it.
        if (c.seed.contains("aiTab")) {
            EXPECT_EQ(store.value("aiTab"), c.seed["aiTab"]) << c.name;
        }
    }
}

// Each step writes its list before its stamp. A start cut short between the two leaves the older
// stamp, so the next start repeats the step, which adds only what is missing. With the order
// reversed, the stamp would claim a change that was never stored.
TEST(Prefs, EarlyStoreWritesStampThreeThenFour) {
    FakeDefaultsStore store(json{{"widgets", {"media", "battery"}}, {"aiTab", true}});
    Prefs p(store, tools(false, false));
    std::vector<std::string> keys;
    // One string for each write checks key, value and order together.
    for (const auto& [k, v] : store.writes)
        keys.push_back(k + "=" + v.dump());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        R"(widgets=["media","battery","tasks","awake"])", "widgetsVersion=3",
                        R"(widgets=["media","battery","tasks","ai","awake"])", "widgetsVersion=4"}));
}

// A value of the wrong kind reads as the default. In a list, an unknown name is dropped, but an
// element that is not text rejects the whole list: codex, gemini, codex gives codex twice, while
// codex, 2 gives the default, claude. Whole numbers must fit an int, so 14.5 and 1e12 read as 7
// days, yet -3 is kept because no range is applied. Names are case-sensitive. A number does not
// count as a Boolean for haptics, where 0 leaves the default true, but onboarded accepts 1.
TEST(Prefs, ReadingRulesForStoredValues) {
    struct Case {
        const char* key;
        json stored;
        // Taking the whole Prefs lets one check combine several getters, as the widgetSizes case
        // does with the map and size().
        std::function<bool(const Prefs&)> check;
    } cases[] = {
        {"display", "All", [](const Prefs& p) { return p.display() == DisplayChoice::all; }},
        {"display", "notch", [](const Prefs& p) { return p.display() == DisplayChoice::notch; }},
        {"hudMode", "loud", [](const Prefs& p) { return p.hudMode() == HUDMode::off; }},
        {"hudMode", "replace", [](const Prefs& p) { return p.hudMode() == HUDMode::replace; }},
        {"gesture", 1, [](const Prefs& p) { return p.gesture() == OpenGesture::hover; }},
        {"gesture", "click", [](const Prefs& p) { return p.gesture() == OpenGesture::click; }},
        {"externalLook", "compact", [](const Prefs& p) { return p.externalLook() == ExternalLook::compact; }},
        {"taskScope", "all", [](const Prefs& p) { return p.taskScope() == TaskScope::all; }},
        {"taskScope", json::array({"all"}), [](const Prefs& p) { return p.taskScope() == TaskScope::today; }},
        {"calendarDays", "14", [](const Prefs& p) { return p.calendarDays() == 7; }},
        {"calendarDays", 14, [](const Prefs& p) { return p.calendarDays() == 14; }},
        {"calendarDays", 14.5, [](const Prefs& p) { return p.calendarDays() == 7; }},
        {"calendarDays", 1e12, [](const Prefs& p) { return p.calendarDays() == 7; }},
        {"awakeMinutes", 9999999999LL, [](const Prefs& p) { return p.awakeMinutes() == 60; }},
        {"shelfExpiryDays", -3, [](const Prefs& p) { return p.shelfExpiryDays() == -3; }},
        {"hoverDelay", 0.5, [](const Prefs& p) { return p.hoverDelay() == 0.5; }},
        {"hoverDelay", 1, [](const Prefs& p) { return p.hoverDelay() == 1.0; }},
        {"hoverDelay", "0.5", [](const Prefs& p) { return p.hoverDelay() == 0.12; }},
        {"haptics", false, [](const Prefs& p) { return !p.haptics(); }},
        {"haptics", 0, [](const Prefs& p) { return p.haptics(); }},
        {"haptics", "false", [](const Prefs& p) { return p.haptics(); }},
        {"mediaPopOnTrackChange", true, [](const Prefs& p) { return p.mediaPopOnTrackChange(); }},
        {"onboarded", true, [](const Prefs& p) { return p.onboarded(); }},
        {"onboarded", 1, [](const Prefs& p) { return p.onboarded(); }},
        {"onboarded", "nope", [](const Prefs& p) { return !p.onboarded(); }},
        {"aiTools", json::array(), [](const Prefs& p) { return p.aiTools().empty(); }},
        {"aiTools",
         {"codex", "gemini", "codex"},
         [](const Prefs& p) {
             // The unknown name goes, the duplicate stays, since this list is not made unique.
             return p.aiTools() == std::vector<AITool>{AITool::codex, AITool::codex};
         }},
        {"aiTools",
         {"codex", 2},
         [](const Prefs& p) { return p.aiTools() == std::vector<AITool>{AITool::claude}; }},
        {"aiTools", "codex",
         [](const Prefs& p) { return p.aiTools() == std::vector<AITool>{AITool::claude}; }},
        {"aiLimits",
         {"weekly"},
         [](const Prefs& p) { return p.aiLimits() == std::vector<AILimit>{AILimit::weekly}; }},
        {"aiLimits", {"Weekly"}, [](const Prefs& p) { return p.aiLimits().empty(); }},
        {"hiddenCalendars",
         {"b", "a", "b"},
         [](const Prefs& p) {
             // A set, so the repeated b collapses and the stored order is lost.
             return p.hiddenCalendars() == std::set<std::string>{"a", "b"};
         }},
        {"hiddenCalendars", {"a", nullptr}, [](const Prefs& p) { return p.hiddenCalendars().empty(); }},
        {"hiddenTaskLists",
         {"x"},
         [](const Prefs& p) { return p.hiddenTaskLists() == std::set<std::string>{"x"}; }},
        {"hiddenTaskLists", json::object(), [](const Prefs& p) { return p.hiddenTaskLists().empty(); }},
        {"hiddenClaudeAccounts",
         {"z", "a", "z"},
         [](const Prefs& p) {
             // Unlike the hidden calendars, this is a list that keeps both order and duplicates.
             return p.hiddenClaudeAccounts() == std::vector<std::string>{"z", "a", "z"};
         }},
        {"hiddenClaudeAccounts",
         {"z", true},
         [](const Prefs& p) { return p.hiddenClaudeAccounts().empty(); }},
        {"widgetSizes",
         {{"media", "large"}, {"nonsense", "huge"}},
         [](const Prefs& p) { return p.widgetSizes().size() == 2 && p.size(W::media) == WidgetSize::large; }},
        {"widgetSizes",
         {{"media", "large"}, {"tasks", 3}},
         [](const Prefs& p) { return p.widgetSizes().empty(); }},
        {"taskAddList", "list-1", [](const Prefs& p) { return p.taskAddList() == "list-1"; }},
        {"taskAddList", 5, [](const Prefs& p) { return p.taskAddList().empty(); }},
        {"widgets",
         {"media", "weather", "calendar"},
         [](const Prefs& p) {
             // Two rules meet here: weather is dropped as unknown, then tasks and awake are
             // appended because the store has no stamp.
             return p.widgets() == std::vector<W>{W::media, W::calendar, W::tasks, W::awake};
         }},
    };
    for (const auto& c : cases) {
        FakeDefaultsStore store;
        // The value must be there before Prefs is built, since the constructor already migrates
        // the row.
        store.seed(c.key, c.stored);
        Prefs p(store, tools(false, false));
        EXPECT_TRUE(c.check(p)) << c.key << " = " << c.stored.dump();
        // The migration rewrites widgets, so only that key may differ. For the others, even a
        // value that cannot be used stays in the store as it was.
        if (std::string(c.key) != "widgets") {
            EXPECT_EQ(store.value(c.key), c.stored) << "left in place";
        }
    }
}

// The map holds raw text, and size() interprets it on reading. A missing widget and an unknown
// text such as LARGE both give medium.
TEST(Prefs, SizesReadThroughTheMapAndAreStoredEvenWhenMedium) {
    FakeDefaultsStore store(
        json{{"widgetSizes", {{"media", "medium"}, {"tasks", "small"}, {"ai", "LARGE"}}}});
    Prefs p(store, tools(false, false));
    EXPECT_EQ(p.size(W::media), WidgetSize::medium);
    EXPECT_EQ(p.size(W::tasks), WidgetSize::small);
    EXPECT_EQ(p.size(W::ai), WidgetSize::medium);
    EXPECT_EQ(p.size(W::mirror), WidgetSize::medium);
    int published = 0;
    // The handle has to be kept, because the subscription ends with it. The current value is not
    // delivered, so the count starts at 0.
    auto sub = p.widgetSizes.changes([&](const auto&) { ++published; });
    // Medium is also what a missing entry means, yet it is stored explicitly in place of small.
    p.setSize(W::tasks, WidgetSize::medium);
    p.setSize(W::mirror, WidgetSize::large);
    EXPECT_EQ(published, 2);
    // Setting one size leaves the other entries alone, including LARGE, which no size matches.
    EXPECT_EQ(store.value("widgetSizes"),
              json({{"media", "medium"}, {"tasks", "medium"}, {"ai", "LARGE"}, {"mirror", "large"}}));
}

TEST(Prefs, EveryAssignmentWritesBeforeObserversHearOfIt) {
    FakeDefaultsStore store;
    Prefs p(store, tools(false, false));
    // Drops the migration's two writes, so that the counts below cover assignments only.
    store.writes.clear();
    std::vector<json> seenInStore;
    // Reads the store from inside the observer. Nothing is stored under this key before the first
    // assignment, and were observers told first, the second call would still find 7 instead of 14.
    auto sub = p.calendarDays.changes([&](int) { seenInStore.push_back(*store.value("calendarDays")); });
    p.calendarDays = 7; // equal to the current value: still published and written
    p.calendarDays = 14;
    EXPECT_EQ(seenInStore, (std::vector<json>{7, 14}));
    ASSERT_EQ(store.writes.size(), 2u);

    store.writes.clear();
    // These settings have no observer here, which shows that the writing does not depend on one.
    p.hudMode = HUDMode::alongside;
    p.hiddenCalendars = {"b", "a"};
    p.widgets = {W::mirror, W::mirror};
    p.aiTools = std::vector<AITool>{};
    p.hoverDelay = 1.0;
    p.onboarded = true;
    std::vector<std::string> written;
    for (const auto& [k, v] : store.writes)
        written.push_back(k + "=" + v.dump());
    // The set is written sorted, duplicate widgets are kept, and an empty list is stored as such,
    // not removed. The delay stays a floating-point number, hence 1.0 and not 1.
    EXPECT_EQ(written, (std::vector<std::string>{R"(hudMode="alongside")", R"(hiddenCalendars=["a","b"])",
                                                 R"(widgets=["mirror","mirror"])", "aiTools=[]",
                                                 "hoverDelay=1.0", "onboarded=true"}));
}

TEST(Prefs, EnumerationsAndTheirDerivedValues) {
    EXPECT_EQ(rawValue(AILimit::fiveHour), "fiveHour");
    EXPECT_EQ(fromRaw<HUDMode>("alongside"), HUDMode::alongside);
    EXPECT_EQ(fromRaw<HUDMode>("Alongside"), std::nullopt);
    EXPECT_EQ(allCases<HomeWidget>().size(), 8u);
    // The position counts: ai stands fourth, between tasks and battery, as in the default row.
    EXPECT_EQ(allCases<HomeWidget>()[3], HomeWidget::ai);
    // Stored settings rely on this round trip, since an enumerator is written by its raw name and
    // found again by it.
    for (HomeWidget w : allCases<HomeWidget>())
        EXPECT_EQ(fromRaw<HomeWidget>(rawValue(w)), w);
    EXPECT_EQ(title(HomeWidget::tasks), "Tasks & Reminders");
    EXPECT_EQ(title(HomeWidget::battery), "Battery & sound");
    EXPECT_DOUBLE_EQ(scale(WidgetSize::small), 0.78);
    EXPECT_EQ(shortLabel(WidgetSize::large), "L");
}

namespace {

// A value of the same kind that differs from v.
template <class T> T changed(const T& v) {
    // Has to come before the arithmetic branch, because bool is arithmetic too: true + 3 converts
    // back to true and would change nothing.
    if constexpr (std::is_same_v<T, bool>) {
        return !v;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return v + 3;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v + "-changed";
    } else if constexpr (std::is_enum_v<T>) {
        // Takes the next case and wraps from the last to the first. This needs enumerators
        // numbered from 0 in the order of allCases.
        return allCases<T>()[(static_cast<std::size_t>(v) + 1) % allCases<T>().size()];
    } else if constexpr (std::is_same_v<T, std::set<std::string>>) {
        auto out = v;
        out.insert("changed");
        return out;
    } else if constexpr (std::is_same_v<T, Prefs::TextMap>) {
        auto out = v;
        out["media"] = "large";
        return out;
    } else {
        auto out = v;
        // Any added element makes the list differ. It is built by this same function from an empty
        // element: the second case for an enumeration, "-changed" for text.
        out.push_back(changed(typename T::value_type{}));
        return out;
    }
}

} // namespace

// The table macro calls the macro it is given once for each setting, with name, type, fallback and
// reading, so the same checks reach all of them without a list kept by hand.
TEST(Prefs, EverySettingOfTheTableHasItsDefaultAndIsKeptUnderItsKey) {
    const std::vector<std::string> keys = {
#define VANTO_KEY(name, Type, fallback, reading) #name,
        VANTO_PREFS_SETTINGS(VANTO_KEY)
#undef VANTO_KEY
    };
    // Adding or removing a setting fails here until the number is changed on purpose.
    EXPECT_EQ(keys.size(), 43u);

    FakeDefaultsStore empty;
    // The probe must find no tool, because the table's fallbacks for widgets and aiTools are
    // compared directly below.
    Prefs fresh(empty, tools(false, false));
    FakeDefaultsStore wrongKinds; // null is of no setting's kind
    for (const auto& k : keys)
        wrongKinds.seed(k, nullptr);
    Prefs fromWrongKinds(wrongKinds, tools(false, false));
#define VANTO_DEFAULT(name, Type, fallback, reading)                                                         \
    EXPECT_EQ(fresh.name(), Type(fallback)) << #name;                                                        \
    EXPECT_EQ(fromWrongKinds.name(), Type(fallback)) << #name;
    VANTO_PREFS_SETTINGS(VANTO_DEFAULT)
#undef VANTO_DEFAULT

    // Every setting changed is written under its key and read back by the next start.
#define VANTO_CHANGE(name, Type, fallback, reading) fresh.name = changed(fresh.name());
    VANTO_PREFS_SETTINGS(VANTO_CHANGE)
#undef VANTO_CHANGE
    std::vector<std::string> stored = keys;
    // The stamp is no setting of the table, but the migration stored it, so it belongs to the
    // expected keys.
    stored.push_back(Prefs::kWidgetsVersionKey);
    // The store gives its keys sorted, while the table has an order of its own.
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(empty.keys(), stored);
    // Stamp 4 is already stored, so this start reads the changed row without migrating it.
    Prefs next(empty, tools(false, false));
// The second check keeps the first honest: had changed() returned its argument, or had both
// objects fallen back, the two would be equal without anything being kept.
#define VANTO_KEPT(name, Type, fallback, reading)                                                            \
    EXPECT_EQ(next.name(), fresh.name()) << #name;                                                           \
    EXPECT_NE(next.name(), Type(fallback)) << #name;
    VANTO_PREFS_SETTINGS(VANTO_KEPT)
#undef VANTO_KEPT
}
