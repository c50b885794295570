#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vanto {

// The small enumerations stored by their raw strings. Each raw string equals its case name exactly;
// cases are listed, compared and hashed in declaration order.
enum class DisplayChoice { notch, main, all };
enum class OpenGesture { hover, click };
enum class ExternalLook { same, compact };
enum class HomeWidget { media, calendar, tasks, ai, battery, timer, awake, mirror };
enum class WidgetSize { small, medium, large };
enum class TaskScope { today, all };
enum class AITool { claude, codex };
enum class AILimit { fiveHour, weekly };
// How the notch's level display relates to the system's own volume and brightness overlay.
enum class HUDMode { off, alongside, replace };

template <class E> struct EnumNames;
template <> struct EnumNames<DisplayChoice> {
    static constexpr std::array<std::string_view, 3> names{"notch", "main", "all"};
};
template <> struct EnumNames<OpenGesture> {
    static constexpr std::array<std::string_view, 2> names{"hover", "click"};
};
template <> struct EnumNames<ExternalLook> {
    static constexpr std::array<std::string_view, 2> names{"same", "compact"};
};
template <> struct EnumNames<HomeWidget> {
    static constexpr std::array<std::string_view, 8> names{"media",   "calendar", "tasks", "ai",
                                                           "battery", "timer",    "awake", "mirror"};
};
template <> struct EnumNames<WidgetSize> {
    static constexpr std::array<std::string_view, 3> names{"small", "medium", "large"};
};
template <> struct EnumNames<TaskScope> {
    static constexpr std::array<std::string_view, 2> names{"today", "all"};
};
template <> struct EnumNames<AITool> {
    static constexpr std::array<std::string_view, 2> names{"claude", "codex"};
};
template <> struct EnumNames<AILimit> {
    static constexpr std::array<std::string_view, 2> names{"fiveHour", "weekly"};
};
template <> struct EnumNames<HUDMode> {
    static constexpr std::array<std::string_view, 3> names{"off", "alongside", "replace"};
};

template <class E> constexpr std::string_view rawValue(E e) {
    return EnumNames<E>::names[static_cast<std::size_t>(e)];
}

// The case whose raw string equals the text exactly (letter case included), or nothing.
template <class E> constexpr std::optional<E> fromRaw(std::string_view text) {
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return static_cast<E>(i);
    return std::nullopt;
}

// Every case, in order.
template <class E> constexpr auto allCases() {
    constexpr std::size_t n = EnumNames<E>::names.size();
    std::array<E, n> out{};
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<E>(i);
    return out;
}

// The factor a card's base width is multiplied by.
constexpr double scale(WidgetSize s) {
    switch (s) {
    case WidgetSize::small:
        return 0.78;
    case WidgetSize::medium:
        return 1.0;
    case WidgetSize::large:
        return 1.3;
    }
    return 1.0;
}

// The one-letter label of a size in menus.
constexpr std::string_view shortLabel(WidgetSize s) {
    switch (s) {
    case WidgetSize::small:
        return "S";
    case WidgetSize::medium:
        return "M";
    case WidgetSize::large:
        return "L";
    }
    return "M";
}

// The name under which the home row and the settings show a card.
constexpr std::string_view title(HomeWidget w) {
    switch (w) {
    case HomeWidget::media:
        return "Now Playing";
    case HomeWidget::calendar:
        return "Calendar";
    case HomeWidget::tasks:
        return "Tasks & Reminders";
    case HomeWidget::ai:
        return "AI Limits";
    case HomeWidget::battery:
        return "Battery & sound";
    case HomeWidget::timer:
        return "Timer";
    case HomeWidget::awake:
        return "Keep Awake";
    case HomeWidget::mirror:
        return "Mirror";
    }
    return "";
}

} // namespace vanto
