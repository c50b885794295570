#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/DateDetector.h"

namespace vanto {

// A typed task read into its title and due date.
struct ParsedTask {
    std::string title;
    std::optional<std::chrono::system_clock::time_point> due;
    bool hasTime = false; // false: only the day counts and `due` is the start of that day
    friend bool operator==(const ParsedTask&, const ParsedTask&) = default;
};

// Reads the due date and time out of one typed line ("Call mum tomorrow at 5pm").
namespace TaskText {
using TimePoint = std::chrono::system_clock::time_point;
using Detector = std::function<std::vector<DateDetector::Match>(std::string_view text, TimePoint now)>;

// Never fails: when no date can be read, the title is the trimmed text, with no due date.
ParsedTask parse(std::string_view text, TimePoint now);
// The same with another date detector.
ParsedTask parse(std::string_view text, TimePoint now, const Detector& detector);
} // namespace TaskText

} // namespace vanto
