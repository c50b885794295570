/*
 * Describes the machine's power sources from files under m_root and calls back when they should be
 * read again. copy() makes one full scan: it collects the supplies, works out whether external
 * power is online, then describes each battery and UPS. watchSources() feeds two triggers, the
 * uevent socket and a timer, into notifySoon(), which calls m_onSources from the event loop.
 * Low-power mode runs apart from this: m_lowPower is filled by the reply to askProfile() or by
 * profilesChanged(), and stays empty until one of them has arrived.
 */
#include "Linux/BatterySysfs.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vanto {

namespace {

namespace fs = std::filesystem;

const QString kProfiles = QStringLiteral("net.hadess.PowerProfiles");
const QString kProfilesPath = QStringLiteral("/net/hadess/PowerProfiles");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

std::optional<std::string> readAttr(const fs::path& dir, const char* name) {
    std::ifstream in(dir / name);
    if (!in) return std::nullopt;
    std::string s;
    std::getline(in, s);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    // An attribute can open and still fail when read; that counts as missing, not as an empty
    // value.
    if (in.bad()) return std::nullopt;
    return s;
}

std::optional<long long> readNumber(const fs::path& dir, const char* name) {
    auto s = readAttr(dir, name);
    if (!s || s->empty()) return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
    if (ec != std::errc() || end != s->data() + s->size()) return std::nullopt;
    return v;
}

// Minutes, rounded, of a quantity over a rate per hour; nothing when the rate is unknown or zero.
std::optional<long long> minutesOf(std::optional<long long> amount, std::optional<long long> perHour) {
    // A negative amount arises when a battery reports more than its full value while charging; no
    // time is given then.
    if (!amount || !perHour || *perHour == 0 || *amount < 0) return std::nullopt;
    // The rate's sign is dropped, since some drivers report discharge as negative: 30000000 over
    // -15000000 gives 2 hours, so 120 minutes.
    return std::llround(double(*amount) / double(std::llabs(*perHour)) * 60.0);
}

struct Supply {
    fs::path dir;
    std::string type;
};

PowerSources::Description batteryDescription(const fs::path& dir, bool onAC) {
    PowerSources::Description d;
    d["Type"] = std::string("InternalBattery");
    const auto status = readAttr(dir, "status").value_or("");
    const auto energyNow = readNumber(dir, "energy_now");
    const auto energyFull = readNumber(dir, "energy_full");
    const auto chargeNow = readNumber(dir, "charge_now");
    const auto chargeFull = readNumber(dir, "charge_full");
    // The kernel's capacity is already a percentage, hence the maximum of 100. Otherwise the
    // energy or the charge pair is used as it stands, never one value from each, because their
    // units differ. With none of them, both keys are left out.
    if (auto c = readNumber(dir, "capacity")) {
        d["Current Capacity"] = *c;
        d["Max Capacity"] = 100LL;
    } else if (energyNow && energyFull) {
        d["Current Capacity"] = *energyNow;
        d["Max Capacity"] = *energyFull;
    } else if (chargeNow && chargeFull) {
        d["Current Capacity"] = *chargeNow;
        d["Max Capacity"] = *chargeFull;
    }
    d["Power Source State"] = std::string(onAC ? "AC Power" : "Battery Power");
    // Both flags are false for a status such as "Not charging" or when the status can't be read.
    d["Is Charging"] = status == "Charging";
    d["Is Charged"] = status == "Full";

    const auto powerNow = readNumber(dir, "power_now");
    const auto currentNow = readNumber(dir, "current_now");
    if (status == "Discharging") {
        std::optional<long long> t;
        // The kernel's own estimate is in seconds (5400 becomes 90 minutes) and comes first;
        // energy over power and then charge over current are fallbacks. If all fail the key is
        // left out, so a missing key means an unknown time.
        if (auto s = readNumber(dir, "time_to_empty_now")) t = std::llround(double(*s) / 60.0);
        if (!t) t = minutesOf(energyNow, powerNow);
        if (!t) t = minutesOf(chargeNow, currentNow);
        if (t) d["Time to Empty"] = *t;
    } else if (status == "Charging") {
        std::optional<long long> t;
        if (auto s = readNumber(dir, "time_to_full_now")) t = std::llround(double(*s) / 60.0);
        // Charging time counts only what is still to be filled: 50000000 full less 40000000 now,
        // at a rate of 20000000, gives 30 minutes.
        if (!t && energyNow && energyFull) t = minutesOf(*energyFull - *energyNow, powerNow);
        if (!t && chargeNow && chargeFull) t = minutesOf(*chargeFull - *chargeNow, currentNow);
        if (t) d["Time to Full Charge"] = *t;
    }
    return d;
}

// Both attributes are optional: without a scope the battery counts as the system's, and without
// "present" it counts as present.
bool isSystemBattery(const fs::path& dir) {
    if (readAttr(dir, "scope").value_or("") == "Device") return false;
    if (readAttr(dir, "present").value_or("1") == "0") return false;
    return true;
}

} // namespace

BatterySysfs::BatterySysfs(std::string root) : m_root(std::move(root)) {}

BatterySysfs::~BatterySysfs() {
    if (m_socket >= 0) ::close(m_socket);
}

bool BatterySysfs::available() const {
    std::error_code ec;
    return fs::is_directory(m_root, ec);
}

// No value means the folder couldn't be opened, whereas an empty list means it was read and holds
// no system battery or UPS.
std::optional<std::vector<std::optional<PowerSources::Description>>> BatterySysfs::copy() {
    std::error_code ec;
    fs::directory_iterator it(m_root, ec);
    if (ec) return std::nullopt;
    std::vector<Supply> supplies;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return std::nullopt;
        const fs::path dir = it->path();
        if (auto type = readAttr(dir, "type")) supplies.push_back({dir, *type});
    }
    // A folder listing has no stable order; the name order is the system's order here.
    std::sort(supplies.begin(), supplies.end(),
              [](const Supply& a, const Supply& b) { return a.dir < b.dir; });

    // This needs a pass of its own, because a battery may sort ahead of the supply that powers it.
    // Any type other than Battery and UPS counts as external, and one supply online is enough for
    // all batteries.
    bool anyExternal = false, externalOnline = false;
    for (const auto& s : supplies) {
        if (s.type == "Battery" || s.type == "UPS") continue;
        anyExternal = true;
        if (readNumber(s.dir, "online").value_or(0) == 1) externalOnline = true;
    }

    std::vector<std::optional<Description>> list;
    for (const auto& s : supplies) {
        if (s.type == "UPS") {
            list.push_back(Description{{"Type", std::string("UPS")}});
        } else if (s.type == "Battery" && isSystemBattery(s.dir)) {
            bool onAC = externalOnline;
            if (!anyExternal) {
                // Without a listed mains supply, the battery's own status tells whether power is connected.
                const auto status = readAttr(s.dir, "status").value_or("");
                onAC = status == "Charging" || status == "Full" || status == "Not charging";
            }
            list.push_back(batteryDescription(s.dir, onAC));
        }
    }
    return list;
}

bool BatterySysfs::isPowerSupplyEvent(std::string_view message) {
    // The header ("change@/devices/...") is followed by NUL-separated fields.
    std::size_t pos = message.find('\0');
    while (pos != std::string_view::npos && pos < message.size()) {
        // In "change@/x", NUL, "ACTION=change", NUL, "SUBSYSTEM=power_supply", the first pass
        // tests the ACTION field and the second matches. The last field needs no closing NUL, and
        // a message without any NUL has no fields and gives false. Whole fields are compared, so a
        // longer subsystem name that begins the same way doesn't match.
        const std::size_t start = pos + 1;
        const std::size_t end = message.find('\0', start);
        const std::string_view field =
            message.substr(start, end == std::string_view::npos ? end : end - start);
        if (field == "SUBSYSTEM=power_supply") return true;
        pos = end;
    }
    return false;
}

bool BatterySysfs::watchSources(std::function<void()> fn) {
    // A second call is refused and leaves the first callback in place. After a failed attempt
    // m_socket is -1 again, so the call can be repeated.
    if (m_socket >= 0) return false;
    m_onSources = std::move(fn);
    // The socket must not block: readSocket() reads until nothing is left, and a blocking read
    // would then hold up the event loop.
    m_socket = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
    if (m_socket < 0) return false;
    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    addr.nl_groups = 1; // the kernel's own uevents
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(m_socket);
        m_socket = -1;
        return false;
    }
    m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readSocket(); });
    m_reread = new QTimer(this);
    connect(m_reread, &QTimer::timeout, this, [this] { notifySoon(); });
    m_reread->start(kRereadSeconds * 1000);
    return true;
}

void BatterySysfs::readSocket() {
    // A message that doesn't fit comes back with MSG_TRUNC set and is skipped, as its fields may
    // be cut off.
    char buf[8192];
    for (;;) {
        sockaddr_nl from{};
        iovec iov{buf, sizeof buf};
        msghdr msg{};
        msg.msg_name = &from;
        msg.msg_namelen = sizeof from;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        const ssize_t n = ::recvmsg(m_socket, &msg, 0);
        if (n < 0 && errno == ENOBUFS) {
            notifySoon(); // events were lost while the queue was full: read the sources anyway
            continue;
        }
        // An empty queue ends the loop here, with recvmsg failing with EAGAIN. After an
        // interrupted read the notifier fires again if data is still waiting.
        if (n <= 0) return;
        // Only the kernel (port 0) speaks for the hardware; anything else on the group is ignored.
        if (from.nl_pid != 0 || (msg.msg_flags & MSG_TRUNC)) continue;
        if (isPowerSupplyEvent(std::string_view(buf, static_cast<std::size_t>(n)))) notifySoon();
    }
}

void BatterySysfs::notifySoon() {
    // One cable change sends a burst of events (the mains supply, then the battery): read once after it.
    if (m_pending) return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the callback runs, so an event noticed during the callback can schedule
        // another read.
        m_pending = false;
        if (m_onSources) m_onSources();
    });
}

void BatterySysfs::askProfile() {
    // Set before the bus is checked, so without a bus lowPowerMode() doesn't try again on every
    // call.
    m_askedProfile = true;
    auto bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return;
    auto call = QDBusMessage::createMethodCall(kProfiles, kProfilesPath, kProperties, QStringLiteral("Get"));
    call << kProfiles << QStringLiteral("ActiveProfile");
    // Asked without waiting: until the answer comes the mode counts as off, the usual case, and
    // only an answer of "on" is passed on.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        // A change notice that came first is newer than this answer.
        if (m_lowPower || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
        // The Get method of the properties interface wraps its result in a D-Bus variant, which
        // has to be unwrapped before the string can be read.
        const QVariant v = reply.arguments().first().value<QDBusVariant>().variant();
        m_lowPower = v.toString() == QStringLiteral("power-saver");
        if (*m_lowPower && m_onLowPower) m_onLowPower();
    });
}

// The first call starts the question and returns false at once; later calls return whatever has
// arrived by then.
bool BatterySysfs::lowPowerMode() {
    if (!m_lowPower && !m_askedProfile) askProfile();
    return m_lowPower.value_or(false);
}

bool BatterySysfs::watchLowPowerMode(std::function<void()> fn) {
    auto bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    m_onLowPower = std::move(fn);
    // The slot is named by text, so its parameter types must stay in step with the declaration of
    // profilesChanged(); a mismatch shows up only at run time.
    return bus.connect(kProfiles, kProfilesPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                       SLOT(profilesChanged(QString, QVariantMap, QStringList)));
}

void BatterySysfs::profilesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface != kProfiles) return;
    auto it = changed.find(QStringLiteral("ActiveProfile"));
    // The signal also reports the daemon's other properties; those changes leave the mode alone
    // and call nobody.
    if (it == changed.end()) return;
    m_lowPower = it->toString() == QStringLiteral("power-saver");
    if (m_onLowPower) m_onLowPower();
}

} // namespace vanto
