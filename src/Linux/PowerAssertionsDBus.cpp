/*
 * Takes and gives back two kinds of hold over D-Bus: an idle lock from logind and a screen hold
 * from the ScreenSaver service. create() picks the service by type, makes one blocking call and
 * passes a good answer to keep(), which stores it under a fresh id. release() looks that id up and
 * ends the hold, by closing a descriptor or by sending a cookie back. An id means something only
 * to the object that gave it out, and 0 stands for no hold.
 */
#include "Linux/PowerAssertionsDBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>

#include "Core/Log.h"

namespace vanto {

namespace {
const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kLogin1Path = QStringLiteral("/org/freedesktop/login1");
const QString kLogin1Manager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kWho = QStringLiteral("Tessaryl");
// A bus that does not answer must not hang the interface for long.
constexpr int kTimeoutMs = 3000;

// Asks whether the name has an owner now, so a service that could be started on demand but is not
// running counts as absent. A lost bus or a failed query also gives false.
bool hasOwner(const QDBusConnection& bus, const QString& name) {
    if (!bus.isConnected() || !bus.interface()) return false;
    QDBusReply<bool> r = bus.interface()->isServiceRegistered(name);
    return r.isValid() && r.value();
}

void logFailure(const char* what, const QDBusMessage& reply) {
    Log::error(std::string("could not take the ") + what + " hold: " +
               (reply.type() == QDBusMessage::ErrorMessage ? reply.errorName().toStdString()
                                                           : std::string("unexpected answer")));
}
} // namespace

PowerAssertionsDBus::PowerAssertionsDBus()
    : PowerAssertionsDBus(QDBusConnection::systemBus(), QDBusConnection::sessionBus()) {}

PowerAssertionsDBus::PowerAssertionsDBus(QDBusConnection systemBus, QDBusConnection sessionBus)
    : m_system(std::move(systemBus)), m_session(std::move(sessionBus)) {}

// release() erases the entry before it calls the service, so the loop ends even when nothing
// answers. begin() is read afresh each time because the erased iterator is no longer valid.
PowerAssertionsDBus::~PowerAssertionsDBus() {
    while (!m_holds.empty())
        release(m_holds.begin()->first);
}

bool PowerAssertionsDBus::available() const {
    return hasOwner(m_system, kLogin1) || hasOwner(m_session, kScreenSaver);
}

bool PowerAssertionsDBus::canHold(Type type) const {
    return type == Type::preventUserIdleSystemSleep ? hasOwner(m_system, kLogin1) : hasOwner(m_session, kScreenSaver);
}

std::uint32_t PowerAssertionsDBus::create(Type type, const std::string& name) {
    switch (type) {
    case Type::preventUserIdleSystemSleep:
        return createIdleLock(name);
    case Type::preventUserIdleDisplaySleep:
        return createScreenHold(name);
    }
    return 0;
}

std::uint32_t PowerAssertionsDBus::createIdleLock(const std::string& name) {
    if (!m_system.isConnected()) return 0;
    // "idle" rather than "sleep": like the machine's own idle hold, it leaves an explicit suspend alone.
    QDBusMessage call =
        QDBusMessage::createMethodCall(kLogin1, kLogin1Path, kLogin1Manager, QStringLiteral("Inhibit"));
    // logind reads these in order as what, who, why and mode; the caller's name is the why.
    call << QStringLiteral("idle") << kWho << QString::fromStdString(name) << QStringLiteral("block");
    const QDBusMessage reply = m_system.call(call, QDBus::Block, kTimeoutMs);
    // A refusal or a timeout comes back as an error message. The count is checked before at(0) is
    // read.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
        logFailure("idle", reply);
        return 0;
    }
    auto fd = qdbus_cast<QDBusUnixFileDescriptor>(reply.arguments().at(0));
    if (!fd.isValid()) {
        logFailure("idle", reply);
        return 0;
    }
    // The reply has a copy of the descriptor too, but it goes when this method returns; the copy
    // in the Hold keeps the lock alive.
    return keep(Hold{Type::preventUserIdleSystemSleep, fd, 0});
}

std::uint32_t PowerAssertionsDBus::createScreenHold(const std::string& name) {
    if (!m_session.isConnected()) return 0;
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath, kScreenSaver,
                                                       QStringLiteral("Inhibit"));
    call << kWho << QString::fromStdString(name);
    const QDBusMessage reply = m_session.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1 ||
        !reply.arguments().at(0).canConvert<quint32>()) {
        logFailure("screen", reply);
        return 0;
    }
    // The cookie is the service's number for this hold, stored beside our own id because UnInhibit
    // needs it back.
    return keep(Hold{Type::preventUserIdleDisplaySleep, {}, reply.arguments().at(0).value<quint32>()});
}

std::uint32_t PowerAssertionsDBus::keep(Hold hold) {
    std::uint32_t id = m_nextId++;
    // After 4294967295 the counter wraps to 0, which callers read as failure, so 0 is passed over
    // and the next id is 1.
    if (id == 0) id = m_nextId++;
    m_holds.emplace(id, std::move(hold));
    return id;
}

void PowerAssertionsDBus::release(std::uint32_t id) {
    auto it = m_holds.find(id);
    if (it == m_holds.end()) return;
    // Taken out of the map first, so a second release of the same id finds nothing and returns.
    Hold hold = std::move(it->second);
    m_holds.erase(it);
    if (hold.type == Type::preventUserIdleDisplaySleep) {
        QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath, kScreenSaver,
                                                           QStringLiteral("UnInhibit"));
        call << hold.cookie;
        // Waited for, so a release just before the process ends still reaches the service.
        const QDBusMessage reply = m_session.call(call, QDBus::Block, kTimeoutMs);
        if (reply.type() == QDBusMessage::ErrorMessage)
            Log::error("could not give back the screen hold: " + reply.errorName().toStdString());
    }
    // The idle lock ends when the last copy of its descriptor closes, here.
}

} // namespace vanto
