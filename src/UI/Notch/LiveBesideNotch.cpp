/*
 * Shows the current activity in two equal areas left and right of the notch and keeps it in step
 * with the context. LiveBesideNotch owns one body widget at a time; build() replaces it when the
 * activity changes, and the context's changed signal leads to refresh(), which passes the update
 * to that body. The bodies hold no copy of the state: they read it from the context's values at
 * each refresh. Sizes flow the other way, from side() and the notch height through the small
 * framing helpers into a BesideNotch row, which resizeEvent() stretches over the full width.
 */
#include "UI/Notch/LiveBesideNotch.h"

#include <cmath>

#include "Core/Format.h"
#include "UI/Controls/Artwork.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Framed.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/MusicBars.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/ProgressRing.h"
#include "UI/Controls/SymbolView.h"
#include "UI/Notch/BesideNotch.h"

namespace vanto {

namespace {
// Rounds to whole pixels: a side of 58 and a notch height of 37.5 give 58 x 38.
QSize frameOf(double side, Size notch) {
    return {int(std::round(side)), int(std::round(notch.height))};
}

// A one-line 12 pt semibold text with equal-width digits that fills its side and shrinks to 70 %.
LineText* sideText(QColor color) {
    auto* t = new LineText(QString(), Fonts::text(12, QFont::DemiBold), color);
    t->setMonospacedDigits(true);
    t->setMinimumScale(0.7);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

Framed* centred(QWidget* child, QSize childSize, QSize frame) {
    return new Framed(child, childSize, {}, frame);
}

// Unlike centred(), the child gets the full width of the frame and a fixed height, so a text has
// the whole side before it must shrink.
Framed* fillCentred(QWidget* child, int height, QSize frame) {
    auto* f = new Framed(child, QSize(frame.width(), height), {}, frame);
    f->setFillWidth(true);
    return f;
}
} // namespace

// Media ---------------------------------------------------------------------------------------------

MediaLive::MediaLive(Size notch, double side, NotchContext* ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx) {
    const QSize frame = frameOf(side, notch);
    // With a notch height of 32 the artwork is 20 and side() gives 40; a height of 37.5 makes it
    // 25.5, which the frame below rounds up to 26 so that it is not cut.
    const double art = notch.height - 12;
    m_art = new Artwork(ctx->values().media.artwork, ctx->values().media.appIcon, art, 5);
    m_bars = new MusicBars(ctx->values().media.isPlaying, Paint::qcolor(ctx->values().media.tint));
    m_bars->setBackdrop(Qt::black); // beside the notch, on its black surface
    m_bars->setBlit(ctx->blit);
    auto* left =
        new Framed(m_art, QSize(int(std::ceil(art)), int(std::ceil(art))), QMargins(6, 0, 0, 0), frame);
    auto* right = new Framed(m_bars, QSize(16, 12), QMargins(0, 0, 6, 0), frame);
    new BesideNotch(left, right, notch, side, this);
}

void MediaLive::refresh() {
    const auto& m = m_ctx->values().media;
    m_art->setImages(m.artwork, m.appIcon);
    m_bars->set(m.isPlaying, Paint::qcolor(m.tint));
}

// Timer ---------------------------------------------------------------------------------------------

std::string TimerLive::text(double remaining) {
    // Rounding up keeps 0.2 s showing as one second, so zero appears when the time is really up.
    // Infinity and NaN become 0, as does a negative rest.
    const double s = std::isfinite(remaining) ? std::max(0.0, std::ceil(remaining)) : 0;
    return Format::clock(s);
}

TimerLive::TimerLive(Size notch, double side, NotchContext* ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx) {
    const QSize frame = frameOf(side, notch);
    m_ring = new ProgressRing(0, Paint::qcolor(Palette::systemOrange()), 2.5);
    m_text = sideText(Qt::white);
    new BesideNotch(centred(m_ring, {14, 14}, frame), fillCentred(m_text, 16, frame), notch, side, this);
    refresh();
}

void TimerLive::refresh() {
    const auto& t = m_ctx->values().timer;
    m_ring->setProgress(t.progress);
    m_text->setText(QString::fromStdString(text(t.remaining)));
    m_text->setColor(t.isRunning ? Paint::qcolor(Palette::systemOrange()) : Paint::white(0.6));
}

// Keep-awake ----------------------------------------------------------------------------------------

std::string AwakeLive::text(NotchContext::TimePoint end, NotchContext::TimePoint now) {
    // An end that has already passed counts as zero, since a refresh can come after it.
    const double s = std::chrono::duration<double>(end - now).count();
    return Format::hoursMinutes(std::max(0.0, s));
}

std::string AwakeLive::accessibleLabel(std::optional<NotchContext::TimePoint> end,
                                       NotchContext::TimePoint now) {
    if (!end) return "Keeping your computer awake";
    return "Keeping your computer awake for " + text(*end, now);
}

AwakeLive::AwakeLive(Size notch, double side, NotchContext* ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx) {
    const QSize frame = frameOf(side, notch);
    m_symbol = new SymbolView("cup.and.saucer.fill", 12, QColor(Qt::white));
    m_infinity = new SymbolView("infinity", 12);
    m_text = sideText(Qt::white);
    // The infinity sign and the time share this one area; refresh() shows one of them at a time.
    auto* right = new QWidget;
    right->setFixedSize(frame);
    auto* inf = centred(m_infinity, {14, 14}, frame);
    auto* txt = fillCentred(m_text, 16, frame);
    inf->setParent(right);
    txt->setParent(right);
    new BesideNotch(centred(m_symbol, {14, 14}, frame), right, notch, side, this);
    // The time left changes slowly; redrawing twice a minute keeps it right to the minute.
    m_timeline.setInterval(30'000);
    connect(&m_timeline, &QTimer::timeout, this, &AwakeLive::refresh);
    m_timeline.start();
    refresh();
}

void AwakeLive::refresh() {
    const auto& a = m_ctx->values().awake;
    m_symbol->setSymbol(a.lidClosedActive ? "laptopcomputer" : "cup.and.saucer.fill");
    // Visibility is set on the parent widgets, the frames around the sign and the text. No end
    // date means there is no time to show, so the sign takes its place.
    m_infinity->parentWidget()->setVisible(!a.endDate);
    m_text->parentWidget()->setVisible(a.endDate.has_value());
    if (a.endDate) m_text->setText(QString::fromStdString(text(*a.endDate, m_ctx->now())));
    setAccessibleName(QString::fromStdString(accessibleLabel(a.endDate, m_ctx->now())));
}

// The activity ----------------------------------------------------------------------------------------

double LiveBesideNotch::side(Live live, double notchHeight) {
    switch (live) {
    case Live::media:
        return notchHeight + 8;
    case Live::timer:
        return 58;
    case Live::charging:
        return 50;
    case Live::awake:
        return 54;
    case Live::none:
        return 0;
    }
    return 0;
}

// The context is kept as a plain pointer and read at every refresh, so it must outlive this
// widget.
LiveBesideNotch::LiveBesideNotch(Live live, Size notch, NotchContext* ctx, QWidget* parent)
    : QWidget(parent), m_live(live), m_notch(notch), m_ctx(ctx) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(ctx, &NotchContext::changed, this, &LiveBesideNotch::refresh);
    build();
}

void LiveBesideNotch::setLive(Live live) {
    if (live == m_live) return;
    m_live = live;
    build();
}

void LiveBesideNotch::build() {
    // The percent label lives inside the old body, so its pointer is cleared too; otherwise the
    // next refresh() would write to a deleted label.
    delete m_body;
    m_body = nullptr;
    m_percent = nullptr;
    const double s = side(m_live, m_notch.height);
    switch (m_live) {
    case Live::media:
        m_body = new MediaLive(m_notch, s, m_ctx);
        break;
    case Live::timer:
        m_body = new TimerLive(m_notch, s, m_ctx);
        break;
    case Live::awake:
        m_body = new AwakeLive(m_notch, s, m_ctx);
        break;
    case Live::charging: {
        const QSize frame = frameOf(s, m_notch);
        auto* bolt = new SymbolView("bolt.fill", 12, Paint::qcolor(Palette::systemGreen()));
        m_percent = sideText(Qt::white);
        // This wrapper makes the row a direct child of the body, as in the other activities, which
        // is where resizeEvent() looks for it.
        auto* body = new QWidget;
        new BesideNotch(centred(bolt, {14, 14}, frame), fillCentred(m_percent, 16, frame), m_notch, s, body);
        m_body = body;
        break;
    }
    case Live::none:
        m_body = new QWidget;
        break;
    }
    m_body->setParent(this);
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_body->show();
    // The new body needs its geometry now, as no resize need follow; the handler ignores its
    // event, so null will do.
    resizeEvent(nullptr);
    refresh();
}

// A cast to another body type gives null, so just the matching one refreshes. Charging has no
// class of its own and is updated through its label.
void LiveBesideNotch::refresh() {
    if (auto* m = qobject_cast<MediaLive*>(m_body)) m->refresh();
    if (auto* t = qobject_cast<TimerLive*>(m_body)) t->refresh();
    if (auto* a = qobject_cast<AwakeLive*>(m_body)) a->refresh();
    if (m_percent) m_percent->setText(QString::fromStdString(Format::percent(m_ctx->values().battery.level)));
}

void LiveBesideNotch::resizeEvent(QResizeEvent*) {
    if (!m_body) return;
    m_body->setGeometry(0, 0, width(), int(std::round(m_notch.height)));
    for (QWidget* row : m_body->findChildren<BesideNotch*>(QString(), Qt::FindDirectChildrenOnly))
        row->setGeometry(0, 0, width(), row->minimumHeight());
}

} // namespace vanto
