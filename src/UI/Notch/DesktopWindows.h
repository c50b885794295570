#pragma once

#include <QObject>
#include <QRect>

#include "Core/Geometry.h"

namespace vanto {

// What a notch window needs to know of the desktop: where the model's places lie on it, whether the
// active window fills the screen, and who has the keyboard so it can be handed back. On desktops that tell none
// of this the rectangle is empty and the focus is 0.
class DesktopWindows : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The active window in Qt's logical coordinates while it is in full-screen mode, else empty.
    virtual QRect activeFullScreen() const = 0;
    // The window that has the keyboard now, 0 when none or unknown.
    virtual quintptr inputFocus() const = 0;
    virtual void setInputFocus(quintptr window) = 0;
    // Between the model's screen space (y grows upward) and Qt's window coordinates.
    virtual QRect toQt(const Rect& r) const = 0;
    virtual Rect fromQt(const QRect& r) const = 0;

signals:
    void activeChanged();
};

} // namespace vanto
