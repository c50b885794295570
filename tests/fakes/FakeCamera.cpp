#include "fakes/FakeCamera.h"

// Out of line so that the virtual table and the overrides are made here once, not in every test.
namespace vanto::test {

FakeCamera::~FakeCamera() = default;

} // namespace vanto::test
