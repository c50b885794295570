// The shelf file: what it reads is written back and read again the same, and the expiry and the
// merge take any item and any number of days.
#include "Core/ShelfStorage.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    fuzz::Input in(data, size);
    const int days = static_cast<int>(in.number(4));
    const auto decoded = ShelfStorage::decode(in.rest());
    if (auto text = ShelfStorage::encode(decoded.items)) {
        const auto again = ShelfStorage::decode(*text);
        VANTO_FUZZ_CHECK(again.readable && again.skipped == 0 && again.items == decoded.items);
    }
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1772442000));
    (void)ShelfStorage::expire(decoded.items, days, now);
    ShelfStorage storage("", 60);
    (void)storage.merge(decoded.items, decoded.items);
    return 0;
}
