#include "UI/Controls/MusicBars.h"

#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "UI/Controls/Paint.h"
#include "UI/Controls/WindowBlit.h"

namespace vanto {

namespace {
std::function<double()>& timeSource() {
    static std::function<double()> source;
    return source;
}
constexpr double kReferenceDate = 978307200; // 2001-01-01 00:00:00 UTC in Unix seconds
// A timer's interval for a wait in seconds: whole milliseconds, never due before the wait is over.
int timerMs(double seconds) {
    return std::max(1, int(std::ceil(seconds * 1000)));
}
} // namespace

void MusicBars::setTimeSource(std::function<double()> source) {
    timeSource() = std::move(source);
}

double MusicBars::now() {
    if (timeSource()) return timeSource()();
    // Finer than milliseconds: a wake-up is timed to the crossing of a pixel and must not read as before it.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count() - kReferenceDate;
}

double MusicBars::height(double t, int i) {
    static constexpr double f[4] = {5.3, 7.1, 4.4, 6.2};
    i &= 3;
    const double a = std::sin(1.7 * i + f[i] * t);
    const double b = std::sin(t * f[i ^ 2] * 0.6);
    return ((b + a) * 0.5 + 1) * 0.5 * 9 + 3;
}

std::array<double, 4> MusicBars::bars(std::optional<double> t) {
    if (!t) return {3, 3, 3, 3};
    return {height(*t, 0), height(*t, 1), height(*t, 2), height(*t, 3)};
}

namespace {

double easeInOut(double x) {
    return x < 0.5 ? 2 * x * x : 1 - (2 - 2 * x) * (2 - 2 * x) / 2;
}
// The progress at which the curve reaches y (0 to 1).
double easeInOutInverse(double y) {
    return y < 0.5 ? std::sqrt(y / 2) : 1 - std::sqrt(2 * (1 - y)) / 2;
}
// Never more often than the display refreshes.
constexpr double kMinFrame = 1.0 / 60;

} // namespace

std::array<double, 4> MusicBars::Tween::at(double elapsed) const {
    const double e = easeInOut(std::clamp(elapsed / duration, 0.0, 1.0));
    std::array<double, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = from[i] + (to[i] - from[i]) * e;
    return out;
}

int MusicBars::Tween::lead() const {
    int lead = 0;
    for (int i = 1; i < 4; ++i)
        if (std::abs(to[i] - from[i]) > std::abs(to[lead] - from[lead])) lead = i;
    return lead;
}

double MusicBars::Tween::nextChange(double elapsed, double scale) const {
    const int i = lead();
    const double span = to[i] - from[i];
    if (std::abs(span * scale) < 1e-9) return duration;
    // The drawn height changes where the exact one crosses the next half device pixel.
    const double px = std::round(at(elapsed)[i] * scale);
    const double edge = (span > 0 ? px + 0.5 : px - 0.5) / scale;
    const double y = (edge - from[i]) / span;
    if (y <= 0 || y >= 1) return std::max(duration, elapsed);
    return std::max(easeInOutInverse(y) * duration, elapsed);
}

std::array<int, 4> MusicBars::Tween::drawn(double elapsed, double scale) const {
    std::array<int, 4> px;
    if (nextChange(elapsed, scale) >= duration) {
        for (int k = 0; k < 4; ++k)
            px[k] = int(std::lround(to[k] * scale));
        return px;
    }
    // Every bar stands where the curve has the lead bar exactly on the pixel it shows, so what a
    // wake-up draws holds until the next one.
    const int i = lead();
    const double shown = std::round(at(elapsed)[i] * scale) / scale;
    const double progress = std::clamp((shown - from[i]) / (to[i] - from[i]), 0.0, 1.0);
    for (int k = 0; k < 4; ++k)
        px[k] = int(std::lround((from[k] + (to[k] - from[k]) * progress) * scale));
    px[i] = int(std::lround(shown * scale));
    return px;
}

MusicBars::MusicBars(bool playing, QColor color, QWidget* parent)
    : QWidget(parent), m_playing(playing), m_color(color) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QString()); // decorative
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MusicBars::frame);
    m_stepStart = now();
    m_tween.to = m_tween.from = bars(playing ? std::optional(m_stepStart) : std::nullopt);
}

void MusicBars::set(bool playing, QColor color) {
    if (color != m_color) {
        dropQueue();
        m_color = color;
        update();
    }
    if (playing != m_playing) {
        dropQueue();
        m_playing = playing;
        tick();
        updateTimer();
    }
}

void MusicBars::setBackdrop(QColor color) {
    dropQueue();
    m_backdrop = color;
    const bool flat = color.isValid() && color.alpha() == 255;
    setAttribute(Qt::WA_TranslucentBackground, !flat);
    setAttribute(Qt::WA_OpaquePaintEvent, flat);
    update();
}

void MusicBars::setBlit(WindowBlit* blit) {
    dropQueue();
    m_queue.reset();
    m_queueTried = false;
    m_blit = blit;
}

void MusicBars::showEvent(QShowEvent*) {
    updateTimer();
}
void MusicBars::hideEvent(QHideEvent*) {
    dropQueue();
    updateTimer();
}

double MusicBars::elapsed() const {
    const double e = now() - m_stepStart;
    // A clock set back or far ahead ends the step rather than stalling it.
    return e >= 0 && e < 1 ? e : Tween::duration;
}

std::array<int, 4> MusicBars::drawnAt(double elapsed, double scale) const {
    auto px = m_tween.drawn(elapsed, scale);
    for (int& p : px)
        p = std::min(p, int(std::lround(QWidget::height() * scale)));
    return px;
}

std::array<int, 4> MusicBars::drawnNow(double scale) const {
    return drawnAt(elapsed(), scale);
}

void MusicBars::updateTimer() {
    // A row that stops playing still settles to rest.
    if (isVisible() && (m_playing || elapsed() < Tween::duration)) {
        if (!m_timer.isActive()) frame();
    } else {
        m_timer.stop();
    }
}

void MusicBars::tick() {
    m_tween.from = m_tween.at(elapsed());
    m_stepStart = now();
    m_tween.to = bars(m_playing ? std::optional(m_stepStart) : std::nullopt);
}

double MusicBars::advance(double t) {
    double e = t - m_stepStart;
    if (e < 0 || e >= 2 * Tween::duration) {
        // The clock was set or the machine slept: the timeline starts again now.
        m_tween.from = m_tween.to;
        m_stepStart = t;
        m_tween.to = bars(m_playing ? std::optional(m_stepStart) : std::nullopt);
        e = 0;
    } else if (m_playing && e >= Tween::duration) {
        // The next tick of the 0.14 s timeline, at its own time rather than the wake-up's.
        m_stepStart += Tween::duration;
        m_tween.from = m_tween.to;
        m_tween.to = bars(m_stepStart);
        e -= Tween::duration;
    }
    return e;
}

std::optional<int> MusicBars::waitMs(double e, double scale) const {
    double next = m_tween.nextChange(e, scale);
    if (next >= Tween::duration) {
        if (!m_playing) return std::nullopt;
        // Straight on to the next step's first change; to its start when the lead bar draws none,
        // since the others then take their end heights at once.
        const Tween following{m_tween.to, bars(m_stepStart + Tween::duration)};
        const double first = following.nextChange(0, scale);
        next = Tween::duration + (first < Tween::duration ? first : 0);
    }
    const double wait = std::max(next - e, kMinFrame);
    return timerMs(wait);
}

void MusicBars::frame() {
    if (m_queued) return extendQueue();
    const double t = now();
    const double e = advance(t);
    // Only when a bar moved a device pixel; put on the window where it can be, else painted at once
    // rather than posted, so a frame is one wake-up.
    const double scale = devicePixelRatioF();
    if (const auto px = drawnNow(scale); px != m_painted && !put(px, scale)) repaint();
    const auto wait = waitMs(e, scale);
    if (!wait) {
        // At rest the backing store catches up, so a window exposed later shows the row as it is.
        if (m_behind) update();
        return;
    }
    m_wake = t + *wait / 1000.0;
    if (startQueue(scale)) return;
    m_timer.start(*wait);
}

// Queued frames ----------------------------------------------------------------------------------

namespace {
// How far ahead frames are queued, and how long before the last of them the row wakes to add more.
constexpr double kAhead = 1.0, kLead = 0.25;
// The queue waits this long after the row was last painted by the toolkit: while something animates
// around it, the row is painted often, and each paint drops what was queued.
constexpr double kQuiet = 0.5;
} // namespace

MusicBars::Reckoning MusicBars::saved() const {
    return {m_tween, m_stepStart, m_painted, m_wake};
}

void MusicBars::restore(const Reckoning& r) {
    m_tween = r.tween;
    m_stepStart = r.stepStart;
    m_painted = r.painted;
    m_wake = r.wake;
}

void MusicBars::reckon(double until, double scale, Frames* frames) {
    // The wake-ups the timer would run, each at its due time, drawing what they would draw.
    while (m_wake < until) {
        const double e = advance(m_wake);
        if (const auto px = drawnAt(e, scale); px != m_painted) {
            if (frames) frames->emplace_back(m_wake, px);
            m_painted = px;
        }
        const auto wait = waitMs(e, scale);
        if (!wait) {
            m_wake = std::numeric_limits<double>::infinity();
            return;
        }
        m_wake += *wait / 1000.0;
    }
}

bool MusicBars::startQueue(double scale) {
    const double t = now();
    if (!m_playing || std::abs(t - m_lastPaint) < kQuiet || !blitTarget(scale)) return false;
    if (!m_queueTried) {
        m_queueTried = true;
        m_queue = m_blit->queue();
    }
    if (!m_queue) return false;
    m_anchor = saved();
    Frames frames;
    reckon(t + kAhead, scale, &frames);
    if (!send(t, scale, frames)) {
        restore(m_anchor);
        m_queue.reset(); // a desktop that refused once is not asked at every frame
        return false;
    }
    m_queued = true;
    // Something the toolkit draws over the row need not paint the row itself: a repaint of the
    // window is where to look.
    m_watched = window();
    m_watched->installEventFilter(this);
    m_timer.start(timerMs(m_wake - kLead - t));
    return true;
}

void MusicBars::extendQueue() {
    const double t = now();
    const double scale = devicePixelRatioF();
    // A clock set far or a machine that slept starts the timeline again, as the row does unqueued.
    if (!m_playing || !blitTarget(scale) || t < m_anchor.wake - kAhead || t > m_wake + kAhead) {
        dropQueue();
        m_timer.stop();
        return frame();
    }
    const Reckoning head = saved();
    restore(m_anchor);
    reckon(t, scale, nullptr);
    m_anchor = saved();
    restore(head);
    Frames frames;
    reckon(t + kAhead, scale, &frames);
    if (!send(t, scale, frames)) {
        dropQueue();
        m_queue.reset();
        m_timer.stop();
        return frame();
    }
    m_timer.start(timerMs(m_wake - kLead - t));
}

bool MusicBars::send(double t, double scale, const Frames& frames) {
    const auto at = blitTarget(scale);
    if (!at) return false;
    std::vector<WindowBlit::Timed> timed;
    for (const auto& [when, px] : frames) {
        // Frames already due, after a late wake-up, show as one: the last of them, now.
        if (when <= t && !timed.empty() && timed.back().delay <= 0) timed.pop_back();
        compose(px, int(scale));
        timed.push_back({when - t, m_frame.copy()});
    }
    if (timed.empty()) return true;
    if (!m_queue->put(window()->winId(), *at, timed)) return false;
    m_behind = true;
    return true;
}

void MusicBars::dropQueue() {
    if (!m_queued) return;
    m_queue->drop();
    m_queued = false;
    if (m_watched) m_watched->removeEventFilter(this);
    m_watched = nullptr;
    // Back to the wake-up that drew what shows now, and on from there one frame at a time.
    const double t = now();
    restore(m_anchor);
    if (t >= m_wake && t < m_wake + kAhead + 1) reckon(std::nextafter(t, HUGE_VAL), devicePixelRatioF(), nullptr);
    const double wait = m_wake - t;
    // A clock set since wakes the row at once, which then starts its timeline again.
    if (isVisible()) m_timer.start(wait >= 0 && wait < kAhead + 1 ? timerMs(wait) : 1);
    else m_timer.stop();
}

bool MusicBars::eventFilter(QObject* watched, QEvent* event) {
    if (m_queued && watched == m_watched && event->type() == QEvent::UpdateRequest &&
        !blitTarget(devicePixelRatioF()))
        dropQueue();
    return false;
}

std::optional<QPoint> MusicBars::blitTarget(double scale) const {
    if (!m_blit || !testAttribute(Qt::WA_OpaquePaintEvent) || !isVisible() || !updatesEnabled()) return {};
    QWidget* top = window();
    const QWindow* handle = top->windowHandle();
    if (!handle || !handle->isExposed() || top->windowOpacity() < 1) return {};
    // A fading or covered row is left to the toolkit, which knows what lies over it.
    for (const QWidget* w = this; w && w != top; w = w->parentWidget())
        if (w->graphicsEffect()) return {};
    if (scale != std::round(scale) || visibleRegion() != QRegion(rect())) return {};
    return mapTo(top, QPoint()) * int(scale);
}

bool MusicBars::put(const std::array<int, 4>& px, double scale) {
    const auto at = blitTarget(scale);
    if (!at) return false;
    compose(px, int(scale));
    if (!m_blit->put(window()->winId(), *at, m_frame)) return false;
    m_painted = px;
    m_behind = true;
    return true;
}

QRectF MusicBars::barRect(int i, int px, double scale) const {
    constexpr double w = 2.5, gap = 2;
    const double x = (width() - (4 * w + 3 * gap)) / 2 + i * (w + gap);
    const double h = px / scale;
    return QRectF(x, (QWidget::height() - h) / 2, w, h);
}

void MusicBars::compose(const std::array<int, 4>& px, int scale) {
    const QSize size = this->size() * scale;
    const auto key = std::make_tuple(m_color.rgba(), m_backdrop.rgba(), scale, size.width(), size.height());
    if (key != m_columnsKey) {
        m_columns.clear();
        m_columnsKey = key;
    }
    if (m_frame.size() != size) m_frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_frame.fill(m_backdrop);
    // Each bar covers device columns of its own, drawn once per height and copied in: the same
    // pixels as painting the row, without a painter a frame.
    for (int i = 0; i < 4; ++i) {
        const QRectF r = barRect(i, px[i], scale);
        const int x0 = std::max(0, int(std::floor(r.left() * scale)));
        const int x1 = std::min(size.width(), int(std::ceil(r.right() * scale)));
        if (x1 <= x0) continue;
        QImage& column = m_columns[{i, px[i]}];
        if (column.isNull()) {
            column = QImage(x1 - x0, size.height(), QImage::Format_ARGB32_Premultiplied);
            column.setDevicePixelRatio(scale);
            column.fill(m_backdrop);
            QPainter p(&column);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(-x0 / double(scale), 0);
            p.fillPath(Paint::capsule(r), m_color);
        }
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(m_frame.scanLine(y) + x0 * 4, column.constScanLine(y), std::size_t(x1 - x0) * 4);
    }
}

void MusicBars::paintEvent(QPaintEvent*) {
    // Whatever the toolkit paints here, queued frames must not come after it.
    dropQueue();
    m_lastPaint = now();
    QPainter p(this);
    if (testAttribute(Qt::WA_OpaquePaintEvent)) p.fillRect(rect(), m_backdrop);
    const double scale = devicePixelRatioF();
    m_painted = drawnNow(scale);
    m_behind = false;
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn at the device pixel the repaint decision used, so what shows is what was decided.
    for (int i = 0; i < 4; ++i)
        p.fillPath(Paint::capsule(barRect(i, m_painted[i], scale)), m_color);
}

} // namespace vanto
