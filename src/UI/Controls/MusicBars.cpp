#include "UI/Controls/MusicBars.h"

#include <QDateTime>
#include <QPainter>
#include <cmath>

#include "UI/Controls/Paint.h"

namespace vanto {

namespace {
std::function<double()>& timeSource() {
    static std::function<double()> source;
    return source;
}
constexpr double kReferenceDate = 978307200; // 2001-01-01 00:00:00 UTC in Unix seconds
} // namespace

void MusicBars::setTimeSource(std::function<double()> source) {
    timeSource() = std::move(source);
}

double MusicBars::now() {
    if (timeSource()) return timeSource()();
    return QDateTime::currentMSecsSinceEpoch() / 1000.0 - kReferenceDate;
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

MusicBars::MusicBars(bool playing, QColor color, QWidget* parent)
    : QWidget(parent), m_playing(playing), m_color(color) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QString()); // decorative
    m_timer.setInterval(140);
    connect(&m_timer, &QTimer::timeout, this, &MusicBars::tick);
    m_anim.setDuration(140);
    m_anim.setStartValue(0.0);
    m_anim.setEndValue(1.0);
    m_anim.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        update();
    });
    m_to = m_from = bars(playing ? std::optional(now()) : std::nullopt);
}

void MusicBars::set(bool playing, QColor color) {
    m_color = color;
    if (playing != m_playing) {
        m_playing = playing;
        tick();
        updateTimer();
    }
    update();
}

void MusicBars::showEvent(QShowEvent*) {
    updateTimer();
}
void MusicBars::hideEvent(QHideEvent*) {
    updateTimer();
}

void MusicBars::updateTimer() {
    if (m_playing && isVisible())
        m_timer.start();
    else
        m_timer.stop();
}

void MusicBars::tick() {
    for (int i = 0; i < 4; ++i)
        m_from[i] = m_from[i] + (m_to[i] - m_from[i]) * m_progress;
    m_to = bars(m_playing ? std::optional(now()) : std::nullopt);
    m_progress = 0;
    m_anim.stop();
    m_anim.start();
}

void MusicBars::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr double w = 2.5, gap = 2;
    const double total = 4 * w + 3 * gap;
    double x = (width() - total) / 2;
    for (int i = 0; i < 4; ++i) {
        const double h = std::min<double>(QWidget::height(), m_from[i] + (m_to[i] - m_from[i]) * m_progress);
        p.fillPath(Paint::capsule(QRectF(x, (QWidget::height() - h) / 2, w, h)), m_color);
        x += w + gap;
    }
}

} // namespace vanto
