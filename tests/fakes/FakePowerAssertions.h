/*
 * Keeps power holds in a map under increasing ids instead of asking the system for them. A test
 * sets the failure flags first, then compares held with the two call counters.
 */
#pragma once

#include <map>
#include <string>

#include "Ports/PowerAssertions.h"

namespace vanto::test {

class FakePowerAssertions final : public PowerAssertions {
public:
    ~FakePowerAssertions() override;
    struct Hold {
        Type type;
        std::string name;
    };

    bool available() const override { return true; }
    bool canHold(Type type) const override { return !(type == Type::preventUserIdleSystemSleep && noSleepService); }
    // Refused calls count in created as well, but return 0 and use up no id; the first hold
    // granted gets 100, the next 101.
    std::uint32_t create(Type type, const std::string& name) override {
        ++created;
        if (refuse || !canHold(type)) return 0;
        std::uint32_t id = m_next++;
        held.emplace(id, Hold{type, name});
        return id;
    }
    // An unknown id, 0 included, still counts but erases nothing.
    void release(std::uint32_t id) override {
        ++released;
        held.erase(id);
    }

    int count(Type type) const {
        int n = 0;
        for (auto& [id, h] : held)
            if (h.type == type) ++n;
        return n;
    }
    std::string nameOf(Type type) const {
        for (auto& [id, h] : held)
            if (h.type == type) return h.name;
        return {};
    }

    bool refuse = false;
    // No service that holds off system sleep (no login manager): every such hold fails.
    bool noSleepService = false;
    int created = 0;
    int released = 0;
    std::map<std::uint32_t, Hold> held;

private:
    std::uint32_t m_next = 100;
};

} // namespace vanto::test
