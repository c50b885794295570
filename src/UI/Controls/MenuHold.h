#pragma once

namespace vanto {

// Keeps the open notch panel from closing while a popover of a view shows: raises the notch
// manager's count of open menus for its own life and lowers it exactly once when it goes, also when
// the view that showed it goes first. Without a notch manager it does nothing.
class MenuHold {
public:
    MenuHold();
    ~MenuHold();
    MenuHold(const MenuHold&) = delete;
    MenuHold& operator=(const MenuHold&) = delete;
};

} // namespace vanto
