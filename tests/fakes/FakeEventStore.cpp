#include "fakes/FakeEventStore.h"

// Out of line so that the virtual table and the overrides are made here once, not in every test.
namespace vanto::test {

FakeEventStore::~FakeEventStore() = default;

} // namespace vanto::test
