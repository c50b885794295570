/*
 * Reports the displays and tells the model when they change, when the machine wakes and when the
 * X11 workspace switches. Qt's screen signals all lead to changed(), which merges them into one
 * queued onChange. Workspace switches arrive through a native event filter on the root window and
 * are queued as well. screens() fixes the order, primary first, and mainIndex() gives a position
 * in that same order.
 */
#include "Linux/ScreensQt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "Linux/ActiveWindowX11.h"
#include "Linux/X11.h"

namespace vanto {

ScreensQt::ScreensQt(SleepEvents& sleep, ActiveWindowX11& activeWindow) : m_activeWindow(activeWindow) {
    // Without a GUI application nothing is connected, and the queries answer with an empty list or
    // nothing.
    if (!qGuiApp) return;
    m_seesWake = sleep.available();
    m_wake = sleep.onDidWake([this] {
        if (onWake) onWake();
    });
    // A new display needs its own geometry connections; those of a removed one go with its
    // QScreen.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        watch(s);
        changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen*) { changed(); });
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen*) { changed(); });
    for (QScreen* s : QGuiApplication::screens())
        watch(s);

    watchWorkspace();
}

ScreensQt::~ScreensQt() {
    if (m_root != XCB_NONE && qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

bool ScreensQt::available() const {
    return qGuiApp && !QGuiApplication::screens().isEmpty();
}

void ScreensQt::watch(QScreen* s) {
    connect(s, &QScreen::geometryChanged, this, [this] { changed(); });
    connect(s, &QScreen::availableGeometryChanged, this, [this] { changed(); });
}

// Qt reports one display change as several signals; the model hears of it once, a turn later.
void ScreensQt::changed() {
    if (m_changePending) return;
    m_changePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the handler runs, so a change that the handler itself causes is
            // queued again instead of lost.
            m_changePending = false;
            if (onChange) onChange();
        },
        Qt::QueuedConnection);
}

// Mixes in the name's UTF-8 bytes one at a time, wrapping at 32 bits. The same name gives the same
// number in every run, so changing the constants would break any number kept from before.
std::uint32_t ScreensQt::displayNumber(const QString& name) {
    if (name.isEmpty()) return 0;
    std::uint32_t h = 2166136261u;
    for (char c : name.toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

std::vector<ScreenDesc> ScreensQt::screens() const {
    std::vector<ScreenDesc> out;
    if (!qGuiApp) return out;
    QList<QScreen*> list = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    // With displays A and B and B primary, the list becomes B, A. The others keep Qt's order.
    if (primary && list.removeOne(primary)) list.prepend(primary);
    for (QScreen* s : list) {
        ScreenDesc d;
        d.displayID = displayNumber(s->name());
        d.name = s->name().toStdString();
        d.info =
            ScreenInfo{ScreenSpace::fromQt(s->geometry()), ScreenSpace::fromQt(s->availableGeometry()), 0};
        out.push_back(std::move(d));
    }
    return out;
}

std::optional<std::size_t> ScreensQt::mainIndex() const {
    if (!qGuiApp) return std::nullopt;
    // Ours when one of our windows has the keyboard, else the display under the user's active window.
    QScreen* screen = nullptr;
    if (QWindow* focus = QGuiApplication::focusWindow()) screen = focus->screen();
    // The active window is looked up afresh only when no window of ours has the focus; otherwise
    // its rectangle is not used.
    if (!screen) m_activeWindow.refresh();
    const QRect active = m_activeWindow.activeWindow();
    if (!screen && active.isValid()) screen = QGuiApplication::screenAt(active.center());
    if (!screen) return std::nullopt;
    const auto list = screens();
    // ScreenDesc carries no QScreen, so the match goes by number, and the first display with that
    // number wins.
    const std::uint32_t id = displayNumber(screen->name());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].displayID == id) return i;
    return std::nullopt;
}

// Without an X connection, or without the root window or the atom, no filter is installed and
// workspace switches go unreported.
void ScreensQt::watchWorkspace() {
    xcb_connection_t* c = X11::connection();
    if (!c) return;
    m_root = X11::root();
    m_currentDesktop = X11::atom("_NET_CURRENT_DESKTOP");
    if (m_root == XCB_NONE || m_currentDesktop == XCB_NONE) return;
    // Whatever Qt already selects on the root window stays.
    X11::watchProperties(m_root);
    qGuiApp->installNativeEventFilter(this);
}

bool ScreensQt::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before the type is
    // compared.
    if ((ev->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    auto* pn = reinterpret_cast<xcb_property_notify_event_t*>(ev);
    if (pn->window == m_root && pn->atom == m_currentDesktop && onSpaceChange) {
        // The handler may close windows: run it outside Qt's event dispatch.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (onSpaceChange) onSpaceChange();
            },
            Qt::QueuedConnection);
    }
    // False lets Qt go on handling the event, which this filter only watches.
    return false;
}

} // namespace vanto
