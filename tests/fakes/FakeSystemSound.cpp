#include "fakes/FakeSystemSound.h"

// Out of line so that the virtual table and the overrides are made here once, not in every test.
namespace vanto::test {

FakeSystemSound::~FakeSystemSound() = default;

} // namespace vanto::test
