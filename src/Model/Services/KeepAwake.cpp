#include "Model/Services/KeepAwake.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <pwd.h>
#include <unistd.h>

#include "Core/Log.h"
#include "Model/Shell/Prefs.h"
#include "Ports/CommandRunner.h"
#include "Ports/ConsentAlert.h"
#include "Ports/PowerAssertions.h"

namespace vanto {

namespace {
constexpr const char* kConsentMessage = "Keep your computer awake with the lid closed?";
constexpr const char* kConsentText =
    "The system sleeps when you close the lid unless sleep is switched off for the whole computer, which "
    "needs your admin password.\n\n"
    "Vanto asks once, then may switch only that one setting on and off. It turns it back off when Keep Awake "
    "ends.\n\n"
    "With the lid closed, keep your computer on a hard surface, never in a bag.";

Seconds minutesToSeconds(std::int64_t minutes) {
    return Seconds(double(minutes) * 60.0);
}
} // namespace

KeepAwake::KeepAwake(Ports ports)
    : m_ports(std::move(ports)), m_assertions(m_ports.assertions), m_alert(m_ports.alert),
      m_sleepSwitch(m_ports.commands), m_adminShell(m_ports.commands) {}

KeepAwake::~KeepAwake() {
    m_stopWork.cancel();
    m_batteryTimer.cancel();
}

void KeepAwake::turnOn(std::int64_t minutes) {
    m_stopWork.cancel();
    isOn = true;
    // Without a service that holds off sleep nothing would keep the computer awake: it ends at once
    // and says why, as a stop on low battery does.
    if (!m_assertions.canHold(PowerAssertions::Type::preventUserIdleSystemSleep)) {
        turnOff();
        lastError = std::string(noSleepHoldFailure);
        return;
    }
    auto& q = m_ports.queue;
    if (minutes >= 1)
        endDate = q.now() + toDuration(minutesToSeconds(minutes));
    else
        endDate = std::nullopt;
    applyAssertions();
    if (m_ports.settings.awakeLidClosed())
        setLidClosed(true);
    else if (lidClosedActive())
        switchSleepBackOn();

    std::weak_ptr<bool> alive = m_alive;
    if (minutes > 0) {
        m_stopWork = q.after(minutesToSeconds(minutes), [this, alive] {
            if (alive.lock()) turnOff();
        });
    }
    m_batteryTimer.cancel();
    m_batteryTimer = q.every(Seconds(60), [this, alive] {
        if (alive.lock()) checkBattery();
    });
}

void KeepAwake::turnOff() {
    m_stopWork.cancel();
    m_stopWork = WorkItem();
    m_batteryTimer.cancel();
    m_batteryTimer = WorkItem();
    releaseAssertions();
    if (lidClosedActive()) switchSleepBackOn();
    isOn = false;
    endDate = std::nullopt;
}

void KeepAwake::extend(std::int64_t minutes) {
    if (!isOn()) return;
    const TimePoint now = m_ports.queue.now();
    const TimePoint base = endDate->has_value() ? std::max(*endDate(), now) : now;
    const double left = Seconds(base + toDuration(minutesToSeconds(minutes)) - now).count();
    const double whole = std::floor(left / 60.0);
    turnOn(whole < 2 ? 1 : static_cast<std::int64_t>(std::min(whole, 1e15)));
}

void KeepAwake::refresh() {
    // Only a running period is adjusted: the mode never switches sleep off while keep-awake is off.
    if (!isOn()) return;
    applyAssertions();
    const bool wanted = m_ports.settings.awakeLidClosed();
    if (wanted != lidClosedActive()) setLidClosed(wanted);
}

void KeepAwake::cleanup() {
    releaseAssertions();
    // The flag is cleared only once sleep is really back on, so the next start can repair it.
    if (lidClosedActive() && runPmset(false)) m_ports.settings.setDisabledSleepFlag(false);
}

void KeepAwake::applyAssertions() {
    auto& a = m_assertions;
    if (m_sleepAssertion == 0)
        m_sleepAssertion = a.create(PowerAssertions::Type::preventUserIdleSystemSleep, sleepAssertionName);
    const bool screen = m_ports.settings.awakeScreenOn();
    if (screen && m_displayAssertion == 0)
        m_displayAssertion =
            a.create(PowerAssertions::Type::preventUserIdleDisplaySleep, displayAssertionName);
    if (!screen && m_displayAssertion != 0) {
        a.release(m_displayAssertion);
        m_displayAssertion = 0;
    }
}

void KeepAwake::releaseAssertions() {
    if (m_sleepAssertion != 0) m_assertions.release(m_sleepAssertion);
    if (m_displayAssertion != 0) m_assertions.release(m_displayAssertion);
    m_sleepAssertion = 0;
    m_displayAssertion = 0;
}

void KeepAwake::checkBattery() {
    if (!isOn() || !m_ports.settings.awakeStopLowBattery()) return;
    const PowerState p = powerState();
    if (!p.percentage || *p.percentage >= 11 || p.onAC) return;
    turnOff();
    lastError = "Keep Awake stopped at " + std::to_string(*p.percentage) + "% battery.";
}

PowerState KeepAwake::powerState() const {
    return powerStateFrom(m_ports.powerSources.copy());
}

PowerState
KeepAwake::powerStateFrom(const std::optional<std::vector<std::optional<PowerSources::Description>>>& list) {
    PowerState p;
    if (!list) return p;
    // The machine runs on its battery only when a source says so; a machine without a battery is on mains.
    p.onAC = true;
    for (const auto& d : *list) {
        if (!d) continue;
        auto state = d->find("Power Source State");
        if (state != d->end() && std::holds_alternative<std::string>(state->second) &&
            std::get<std::string>(state->second) == "Battery Power")
            p.onAC = false;
    }
    for (const auto& d : *list) {
        if (!d) continue;
        auto cur = d->find("Current Capacity");
        auto max = d->find("Max Capacity");
        if (cur == d->end() || max == d->end()) continue;
        if (!std::holds_alternative<long long>(cur->second) ||
            !std::holds_alternative<long long>(max->second))
            continue;
        const long long c = std::get<long long>(cur->second);
        const long long m = std::get<long long>(max->second);
        if (m < 1) continue;
        // Integer division, cut toward zero; capacities too large to multiply exactly go through long double.
        constexpr long long kExact = std::numeric_limits<long long>::max() / 100;
        const long double pct = (c <= kExact && c >= -kExact)
                                    ? static_cast<long double>(c * 100 / m)
                                    : std::trunc(static_cast<long double>(c) * 100 / m);
        p.percentage = static_cast<int>(
            std::clamp<long double>(pct, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return p;
}

// Lid-closed mode.

void KeepAwake::start() {
    if (!m_ports.settings.disabledSleepFlag()) return;
    if (runPmset(false)) m_ports.settings.setDisabledSleepFlag(false);
}

bool KeepAwake::hasRule() const {
    if (m_ports.fileExists) return m_ports.fileExists(sudoersPath);
    std::error_code ec;
    return std::filesystem::exists(sudoersPath, ec);
}

void KeepAwake::removeRule() {
    if (lidClosedActive()) switchSleepBackOn();
    m_ports.settings.setAwakeLidClosed(false);
    if (m_adminShell.removeRule() != AdminShell::Result::done)
        Log::error("the keep-awake sleep rule was not removed");
}

bool KeepAwake::runPmset(bool sleepOff) {
    return m_sleepSwitch.set(sleepOff);
}

void KeepAwake::switchSleepBackOn() {
    if (!runPmset(false)) return;
    lidClosedActive = false;
    m_ports.settings.setDisabledSleepFlag(false);
}

void KeepAwake::setLidClosed(bool on) {
    auto succeeded = [this, on] {
        lidClosedActive = on;
        m_ports.settings.setDisabledSleepFlag(on);
    };
    if (runPmset(on)) return succeeded();
    if (!on) return;
    if (installRule() && runPmset(true)) return succeeded();
    m_ports.settings.setAwakeLidClosed(false);
    lastError = std::string(lidClosedFailure);
}

bool KeepAwake::installRule() {
    const std::string login = currentLoginName();
    if (!LidClosedRule::isValidLoginName(login)) {
        Log::error("this login name cannot go into a sudoers rule (allowed: lower-case letters, digits, '_', "
                   "'.' and '-', starting with a letter or '_'); keep-awake with the lid closed stays off");
        return false;
    }
    if (m_ports.beforePrompt) m_ports.beforePrompt();
    if (!m_alert.ask(kConsentMessage, kConsentText, "Continue", "Cancel")) return false;
    switch (m_adminShell.installRule(login)) {
    case AdminShell::Result::done:
        return true;
    case AdminShell::Result::failed:
        return false;
    // No prompt could be started at all: the next switch run tells whether a rule is there.
    case AdminShell::Result::unavailable:
        return true;
    }
    return false;
}

std::string KeepAwake::currentLoginName() const {
    if (m_ports.loginName) return m_ports.loginName();
    if (const passwd* pw = ::getpwuid(::getuid())) return pw->pw_name ? pw->pw_name : "";
    return "";
}

bool KeepAwakePrefs::awakeScreenOn() const {
    return m_prefs.awakeScreenOn();
}
bool KeepAwakePrefs::awakeLidClosed() const {
    return m_prefs.awakeLidClosed();
}
void KeepAwakePrefs::setAwakeLidClosed(bool on) {
    m_prefs.awakeLidClosed = on;
}
bool KeepAwakePrefs::awakeStopLowBattery() const {
    return m_prefs.awakeStopLowBattery();
}

bool KeepAwakePrefs::disabledSleepFlag() const {
    auto v = m_prefs.store().value(KeepAwake::flagKey);
    return v && v->is_boolean() && v->get<bool>();
}

void KeepAwakePrefs::setDisabledSleepFlag(bool on) {
    m_prefs.store().set(KeepAwake::flagKey, on);
}

} // namespace vanto
