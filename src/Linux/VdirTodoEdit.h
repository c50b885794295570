#pragma once

#include <chrono>
#include <string>

#include "Ports/EventStore.h"

namespace vanto::vdir {

using TimePoint = std::chrono::system_clock::time_point;

// Applies the edit to the to-do of that uid in a file's text, read again here so that nothing the
// program does not know is lost, returning the text to write, or the reason it cannot be written. Lines the
// edit does not change stay as written.
struct EditResult {
    std::string text;
    std::string error;
};
EditResult applyEdit(const std::string& text, const std::string& uid, const EventStore::ReminderEdit& edit,
                     TimePoint now);
// A new VCALENDAR with one to-do of that uid and the edit applied.
EditResult newTodo(const std::string& uid, const EventStore::ReminderEdit& edit, TimePoint now);
// The file's text without the components of that uid, every other line as written.
EditResult withoutUid(const std::string& text, const std::string& uid);

} // namespace vanto::vdir
