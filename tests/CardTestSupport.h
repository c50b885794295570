#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>
#include <string>

#include "RenderTools.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Snapshot.h"

namespace vanto::test {

// A card in its home-row frame on the panel's black, shown offscreen so layouts and visibility are real.
struct CardFrame {
    QWidget holder;
    explicit CardFrame(QWidget* card, QSize size = {214, 150}, bool snapshot = false) {
        Fonts::install();
        Snapshot::set(&holder, snapshot);
        // Offscreen the window is shown for real, so it can be active and take the keyboard.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            holder.setAttribute(Qt::WA_DontShowOnScreen);
        QPalette pal = holder.palette();
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, Qt::white);
        holder.setPalette(pal);
        holder.setAutoFillBackground(true);
        holder.resize(size + QSize(20, 20));
        card->setParent(&holder);
        card->setGeometry(10, 10, size.width(), size.height());
        holder.show();
        // Focus goes only to a window that is active.
        holder.activateWindow();
        spinUntil([this] { return holder.isActiveWindow(); }, 1000);
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Renders at scale 2 into <build>/renders/<name>.png.
    QImage render(const std::string& name) {
        settle();
        QImage img = renderAt2x(holder);
        saveRender(img, name);
        return img;
    }
};

// The first button below `root` whose accessible name is `name`, else null.
inline QAbstractButton* button(QWidget* root, const QString& name) {
    for (auto* b : root->findChildren<QAbstractButton*>())
        if (b->accessibleName() == name || b->text() == name) return b;
    return nullptr;
}

// Whether the button is shown within its window (hidden parents count).
inline bool shown(QWidget* w) {
    return w && w->isVisibleTo(w->window());
}

inline void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton b = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : b, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A drag across the widget by dx, starting at its centre.
inline void drag(QWidget* w, double dx, bool release = true) {
    const QPointF c(w->width() / 2.0, w->height() / 2.0);
    mouse(w, QEvent::MouseButtonPress, c);
    mouse(w, QEvent::MouseMove, c + QPointF(dx / 2, 0));
    mouse(w, QEvent::MouseMove, c + QPointF(dx, 0));
    if (release) mouse(w, QEvent::MouseButtonRelease, c + QPointF(dx, 0));
}

inline void wheel(QWidget* w, QPoint pixelDelta, QPoint angleDelta) {
    const QPointF c(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(c, w->mapToGlobal(c), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace vanto::test
