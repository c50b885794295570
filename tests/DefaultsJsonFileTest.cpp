/*
 * Exercises the settings file on disk, alone and through Prefs. A DefaultsJsonFile loads its file
 * when constructed and writes on each set, so the tests open a second store on the same path to
 * see what really reached the disk. Unreadable files are moved aside at load, and captured log
 * lines show what was reported.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Core/Log.h"
#include "Linux/DefaultsJsonFile.h"
#include "Model/Shell/Prefs.h"
#include "TestEnv.h"

using namespace vanto;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Gives 0 when stat fails, so a missing file cannot match an expected mode such as 0600.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

// Collects log lines while it lives. The sink holds this object's address, so the object must not
// be copied or moved, and the destructor clears the sink before the lines are gone. There is one
// sink for the program: a newer capture takes over from an older one, and its end leaves no sink
// set.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        Log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { Log::setSink({}); }
};

// Reports a default-constructed tool set, so the results do not depend on what is installed on the
// machine running the tests.
Prefs::ToolProbe noTools() {
    return [] { return Prefs::ToolsOnMachine{}; };
}

} // namespace

TEST(DefaultsJsonFile, DefaultPathFollowsTheConfigFolder) {
    // XDG_CONFIG_HOME must be set for the test run, since a std::string cannot be built from a
    // null pointer.
    EXPECT_EQ(DefaultsJsonFile::defaultPath(),
              std::string(std::getenv("XDG_CONFIG_HOME")) + "/vanto/defaults.json");
}

TEST(DefaultsJsonFile, KindsSurviveAPrivateAtomicRewrite) {
    // Two folder levels are added below the temporary one, and both must come out private, not
    // just the innermost.
    const std::string dir = test::makeTempDir("cfg") + "/new/vanto";
    const std::string path = dir + "/defaults.json";
    {
        DefaultsJsonFile store(path);
        EXPECT_TRUE(store.available());
        EXPECT_TRUE(store.keys().empty());
        store.set("b", true);
        store.set("i", 7);
        store.set("s", "7");
        // Has to be written with its fraction: a plain 1 in the file would load as an integer and
        // fail the float check below.
        store.set("f", 1.0);
        // The JSON library makes an object only from a list of pairs that each start with a
        // string. This is therefore the array ["a", 1], while the next line gives {"k": "v"}.
        store.set("l", json({"a", 1}));
        store.set("m", json({{"k", "v"}}));
    }
    EXPECT_EQ(modeOf(dir), 0700u);
    EXPECT_EQ(modeOf(fs::path(dir).parent_path().string()), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "defaults.json") << "no temp left";

    DefaultsJsonFile again(path);
    EXPECT_TRUE(again.value("b")->is_boolean());
    EXPECT_TRUE(again.value("i")->is_number_integer());
    EXPECT_TRUE(again.value("s")->is_string());
    EXPECT_TRUE(again.value("f")->is_number_float());
    EXPECT_EQ(again.value("l"), json({"a", 1}));
    EXPECT_EQ(again.value("m"), json({{"k", "v"}}));
    EXPECT_FALSE(again.value("missing"));
    // Keys come back sorted, not in the order they were set.
    EXPECT_EQ(again.keys(), (std::vector<std::string>{"b", "f", "i", "l", "m", "s"}));
}

TEST(DefaultsJsonFile, ACorruptFileIsSetAsideAndTheDefaultsLoad) {
    // "[1, 2]" and "\"text\"" are valid JSON, yet they are set aside as well, because the top
    // level must be an object.
    for (const char* bad : {"{\"display\": \"main\",", "[1, 2]", "", "\"text\""}) {
        const std::string dir = test::makeTempDir("corrupt");
        const std::string path = dir + "/defaults.json";
        test::writeFile(path, bad);
        LogCapture log;
        DefaultsJsonFile store(path);
        ASSERT_FALSE(store.setAsidePath().empty()) << bad;
        EXPECT_EQ(test::readFile(store.setAsidePath()), bad) << "kept as it was";
        // The bad file is moved, not copied, which leaves the path free for the new settings
        // written further down.
        EXPECT_FALSE(fs::exists(path));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("Tessaryl: couldn't read the settings"), std::string::npos)
            << log.lines[0];

        Prefs p(store, noTools());
        EXPECT_EQ(p.display(), DisplayChoice::all);
        EXPECT_TRUE(store.available());
        // The assignment goes through the store to disk at once; the next line reads it back with
        // a fresh store while the first is still open.
        p.display = DisplayChoice::notch;
        EXPECT_EQ(DefaultsJsonFile(path).value("display"), json("notch"));
        EXPECT_EQ(test::readFile(store.setAsidePath()), bad) << "never overwritten";
    }
}

TEST(DefaultsJsonFile, ANumberOutOfRangeCostsOnlyItsOwnSetting) {
    const std::string path = test::makeTempDir("range") + "/defaults.json";
    // A double ends near 1.8e308, so 1e400 and -2E+999 overflow and those two settings fall back
    // to their defaults. 1e-400 is merely too small and loads as 0. The digits inside the quoted
    // note must stay untouched.
    test::writeFile(path, R"({"display": "notch", "shelfExpiryDays": 1e400, "hoverDelay": -2E+999,
                             "calendarDays": 30, "tiny": 1e-400, "note": "1e400 stays text"})");
    LogCapture log;
    DefaultsJsonFile store(path);
    EXPECT_TRUE(store.setAsidePath().empty());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(store.value("note"), json("1e400 stays text"));
    EXPECT_EQ(store.value("tiny"), json(0.0));
    Prefs p(store, noTools());
    EXPECT_EQ(p.display(), DisplayChoice::notch);
    EXPECT_EQ(p.calendarDays(), 30);
    // No file exists at this path, so these Prefs show the defaults to compare with and the test
    // need not repeat their values.
    DefaultsJsonFile none(path + ".none");
    const Prefs fresh(none, noTools());
    EXPECT_EQ(p.shelfExpiryDays(), fresh.shelfExpiryDays());
    EXPECT_DOUBLE_EQ(p.hoverDelay(), fresh.hoverDelay());

    // What goes wrong with a whole file is said as it is.
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"display": "notch", "hudMode)", "it is empty or cut short"},
        {"", "it is empty or cut short"},
        {R"({"display": notch})", "it is not valid JSON"},
        {"[1, 2]", "it is not a JSON object"},
    };
    // Each capture here replaces the sink of the outer log, whose lines were checked before this
    // point.
    for (const auto& c : cases) {
        const std::string bad = test::makeTempDir("reason") + "/defaults.json";
        test::writeFile(bad, c.text);
        LogCapture why;
        DefaultsJsonFile aside(bad);
        ASSERT_EQ(why.lines.size(), 1u) << c.text;
        // The parentheses are part of the search, so the whole reason has to match and not just a
        // piece of it.
        EXPECT_NE(why.lines[0].find(std::string("(") + c.reason + ")"), std::string::npos) << why.lines[0];
    }
}

TEST(DefaultsJsonFile, TextThatIsNoUtf8NeverEndsTheProgram) {
    const std::string path = test::makeTempDir("utf8") + "/defaults.json";
    LogCapture log;
    {
        DefaultsJsonFile store(path);
        // The literal is split because a hex escape takes in every hex digit that follows:
        // "\xfebox" would swallow the b.
        store.set("taskAddList", std::string("in\xff\xfe" "box"));
        store.set("haptics", false);
    }
    DefaultsJsonFile again(path);
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_EQ(again.value("haptics"), json(false)) << "the other settings are still saved";
    // Each of the two bad bytes becomes one U+FFFD, and the text around them stays.
    EXPECT_EQ(again.value("taskAddList"), json("in\uFFFD\uFFFDbox"));
    ASSERT_FALSE(log.lines.empty());
}

TEST(DefaultsJsonFile, TwoCorruptFilesInOneSecondBothSurvive) {
    const std::string dir = test::makeTempDir("twice");
    const std::string path = dir + "/defaults.json";
    LogCapture log;
    test::writeFile(path, "first");
    // Loading moves the file aside, so each store must be built right after its file is written.
    // The second load must pick another name rather than replace the first copy.
    DefaultsJsonFile a(path);
    test::writeFile(path, "second");
    DefaultsJsonFile b(path);
    ASSERT_NE(a.setAsidePath(), b.setAsidePath());
    EXPECT_EQ(test::readFile(a.setAsidePath()), "first");
    EXPECT_EQ(test::readFile(b.setAsidePath()), "second");
}

TEST(DefaultsJsonFile, PrefsRoundTripThroughTheFile) {
    const std::string path = test::makeTempDir("round") + "/defaults.json";
    {
        DefaultsJsonFile store(path);
        Prefs p(store, noTools());
        p.display = DisplayChoice::main;
        p.hoverDelay = 0.5;
        p.haptics = false;
        p.widgets = {HomeWidget::mirror, HomeWidget::media};
        p.hudMode = HUDMode::replace;
        // Read back as a sorted set, so the order given here is lost; hiddenClaudeAccounts below
        // keeps its order.
        p.hiddenCalendars = {"cal-2", "cal-1"};
        p.calendarDays = 30;
        p.taskAddList = "inbox";
        p.setSize(HomeWidget::media, WidgetSize::large);
        p.aiTools = {AITool::codex};
        p.hiddenClaudeAccounts = {"acct-b", "acct-a"};
        p.aiLimits = {AILimit::weekly};
        p.shelfExpiryDays = 7;
        p.onboarded = true;
    }
    DefaultsJsonFile store(path);
    Prefs p(store, noTools());
    EXPECT_EQ(p.display(), DisplayChoice::main);
    EXPECT_DOUBLE_EQ(p.hoverDelay(), 0.5);
    EXPECT_FALSE(p.haptics());
    EXPECT_EQ(p.widgets(), (std::vector<HomeWidget>{HomeWidget::mirror, HomeWidget::media}));
    EXPECT_EQ(p.hudMode(), HUDMode::replace);
    EXPECT_EQ(p.hiddenCalendars(), (std::set<std::string>{"cal-1", "cal-2"}));
    EXPECT_EQ(p.calendarDays(), 30);
    EXPECT_EQ(p.taskAddList(), "inbox");
    EXPECT_EQ(p.size(HomeWidget::media), WidgetSize::large);
    EXPECT_EQ(p.aiTools(), std::vector<AITool>{AITool::codex});
    EXPECT_EQ(p.hiddenClaudeAccounts(), (std::vector<std::string>{"acct-b", "acct-a"}));
    EXPECT_EQ(p.aiLimits(), std::vector<AILimit>{AILimit::weekly});
    EXPECT_EQ(p.shelfExpiryDays(), 7);
    EXPECT_TRUE(p.onboarded());
    // Nothing above sets this key: Prefs stores it by itself. A change of that number in Prefs
    // needs a change here.
    EXPECT_EQ(store.value("widgetsVersion"), json(4));
}

TEST(DefaultsJsonFile, AFailedWriteIsLoggedAndKeptInMemory) {
    const std::string dir = test::makeTempDir("blocked");
    // A regular file stands where the folder should be, so the save fails whatever the user's
    // permissions are, even for root.
    test::writeFile(dir + "/notafolder", "x");
    LogCapture log;
    DefaultsJsonFile store(dir + "/notafolder/defaults.json");
    store.set("haptics", false);
    EXPECT_EQ(store.value("haptics"), json(false));
    // Exactly one line: the failed save is reported, and loading from a path without a settings
    // file adds nothing.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("Tessaryl: couldn't save the settings", 0), 0u) << log.lines[0];
}
