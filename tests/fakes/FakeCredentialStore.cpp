#include "fakes/FakeCredentialStore.h"

// Out of line so that the virtual table and the overrides are made here once, not in every test.
namespace vanto::test {

FakeCredentialStore::~FakeCredentialStore() = default;

} // namespace vanto::test
