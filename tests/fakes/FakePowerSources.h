/*
 * Serves power source readings from a public list and hands out copies of it. Changing list or
 * lowPower alone tells nobody: a test changes the state, then calls fire() or fireLowPower(), and
 * the watcher can read the new state through copy() or lowPowerMode().
 */
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Ports/PowerSources.h"

namespace vanto::test {

// Power sources the test sets; fire() and fireLowPower() stand in for the system's notices.
class FakePowerSources final : public PowerSources {
public:
    ~FakePowerSources() override;
    using List = std::vector<std::optional<Description>>;

    // An empty list means available with no sources; nullopt means not available, and copy() then
    // returns nothing.
    std::optional<List> list = List{};
    bool lowPower = false;
    bool canWatchSources = true;
    bool canWatchLowPower = true;
    int copies = 0;

    bool available() const override { return list.has_value(); }
    std::optional<List> copy() override {
        ++copies;
        return list;
    }
    bool lowPowerMode() override { return lowPower; }
    // There is one slot, so a second call replaces the first watcher; a refused call leaves the
    // earlier one in place.
    bool watchSources(std::function<void()> fn) override {
        if (!canWatchSources) return false;
        m_sources = std::move(fn);
        return true;
    }
    bool watchLowPowerMode(std::function<void()> fn) override {
        if (!canWatchLowPower) return false;
        m_lowPower = std::move(fn);
        return true;
    }

    void fire() {
        if (m_sources) m_sources();
    }
    void fireLowPower() {
        if (m_lowPower) m_lowPower();
    }
    bool watching() const { return static_cast<bool>(m_sources); }

    // An internal battery at a percentage, on battery power or on mains.
    static Description battery(long long percent, bool ac = false, bool charging = false,
                               bool charged = false) {
        // With the maximum fixed at 100, the current capacity equals the percentage: battery(80,
        // true) gives 80 of 100 on "AC Power", not charging.
        return Description{{"Type", std::string("InternalBattery")},
                           {"Current Capacity", percent},
                           {"Max Capacity", 100LL},
                           {"Power Source State", std::string(ac ? "AC Power" : "Battery Power")},
                           {"Is Charging", charging},
                           {"Is Charged", charged}};
    }
    void setBattery(Description d) { list = List{std::move(d)}; }

private:
    std::function<void()> m_sources;
    std::function<void()> m_lowPower;
};

} // namespace vanto::test
