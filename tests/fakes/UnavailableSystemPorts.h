#pragma once

#include "fakes/UnavailableCommandRunner.h"
#include "fakes/UnavailableConsentAlert.h"
#include "fakes/UnavailablePowerAssertions.h"
#include "fakes/UnavailablePowerSources.h"

namespace vanto {

// One of each, for a keep-awake on a machine without these facilities.
struct UnavailableSystemPorts {
    UnavailablePowerAssertions assertions;
    UnavailableCommandRunner commands;
    UnavailableConsentAlert alert;
    UnavailablePowerSources powerSources;
};

} // namespace vanto
