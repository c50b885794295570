#include "fakes/FakeSystemBeep.h"

// Out of line so that the virtual table and the overrides are made here once, not in every test.
namespace vanto::test {

FakeSystemBeep::~FakeSystemBeep() = default;

} // namespace vanto::test
