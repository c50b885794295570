/*
 * Shows the keep-awake state and sends clicks back to the service and the settings; no click
 * handler changes the card directly. Buttons and chips write to m_awake or m_prefs, whose changes
 * come back through the subscriptions to refresh(), which sets visibility and texts, while tick()
 * writes the countdown. The parts must all be built before the first refresh(), as it uses their
 * pointers without a check. The one-second timer is started only for a timed keep-awake on a
 * visible card.
 */
#include "UI/Cards/AwakeWidget.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Core/Format.h"
#include "Model/Services/KeepAwake.h"
#include "Model/Shell/Prefs.h"
#include "UI/Cards/DurationRuler.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/PillButton.h"
#include "UI/Controls/SymbolView.h"
#include "UI/Notch/NotchContext.h"

namespace vanto {

namespace {
const Color kCyan = Palette::systemTeal();

// A capsule chip: cyan with black text while on, faint white with white text while off.
class Chip : public QAbstractButton {
public:
    Chip(QString title, std::optional<std::string> symbol, QWidget* parent = nullptr)
        : QAbstractButton(parent), m_title(std::move(title)), m_symbol(std::move(symbol)) {
        setText(m_title);
        setAccessibleName(m_title);
        // Tab can reach the chip, but a click does not take the keyboard focus.
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // Only the look changes here: a click does not call this, refresh() does, with the stored
    // setting. The early return spares a repaint, since refresh() passes the value on any change.
    void setOn(bool on) {
        if (on == m_on) return;
        m_on = on;
        update();
    }
    bool isOn() const { return m_on; }
    // Must match the offsets in paintEvent(): 8 px on each side, plus a 9 px symbol and a 4 px
    // gap. A title 50.2 px wide with a symbol gives 50.2 + 16 + 13 = 79.2, rounded up to 80 so the
    // text is not cut.
    QSize sizeHint() const override {
        const QFontMetricsF fm(font10());
        double w = fm.horizontalAdvance(m_title) + 16;
        if (m_symbol) w += 9 + 4;
        return {int(std::ceil(w)), int(std::ceil(fm.height() + 8))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        Color fill = m_on ? kCyan : Color::white(0.1);
        if (m_on) fill.alpha = 0.85;
        Paint::fillCapsule(p, rect(), Paint::qcolor(fill));
        const QColor fg = m_on ? QColor(Qt::black) : QColor(Qt::white);
        double x = 8;
        if (m_symbol) {
            Paint::drawSymbol(p, *m_symbol, 9, QRectF(x, 0, 9, height()), fg);
            x += 9 + 4;
        }
        const QFont f = font10();
        const QFontMetricsF fm(f);
        p.setFont(f);
        p.setPen(fg);
        // drawText() takes the baseline, not the top: with a height of 24, a line of 16 and an
        // ascent of 12, the text sits at (24 - 16) / 2 + 12 = 16.
        p.drawText(QPointF(x, (height() - fm.height()) / 2 + fm.ascent()), m_title);
    }

private:
    static QFont font10() { return Fonts::text(10.5, QFont::DemiBold); }
    QString m_title;
    std::optional<std::string> m_symbol;
    bool m_on = false;
};

QHBoxLayout* row(QWidget* host, int spacing) {
    auto* h = new QHBoxLayout(host);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    return h;
}

QVBoxLayout* column(QWidget* host, int spacing) {
    auto* v = new QVBoxLayout(host);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    return v;
}
} // namespace

// The on and off parts are both built once here and stay; refresh() only switches which is
// visible, so the pointers to them hold for the card's life.
AwakeWidget::AwakeWidget(KeepAwake& awake, Prefs& prefs, NotchContext* ctx, QWidget* parent)
    : Card(nullptr, parent), m_awake(awake), m_prefs(prefs), m_ctx(ctx) {
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* v = column(content, 7);
    v->addWidget(buildHeader());
    m_on = buildOn();
    v->addWidget(m_on);
    m_extend = new QWidget;
    auto* chips = row(m_extend, 6);
    for (int minutes : {30, 60}) {
        auto* chip =
            new Chip(QStringLiteral("+") + QString::fromStdString(Format::minutes(minutes)), std::nullopt);
        // Minutes is captured by value, so one chip adds 30 and the other 60.
        connect(chip, &QAbstractButton::clicked, this, [this, minutes] { m_awake.extend(minutes); });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    v->addWidget(m_extend);
    m_off = buildOff();
    v->addWidget(m_off);
    // Takes the spare height, so the options stay at the bottom whichever part shows above.
    v->addStretch(1);
    v->addWidget(buildOptions());
    setContent(content, true);

    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    // The handlers ignore the value they get and read everything again, so the order in which the
    // changes arrive does not matter. The end date needs its own subscription because it can
    // change while isOn stays true.
    m_subscriptions += m_awake.isOn.changes([this](bool) { refresh(); });
    m_subscriptions += m_awake.endDate.changes([this](const auto&) { refresh(); });
    m_subscriptions += m_prefs.awakeMinutes.changes([this](int) { refresh(); });
    m_subscriptions += m_prefs.awakeScreenOn.changes([this](bool) { refresh(); });
    m_subscriptions += m_prefs.awakeLidClosed.changes([this](bool) { refresh(); });
    refresh();
}

AwakeWidget::~AwakeWidget() = default;

QWidget* AwakeWidget::buildHeader() {
    auto* header = new QWidget;
    auto* h = row(header, 6);
    h->addWidget(new SymbolView("cup.and.saucer.fill", 11, Paint::qcolor(kCyan)));
    h->addWidget(
        new LineText(QStringLiteral("Keep Awake"), Fonts::text(12, QFont::DemiBold), QColor(Qt::white)));
    h->addStretch(1);
    m_turnOff = new PillButton(QStringLiteral("Turn Off"), std::nullopt, Color::white(),
                               [this] { m_awake.turnOff(); });
    // The length is read at the click, so a change made after the card was built counts.
    m_start = new PillButton(QStringLiteral("Start"), std::nullopt, kCyan,
                             [this] { m_awake.turnOn(m_prefs.awakeMinutes()); });
    h->addWidget(m_turnOff);
    h->addWidget(m_start);
    return header;
}

QWidget* AwakeWidget::buildOn() {
    auto* on = new QWidget;
    auto* v = column(on, 1);
    // The infinity symbol and the countdown share one place: while on, refresh() shows exactly one
    // of them.
    m_infinity = new SymbolView("infinity", 24, QColor(Qt::white), Qt::AlignLeft | Qt::AlignVCenter);
    QFont big = Fonts::text(26, QFont::DemiBold);
    m_countdown = new LineText(QString(), big, QColor(Qt::white));
    // Digits of equal width keep the countdown from jittering as it runs.
    m_countdown->setMonospacedDigits(true);
    m_onCaption = new LineText(QString(), Fonts::text(10.5), Paint::qcolor(Palette::dim()));
    v->addWidget(m_infinity);
    v->addWidget(m_countdown);
    v->addWidget(m_onCaption);
    return on;
}

QWidget* AwakeWidget::buildOff() {
    auto* off = new QWidget;
    auto* v = column(off, 0);
    m_length = new LineText(QString(), Fonts::text(20, QFont::DemiBold), QColor(Qt::white));
    m_ruler = new DurationRuler(m_prefs.awakeMinutes);
    v->addWidget(m_length);
    v->addWidget(m_ruler);
    return off;
}

QWidget* AwakeWidget::buildOptions() {
    auto* options = new QWidget;
    auto* h = row(options, 6);
    auto* screen = new Chip(QStringLiteral("Screen on"), std::string("sun.max.fill"));
    screen->setToolTip(QStringLiteral("Keep the screen from dimming and turning off"));
    connect(screen, &QAbstractButton::clicked, this,
            [this] { m_prefs.awakeScreenOn = !m_prefs.awakeScreenOn(); });
    auto* lid = new Chip(QStringLiteral("Lid closed"), std::string("laptopcomputer"));
    lid->setToolTip(
        QStringLiteral("Stay awake with the lid closed too (asks for your password once). Keep your "
                       "computer out of a bag."));
    connect(lid, &QAbstractButton::clicked, this,
            [this] { m_prefs.awakeLidClosed = !m_prefs.awakeLidClosed(); });
    h->addWidget(screen);
    h->addWidget(lid);
    h->addStretch(1);
    // Kept as QAbstractButton because Chip is known only in this source file; refresh() casts them
    // back, so nothing but a Chip may be stored here.
    m_screenChip = screen;
    m_lidChip = lid;
    return options;
}

void AwakeWidget::refresh() {
    const bool on = m_awake.isOn();
    // On with an end date shows the countdown; on without one shows the infinity symbol. While
    // off, a leftover end date counts for nothing.
    const bool timed = on && m_awake.endDate().has_value();
    m_start->setVisible(!on);
    m_turnOff->setVisible(on);
    m_on->setVisible(on);
    m_extend->setVisible(on);
    m_off->setVisible(!on);
    m_infinity->setVisible(on && !timed);
    m_countdown->setVisible(timed);
    m_onCaption->setText(timed ? QStringLiteral("Then your computer sleeps as usual")
                               : QStringLiteral("Until you turn it off"));
    const int minutes = m_prefs.awakeMinutes();
    m_length->setText(minutes == 0 ? QStringLiteral("No limit")
                                   : QString::fromStdString(Format::minutes(minutes)));
    static_cast<Chip*>(m_screenChip)->setOn(m_prefs.awakeScreenOn());
    static_cast<Chip*>(m_lidChip)->setOn(m_prefs.awakeLidClosed());
    // Writes the countdown at once; otherwise the old text would stay until the timer first fires,
    // a second later.
    tick();
    // During construction the card is not visible yet, so the timer stays off until showEvent()
    // calls refresh() again.
    if (timed && isVisible())
        m_timer.start();
    else
        m_timer.stop();
}

void AwakeWidget::tick() {
    const auto end = m_awake.endDate();
    if (!m_awake.isOn() || !end) return;
    const auto now = m_ctx ? m_ctx->now() : std::chrono::system_clock::now();
    // Once the end has passed the difference is negative: 2 seconds late gives -2, held at 0 until
    // the service reports a change.
    const double left = std::max(0.0, std::chrono::duration<double>(*end - now).count());
    m_countdown->setText(QString::fromStdString(Format::clock(left)));
}

// isVisibleTo(this) asks whether the countdown would show if the card did, so the answer is also
// right while the card itself is hidden.
QString AwakeWidget::stateText() const {
    return m_awake.isOn() ? (m_countdown->isVisibleTo(this) ? m_countdown->text() : QStringLiteral("\u221E"))
                          : m_length->text();
}

// The timer was stopped on hiding, so the countdown is brought up to date and the timer started
// again if needed.
void AwakeWidget::showEvent(QShowEvent* e) {
    Card::showEvent(e);
    refresh();
}

void AwakeWidget::hideEvent(QHideEvent* e) {
    m_timer.stop();
    Card::hideEvent(e);
}

} // namespace vanto
