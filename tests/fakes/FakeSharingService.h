#pragma once

#include <vector>

#include "Ports/SharingService.h"

namespace vanto::test {

// A sharing service that can be there or not, and take what it is given or refuse it.
class FakeSharingService final : public SharingService {
public:
    bool isAvailable = true;
    bool accepts = true;
    std::vector<std::vector<PasteboardObject>> sent;
    bool available() const override { return isAvailable; }
    bool canPerform(const std::vector<PasteboardObject>&) const override { return accepts; }
    void perform(const std::vector<PasteboardObject>& objects) override { sent.push_back(objects); }
};

} // namespace vanto::test
