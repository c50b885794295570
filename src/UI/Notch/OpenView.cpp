/*
 * Lays out the open panel: a header with the tab chips on the left, a gap for the notch, the
 * battery and the settings button on the right, and below it one page at a time. The model's tab
 * decides what is shown: chips and drags write it, and the subscription to it updates the chips
 * and swaps the page. Changes of the context refresh the battery and the shelf's badge. Dropped
 * data goes on to the context's shelf action.
 */
#include "UI/Notch/OpenView.h"

#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "Core/Format.h"
#include "Model/Shell/Prefs.h"
#include "UI/Controls/BatteryGlyph.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/PanelMenu.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Notch/BannerView.h"
#include "UI/Notch/HomeView.h"
#include "UI/Notch/NotchContext.h"

namespace vanto {

// Tab chips -----------------------------------------------------------------------------------------

namespace {
const char* chipSymbol(NotchTab t) {
    return t == NotchTab::shelf ? "tray.full.fill" : "house.fill";
}
QString chipTitle(NotchTab t) {
    return t == NotchTab::shelf ? QStringLiteral("Shelf") : QStringLiteral("Home");
}
QFont chipFont() {
    return Fonts::text(12, QFont::DemiBold);
}
QFont badgeFont() {
    return Fonts::text(9.5, QFont::Bold);
}
// Leaves 5 units on each side of the digits; paintEvent starts them 5 in, so both must change
// together.
double badgeWidth(int badge) {
    return Paint::textWidth(badgeFont(), QString::number(badge), true) + 10;
}
} // namespace

TabChip::TabChip(NotchTab tab, bool selected, int badge, std::function<void()> action, QWidget* parent)
    : HoverButton(parent), m_tab(tab), m_selected(selected), m_badge(badge) {
    setAccessibleName(chipTitle(tab));
    // Checked is how a selected tab reads to assistive technology.
    setCheckable(true);
    setChecked(selected);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (action)
        connect(this, &QAbstractButton::clicked, this, [this, action] {
            setChecked(m_selected); // the click itself does not toggle; the model's tab does
            action();
        });
}

void TabChip::set(bool selected, int badge) {
    // refresh calls this for each chip, so an unchanged one returns before any relayout. A new
    // badge can change the width, hence updateGeometry below.
    if (selected == m_selected && badge == m_badge) return;
    m_selected = selected;
    m_badge = badge;
    setChecked(selected);
    updateGeometry();
    update();
}

// Adds up the parts that paintEvent steps through: 10 of padding, an icon 11 wide, a gap of 5, the
// title, and 10 at the end. A badge of 1 or more adds a gap of 5 and its own width. A change in
// one method needs the same change in the other.
QSize TabChip::sizeHint() const {
    double w = 11 + 5 + QFontMetricsF(chipFont()).horizontalAdvance(chipTitle(m_tab));
    if (m_badge >= 1) w += 5 + badgeWidth(m_badge);
    const double h = QFontMetricsF(chipFont()).height();
    return {int(std::ceil(w + 20)), int(std::ceil(h + 10))};
}

void TabChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF r = rect();
    if (m_selected)
        Paint::fillCapsule(p, r, Paint::white(0.16));
    else if (hovered())
        Paint::fillCapsule(p, r, Paint::white(0.08));
    const QColor fg = m_selected ? QColor(Qt::white) : Paint::qcolor(Palette::dim());
    double x = 10;
    Paint::drawSymbol(p, chipSymbol(m_tab), 11, QRectF(x, 0, 11, r.height()), fg);
    x += 11 + 5;
    const QFont font = chipFont();
    QFontMetricsF fm(font);
    p.setPen(fg);
    p.setFont(font);
    // Centres the line's height in the chip and steps down by the ascent, since text is placed by
    // its baseline.
    p.drawText(QPointF(x, (r.height() - fm.height()) / 2 + fm.ascent()), chipTitle(m_tab));
    x += fm.horizontalAdvance(chipTitle(m_tab)) + 5;
    if (m_badge >= 1) {
        const QFont bf = badgeFont();
        QFontMetricsF bm(bf);
        const double bw = badgeWidth(m_badge), bh = bm.height() + 2;
        const QRectF badge(x, (r.height() - bh) / 2, bw, bh);
        Paint::fillCapsule(p, badge, Paint::white(0.2));
        p.setPen(fg);
        Paint::drawText(p, bf, QString::number(m_badge), QPointF(x + 5, badge.top() + 1 + bm.ascent()), true);
    }
}

// Gear ----------------------------------------------------------------------------------------------

SettingsMenu::SettingsMenu(NotchContext* ctx, QWidget* parent) : QAbstractButton(parent), m_ctx(ctx) {
    setFixedSize(26, 26);
    setAccessibleName(QStringLiteral("Settings"));
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, &SettingsMenu::popup);
}

// Only the inscribed disc takes clicks: 169 is the square of 13, half the button's side. The
// corner at (0, 0) lies 13 and 13 from the centre, gives 338 and misses.
bool SettingsMenu::hitButton(const QPoint& pos) const {
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= 169;
}

void SettingsMenu::paintEvent(QPaintEvent*) {
    // The tooltip belongs to the live menu only.
    setToolTip(Snapshot::isSet(this) ? QString() : QStringLiteral("Settings"));
    QPainter p(this);
    // The icon font's gear fills less of its square than the system's 12-point gear: drawn larger, it
    // comes out the same size, about 12 points across.
    Paint::drawSymbol(p, "gearshape.fill", 14.5, rect(), Paint::qcolor(Palette::dim()));
}

void SettingsMenu::popup() {
    if (Snapshot::isSet(this)) return;
    auto* menu = new PanelMenu(this);
    NotchContext* ctx = m_ctx;
    connect(menu->addAction(QStringLiteral("Settings\u2026")), &QAction::triggered, menu,
            [ctx] { NotchContext::run(ctx->actions.showSettings, std::nullopt); });
    // Read when the menu opens, so the wording matches the state at that moment; without the
    // callback, the context's values decide.
    const bool paused = ctx->actions.isPaused ? ctx->actions.isPaused() : ctx->values().paused;
    connect(menu->addAction(paused ? QStringLiteral("Resume Tessaryl") : QStringLiteral("Pause Tessaryl")),
            &QAction::triggered, menu, [ctx] { NotchContext::run(ctx->actions.togglePause); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Quit Tessaryl")), &QAction::triggered, menu,
            [ctx] { NotchContext::run(ctx->actions.quit); });
    menu->open(mapToGlobal(QPoint(0, height())));
}

// The panel -----------------------------------------------------------------------------------------

std::vector<NotchTab> OpenView::visibleTabs(bool shelfEnabled) {
    if (shelfEnabled) return {NotchTab::home, NotchTab::shelf};
    return {NotchTab::home};
}

// Full charge counts only while plugged in, and a time is added only when there is an estimate for
// the current direction. On battery without one, the text ends after its first two words.
std::string OpenView::batteryHelp(const BatteryState& s) {
    if (s.pluggedIn) {
        if (s.fullyCharged) return "Charged";
        std::string out = "Charging";
        if (s.minutesToFull) out += ", full in " + BannerView::duration(*s.minutesToFull);
        return out;
    }
    std::string out = "On battery";
    if (s.minutesToEmpty) out += ", about " + BannerView::duration(*s.minutesToEmpty) + " left";
    return out;
}

// A notch 180 wide gives a gap of 196; a display without one gives 16.
double OpenView::gapWidth(const NotchGeometry& g) {
    return (g.hasNotch ? g.notch.width : 0) + 16;
}

// A notch 38 high gives a header of 38, one 24 high gives 30.
double OpenView::headerHeight(const NotchGeometry& g) {
    return std::max(30.0, g.notch.height);
}

bool OpenView::accepts(const QMimeData* mime) {
    return mime && (mime->hasUrls() || mime->hasText() || mime->hasImage());
}

OpenView::OpenView(NotchModel& model, NotchContext* ctx, QWidget* parent)
    : QWidget(parent), m_model(model), m_ctx(ctx) {
    setAttribute(Qt::WA_TranslucentBackground);
    const NotchGeometry& g = model.geometry();
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 14);
    v->setSpacing(0);

    auto* header = new QWidget;
    header->setFixedHeight(int(std::round(headerHeight(g))));
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(14, 0, 14, 0);
    h->setSpacing(0);
    // The two outer parts share what the gap leaves, so the gap stays under the notch.
    m_chipRow = new QWidget;
    // With the width hint ignored, the equal stretch factors alone decide, however wide the chips
    // or the battery are. In a panel 640 wide with a gap of 196, each side gets (640 - 28 - 196) /
    // 2 = 208, so the gap runs from 222 to 418 around the centre at 320.
    m_chipRow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* chips = new QHBoxLayout(m_chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(4);
    // The stretch stays last; rebuildChips inserts the chips before it, which keeps them at the
    // left.
    chips->addStretch(1);
    h->addWidget(m_chipRow, 1);
    h->addSpacing(int(std::round(gapWidth(g))));
    auto* right = new QWidget;
    right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* r = new QHBoxLayout(right);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(2);
    r->addStretch(1);
    m_battery = new QWidget;
    auto* b = new QHBoxLayout(m_battery);
    b->setContentsMargins(0, 0, 4, 0);
    b->setSpacing(5);
    m_percent = new LineText(QString(), Fonts::text(11, QFont::Medium), Paint::qcolor(Palette::dim()));
    m_percent->setMonospacedDigits(true);
    m_glyph = new BatteryGlyph(1, false, false);
    m_glyph->setScale(0.85);
    b->addWidget(m_percent);
    b->addWidget(m_glyph);
    r->addWidget(m_battery);
    r->addWidget(new SettingsMenu(ctx));
    h->addWidget(right, 1);
    v->addWidget(header);

    m_pageHolder = new QWidget;
    auto* ph = new QVBoxLayout(m_pageHolder);
    ph->setContentsMargins(0, 4, 0, 0);
    ph->setSpacing(0);
    v->addWidget(m_pageHolder, 1);

    Prefs& prefs = model.environment().prefs;
    m_subscriptions += model.tab.changes([this](NotchTab) {
        refresh();
        showPage();
    });
    m_subscriptions += prefs.shelfEnabled.changes([this](bool) { rebuildChips(); });
    connect(ctx, &NotchContext::changed, this, &OpenView::refresh);
    rebuildChips();
    refresh();
    showPage();
}

std::vector<TabChip*> OpenView::chips() const {
    const auto list = m_chipRow->findChildren<TabChip*>(QString(), Qt::FindDirectChildrenOnly);
    return {list.begin(), list.end()};
}

void OpenView::rebuildChips() {
    // Old chips are unparented at once, so chips() no longer finds them, while their deletion
    // waits for the event loop.
    for (TabChip* c : m_chipRow->findChildren<TabChip*>(QString(), Qt::FindDirectChildrenOnly)) {
        c->hide();
        c->setParent(nullptr);
        c->deleteLater();
    }
    auto* layout = static_cast<QHBoxLayout*>(m_chipRow->layout());
    int i = 0;
    for (NotchTab t : visibleTabs(m_model.environment().prefs.shelfEnabled())) {
        const int badge = t == NotchTab::shelf ? m_ctx->values().shelfCount : 0;
        // The click only writes the model's tab; the chip's look changes when that comes back
        // through refresh.
        auto* chip = new TabChip(t, m_model.tab() == t, badge, [this, t] { m_model.tab = t; });
        layout->insertWidget(i++, chip);
    }
}

void OpenView::refresh() {
    const BatteryState& s = m_ctx->values().battery;
    m_battery->setVisible(s.hasBattery);
    m_percent->setText(QString::fromStdString(Format::percent(s.level)));
    m_glyph->set(s.level, s.pluggedIn, false);
    m_battery->setToolTip(s.hasBattery ? QString::fromStdString(batteryHelp(s)) : QString());
    for (TabChip* c : chips())
        c->set(m_model.tab() == c->tab(), c->tab() == NotchTab::shelf ? m_ctx->values().shelfCount : 0);
    setAcceptDrops(!Snapshot::isSet(this));
}

void OpenView::showPage() {
    // A tab other than the shelf falls back to home. If that page is already up it stays, with
    // whatever state it holds.
    const NotchTab tab = m_model.tab() == NotchTab::shelf ? NotchTab::shelf : NotchTab::home;
    if (m_page && m_pageTab == tab) return;
    if (m_page) {
        // Later, as the switch can come from inside the page.
        m_page->hide();
        m_page->deleteLater();
        m_page = nullptr;
    }
    auto* layout = static_cast<QVBoxLayout*>(m_pageHolder->layout());
    if (tab == NotchTab::shelf) {
        auto* padded = new QWidget(m_pageHolder);
        // Without a page factory the shelf is an empty widget. The layout below makes padded its
        // parent, so the page and its wrapper are deleted together.
        QWidget* shelf = m_ctx->shelfPage ? m_ctx->shelfPage(m_model) : new QWidget;
        auto* pl = new QVBoxLayout(padded);
        pl->setContentsMargins(18, 0, 18, 0);
        pl->addWidget(shelf);
        m_page = padded;
    } else {
        // The home row pads itself, so its paging arrows can stand over the page's edges.
        m_page = new HomeView(m_model, m_ctx, m_pageHolder);
    }
    m_pageTab = tab;
    layout->addWidget(m_page, 1);
}

// While the model reports a widget drag, the panel shows no drop target and keeps its tab.
// Otherwise an entering drag turns the panel to the shelf, if that is enabled; a leaving one
// clears the mark but does not switch back.
void OpenView::targeted(bool on) {
    if (m_model.draggingWidget()) {
        m_model.dropTargeted = false;
        return;
    }
    m_model.dropTargeted = on;
    if (on && m_model.environment().prefs.shelfEnabled() && m_model.tab() != NotchTab::shelf)
        m_model.tab = NotchTab::shelf;
}

void OpenView::dragEnterEvent(QDragEnterEvent* e) {
    // Refusing here means that no move or drop follows. A widget drag whose data is acceptable is
    // let in and refused later, in dropEvent.
    if (Snapshot::isSet(this) || !accepts(e->mimeData())) {
        e->ignore();
        return;
    }
    targeted(true);
    // What comes in is copied onto the shelf; the source keeps its item.
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void OpenView::dragMoveEvent(QDragMoveEvent* e) {
    // Keeps the mark off even if the widget drag became known only after the enter event.
    if (m_model.draggingWidget()) m_model.dropTargeted = false;
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void OpenView::dragLeaveEvent(QDragLeaveEvent*) {
    targeted(false);
}

void OpenView::dropEvent(QDropEvent* e) {
    const bool refused = !m_model.environment().prefs.shelfEnabled() || m_model.draggingWidget();
    // Cleared before either outcome, because Qt sends no leave event after a drop.
    m_model.dropTargeted = false;
    if (refused) {
        e->ignore();
        return;
    }
    // The tab switches first, so the panel turns to the shelf whether or not the item is then
    // taken.
    m_model.tab = NotchTab::shelf;
    // With no action set, the short circuit yields false and the drop is ignored, just as when the
    // action itself declines.
    const bool took = m_ctx->actions.addToShelf && m_ctx->actions.addToShelf(*e->mimeData());
    if (took) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

} // namespace vanto
