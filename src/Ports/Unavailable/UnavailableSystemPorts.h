#pragma once

#include "Ports/CommandRunner.h"
#include "Ports/ConsentAlert.h"
#include "Ports/PowerAssertions.h"
#include "Ports/PowerSources.h"

namespace vanto {

// Where a machine has no such facility: nothing is held, run or asked, and each says so.
class UnavailablePowerAssertions final : public PowerAssertions {
public:
    bool available() const override { return false; }
    bool canHold(Type) const override { return false; }
    std::uint32_t create(Type, const std::string&) override { return 0; }
    void release(std::uint32_t) override {}
};

class UnavailableCommandRunner final : public CommandRunner {
public:
    bool available() const override { return false; }
    std::optional<int> run(const std::string&, const std::vector<std::string>&) override {
        return std::nullopt;
    }
};

class UnavailableConsentAlert final : public ConsentAlert {
public:
    bool available() const override { return false; }
    bool ask(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return false;
    }
};

// No power information: copy() gives nothing, which reads as a machine without a battery.
class UnavailablePowerSources final : public PowerSources {
public:
    bool available() const override { return false; }
    std::optional<std::vector<std::optional<Description>>> copy() override { return std::nullopt; }
    bool lowPowerMode() override { return false; }
    bool watchSources(std::function<void()>) override { return false; }
    bool watchLowPowerMode(std::function<void()>) override { return false; }
};

// One of each, for a keep-awake on a machine without these facilities.
struct UnavailableSystemPorts {
    UnavailablePowerAssertions assertions;
    UnavailableCommandRunner commands;
    UnavailableConsentAlert alert;
    UnavailablePowerSources powerSources;
};

} // namespace vanto
