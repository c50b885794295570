#include "UI/Notch/NotchPanel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

#include "UI/Notch/DesktopWindows.h"
#include "UI/Notch/NotchRootView.h"

namespace vanto {

namespace {
constexpr quint32 kCapsLockMask = 0x2; // X11's Lock modifier

bool isTextInput(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w);
}
} // namespace

NotchPanel::NotchPanel(NotchModel& model, NotchContext& context, DesktopWindows& desktop)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint),
      m_desktop(desktop) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setMouseTracking(true);
    setWindowTitle(QStringLiteral("Tessaryl"));
    m_root = new NotchRootView(model, &context, this);
    setGeometry(0, 0, 10, 10);
    create();
    setIgnoresMouseEvents(true);
    connect(&m_desktop, &DesktopWindows::activeChanged, this, [this] { applyVisibility(); });
}

NotchPanel::~NotchPanel() = default;

bool NotchPanel::available() const {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void NotchPanel::setFrame(const Rect& frame) {
    const QRect r = m_desktop.toQt(frame);
    setGeometry(r);
    // The window system keeps the area that takes clicks at the size the window had when it began
    // taking them; a panel that grows while it takes clicks (one that opens) has it set anew.
    if (!m_ignoresMouse)
        if (QWindow* w = windowHandle()) {
            w->setFlag(Qt::WindowTransparentForInput, true);
            w->setFlag(Qt::WindowTransparentForInput, false);
        }
    // A hidden window hears of its new size only when shown; the content follows at once.
    m_root->setGeometry(0, 0, r.width(), r.height());
    applyVisibility();
    if (isVisible()) repaint();
}

void NotchPanel::setCollectionBehavior(unsigned flags) {
    m_behavior = flags;
    applyVisibility();
}

void NotchPanel::applyVisibility() {
    constexpr unsigned kFullScreenAuxiliary = 0x100;
    const bool overFullScreen =
        !(m_behavior & kFullScreenAuxiliary) && m_desktop.activeFullScreen().intersects(geometry());
    const bool shown = m_ordered && !overFullScreen;
    if (shown && !isVisible()) {
        show();
        raise();
    } else if (!shown && isVisible()) {
        hide();
    }
}

Rect NotchPanel::frame() const {
    return m_desktop.fromQt(geometry());
}

void NotchPanel::setIgnoresMouseEvents(bool ignores) {
    m_ignoresMouse = ignores;
    // On the live window, not through QWidget::setWindowFlags, which would hide it.
    if (QWindow* w = windowHandle()) w->setFlag(Qt::WindowTransparentForInput, ignores);
}

bool NotchPanel::isKey() const {
    return isActiveWindow();
}

void NotchPanel::makeKey() {
    if (!m_allowsKey) return;
    const quintptr focus = m_desktop.inputFocus();
    if (focus != 0 && focus != static_cast<quintptr>(winId())) m_previousFocus = focus;
    raise();
    activateWindow();
}

void NotchPanel::resignKey() {
    // The user's application gets its keyboard back rather than nobody having it.
    if (m_previousFocus != 0) m_desktop.setInputFocus(m_previousFocus);
    m_previousFocus = 0;
    if (QWidget* f = focusWidget()) f->clearFocus();
}

void NotchPanel::orderFront() {
    m_ordered = true;
    applyVisibility();
    if (isVisible()) raise();
}

void NotchPanel::orderOut() {
    m_ordered = false;
    hide();
}

void NotchPanel::close() {
    m_ordered = false;
    QWidget::close();
}

void NotchPanel::resizeEvent(QResizeEvent*) {
    m_root->setGeometry(rect());
}

void NotchPanel::keyPressEvent(QKeyEvent* event) {
    const bool exactlyCtrl =
        event->modifiers() == Qt::ControlModifier && (event->nativeModifiers() & kCapsLockMask) == 0;
    if (exactlyCtrl && event->key() == Qt::Key_V && !isTextInput(QApplication::focusWidget()) && onPaste &&
        onPaste()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vanto
