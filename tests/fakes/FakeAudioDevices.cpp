#include "fakes/FakeAudioDevices.h"

// Out of line so that the virtual table and the overrides are made here once, not in every test.
namespace vanto::test {

FakeAudioDevices::~FakeAudioDevices() = default;

} // namespace vanto::test
