// Typed tasks through the date detector and the task parser, at a moment and in a time zone the
// input picks: zones whose clocks change at midnight (Santiago, Havana) and odd offsets among them.
#include <cstdlib>
#include <ctime>
#include <string>

#include "Core/DateDetector.h"
#include "Core/LocalCalendar.h"
#include "Core/TaskText.h"
#include "FuzzInput.h"

namespace {
constexpr const char* kZones[] = {"UTC",           "Europe/Berlin",  "America/New_York", "America/Santiago",
                                  "America/Havana", "Asia/Kathmandu", "Pacific/Chatham",  "Australia/Lord_Howe"};

void useZone(const char* zone) {
    static std::string current;
    if (current == zone) return;
    current = zone;
    ::setenv("TZ", zone, 1);
    ::tzset();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    fuzz::Input in(data, size);
    useZone(kZones[in.byte() % std::size(kZones)]);
    // Around 2026, give or take sixty years, to the second.
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1772442000 + in.number(4)));
    const std::string_view text = in.rest();
    for (const auto& m : DateDetector::find(text, now)) VANTO_FUZZ_CHECK(m.begin <= text.size() && m.length <= text.size() - m.begin);
    const ParsedTask task = TaskText::parse(text, now);
    VANTO_FUZZ_CHECK(task.title.size() <= text.size());
    if (task.due && !task.hasTime) VANTO_FUZZ_CHECK(LocalCalendar::startOfDay(*task.due) == *task.due);
    if (task.due) (void)LocalCalendar::secondsText(*task.due);
    return 0;
}
