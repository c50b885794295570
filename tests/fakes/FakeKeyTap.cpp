#include "fakes/FakeKeyTap.h"

// Out of line so that the virtual table and the overrides are made here once, not in every test.
namespace vanto::test {

FakeKeyTap::~FakeKeyTap() = default;

} // namespace vanto::test
