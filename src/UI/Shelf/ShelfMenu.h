#pragma once

class QMenu;

namespace vanto {

// Menus of the shelf page: top-level (owned by no view, so a view going away cannot take an open
// menu with it), deleting themselves when closed, dark like the panel.
namespace ShelfMenu {
QMenu* make();
} // namespace ShelfMenu

} // namespace vanto
