#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Core/Published.h"
#include "Model/Shell/PrefsEnums.h"
#include "Ports/DefaultsStore.h"

namespace vanto {

// Every stored setting, one published property per setting, each stored under a key equal to its
// name. Reading is forgiving (a missing or wrong-kinded value gives the default); every assignment,
// also of an equal value, is written to the store at once, before other observers hear of it.
// Main thread only.
class Prefs {
public:
    // Which AI tools are installed on this machine; asked only when a default depends on it.
    struct ToolsOnMachine {
        bool claude = false; // a Claude Code projects folder exists
        bool codex = false;  // the Codex sessions folder exists
    };
    using ToolProbe = std::function<ToolsOnMachine()>;
    // Looks at the real folders (LogReader's probes).
    static ToolsOnMachine probeMachine();

    // Reads every setting from the store and runs the home-row migrations, which write `widgets`
    // and `widgetsVersion`; nothing else is written until a property is assigned.
    explicit Prefs(DefaultsStore& store, ToolProbe probe = probeMachine);
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The application's instance, installed by the composition root. Tests build their own.
    static Prefs& shared();
    static bool hasShared();
    static void setShared(Prefs* prefs);

    // The store the settings live in; a few keys that are no properties live there too.
    DefaultsStore& store() { return m_store; }

    // The size stored for a card: small or large when stored so, medium otherwise.
    WidgetSize size(HomeWidget widget) const;
    // Stores the size for the card (medium too: an entry is never removed) and publishes the map.
    void setSize(HomeWidget widget, WidgetSize size);

    // Displays and the pointer.
    Published<DisplayChoice> display{DisplayChoice::all};
    Published<OpenGesture> gesture{OpenGesture::hover};
    Published<double> hoverDelay{0.12}; // seconds
    Published<bool> hideInFullScreen{true};
    Published<bool> haptics{true};
    Published<bool> showOnNonNotchDisplays{true};
    Published<ExternalLook> externalLook{ExternalLook::same};
    // The home row.
    Published<std::vector<HomeWidget>> widgets{defaultWidgets()};
    // Live activities and moments.
    Published<bool> mediaBesideNotch{true};
    Published<bool> mediaPopOnTrackChange{false};
    Published<HUDMode> hudMode{HUDMode::off};
    Published<bool> batteryCharging{true};
    Published<bool> batteryLowAlert{true};
    Published<bool> batteryPercentBeside{false};
    Published<bool> devicesAlert{true};
    // Calendar and tasks.
    Published<bool> calendarEnabled{true};
    Published<std::set<std::string>> hiddenCalendars{};
    Published<bool> meetingHeadsUp{true};
    Published<int> calendarDays{7};
    Published<TaskScope> taskScope{TaskScope::today};
    Published<std::set<std::string>> hiddenTaskLists{};
    Published<std::string> taskAddList{std::string()};
    Published<bool> taskAlerts{true};
    // Keep-awake.
    Published<int> awakeMinutes{60};
    Published<bool> awakeScreenOn{true};
    Published<bool> awakeLidClosed{false};
    Published<bool> awakeBeside{true};
    Published<bool> awakeStopLowBattery{true};
    // Card sizes: HomeWidget raw string to WidgetSize raw string, read through size().
    Published<std::map<std::string, std::string>> widgetSizes{};
    // AI usage.
    Published<std::vector<AITool>> aiTools{std::vector<AITool>{AITool::claude}};
    Published<std::vector<std::string>> hiddenClaudeAccounts{};
    Published<std::vector<AILimit>> aiLimits{std::vector<AILimit>{AILimit::fiveHour, AILimit::weekly}};
    // Where the Claude limits are asked for and as which client; only https addresses are used.
    Published<std::string> claudeTokenURL{std::string(kClaudeTokenURL)};
    Published<std::string> claudeUsageURL{std::string(kClaudeUsageURL)};
    Published<std::string> claudeClientID{std::string(kClaudeClientID)};
    // Shelf.
    Published<bool> shelfEnabled{true};
    Published<bool> shelfOpenOnDrag{true};
    Published<int> shelfExpiryDays{0};
    // The rest.
    Published<bool> timerSound{true};
    Published<bool> mirrorFlip{true};
    Published<bool> hotKeyEnabled{true};
    Published<bool> showMenuBarIcon{true};
    Published<bool> onboarded{false};

    static std::vector<HomeWidget> defaultWidgets();

    // The migration stamp of `widgets`, and the setting of earlier versions the second migration reads.
    static constexpr const char* kWidgetsVersionKey = "widgetsVersion";
    static constexpr const char* kAITabKey = "aiTab";
    static constexpr int kWidgetsVersion = 4;
    static constexpr const char* kClaudeTokenURL = "https://console.anthropic.com/v1/oauth/token";
    static constexpr const char* kClaudeUsageURL = "https://api.anthropic.com/api/oauth/usage";
    static constexpr const char* kClaudeClientID = "4f7a8e3c-b6d2-4a15-9c07-e2b81f5d3a69";

private:
    void readAll();
    void migrateWidgets();
    void writeOnChange();

    DefaultsStore& m_store;
    ToolProbe m_probe;
    SubscriptionBag m_writers;
};

} // namespace vanto
