#include "fakes/FakeBacklight.h"

// Out of line so that the virtual table and the overrides are made here once, not in every test.
namespace vanto::test {

FakeBacklight::~FakeBacklight() = default;

} // namespace vanto::test
