/*
 * Holds callbacks back until the session bus has answered whether a tray host is registered. The
 * first caller starts the question, later ones join the waiting list, and the answer releases them
 * together. Once answered, the state stays so for the life of the process.
 */
#include "App/TrayHostCheck.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <vector>

#include "Core/Log.h"

namespace vanto::TrayHostCheck {

namespace {
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

struct State {
    bool answered = false;
    bool asking = false;
    bool told = false;
    std::vector<std::function<void()>> waiting;
};

State& state() {
    static State s;
    return s;
}

void answered() {
    State& s = state();
    s.answered = true;
    s.asking = false;
    // The list is emptied before the calls, so a callback may call whenAnswered() itself without
    // disturbing the loop.
    for (auto& fn : std::exchange(s.waiting, {}))
        fn();
}

void ask() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return answered();
    state().asking = true;
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"),
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // No watcher (the bus says so at once) or any answer of one: Qt's question will not hang.
        if (!w->isError() || w->error().type() != QDBusError::NoReply) return answered();
        // Logged once, however often the question is repeated.
        if (!std::exchange(state().told, true))
            Log::error("the tray watcher does not answer; the tray icon waits for it");
        ask();
    });
}
} // namespace

void whenAnswered(std::function<void()> fn) {
    State& s = state();
    if (s.answered) return fn();
    // Queued before asking, because ask() answers in place when there is no session bus.
    s.waiting.push_back(std::move(fn));
    if (!s.asking) ask();
}

} // namespace vanto::TrayHostCheck
