/*
 * Builds one welcome window on demand, shows it, and records that the user has been welcomed. The
 * first show() goes through build(), and later calls bring the same window forward. The view's
 * done callback and the close-event filter both set `onboarded`, so either route ends in the same
 * state.
 */
#include "UI/Settings/WelcomeWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "Model/Shell/Prefs.h"
#include "UI/Settings/FrontWindow.h"
#include "UI/Settings/WelcomeView.h"

namespace vanto {

WelcomeWindow::WelcomeWindow(SettingsEnvironment env) : m_env(std::move(env)) {}

// Defaulted here because the unique_ptr needs the full WelcomeView type to delete it, and the
// header only declares that type.
WelcomeWindow::~WelcomeWindow() = default;

void WelcomeWindow::show() {
    if (!m_window) build();
    bringToFront(*m_window, m_env.activation);
}

void WelcomeWindow::build() {
    QPointer<WelcomeWindow> self(this);
    Prefs* prefs = &m_env.prefs;
    // The view runs this callback later, so it checks that both this object and its window still
    // exist.
    m_window = std::make_unique<WelcomeView>(m_env, [self, prefs] {
        if (!self || !self->m_window) return;
        prefs->onboarded = true;
        self->m_window->close();
    });
    m_window->setWindowTitle(QStringLiteral("Tessaryl"));
    m_window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint);
    m_window->installEventFilter(this);
    QRect frame(QPoint(0, 0), m_window->size());
    // Without a primary screen the frame keeps its origin at (0, 0).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        frame.moveCenter(screen->availableGeometry().center());
    m_window->move(frame.topLeft());
}

// Closing the window in any way (its close button, Done) marks the welcome as done.
bool WelcomeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.get() && event->type() == QEvent::Close) m_env.prefs.onboarded = true;
    // The base filter returns false, so the close still goes ahead.
    return QObject::eventFilter(watched, event);
}

} // namespace vanto
