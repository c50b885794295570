#include "fakes/FakeMainQueue.h"

// Out of line so that the virtual table and the overrides are made here once, not in every test.
namespace vanto::test {

FakeMainQueue::~FakeMainQueue() = default;

} // namespace vanto::test
