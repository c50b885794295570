#include "fakes/FakePowerSources.h"

// Out of line so that the virtual table and the overrides are made here once, not in every test.
namespace vanto::test {

FakePowerSources::~FakePowerSources() = default;

} // namespace vanto::test
