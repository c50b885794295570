/*
 * Switches a card between a grid of preset buttons and a running countdown, depending on whether
 * the timer is active. The buttons act on the timer model only and never touch the display
 * themselves. The model's published values then call refresh, the one place that picks the page
 * and updates ring, clock and pause symbol.
 */
#include "UI/Cards/TimerWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

#include "Core/Format.h"
#include "Model/Services/TimerModel.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/IconButton.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/ProgressRing.h"
#include "UI/Controls/SymbolView.h"

namespace vanto {

namespace {
QColor orange() {
    return Paint::qcolor(Palette::systemOrange());
}
constexpr double kRing = 74;
constexpr double kRingPadding = 8;
constexpr double kLine = 5;
} // namespace

TimerPreset::TimerPreset(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TimerPreset::sizeHint() const {
    const QFontMetricsF fm(Fonts::text(11, QFont::DemiBold));
    return {int(std::ceil(fm.horizontalAdvance(text()))), int(std::ceil(fm.height() + 12))};
}

QSize TimerPreset::minimumSizeHint() const {
    // The small width lets the grid squeeze a button below its title's width, which paintEvent
    // then meets by shrinking the text. The height stays at the full hint.
    return {10, sizeHint().height()};
}

void TimerPreset::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Paint::fillRounded(p, rect(), 8, Paint::white(isDown() ? 0.16 : 0.09));
    // A narrow card shrinks the titles a little before it would cut them, all of them alike.
    const QFont font = Fonts::text(11, QFont::DemiBold);
    const QFontMetricsF fm(font);
    // Measures the shared fit text if one is set, so that buttons of equal width arrive at the
    // same scale whatever their own title.
    const double room = width() - 4, needed = fm.horizontalAdvance(m_fit.isEmpty() ? text() : m_fit);
    // With 40 px of room and 50 needed the scale is 0.8. With 80 needed it would be 0.5, but 0.7
    // is the floor, and the title is cut with an ellipsis instead.
    const double scale = needed > room && needed > 0 ? std::max(0.7, room / needed) : 1.0;
    p.setFont(font);
    p.setPen(Qt::white);
    // The origin moves to the centre first, so the scaling shrinks the text towards the middle and
    // not towards the top left corner.
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(scale, scale);
    // Width in scaled units: 40 px at 0.8 is 50, which covers 40 px again once painted. Eliding
    // has to use this figure, or titles would be cut too early.
    const double w = room / scale;
    p.drawText(QRectF(-w / 2, -height() / 2.0, w, height()), Qt::AlignCenter,
               fm.elidedText(text(), Qt::ElideRight, std::max(0.0, w)));
}

TimerWidget::TimerWidget(TimerModel& timer, NotchModel& model, QWidget* parent)
    : Card(nullptr, parent), m_timer(timer), m_model(model) {
    auto* content = new QWidget;
    m_pages = new QStackedLayout(content);
    m_idle = buildIdle();
    m_active = buildActive();
    m_pages->addWidget(m_idle);
    m_pages->addWidget(m_active);
    setContent(content, true);
    // One handler serves all four values, as refresh reads the whole state again and doesn't need
    // to know which one changed.
    auto changed = [this](const auto&) { refresh(); };
    m_subscriptions += timer.endDate.changes(changed);
    m_subscriptions += timer.pausedRemaining.changes(changed);
    m_subscriptions += timer.total.changes(changed);
    m_subscriptions += timer.now.changes(changed);
    // Subscribing comes after both pages are built, because refresh writes into their widgets;
    // this call sets the first page.
    refresh();
}

QWidget* TimerWidget::buildIdle() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* label = new QHBoxLayout;
    label->setSpacing(5);
    label->addWidget(new SymbolView("timer", 12, orange()));
    label->addWidget(new LineText(QStringLiteral("Timer"), Fonts::text(12, QFont::DemiBold), orange()));
    label->addStretch(1);
    column->addLayout(label);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    int i = 0;
    for (const auto& preset : TimerModel::presets) {
        auto* button = new TimerPreset(QString::fromUtf8(preset.title));
        // Copied out so that the click handler holds the number itself and no reference to the
        // loop variable.
        const double seconds = preset.seconds;
        TimerModel* timer = &m_timer;
        connect(button, &QAbstractButton::clicked, this, [timer, seconds] { timer->start(seconds, ""); });
        // Fills three columns row by row: the fifth button, i = 4, lands in row 1, column 1.
        grid->addWidget(button, i / 3, i % 3);
        m_presets.push_back(button);
        ++i;
    }
    // Needs all buttons to exist, hence the separate loops: the first finds the widest title, the
    // second gives it to every button as the common measure for shrinking.
    QString widest;
    const QFontMetricsF fm(Fonts::text(11, QFont::DemiBold));
    for (auto* b : m_presets)
        if (fm.horizontalAdvance(b->text()) > fm.horizontalAdvance(widest)) widest = b->text();
    for (auto* b : m_presets)
        b->setFitText(widest);
    // Equal stretch shares the width evenly, which the common text scale depends on.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    column->addLayout(grid);
    column->addStretch(1);
    return page;
}

QWidget* TimerWidget::buildActive() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    // The dial's square reaches 2.5 past the circle on each side, so that much comes off the gap
    // of 12; int() makes the remaining 9.5 a 9.
    row->setSpacing(int(12 - kLine / 2));
    row->addStretch(1);

    // The ring's stroke is centred on the 74 pt circle, so its square is one line width wider.
    const int side = int(kRing + kLine);
    auto* dial = new QWidget;
    dial->setFixedSize(side, side);
    m_ring = new ProgressRing(0, orange(), kLine, dial);
    m_ring->setGeometry(0, 0, side, side);
    m_clock = new LineText(QString(), Fonts::text(13, QFont::DemiBold), Qt::white, dial);
    m_clock->setMonospacedDigits(true);
    m_clock->setMinimumScale(0.6);
    m_clock->setAlignment(Qt::AlignCenter);
    // The clock gets 74 - 16 = 58 across, starting at (79 - 58) / 2 = 10. A longer text has to
    // shrink within that, down to 0.6 of its size.
    const int inner = int(kRing - 2 * kRingPadding);
    const int h = m_clock->sizeHint().height();
    m_clock->setGeometry((side - inner) / 2, (side - h) / 2, inner, h);
    row->addWidget(dial, 0, Qt::AlignVCenter);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    TimerModel* timer = &m_timer;
    // Pause or resume is decided when the button is pressed, not when it was drawn.
    m_pause = new IconButton("pause.fill", 13, QStringLiteral("Pause"), [timer] {
        if (timer->isRunning())
            timer->pause();
        else
            timer->resume();
    });
    m_add = new IconButton("plus", 12, QStringLiteral("Add a minute"), [timer] { timer->add(60); });
    m_stop = new IconButton("xmark", 12, QStringLiteral("Stop"), [timer] { timer->cancel(); });
    buttons->addStretch(1);
    for (IconButton* b : {m_pause, m_add, m_stop})
        buttons->addWidget(b, 0, Qt::AlignHCenter);
    buttons->addStretch(1);
    row->addLayout(buttons);
    row->addStretch(1);
    return page;
}

// A paused timer is still active but not running, so it keeps the countdown page and shows the
// play symbol. When the timer is idle the function returns early, and ring and clock keep their
// last values out of sight.
void TimerWidget::refresh() {
    const bool active = m_timer.isActive();
    m_pages->setCurrentWidget(active ? m_active : m_idle);
    if (!active) return;
    m_ring->setProgress(m_timer.progress());
    m_clock->setText(QString::fromStdString(Format::countdown(m_timer.remaining())));
    if (m_timer.isRunning())
        m_pause->setSymbol("pause.fill", QStringLiteral("Pause"));
    else
        m_pause->setSymbol("play.fill", QStringLiteral("Resume"));
}

bool TimerWidget::showsCountdown() const {
    return m_pages->currentWidget() == m_active;
}

// Gives the text last set by refresh, so on the idle page it can be left over from an earlier
// countdown; showsCountdown tells whether it is on display.
QString TimerWidget::clockText() const {
    return m_clock->text();
}

double TimerWidget::ringProgress() const {
    return m_ring->progress();
}

} // namespace vanto
