/*
 * Turns a moment into one row below the notch: static functions pick title, subtitle, buttons and
 * symbol by the moment's kind, and rebuild() lays out the widgets from them. The row is never
 * patched; the constructor, a different moment, a context change for track and timer moments, and
 * a failed task action all end in rebuild(), which replaces it whole. A button click goes to
 * run(), which calls the matching action of the context and then dismisses the moment, unless a
 * task action reports a failure. That failure text is kept in m_failure and takes the subtitle's
 * place until another moment is set.
 */
#include "UI/Notch/BannerView.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "Core/Format.h"
#include "UI/Controls/Artwork.h"
#include "UI/Controls/BatteryGlyph.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/PillButton.h"
#include "UI/Controls/SymbolView.h"
#include "UI/Notch/NotchContext.h"

namespace vanto {

namespace {
constexpr const char* kDot = " \u00b7 ";

// The calendar-coloured bar of a meeting banner.
class ColorBar : public QWidget {
public:
    explicit ColorBar(QColor c) : m_color(c) { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 5 by 24 bar is centred, so in the banner's 26 by 26 icon box it starts at x 10.5 and
        // leaves 1 above and below.
        p.fillPath(Paint::rounded(QRectF((width() - 5) / 2.0, (height() - 24) / 2.0, 5, 24), 3), m_color);
    }

private:
    QColor m_color;
};
} // namespace

// Whole hours drop the minute part: 120 splits into h 2 and m 0 and gives "2 h", while 61 gives "1
// h 1 min". Values below 60, zero included, are printed as plain minutes.
std::string BannerView::duration(std::int64_t minutes) {
    if (minutes < 60) return std::to_string(minutes) + " min";
    const auto h = minutes / 60, m = minutes % 60;
    if (m == 0) return std::to_string(h) + " h";
    return std::to_string(h) + " h " + std::to_string(m) + " min";
}

// The kind decides which type as<>() is asked for, and the result is dereferenced without a check,
// so a case must name the type that belongs to its kind.
std::string BannerView::title(const Moment& m, const TimerFacts& timer) {
    switch (m.kind()) {
    case Moment::Kind::power: {
        const auto& s = m.as<Moment::Power>()->battery;
        if (s.pluggedIn) return s.fullyCharged ? "Charged" : "Charging";
        return "On battery";
    }
    case Moment::Kind::lowBattery:
        return "Battery low";
    case Moment::Kind::output:
        return m.as<Moment::Output>()->device.name;
    case Moment::Kind::meeting:
        return m.as<Moment::Meeting>()->event.title;
    case Moment::Kind::track:
        return m.as<Moment::TrackChange>()->title;
    case Moment::Kind::task:
        return m.as<Moment::Task>()->task.title;
    case Moment::Kind::awakeEnded:
        return "Keep Awake is off";
    case Moment::Kind::timerDone:
        // A labelled timer shows its label here and "Time's up" in the subtitle; without a label
        // "Time's up" moves up and the subtitle tells the timer's length.
        return timer.lastLabel.empty() ? "Time\u2019s up" : timer.lastLabel;
    case Moment::Kind::volume:
    case Moment::Kind::brightness:
        return {};
    }
    return {};
}

std::string BannerView::subtitle(const Moment& m, TimePoint now, const TimerFacts& timer) {
    switch (m.kind()) {
    case Moment::Kind::power: {
        const auto& s = m.as<Moment::Power>()->battery;
        std::string out = Format::percent(s.level);
        // The parentheses build a std::string first; kDot and the literal are both char pointers,
        // which cannot be added to each other.
        if (s.pluggedIn && s.minutesToFull) out += kDot + ("full in " + duration(*s.minutesToFull));
        // Time to full shows while plugged in, time to empty otherwise; without an estimate the
        // percentage stands alone.
        if (!s.pluggedIn && s.minutesToEmpty)
            out += kDot + ("about " + duration(*s.minutesToEmpty) + " left");
        return out;
    }
    case Moment::Kind::lowBattery: {
        const auto& s = m.as<Moment::LowBattery>()->battery;
        std::string out = Format::percent(s.level) + " left";
        if (s.minutesToEmpty) out.append(kDot).append("about ").append(duration(*s.minutesToEmpty));
        // In low power mode the hint to plug in is left out.
        if (!s.lowPowerMode) out.append(kDot).append("plug in soon");
        return out;
    }
    case Moment::Kind::output:
        return "Connected";
    case Moment::Kind::meeting: {
        const auto& e = m.as<Moment::Meeting>()->event;
        // A start equal to now already counts as started. The wording and the relative time use
        // the same now, so they cannot disagree about the instant.
        return (e.start <= now ? "Started " : "Starts ") + Format::relative(now, e.start);
    }
    case Moment::Kind::track:
        return m.as<Moment::TrackChange>()->artist;
    case Moment::Kind::task:
        return "Due now" + std::string(kDot) + m.as<Moment::Task>()->task.listName;
    case Moment::Kind::awakeEnded:
        return m.as<Moment::AwakeEnded>()->message;
    case Moment::Kind::timerDone:
        if (!timer.lastLabel.empty()) return "Time\u2019s up";
        return "Your " + Format::clock(timer.lastDuration) + " timer is done";
    case Moment::Kind::volume:
    case Moment::Kind::brightness:
        return {};
    }
    return {};
}

// The order here is the order of the buttons from left to right. An empty list also drops the
// extra space before the buttons in rebuild().
std::vector<BannerView::Action> BannerView::actions(const Moment& m) {
    switch (m.kind()) {
    case Moment::Kind::meeting:
        if (m.as<Moment::Meeting>()->event.joinURL)
            return {{ActionKind::join, "Join", Palette::systemGreen(), ""}};
        return {};
    case Moment::Kind::timerDone:
        return {{ActionKind::again, "Again", Palette::systemOrange(), ""}};
    case Moment::Kind::task:
        // The 10 minutes named in this help text must match the 10 that run() passes to the snooze
        // action.
        return {{ActionKind::snooze, "Snooze", Color::white(), "Remind me again in 10 minutes"},
                {ActionKind::done, "Done", Palette::systemGreen(), ""}};
    default:
        return {};
    }
}

// iconFor() dereferences this result for an output moment, so that case must go on returning a
// value. The names for task, awake and timer moments are written out again there and have to
// change in both places.
std::optional<std::string> BannerView::iconSymbol(const Moment& m) {
    switch (m.kind()) {
    case Moment::Kind::output:
        return OutputDevice::symbol(m.as<Moment::Output>()->device.kind);
    case Moment::Kind::task:
        return "checklist";
    case Moment::Kind::awakeEnded:
        return "moon.zzz.fill";
    case Moment::Kind::timerDone:
        return "timer";
    default:
        return std::nullopt;
    }
}

// The context is kept as a plain pointer and read on each rebuild and click, so it must outlive
// the view.
BannerView::BannerView(const Moment& moment, double notchHeight, NotchContext* ctx, QWidget* parent)
    : QWidget(parent), m_moment(moment), m_notchHeight(notchHeight), m_ctx(ctx) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // An empty strip as tall as the notch, so that the row starts beneath it.
    v->addSpacing(int(std::round(notchHeight)));
    // The track's artwork and a finished timer's label come from their services, which may
    // publish while the banner shows.
    connect(ctx, &NotchContext::changed, this, [this] {
        if (m_moment.kind() == Moment::Kind::track || m_moment.kind() == Moment::Kind::timerDone) rebuild();
    });
    rebuild();
}

// An equal moment leaves the row alone, and with it a failure text on show; a different one clears
// that text, which belonged to the moment before.
void BannerView::setMoment(const Moment& moment) {
    if (moment == m_moment) return;
    m_moment = moment;
    m_failure.clear();
    rebuild();
}

// Returns a widget without a parent, which rebuild() then places in its icon box. Kinds without an
// icon get an empty widget, so the result is never null.
static QWidget* iconFor(const Moment& m, NotchContext* ctx) {
    switch (m.kind()) {
    case Moment::Kind::power: {
        const auto& s = m.as<Moment::Power>()->battery;
        return new BatteryGlyph(s.level, s.pluggedIn, false);
    }
    case Moment::Kind::lowBattery:
        return new BatteryGlyph(m.as<Moment::LowBattery>()->battery.level, false, true);
    case Moment::Kind::meeting:
        return new ColorBar(Paint::qcolor(m.as<Moment::Meeting>()->event.color));
    case Moment::Kind::track:
        // The picture comes from the context's current media values, not from the moment, which is
        // why a context change has to rebuild a track banner.
        return new Artwork(ctx->values().media.artwork, ctx->values().media.appIcon, 26, 6);
    case Moment::Kind::output:
        return new SymbolView(*BannerView::iconSymbol(m), 19);
    case Moment::Kind::task:
        return new SymbolView("checklist", 17, Paint::qcolor(m.as<Moment::Task>()->task.color));
    case Moment::Kind::awakeEnded:
        return new SymbolView("moon.zzz.fill", 17, Paint::qcolor(Palette::systemIndigo()));
    case Moment::Kind::timerDone:
        return new SymbolView("timer", 18, Paint::qcolor(Palette::systemOrange()));
    default:
        return new QWidget;
    }
}

void BannerView::rebuild() {
    // Later, as a rebuild can come from inside one of the row's own buttons.
    if (m_row) {
        // Hidden at once, so that the old row neither shows nor takes space in the layout beside
        // the new one while it waits to be deleted.
        m_row->hide();
        m_row->deleteLater();
    }
    m_row = new QWidget(this);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(11);

    auto* iconBox = new QWidget;
    iconBox->setFixedSize(26, 26);
    QWidget* icon = iconFor(m_moment, m_ctx);
    icon->setParent(iconBox);
    // A battery glyph keeps its own size and is centred, other icons fill the box. A glyph of 24
    // by 12 would be put at x (26 - 24) / 2 = 1 and y (26 - 12) / 2 = 7.
    const QSize hint = qobject_cast<BatteryGlyph*>(icon) ? icon->size() : QSize(26, 26);
    icon->setGeometry((26 - hint.width()) / 2, (26 - hint.height()) / 2, hint.width(), hint.height());
    row->addWidget(iconBox, 0, Qt::AlignVCenter);

    const TimerFacts timer{m_ctx->values().timer.lastLabel, m_ctx->values().timer.lastDuration};
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // This stretch and the one after the texts keep them centred in height, whether there is a
    // second line or not.
    texts->addStretch(1);
    texts->addWidget(new LineText(Paint::qstr(title(m_moment, timer)), Fonts::text(13, QFont::DemiBold)));
    if (!m_failure.empty()) {
        auto* failure =
            new LineText(Paint::qstr(m_failure), Fonts::text(11.5), Paint::qcolor(Palette::systemOrange()));
        failure->setMinimumScale(0.85);
        failure->setToolTip(Paint::qstr(m_failure).toHtmlEscaped());
        texts->addWidget(failure);
    } else if (const std::string sub = subtitle(m_moment, m_ctx->now(), timer); !sub.empty()) {
        texts->addWidget(new LineText(Paint::qstr(sub), Fonts::text(11.5), Paint::white(0.62)));
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    // The spacer of at least 6 pt, with the row's spacing on both of its sides.
    if (!actions(m_moment).empty()) row->addSpacing(6 + 11);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    // The button remembers its kind alone; run() reads the moment at the click. That fits because
    // setMoment() replaces the buttons along with the moment.
    for (const Action& a : actions(m_moment)) {
        auto* b =
            new PillButton(Paint::qstr(a.title), std::nullopt, a.tint, [this, kind = a.kind] { run(kind); });
        if (!a.help.empty()) b->setToolTip(Paint::qstr(a.help));
        buttons->addWidget(b);
    }
    row->addLayout(buttons);
    // The cast holds because the constructor gives this widget a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_row, 1);
}

// The kind must come from actions() for the current moment, as the moment's data is dereferenced
// without a check.
void BannerView::run(ActionKind kind) {
    const auto& a = m_ctx->actions;
    switch (kind) {
    case ActionKind::join:
        NotchContext::run(a.join, m_moment.as<Moment::Meeting>()->event);
        break;
    case ActionKind::again:
        NotchContext::run(a.timerAgain);
        break;
    case ActionKind::snooze:
    case ActionKind::done: {
        // A task that could not be saved stays on screen with the reason, instead of going away as
        // if it had worked; the reload brings its row back in the list.
        const TaskItem task = m_moment.as<Moment::Task>()->task;
        const bool done = kind == ActionKind::done;
        std::optional<std::string> failure;
        if (done && a.complete) failure = a.complete(task);
        if (!done && a.snooze) failure = a.snooze(task, 10);
        // An empty result means success and falls through to the dismissal; a text is shown behind
        // "Not done: " or "Not snoozed: ".
        if (failure) {
            m_failure = (done ? "Not done: " : "Not snoozed: ") + *failure;
            rebuild();
            return;
        }
        break;
    }
    }
    // Every button ends the moment at once, whatever its own effect did.
    NotchContext::run(a.dismissMoment);
}

void BannerView::mouseReleaseEvent(QMouseEvent* e) {
    // Acts on release and only while the pointer is still inside, so a press that is dragged off
    // the banner does nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        NotchContext::run(m_ctx->actions.openHome);
}

} // namespace vanto
