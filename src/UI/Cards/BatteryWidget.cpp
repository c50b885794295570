/*
 * Shows the battery's charge and status, or a note that there is none, above the sound output and
 * its volume. Battery states reach batteryChanged() through a subscription. Volume runs both ways:
 * levels from the monitor and from volume moments go through showVolume() to the slider, and the
 * user's moves go through userMoved() to the monitor. Both paths keep m_volume as a fraction from
 * 0 to 1.
 */
#include "UI/Cards/BatteryWidget.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "Core/Format.h"
#include "Model/Services/BatteryMonitor.h"
#include "Model/Services/VolumeMonitor.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/LevelBar.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/OutputButton.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Controls/SymbolView.h"
#include "UI/Notch/BannerView.h"

namespace vanto {

namespace {
constexpr double kPercentPx = 22, kBoltPx = 11, kBoltGap = 4;
// QSlider holds whole numbers, so a level is scaled to a step of 0.001: 0.437 becomes 437.
constexpr int kSliderSteps = 1000;

QFont percentFont() {
    return Fonts::text(kPercentPx, QFont::DemiBold);
}

// The handle's margin of -4px lets it reach past the groove on both sides: 4 + 4 + 4 gives its
// height of 12px.
const char* kSliderStyle =
    "QSlider { background: transparent; }"
    "QSlider::groove:horizontal { height: 4px; border-radius: 2px;"
    " background: rgba(255,255,255,46); }"
    "QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: white; }"
    "QSlider::handle:horizontal { width: 12px; height: 12px; margin: -4px 0;"
    " border-radius: 6px; background: white; }";
} // namespace

ChargeLine::ChargeLine(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The width depends on the digits and the bolt, so the layout is told as well as the painting.
// Unchanged values return early and cost neither.
void ChargeLine::set(const QString& percent, bool plugged) {
    if (percent == m_percent && plugged == m_plugged) return;
    m_percent = percent;
    m_plugged = plugged;
    setAccessibleName(plugged ? percent + QStringLiteral(", plugged in") : percent);
    updateGeometry();
    update();
}

// Measures the same parts paintEvent() draws, with the same font, gap and last argument to
// textWidth(); a change to one must be made in the other, or the bolt is cut off.
QSize ChargeLine::sizeHint() const {
    const QFontMetricsF fm(percentFont());
    double w = Paint::textWidth(percentFont(), m_percent, true);
    if (m_plugged) w += kBoltGap + Paint::symbolSize("bolt.fill", kBoltPx).width();
    return {int(std::ceil(w)), int(std::ceil(fm.height()))};
}

void ChargeLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QFont font = percentFont();
    const QFontMetricsF fm(font);
    const double baseline = fm.ascent();
    p.setPen(Qt::white);
    Paint::drawText(p, font, m_percent, QPointF(0, baseline), true);
    if (!m_plugged) return;
    // The bolt stands on the digits' baseline, as a glyph of the same line would.
    const QSizeF bolt = Paint::symbolSize("bolt.fill", kBoltPx);
    const double x = Paint::textWidth(font, m_percent, true) + kBoltGap;
    Paint::drawSymbol(p, "bolt.fill", kBoltPx,
                      QRectF(x, baseline - bolt.height(), bolt.width(), bolt.height()),
                      Paint::qcolor(Palette::systemGreen()));
}

// The order of the checks decides the text. On power, full charge wins over a time to full, and a
// time to full wins over the charging flag. On battery, low power mode is added to a time left if
// there is one, and otherwise stands alone as "Low Power Mode".
std::string BatteryWidget::status(const BatteryState& s) {
    if (s.pluggedIn) {
        if (s.fullyCharged) return "Charged";
        if (s.minutesToFull) return "Full in " + BannerView::duration(*s.minutesToFull);
        return s.charging ? "Charging" : "Plugged in, not charging";
    }
    if (s.minutesToEmpty) {
        std::string out = "About " + BannerView::duration(*s.minutesToEmpty) + " left";
        if (s.lowPowerMode) out += " \u00b7 Low Power";
        return out;
    }
    return s.lowPowerMode ? "Low Power Mode" : "On battery";
}

BatteryWidget::BatteryWidget(BatteryMonitor& battery, VolumeMonitor& volume,
                             Published<std::optional<Moment>>& moment, QWidget* parent)
    : Card(nullptr, parent), m_battery(battery), m_volumeMonitor(volume) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_withBattery = new QWidget;
    auto* withBattery = new QVBoxLayout(m_withBattery);
    withBattery->setContentsMargins(0, 0, 0, 0);
    withBattery->setSpacing(6);
    m_charge = new ChargeLine;
    withBattery->addWidget(m_charge);
    m_status = new QLabel;
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setFont(Fonts::text(10.5));
    m_status->setStyleSheet(QStringLiteral("color: rgba(255,255,255,148);"));
    // Wrapped text may take two lines at most: a line spacing of 13.2 gives 26.4, rounded up to
    // 27.
    m_status->setMaximumHeight(int(std::ceil(2 * QFontMetricsF(m_status->font()).lineSpacing())));
    withBattery->addWidget(m_status);
    column->addWidget(m_withBattery);

    m_noBattery = new QWidget;
    auto* noBattery = new QVBoxLayout(m_noBattery);
    noBattery->setContentsMargins(0, 0, 0, 0);
    noBattery->setSpacing(6);
    noBattery->addWidget(
        new SymbolView("powerplug.fill", 18, Paint::qcolor(Palette::dim()), Qt::AlignLeft | Qt::AlignVCenter));
    noBattery->addWidget(
        new LineText(QStringLiteral("On power"), Fonts::text(12.5, QFont::DemiBold), Qt::white));
    column->addWidget(m_noBattery);

    column->addStretch(1);
    m_output = new OutputButton(volume, true);
    column->addWidget(m_output, 0, Qt::AlignLeft);

    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setRange(0, kSliderSteps);
    m_slider->setAccessibleName(QStringLiteral("Volume"));
    m_slider->setStyleSheet(QString::fromLatin1(kSliderStyle));
    m_slider->setFixedHeight(16);
    // Only the user's own moves reach the system; the slider following the system sends nothing.
    connect(m_slider, &QSlider::valueChanged, this, &BatteryWidget::userMoved);
    column->addWidget(m_slider);
    m_barBox = new QWidget;
    // The margins make the box as tall as the slider it replaces: 6 + 4 + 6 = 16, so the card's
    // layout does not move between the two.
    auto* barBox = new QVBoxLayout(m_barBox);
    barBox->setContentsMargins(0, 6, 0, 6);
    m_bar = new LevelBar(0.6);
    m_bar->setFixedHeight(4);
    barBox->addWidget(m_bar);
    column->addWidget(m_barBox);
    m_barBox->hide();

    setContent(content, true);
    // The subscriptions come last because their handlers use the labels and the slider created
    // above.
    m_subscriptions += battery.state.sink([this](const BatteryState& s) { batteryChanged(s); });
    m_subscriptions += moment.changes([this](const std::optional<Moment>& m) { momentChanged(m); });
}

// Without a battery the charge and status keep their last texts, but these are hidden along with
// m_withBattery and are written again when a state with a battery arrives.
void BatteryWidget::batteryChanged(const BatteryState& s) {
    m_withBattery->setVisible(s.hasBattery);
    m_noBattery->setVisible(!s.hasBattery);
    if (!s.hasBattery) return;
    m_charge->set(QString::fromStdString(Format::percent(s.level)), s.pluggedIn);
    m_status->setText(QString::fromStdString(status(s)));
}

void BatteryWidget::showEvent(QShowEvent* e) {
    Card::showEvent(e);
    // A still picture shows a fixed level instead of the live slider.
    const bool still = Snapshot::isSet(this);
    m_slider->setVisible(!still);
    m_barBox->setVisible(still);
    // Takes the level straight from the monitor, so the slider is right on showing without waiting
    // for a volume moment.
    showVolume(m_volumeMonitor.volume);
}

// The current moment can be empty or of another kind; both leave the slider where it is.
void BatteryWidget::momentChanged(const std::optional<Moment>& m) {
    if (!m) return;
    const auto* level = m->as<Moment::Volume>();
    // While the user holds the slider, their hand wins over the echo of their own moves.
    if (level && !m_slider->isSliderDown()) showVolume(level->level);
}

void BatteryWidget::showVolume(double level) {
    // Clamping does not remove NaN, and rounding it to a whole number has no defined result, so
    // such a level is dropped and the last one kept. Finite levels out of range are clamped: 1.2
    // shows as 1000 steps.
    if (!std::isfinite(level)) return;
    m_volume = std::clamp(level, 0.0, 1.0);
    // setValue() would otherwise emit valueChanged and run userMoved(), sending the level back to
    // the system. It would also coarsen it: 0.4374 sets step 437, which would return as 0.437.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(int(std::lround(m_volume * kSliderSteps)));
}

void BatteryWidget::userMoved(int value) {
    // The cast comes before the division; dividing the integers would give 0 for every step below
    // 1000.
    m_volume = double(value) / kSliderSteps;
    m_volumeMonitor.set(m_volume);
}

} // namespace vanto
