#include "fakes/FakeMedia.h"

// Out of line so that the virtual table and the overrides are made here once, not in every test.
namespace vanto::test {

FakeImage::~FakeImage() = default;
FakeImageCodec::~FakeImageCodec() = default;
FakeApplications::~FakeApplications() = default;
FakeSleepEvents::~FakeSleepEvents() = default;
FakePlayerScripting::~FakePlayerScripting() = default;

} // namespace vanto::test
