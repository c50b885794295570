/*
 * Turns a State into the list of menu items without acting on anything: each item carries an
 * Action, and where needed a tag, that tells what choosing it means. The order of the calls in
 * build is the order of the menu.
 */
#include "Model/Shell/StatusMenu.h"

#include "Core/Format.h"

namespace vanto::StatusMenu {

namespace {
Item separator() {
    // A default Item has an empty title, which is what isSeparator tests.
    return Item{};
}
Item item(std::string title, Action a, std::string key = {}) {
    Item i;
    i.title = std::move(title);
    i.action = a;
    i.key = std::move(key);
    return i;
}
} // namespace

std::vector<Item> build(const State& s) {
    std::vector<Item> out;
    out.push_back(item("Open Tessaryl", Action::openNotch));
    Item shelf = item("Open the Shelf", Action::openShelf);
    // The hidden item stays in the list, unlike the updater's item below, which is left out
    // altogether.
    shelf.visible = s.shelfEnabled;
    out.push_back(shelf);

    Item awake = item(s.awakeOn ? "Keep Awake: On" : "Keep Awake", Action::none);
    if (s.awakeOn) {
        awake.submenu.push_back(item("Turn Off", Action::awakeOff));
        awake.submenu.push_back(separator());
    }
    for (int minutes : {30, 60, 120, 240, 480, 0}) {
        Item d =
            item(minutes > 0 ? "For " + Format::minutes(minutes) : "Until I Turn It Off", Action::awakeFor);
        // The durations share one action, so the tag alone tells them apart; 0 stands for no time
        // limit.
        d.tag = minutes;
        awake.submenu.push_back(d);
    }
    out.push_back(awake);
    out.push_back(separator());

    out.push_back(item(s.paused ? "Resume Tessaryl" : "Pause Tessaryl", Action::togglePause));
    if (!s.hasAnyNotchVisible) {
        Item notice = item("No display is set to show Tessaryl", Action::none);
        notice.enabled = false;
        out.push_back(notice);
    }
    out.push_back(separator());
    out.push_back(item("Settings…", Action::openSettings, ","));
    if (s.updaterEnabled)
        out.push_back(
            item(s.availableVersion ? "Update to " + *s.availableVersion + "…" : "Check for Updates…",
                 Action::checkForUpdates));
    out.push_back(separator());
    out.push_back(item("Quit Tessaryl", Action::quit, "q"));
    return out;
}

} // namespace vanto::StatusMenu
