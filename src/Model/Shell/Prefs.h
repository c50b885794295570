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

// Every stored setting, declared once: its name, which is also its key in the store; its type; its
// default; and how a stored value is read:
//   strict: a value of the setting's own kind, anything else reads as the default;
//   loose:  a yes/no read leniently from numbers and texts too (a missing key is no);
//   probed: strict, and a missing key gives what the tools on this machine suggest.
// The members, reading, writing and the tests all walk this table.
#define VANTO_PREFS_SETTINGS(X)                                                                              \
    /* Displays and the pointer. */                                                                          \
    X(display, DisplayChoice, DisplayChoice::all, strict)                                                    \
    X(gesture, OpenGesture, OpenGesture::hover, strict)                                                      \
    X(hoverDelay, double, 0.12, strict) /* seconds */                                                        \
    X(hideInFullScreen, bool, true, strict)                                                                  \
    X(haptics, bool, true, strict)                                                                           \
    X(showOnNonNotchDisplays, bool, true, strict)                                                            \
    X(externalLook, ExternalLook, ExternalLook::same, strict)                                                \
    /* The home row. */                                                                                      \
    X(widgets, std::vector<HomeWidget>, Prefs::defaultWidgets(), strict)                                     \
    /* Live activities and moments. */                                                                       \
    X(mediaBesideNotch, bool, true, strict)                                                                  \
    X(mediaPopOnTrackChange, bool, false, strict)                                                            \
    X(hudMode, HUDMode, HUDMode::off, strict)                                                                \
    X(batteryCharging, bool, true, strict)                                                                   \
    X(batteryLowAlert, bool, true, strict)                                                                   \
    X(batteryPercentBeside, bool, false, strict)                                                             \
    X(devicesAlert, bool, true, strict)                                                                      \
    /* Calendar and tasks. */                                                                                \
    X(calendarEnabled, bool, true, strict)                                                                   \
    X(hiddenCalendars, std::set<std::string>, std::set<std::string>(), strict)                               \
    X(meetingHeadsUp, bool, true, strict)                                                                    \
    X(calendarDays, int, 7, strict)                                                                          \
    X(taskScope, TaskScope, TaskScope::today, strict)                                                        \
    X(hiddenTaskLists, std::set<std::string>, std::set<std::string>(), strict)                               \
    X(taskAddList, std::string, std::string(), strict)                                                       \
    X(taskAlerts, bool, true, strict)                                                                        \
    /* Keep-awake. */                                                                                        \
    X(awakeMinutes, int, 60, strict)                                                                         \
    X(awakeScreenOn, bool, true, strict)                                                                     \
    X(awakeLidClosed, bool, false, strict)                                                                   \
    X(awakeBeside, bool, true, strict)                                                                       \
    X(awakeStopLowBattery, bool, true, strict)                                                               \
    /* Card sizes: HomeWidget raw string to WidgetSize raw string, read through size(). */                   \
    X(widgetSizes, Prefs::TextMap, Prefs::TextMap(), strict)                                                 \
    /* AI usage. */                                                                                          \
    X(aiTools, std::vector<AITool>, std::vector<AITool>{AITool::claude}, probed)                             \
    X(hiddenClaudeAccounts, std::vector<std::string>, std::vector<std::string>(), strict)                    \
    X(aiLimits, std::vector<AILimit>, (std::vector<AILimit>{AILimit::fiveHour, AILimit::weekly}), strict)    \
    /* Where the Claude limits are asked for and as which client; only https addresses are used. */          \
    X(claudeTokenURL, std::string, std::string(Prefs::kClaudeTokenURL), strict)                              \
    X(claudeUsageURL, std::string, std::string(Prefs::kClaudeUsageURL), strict)                              \
    X(claudeClientID, std::string, std::string(Prefs::kClaudeClientID), strict)                              \
    /* Shelf. */                                                                                             \
    X(shelfEnabled, bool, true, strict)                                                                      \
    X(shelfOpenOnDrag, bool, true, strict)                                                                   \
    X(shelfExpiryDays, int, 0, strict)                                                                       \
    /* The rest. */                                                                                          \
    X(timerSound, bool, true, strict)                                                                        \
    X(mirrorFlip, bool, true, strict)                                                                        \
    X(hotKeyEnabled, bool, true, strict)                                                                     \
    X(showMenuBarIcon, bool, true, strict)                                                                   \
    X(onboarded, bool, false, loose)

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

    using TextMap = std::map<std::string, std::string>;
    // How a stored value is read (the table's last column).
    enum class Reading { strict, loose, probed };

    // The store the settings live in; a few keys that are no properties live there too.
    DefaultsStore& store() { return m_store; }

    // The size stored for a card: small or large when stored so, medium otherwise.
    WidgetSize size(HomeWidget widget) const;
    // Stores the size for the card (medium too: an entry is never removed) and publishes the map.
    void setSize(HomeWidget widget, WidgetSize size);

    static std::vector<HomeWidget> defaultWidgets();

    // The migration stamp of `widgets`, and the setting of earlier versions the second migration reads.
    static constexpr const char* kWidgetsVersionKey = "widgetsVersion";
    static constexpr const char* kAITabKey = "aiTab";
    static constexpr int kWidgetsVersion = 4;
    static constexpr const char* kClaudeTokenURL = "https://console.anthropic.com/v1/oauth/token";
    static constexpr const char* kClaudeUsageURL = "https://api.anthropic.com/api/oauth/usage";
    static constexpr const char* kClaudeClientID = "4f7a8e3c-b6d2-4a15-9c07-e2b81f5d3a69";

    // One published property per setting of the table above.
#define VANTO_PREFS_MEMBER(name, Type, fallback, reading) Published<Type> name{fallback};
    VANTO_PREFS_SETTINGS(VANTO_PREFS_MEMBER)
#undef VANTO_PREFS_MEMBER

private:
    void readAll();
    void migrateWidgets();
    void writeOnChange();

    DefaultsStore& m_store;
    ToolProbe m_probe;
    SubscriptionBag m_writers;
};

} // namespace vanto
