#pragma once

class QWidget;

namespace vanto {

class WindowActivation;

// Shows a window of this program and brings it to the front with the keyboard, through the
// desktop's activation where there is one.
void bringToFront(QWidget& window, WindowActivation* activation);

} // namespace vanto
