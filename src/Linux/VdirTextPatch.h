#pragma once

#include <optional>
#include <string>

typedef struct icalcomponent_impl icalcomponent;

namespace vanto::vdir {

// Writes an edit back into the file's own text instead of printing the whole file anew: the lines of
// every property that the edit did not change stay exactly as they were (libical would print
// "CATEGORIES:home,errands" as two lines, which some programs cannot read, drop parameters such as
// VALUE=DATE-TIME and change the line endings). Only the properties that differ between `before`
// (a copy of the to-do as read) and `after` (the to-do edited) are replaced, in place, and the
// to-do's alarms when they differ; new lines take the file's line endings.
//
// None when the to-do of that uid (the one without a RECURRENCE-ID) cannot be found in the text.
std::optional<std::string> patchTodo(const std::string& text, const std::string& uid, icalcomponent* before,
                                     icalcomponent* after);

// The file's text without the components of that uid, every other line as it was; none when the
// text holds none.
std::optional<std::string> withoutComponents(const std::string& text, const std::string& uid);

} // namespace vanto::vdir
