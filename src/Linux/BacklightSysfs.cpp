/*
 * Reads the panel's level from files under m_root and changes it with an asynchronous call to the
 * login manager. The reading and setting methods look the device up again through device(), so a
 * panel that appears or goes away is noticed. setBrightness() turns a level from 0 to 1 into
 * device units with rawTarget(), sends it and keeps it in m_pending; brightness() then reports
 * that level until the reply arrives.
 */
#include "Linux/BacklightSysfs.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vanto {

namespace {
namespace fs = std::filesystem;

const QString kLogin = QStringLiteral("org.freedesktop.login1");

std::optional<std::string> readLine(const fs::path& p) {
    std::ifstream in(p);
    if (!in) return std::nullopt;
    std::string s;
    std::getline(in, s);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

// The lowest rank wins in device(); an unknown or unreadable type ranks 3, behind the three known
// ones.
int typeRank(const std::string& type) {
    if (type == "firmware") return 0;
    if (type == "platform") return 1;
    if (type == "raw") return 2;
    return 3;
}
} // namespace

BacklightSysfs::BacklightSysfs(std::string root, QDBusConnection bus)
    : m_root(std::move(root)), m_bus(std::move(bus)), m_context(std::make_unique<QObject>()) {}

BacklightSysfs::~BacklightSysfs() = default;

std::optional<std::string> BacklightSysfs::device() const {
    std::error_code ec;
    std::vector<std::pair<int, std::string>> found;
    for (fs::directory_iterator it(m_root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto max = readValue(name, "max_brightness");
        if (!max || *max <= 0) continue;
        found.emplace_back(typeRank(readLine(it->path() / "type").value_or("")), name);
    }
    if (found.empty()) return std::nullopt;
    // Pairs compare by rank first and by name second, so {0, "b"} beats {2, "a"}.
    return std::min_element(found.begin(), found.end())->second;
}

std::optional<long long> BacklightSysfs::readValue(const std::string& dev, const char* file) const {
    auto s = readLine(fs::path(m_root) / dev / file);
    if (!s || s->empty()) return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
    // The whole line must be a number: "120x" gives nothing instead of 120.
    if (ec != std::errc() || end != s->data() + s->size()) return std::nullopt;
    return v;
}

bool BacklightSysfs::canRead() const {
    return device().has_value();
}

bool BacklightSysfs::canSet() const {
    // Asking the bus blocks, so it is done once and the answer, yes or no, is kept; the device is
    // checked on each call.
    if (!m_canSet) {
        auto* iface = m_bus.isConnected() ? m_bus.interface() : nullptr;
        m_canSet = iface && iface->isServiceRegistered(kLogin).value();
    }
    return *m_canSet && canRead();
}

std::optional<Backlight::DisplayId> BacklightSysfs::builtInDisplay() {
    if (!canRead()) return std::nullopt;
    return DisplayId(1); // the one panel this machine has
}

std::optional<float> BacklightSysfs::brightness(DisplayId) {
    if (m_pending) return m_pending;
    const auto dev = device();
    if (!dev) return std::nullopt;
    const auto max = readValue(*dev, "max_brightness");
    auto cur = readValue(*dev, "actual_brightness");
    if (!cur) cur = readValue(*dev, "brightness");
    if (!max || *max <= 0 || !cur) return std::nullopt;
    return float(std::clamp(double(*cur) / double(*max), 0.0, 1.0));
}

long long BacklightSysfs::rawTarget(float level, long long current, long long max) {
    const double v = std::clamp(double(level), 0.0, 1.0);
    long long raw = std::llround(v * double(max));
    const double now = double(current) / double(max);
    // With max 10 and current 5, level 0.52 rounds to 5 and is pushed to 6, while 0.5 stays at 5
    // because it lies within the tolerance.
    if (raw == current && std::fabs(v - now) > 1e-6) raw += v > now ? 1 : -1;
    return std::clamp(raw, 0LL, max);
}

bool BacklightSysfs::setBrightness(DisplayId, float level) {
    if (!std::isfinite(level) || !canSet()) return false;
    const auto dev = device();
    if (!dev) return false;
    const auto max = readValue(*dev, "max_brightness");
    const auto cur = readValue(*dev, "brightness");
    if (!max || !cur) return false;
    const long long raw = rawTarget(level, *cur, *max);
    auto call = QDBusMessage::createMethodCall(kLogin, QStringLiteral("/org/freedesktop/login1/session/auto"),
                                               QStringLiteral("org.freedesktop.login1.Session"),
                                               QStringLiteral("SetBrightness"));
    // SetBrightness takes an unsigned 32-bit value; without the cast the argument would go out as
    // a 64-bit type and not match the method.
    call << QStringLiteral("backlight") << QString::fromStdString(*dev) << uint(raw);
    // The watcher belongs to m_context, which is destroyed with this object, so a late reply can't
    // reach the lambda's captured this.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), m_context.get());
    m_pending = float(double(raw) / double(*max));
    const float asked = *m_pending;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_context.get(), [this, watcher, asked] {
        watcher->deleteLater();
        // The reply to an older request leaves a newer, different level in place.
        if (m_pending == asked) m_pending.reset();
    });
    return true;
}

} // namespace vanto
