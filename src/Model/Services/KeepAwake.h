#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Published.h"
#include "Model/Services/LidClosedRule.h"
#include "Ports/CommandRunner.h"
#include "Ports/ConsentAlert.h"
#include "Ports/MainQueue.h"
#include "Ports/PowerAssertions.h"
#include "Ports/PowerSources.h"

namespace vanto {

class Prefs;

// What keep-awake reads and writes of the user's settings, and the flag it keeps beside them.
class KeepAwakeSettings {
public:
    virtual ~KeepAwakeSettings() = default;
    virtual bool awakeScreenOn() const = 0;
    virtual bool awakeLidClosed() const = 0;
    virtual void setAwakeLidClosed(bool on) = 0;
    virtual bool awakeStopLowBattery() const = 0;
    // awakeDisabledSleep: true while this program has system sleep switched off; outlives the process.
    virtual bool disabledSleepFlag() const = 0;
    virtual void setDisabledSleepFlag(bool on) = 0;
};

// Whether the machine runs on external power, and its battery percentage when known.
struct PowerState {
    bool onAC = true;
    std::optional<int> percentage;
    friend bool operator==(const PowerState&, const PowerState&) = default;
};

// Keeps the machine awake for a number of minutes or until turned off, optionally with the
// screen on and with the lid closed. Main thread only.
class KeepAwake {
public:
    // Where a facility is missing its port reports itself unavailable (Ports/Unavailable): nothing is
    // held, no command runs, no alert shows, and without power information the machine counts as on
    // external power.
    struct Ports {
        MainQueue& queue;
        KeepAwakeSettings& settings;
        PowerAssertions& assertions;
        CommandRunner& commands;
        ConsentAlert& alert;
        PowerSources& powerSources;
        // Closes every notch panel before the consent alert, so the alert and the prompt come first.
        std::function<void()> beforePrompt = {};
        // The login name for the sudoers rule; the process's own user when empty.
        std::function<std::string()> loginName = {};
        // Whether a file exists; the real file system when empty.
        std::function<bool(const std::string&)> fileExists = {};
    };

    explicit KeepAwake(Ports ports);
    ~KeepAwake();
    KeepAwake(const KeepAwake&) = delete;
    KeepAwake& operator=(const KeepAwake&) = delete;

    Published<bool> isOn{false};
    Published<std::optional<TimePoint>> endDate;
    Published<bool> lidClosedActive{false};
    Published<std::optional<std::string>> lastError;

    static constexpr const char* sudoersPath = LidClosedRule::sudoersPath;
    static constexpr const char* flagKey = "awakeDisabledSleep";
    static constexpr const char* sleepAssertionName = "Tessaryl Keep Awake";
    static constexpr const char* displayAssertionName = "Tessaryl Keep Awake (screen)";
    static constexpr const char* lidClosedFailure =
        "Couldn\u2019t keep it awake with the lid closed. It stays awake with the lid open.";
    static constexpr const char* noSleepHoldFailure =
        "Keep Awake couldn\u2019t start: this computer has no service that keeps it from sleeping.";

    // Below 1 minute it keeps the machine awake until turned off.
    void turnOn(std::int64_t minutes);
    void turnOff();
    void extend(std::int64_t minutes);
    void refresh();
    void cleanup();
    PowerState powerState() const;
    // The power state that a list of power-source descriptions gives.
    static PowerState
    powerStateFrom(const std::optional<std::vector<std::optional<PowerSources::Description>>>& list);

    // Lid-closed mode.
    void start();
    bool hasRule() const;
    void removeRule();
    bool runPmset(bool sleepOff);
    void setLidClosed(bool on);
    bool installRule();

    std::uint32_t sleepAssertion() const { return m_sleepAssertion; }
    std::uint32_t displayAssertion() const { return m_displayAssertion; }
    bool stopPending() const { return m_stopWork.isPending(); }
    bool batteryCheckRunning() const { return m_batteryTimer.isPending(); }

private:
    void applyAssertions();
    void releaseAssertions();
    void checkBattery();
    void switchSleepBackOn();
    std::string currentLoginName() const;

    Ports m_ports;
    PowerAssertions& m_assertions;
    ConsentAlert& m_alert;
    SleepSwitch m_sleepSwitch;
    AdminShell m_adminShell;
    std::uint32_t m_sleepAssertion = 0;
    std::uint32_t m_displayAssertion = 0;
    WorkItem m_stopWork;
    WorkItem m_batteryTimer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Keep-awake's settings in the user's settings store, with the flag stored beside them.
class KeepAwakePrefs final : public KeepAwakeSettings {
public:
    explicit KeepAwakePrefs(Prefs& prefs) : m_prefs(prefs) {}
    bool awakeScreenOn() const override;
    bool awakeLidClosed() const override;
    void setAwakeLidClosed(bool on) override;
    bool awakeStopLowBattery() const override;
    bool disabledSleepFlag() const override;
    void setDisabledSleepFlag(bool on) override;

private:
    Prefs& m_prefs;
};

} // namespace vanto
