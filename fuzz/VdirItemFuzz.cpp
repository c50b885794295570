// An .ics file of a calendar folder: read, its occurrences expanded in a window the input picks,
// its to-dos read, and each to-do completed or snoozed and removed the way the store does, the
// result read again.
#include <cstdlib>
#include <ctime>

#include "FuzzInput.h"
#include "Linux/VdirItemFile.h"
#include "Linux/VdirTodoEdit.h"

namespace {
using TimePoint = std::chrono::system_clock::time_point;

void exercise(const std::string& text, const std::string& uid, TimePoint now, std::uint8_t how) {
    auto file = vanto::vdir::VdirItemFile::parse(text);
    if (!file || !file->clean() || !file->todo(uid)) return;
    vanto::EventStore::ReminderEdit edit;
    edit.id = "list/item.ics";
    if (how & 1) edit.completed = true;
    if (how & 2) edit.due = vanto::EventStore::DueComponents{2026, 3, 2, (how & 4) ? std::optional<int>(10) : std::optional<int>(), 10, {}};
    if (how & 8) edit.removeAllAlarms = true;
    if (how & 16) edit.addAlarms = {now};
    auto result = vanto::vdir::applyEdit(text, uid, edit, now);
    if (result.error.empty()) {
        auto again = vanto::vdir::VdirItemFile::parse(result.text);
        VANTO_FUZZ_CHECK(again && again->todo(uid));
    }
    (void)vanto::vdir::withoutUid(text, uid);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool zone = [] {
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
        return true;
    }();
    (void)zone;
    vanto::fuzz::Input in(data, size);
    const auto from = TimePoint(std::chrono::seconds(1772442000 + in.number(4)));
    const auto to = from + std::chrono::hours(1 + in.byte() * 24);
    const std::uint8_t how = in.byte();
    const std::string text(in.rest());
    auto file = vanto::vdir::VdirItemFile::parse(text);
    if (!file) return 0;
    (void)file->occurrences(from, to);
    (void)file->incompleteTodos();
    const auto uids = file->uids();
    file.reset();
    for (const auto& uid : uids) exercise(text, uid, from, how);
    return 0;
}
