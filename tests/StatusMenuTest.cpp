/*
 * Turns the menu that build() returns for a State into text lines and compares the whole list, so
 * order, wording, shortcuts and the hidden and disabled marks are checked together. A second test
 * reads the tags of the Keep Awake durations, which the text lines leave out.
 */
#include <gtest/gtest.h>

#include "Model/Shell/StatusMenu.h"

using namespace vanto::StatusMenu;

namespace {
// The menu as lines: "-" for a separator, "(hidden)" and "(disabled)" marks, submenus indented.
std::vector<std::string> lines(const std::vector<Item>& items, const std::string& indent = "") {
    std::vector<std::string> out;
    for (const auto& i : items) {
        std::string l = indent + (i.isSeparator() ? "-" : i.title);
        if (!i.key.empty()) l += " [" + i.key + "]";
        // Hidden items are still listed, so a test sees that the item keeps its place.
        if (!i.visible) l += " (hidden)";
        if (!i.enabled) l += " (disabled)";
        out.push_back(l);
        // The deeper indent goes before separators too, so the one below Turn Off reads "  -".
        for (auto& s : lines(i.submenu, indent + "  "))
            out.push_back(s);
    }
    return out;
}
const std::vector<std::string> kDurations = {"  For 30 min", "  For 1 h", "  For 2 h",
                                             "  For 4 h",    "  For 8 h", "  Until I Turn It Off"};
} // namespace

TEST(StatusMenu, EachState) {
    struct Case {
        const char* name;
        State state;
        std::vector<std::string> expected;
    };
    // The head is taken by value, so each call extends its own copy and calls can be nested.
    auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<std::string> endPlain = {"-", "Settings… [,]", "-", "Quit Tessaryl [q]"};
    // State is filled by position and the rest keeps its defaults: State{true, true} gives the
    // shelf and keep-awake, and the menu still offers Pause.
    const Case cases[] = {
        {"plain", State{},
         with(with({"Open Tessaryl", "Open the Shelf", "Keep Awake"}, kDurations),
              with({"-", "Pause Tessaryl"}, endPlain))},
        {"paused, no shelf", State{false, false, true},
         with(with({"Open Tessaryl", "Open the Shelf (hidden)", "Keep Awake"}, kDurations),
              with({"-", "Resume Tessaryl"}, endPlain))},
        {"keep-awake on", State{true, true},
         with(with({"Open Tessaryl", "Open the Shelf", "Keep Awake: On", "  Turn Off", "  -"}, kDurations),
              with({"-", "Pause Tessaryl"}, endPlain))},
        {"no notch shown", State{true, false, false, false},
         with(with({"Open Tessaryl", "Open the Shelf", "Keep Awake"}, kDurations),
              with({"-", "Pause Tessaryl", "No display is set to show Tessaryl (disabled)"}, endPlain))},
        {"updater with a version", State{true, false, false, true, true, "2.0"},
         with(with({"Open Tessaryl", "Open the Shelf", "Keep Awake"}, kDurations),
              {"-", "Pause Tessaryl", "-", "Settings… [,]", "Update to 2.0…", "-", "Quit Tessaryl [q]"})},
        {"updater without a version", State{true, false, false, true, true},
         with(with({"Open Tessaryl", "Open the Shelf", "Keep Awake"}, kDurations),
              {"-", "Pause Tessaryl", "-", "Settings… [,]", "Check for Updates…", "-", "Quit Tessaryl [q]"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(build(c.state)), c.expected) << c.name;
}

TEST(StatusMenu, DurationsCarryTheirMinutes) {
    const auto menu = build(State{});
    std::vector<int> tags;
    // Index 2 is Keep Awake. While it is off the submenu holds just the durations; when on, Turn
    // Off and a separator come first.
    for (const auto& i : menu[2].submenu)
        tags.push_back(i.tag);
    // The tags are minutes, so 8 h is 480; 0 marks the choice without a time limit.
    EXPECT_EQ(tags, (std::vector<int>{30, 60, 120, 240, 480, 0}));
}
