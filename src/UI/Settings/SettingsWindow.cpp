/*
 * Opens the settings window and remembers where the user left it. show() sets the page in the
 * shared selection, builds the view if there is none yet and brings it forward. After that the
 * event filter watches the view: moves restart a timer, and hiding saves straight away. Both ways
 * end in saveFrameIfMoved, which compares with m_kept before it writes.
 */
#include "UI/Settings/SettingsWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "Model/Shell/Prefs.h"
#include "UI/Settings/FrontWindow.h"
#include "UI/Settings/SettingsFrame.h"
#include "UI/Settings/SettingsPageViews.h"
#include "UI/Settings/SettingsView.h"

namespace vanto {

namespace {
// A window being dragged moves many times a second; its frame is kept once it rests.
constexpr int kSaveAfterMoveMs = 400;

QList<QRect> availableScreens() {
    QList<QRect> out;
    for (QScreen* s : QGuiApplication::screens())
        out.push_back(s->availableGeometry());
    return out;
}
} // namespace

SettingsWindow::SettingsWindow(SettingsEnvironment env) : m_env(std::move(env)) {}

// The view holds references to m_env and m_selection. Being declared after them, m_window is
// destroyed first.
SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::show(std::optional<SettingsPage> page) {
    if (m_env.closeAllPanels) m_env.closeAllPanels();
    // Set before build(), so a first opening already finds the requested page in the selection.
    if (page && SettingsPageViews::exists(*page)) m_selection.page = *page;
    if (!m_window) build();
    bringToFront(*m_window, m_env.activation);
}

void SettingsWindow::build() {
    m_window = std::make_unique<SettingsView>(m_selection, m_env);
    m_window->setWindowTitle(QString::fromLatin1(kTitle));
    m_window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_window->setFixedSize(SettingsView::kWidth, SettingsView::kHeight);
    m_window->installEventFilter(this);
    m_saveLater = new QTimer(this);
    m_saveLater->setSingleShot(true);
    m_saveLater->setInterval(kSaveAfterMoveMs);
    connect(m_saveLater, &QTimer::timeout, this, [this] { saveFrameIfMoved(); });
    place();
}

// Centred first; a frame kept from an earlier run then takes its place, brought onto a screen.
void SettingsWindow::place() {
    QRect frame(QPoint(0, 0), m_window->size());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        frame.moveCenter(screen->availableGeometry().center());
    if (auto saved = SettingsFrame::load(m_env.prefs.store())) {
        // Only the stored position is used; the size stays the fixed one. fit() then works on the
        // screens present now, which may differ from those of the earlier run.
        frame.moveTopLeft(saved->topLeft());
        frame = SettingsFrame::fit(frame, availableScreens());
    }
    m_window->move(frame.topLeft());
    // This makes the placed frame the baseline, so opening and closing without a move saves
    // nothing.
    m_kept = frame;
}

void SettingsWindow::saveFrameIfMoved() {
    if (!m_window) return;
    // pos() and move() both count the window's title bar and borders, so a saved position can be
    // handed back to move() unchanged.
    const QRect frame(m_window->pos(), m_window->size());
    if (frame == m_kept) return;
    m_kept = frame;
    SettingsFrame::save(m_env.prefs.store(), frame);
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.get()) {
        // start() restarts a running timer, so a drag with moves at 0, 100 and 200 ms saves once,
        // at about 600 ms. Moves before the window is visible, such as the one in place(), are
        // ignored.
        if (event->type() == QEvent::Move && m_window->isVisible()) m_saveLater->start();
        // Closing doesn't wait for the timer. If that fires later, the frame equals m_kept and
        // nothing is written again.
        if (event->type() == QEvent::Hide) saveFrameIfMoved();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vanto
