/*
 * Holds the defaulted constructor and destructor of the bundled fakes.
 */
#include "fakes/FakeHubPorts.h"

namespace vanto::test {

FakeHubPorts::FakeHubPorts() = default;
FakeHubPorts::~FakeHubPorts() = default;

} // namespace vanto::test
