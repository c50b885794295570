/*
 * Pairs one raise of the shared notch manager's menu depth with one lower, each only when that
 * manager exists.
 */
#include "UI/Controls/MenuHold.h"

#include "Model/Notch/NotchManager.h"

namespace vanto {

MenuHold::MenuHold() {
    if (NotchManager::hasShared()) NotchManager::shared().raiseMenuDepth();
}

MenuHold::~MenuHold() {
    if (NotchManager::hasShared()) NotchManager::shared().lowerMenuDepth();
}

} // namespace vanto
