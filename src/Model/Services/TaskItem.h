#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "Core/Color.h"

namespace vanto {

// One incomplete reminder.
struct TaskItem {
    std::string id;    // the reminder's identifier in the store
    std::string title; // "Untitled" when it has none
    std::optional<std::chrono::system_clock::time_point> due;
    bool hasTime = false; // the due date carries a time of day
    std::string listName;
    Color color = Color::systemBlue(); // the list's colour
    std::optional<std::string> notes;
    std::optional<std::string> url;

    friend bool operator==(const TaskItem&, const TaskItem&) = default;
};

} // namespace vanto
