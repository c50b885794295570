/*
 * Accepts any sound name as playable and, in place of playing it, appends the name to a public
 * list in call order.
 */
#pragma once

#include <string>
#include <vector>

#include "Ports/SystemSound.h"

namespace vanto::test {

class FakeSystemSound final : public SystemSound {
public:
    ~FakeSystemSound() override;
    bool canPlay(const std::string&) const override { return true; }
    void play(const std::string& name) override { played.push_back(name); }
    std::vector<std::string> played;
};

} // namespace vanto::test
