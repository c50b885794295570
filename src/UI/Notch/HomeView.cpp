/*
 * Shows the chosen cards in a row that scrolls sideways, with grips for dragging, size menus,
 * paging arrows and edge fades. relayout() turns the preference list into slots, widths and spring
 * targets; updateChrome() derives overflow, fades and arrows from these; place() writes the
 * springs' present values into geometry, again on ticker frames. A drag runs through shared state:
 * Grip sets draggingWidget, the view rewrites prefs.widgets as the pointer enters other cards, and
 * the change subscriptions lead back to relayout(). The drop, the return of exec() and a timer
 * watching the mouse button all clear draggingWidget.
 */
#include "UI/Notch/HomeView.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QMimeData>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "Model/Notch/HomeLayout.h"
#include "Model/Notch/NotchModel.h"
#include "Model/Shell/Prefs.h"
#include "UI/Controls/Card.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/PillButton.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Notch/HomeRow.h"
#include "UI/Notch/NotchContext.h"

namespace vanto {

// Grip ----------------------------------------------------------------------------------------------

Grip::Grip(HomeWidget widget, NotchModel& model, NotchContext* ctx, QWidget* parent)
    : QWidget(parent), m_widget(widget), m_model(model), m_ctx(ctx) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(70, 12);
    setToolTip(QString::fromStdString(HomeRow::gripHelp(widget)));
    setCursor(Qt::OpenHandCursor);
}

void Grip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The hover amount blends both looks: 0 gives a width of 26 and alpha 0.16, 1 gives 34 and
    // 0.55, and 0.5 gives 30 and 0.355. A snapshot takes the resting look.
    const double t = Snapshot::isSet(this) ? 0 : m_hover.amount();
    const double w = 26 + 8 * t;
    const double alpha = 0.16 + (0.55 - 0.16) * t;
    p.fillPath(Paint::capsule(QRectF((width() - w) / 2, (height() - 4) / 2.0, w, 4)), Paint::white(alpha));
}

void Grip::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && !Snapshot::isSet(this)) {
        m_pressAt = e->position().toPoint();
        m_pressed = true;
    }
}

void Grip::mouseMoveEvent(QMouseEvent* e) {
    // The flag can be left over from a press that ended without a drag, so the button state is
    // asked as well.
    if (!m_pressed || !(e->buttons() & Qt::LeftButton)) return;
    if ((e->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
    // Cleared first, so that further moves cannot start a second drag.
    m_pressed = false;
    startDrag();
}

void Grip::startDrag() {
    // Must be set before exec(), as dragEnterEvent() refuses a drag while this is empty.
    m_model.draggingWidget = m_widget;
    WidgetDrop::watchForEnd(m_model, window());
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setText(QString::fromStdString(HomeRow::payload(m_widget)));
    drag->setMimeData(mime);
    NotchModel& model = m_model; // the row may rebuild while the drag runs
    // exec() runs an event loop of its own and this grip may be gone when it returns, so no member
    // may be used after it.
    drag->exec(Qt::MoveAction);
    // The drag is over once exec returns, even where the button state reads stale afterwards.
    model.draggingWidget = std::nullopt;
}

void Grip::contextMenuEvent(QContextMenuEvent* e) {
    if (Snapshot::isSet(this)) return;
    (new WidgetMenu(m_widget, m_model.environment().prefs, m_ctx, this))->open(e->globalPos());
}

// Menu ----------------------------------------------------------------------------------------------

WidgetMenu::WidgetMenu(HomeWidget widget, Prefs& prefs, NotchContext* ctx, QWidget* owner)
    : PanelMenu(owner) {
    addSection(QStringLiteral("Size"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (WidgetSize s : allCases<WidgetSize>()) {
        QString label = QString::fromLatin1(rawValue(s).data(), int(rawValue(s).size()));
        // Needs a raw value that is not empty, as the first letter is replaced in place.
        label[0] = label[0].toUpper();
        QAction* a = addAction(label);
        a->setCheckable(true);
        a->setChecked(prefs.size(widget) == s);
        group->addAction(a);
        // The preferences are captured by reference here and in the Hide entry, so they must
        // outlive the menu.
        connect(a, &QAction::triggered, this, [&prefs, widget, s] { prefs.setSize(widget, s); });
    }
    addSeparator();
    const QString name = QString::fromUtf8(vanto::title(widget).data(), int(vanto::title(widget).size()));
    connect(addAction(QStringLiteral("Hide ") + name), &QAction::triggered, this,
            [&prefs, widget] { prefs.widgets = HomeRow::hide(prefs.widgets(), widget); });
    connect(addAction(QStringLiteral("Widget Settings\u2026")), &QAction::triggered, this, [ctx, widget] {
        NotchContext::run(ctx->actions.showSettings, std::string(widget == HomeWidget::ai ? "ai" : "home"));
    });
}

// Reordering ----------------------------------------------------------------------------------------

bool WidgetDrop::validateDrop() const {
    // The dragged card is known from the model, not from the text the drag carries.
    return model.draggingWidget().has_value();
}

// The new order is stored while the drag still runs, and the subscription on the preference moves
// the cards at once. When reorder() finds nothing to change, the preference is not written.
void WidgetDrop::dropEntered() const {
    if (auto next = HomeRow::reorder(prefs.widgets(), model.draggingWidget(), target)) prefs.widgets = *next;
}

bool WidgetDrop::performDrop() const {
    // The order was already stored by dropEntered(), so the drop has just the drag state left to
    // end.
    model.draggingWidget = std::nullopt;
    return true;
}

// Looks every 150 ms whether the left button is still down and clears the drag once it is not,
// wherever the pointer was let go. The timer belongs to the context object and ends with it; the
// model must outlive both.
void WidgetDrop::watchForEnd(NotchModel& model, QObject* context) {
    auto* timer = new QTimer(context);
    timer->setInterval(150);
    NotchModel* m = &model;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, m] {
        if (QGuiApplication::mouseButtons() & Qt::LeftButton) return;
        timer->stop();
        // Deleted later because this runs inside the timer's own signal.
        timer->deleteLater();
        m->draggingWidget = std::nullopt;
    });
    timer->start();
}

// Arrows --------------------------------------------------------------------------------------------

HomeArrow::HomeArrow(bool left, QWidget* parent) : QAbstractButton(parent), m_left(left) {
    setFixedSize(24, 24);
    setToolTip(left ? QStringLiteral("Earlier widgets") : QStringLiteral("More widgets"));
    setAccessibleName(toolTip());
    setCursor(Qt::ArrowCursor);
}

bool HomeArrow::hitButton(const QPoint& pos) const {
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    // 144 is the square of the radius 12, so the clickable area is the drawn circle. The corner at
    // 0, 0 lies 12 away on both axes, 288 in squares, and is outside.
    return d.x() * d.x() + d.y() * d.y() <= 144;
}

void HomeArrow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Paint::black(0.8));
    p.drawEllipse(QRectF(rect()));
    p.setPen(QPen(Paint::white(0.2), 1));
    p.setBrush(Qt::NoBrush);
    // Moved in by half the pen's width, so that the 1 pt line lies fully inside the widget.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    Paint::drawSymbol(p, m_left ? "chevron.left" : "chevron.right", 14, rect(), Qt::white);
}

// The row -------------------------------------------------------------------------------------------

namespace {
// Fades the row into the black surface over 28 pt at the edges that have more cards beyond them.
class EdgeFade : public QWidget {
public:
    explicit EdgeFade(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    HomeRow::Fade fade;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!fade.leading && !fade.trailing) return;
        QPainter p(this);
        // Over the black surface, black fading to clear is the same as the row fading out.
        const double k = 28.0 / std::max(1, width());
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, fade.leading ? Qt::black : Qt::transparent);
        g.setColorAt(k, Qt::transparent);
        g.setColorAt(1 - k, Qt::transparent);
        g.setColorAt(1, fade.trailing ? Qt::black : Qt::transparent);
        const int edge = std::min(width(), 28);
        if (fade.leading) p.fillRect(QRect(0, 0, edge, height()), g);
        if (fade.trailing) p.fillRect(QRect(width() - edge, 0, edge, height()), g);
    }
};
} // namespace

// One card's widgets with the springs for its place and width. The widgets belong to their Qt
// parents, the frame to the row and the rest to the frame, so whoever erases a slot must delete
// the frame too.
struct HomeView::Slot {
    QWidget* frame = nullptr; // the card's W x 150 frame
    QWidget* card = nullptr;
    Grip* grip = nullptr;
    Spring x;
    Spring w;
};

HomeView::HomeView(NotchModel& model, NotchContext* ctx, QWidget* parent)
    : QWidget(parent), m_model(model), m_ctx(ctx), m_prefs(model.environment().prefs) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_empty = new QWidget(this);
    auto* v = new QVBoxLayout(m_empty);
    v->setSpacing(8);
    v->addStretch(1);
    auto* title = new LineText(QStringLiteral("Home is empty"), Fonts::text(13, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title, 0, Qt::AlignHCenter);
    v->addWidget(new PillButton(QStringLiteral("Choose widgets"), std::string("square.grid.2x2"),
                                Color::white(),
                                [ctx] { NotchContext::run(ctx->actions.showSettings, std::string("home")); }),
                 0, Qt::AlignHCenter);
    v->addStretch(1);

    m_viewport = new QWidget(this);
    m_row = new QWidget(m_viewport);
    m_fade = new EdgeFade(this);
    m_leftArrow = new HomeArrow(true, this);
    m_rightArrow = new HomeArrow(false, this);
    // The target is worked out at the click from the current widths. Its index is used on the
    // preference list, which works because relayout() keeps m_widths in the same order and length
    // as that list.
    connect(m_leftArrow, &QAbstractButton::clicked, this, [this] {
        const auto a =
            HomeRow::arrows(m_widths, HomeRow::position(m_prefs.widgets(), m_first), pageWidth(), m_overflow);
        if (a.leading) setFirst(m_prefs.widgets()[*a.leading]);
    });
    connect(m_rightArrow, &QAbstractButton::clicked, this, [this] {
        const auto a =
            HomeRow::arrows(m_widths, HomeRow::position(m_prefs.widgets(), m_first), pageWidth(), m_overflow);
        if (a.trailing) setFirst(m_prefs.widgets()[*a.trailing]);
    });

    m_ticker.add(&m_offset);
    // Springs change values only; the widgets move when place() reads them.
    m_ticker.onFrame = [this] { place(); };
    m_snapTimer.setSingleShot(true);
    m_snapTimer.setInterval(150);
    connect(&m_snapTimer, &QTimer::timeout, this, &HomeView::snap);

    m_subscriptions += m_prefs.widgets.changes([this](const auto&) { relayout(true); });
    m_subscriptions += m_prefs.widgetSizes.changes([this](const auto&) { relayout(true); });
    // A drag's start and end need a layout too, to dim the dragged card and to restore it.
    m_subscriptions += model.draggingWidget.changes([this](const auto&) { relayout(true); });
    relayout(false);
}

// Defined here, where Slot is a complete type, as destroying the slots needs its full definition.
HomeView::~HomeView() = default;

bool HomeView::snapshot() const {
    return Snapshot::isSet(this);
}

double HomeView::pageWidth() const {
    // A view narrower than its two margins counts as a page of 0, not a negative one.
    return std::max(0, width() - 2 * pageMargin);
}

double HomeView::cardWidth(HomeWidget w) const {
    // A row of one card is that card's width; the environment's row width knows the AI columns.
    const auto& rowWidth = m_model.environment().contentWidth;
    return rowWidth ? rowWidth({w}) : HomeLayout::cardWidth(w, m_prefs, 0);
}

double HomeView::maxOffset() const {
    // Content of 900 on a page of 600 can scroll by 300; a row that fits cannot scroll.
    return std::max(0.0, m_content - pageWidth());
}

QWidget* HomeView::widget(HomeWidget w, NotchContext* ctx, NotchModel& model) {
    // The cards come with their services; a row built without them holds each place with an empty tile.
    if (ctx && ctx->card) return ctx->card(w, model);
    return new Card;
}

// Goes by m_order because the slots' map is sorted by key, not by place in the row.
std::vector<QWidget*> HomeView::cards() const {
    std::vector<QWidget*> out;
    for (const Key& k : m_order)
        out.push_back(m_slots.at(k)->card);
    return out;
}

std::vector<Grip*> HomeView::grips() const {
    std::vector<Grip*> out;
    for (const Key& k : m_order)
        out.push_back(m_slots.at(k)->grip);
    return out;
}

void HomeView::relayout(bool animated) {
    // Nothing moves gradually in a snapshot or in a hidden view; the cards are then put at their
    // final places at once.
    animated = animated && !snapshot() && isVisible();
    const auto& row = m_prefs.widgets();
    std::vector<Key> order;
    // Counts how often a card has come up, which makes the key unique when one is listed twice: a,
    // b, a becomes (a, 0), (b, 0), (a, 1), and both a's get slots of their own.
    std::map<HomeWidget, int> seen;
    for (HomeWidget w : row)
        order.push_back({w, seen[w]++});

    // Cards no longer listed go; new ones appear in place.
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (std::find(order.begin(), order.end(), it->first) == order.end()) {
            // Later, as the change may come from the card's own menu or drag.
            it->second->frame->hide();
            it->second->frame->deleteLater();
            // This destroys the slot's springs while the ticker was given their addresses, so the
            // ticker's list has to be built anew below before it is kicked.
            it = m_slots.erase(it);
        } else {
            ++it;
        }
    }
    m_widths.clear();
    double x = 0;
    const Spring::Curve curve{0.3, 0.85, 0};
    for (const Key& k : order) {
        const double w = cardWidth(k.first);
        m_widths.push_back(w);
        // The lookup creates an empty pointer for a key not seen before, which marks the card as
        // fresh.
        auto& slot = m_slots[k];
        const bool fresh = !slot;
        if (fresh) {
            slot = std::make_unique<Slot>();
            slot->frame = new QWidget(m_row);
            slot->card = widget(k.first, m_ctx, m_model);
            slot->card->setParent(slot->frame);
            slot->grip = new Grip(k.first, m_model, m_ctx, slot->frame);
            slot->x.setCurve(curve);
            slot->w.setCurve(curve);
            m_ticker.add(&slot->x);
            m_ticker.add(&slot->w);
            slot->frame->show();
        }
        // A fresh card starts at its final place, while cards already on show spring to theirs
        // from where they are.
        slot->x.setTarget(x, fresh || !animated);
        slot->w.setTarget(w, fresh || !animated);
        const bool dragged = m_model.draggingWidget() == k.first;
        if (dragged) {
            auto* fx = new QGraphicsOpacityEffect(slot->card);
            fx->setOpacity(0.45);
            // The card deletes the effect this one replaces, so repeated layouts during a drag do
            // not pile effects up.
            slot->card->setGraphicsEffect(fx);
        } else if (slot->card->graphicsEffect()) {
            slot->card->setGraphicsEffect(nullptr);
        }
        x += w + HomeRow::spacing;
    }
    // Slots that were removed also left the ticker's list.
    m_ticker.clear();
    m_ticker.add(&m_offset);
    for (auto& [k, s] : m_slots) {
        m_ticker.add(&s->x);
        m_ticker.add(&s->w);
    }
    // Has to be set before updateChrome() and place(), which both read it.
    m_order = order;
    // The loop adds a gap after the last card as well, which is taken off here: cards of 200 and
    // 300 leave x at 520 and a content width of 510.
    m_content = row.empty() ? 0 : x - HomeRow::spacing;
    updateChrome();
    if (animated) m_ticker.kick();
    place();
}

void HomeView::updateChrome() {
    const bool empty = m_order.empty();
    m_empty->setVisible(empty);
    m_viewport->setVisible(!empty);
    const double page = pageWidth();
    // A snapshot never counts as overflowing, so it shows no fades or arrows.
    m_overflow = !snapshot() && HomeRow::overflows(m_content, page);
    const std::size_t first = HomeRow::position(m_prefs.widgets(), m_first);
    auto* fade = static_cast<EdgeFade*>(m_fade);
    fade->fade = empty ? HomeRow::Fade{} : HomeRow::edgeFade(m_widths, first, page, m_overflow);
    fade->setVisible(!empty);
    fade->update();
    const auto arrows = HomeRow::arrows(m_widths, first, page, m_overflow);
    fadeArrow(m_leftArrow, !empty && arrows.leading.has_value());
    fadeArrow(m_rightArrow, !empty && arrows.trailing.has_value());
    // A row that fits again goes back to its start; otherwise it would stay shifted, as
    // wheelEvent() no longer scrolls it.
    if (!m_overflow && m_offset.target() != 0) m_offset.setTarget(0, true);
    setAcceptDrops(!snapshot());
}

// An arrow that is fading out is still visible to Qt, so the "leaving" property marks it. Such an
// arrow counts as not showing, and a call to show it starts a new fade instead of returning early.
void HomeView::fadeArrow(HomeArrow* arrow, bool shown) {
    // With nobody to see a fade, the final state is set directly and leftovers of an earlier fade
    // are removed.
    if (snapshot() || !isVisible()) {
        arrow->setGraphicsEffect(nullptr);
        arrow->setProperty("leaving", false);
        arrow->setVisible(shown);
        return;
    }
    const bool showing = arrow->isVisible() && !arrow->property("leaving").toBool();
    if (shown == showing) return;
    auto* fx = qobject_cast<QGraphicsOpacityEffect*>(arrow->graphicsEffect());
    if (!fx) {
        fx = new QGraphicsOpacityEffect(arrow);
        fx->setOpacity(shown ? 0 : 1);
        arrow->setGraphicsEffect(fx);
    }
    auto* anim = new QPropertyAnimation(fx, "opacity", arrow);
    anim->setDuration(150);
    // Starts from the present opacity, so an arrow called back halfway does not jump.
    anim->setStartValue(fx->opacity());
    anim->setEndValue(shown ? 1.0 : 0.0);
    arrow->setProperty("leaving", !shown);
    if (shown) arrow->show();
    connect(anim, &QAbstractAnimation::finished, arrow, [arrow, shown] {
        // The property is asked again at the end, since the arrow may have been called back during
        // the fade and must then stay.
        if (!shown && arrow->property("leaving").toBool()) {
            arrow->hide();
            arrow->setProperty("leaving", false);
        }
        if (shown) arrow->setGraphicsEffect(nullptr);
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void HomeView::place() {
    const int page = int(pageWidth());
    m_empty->setGeometry(pageMargin, 0, page, height());
    m_viewport->setGeometry(pageMargin, 0, page, std::max(height(), int(HomeRow::cardHeight)));
    m_fade->setGeometry(m_viewport->geometry());
    const int rowH = int(HomeRow::cardHeight);
    // Scrolling moves the whole row to the left inside the viewport, which cuts it off at the
    // page's edges. An offset of 210 puts the row at x -210.
    m_row->setGeometry(-int(std::round(m_offset.value())), 0, std::max(int(std::ceil(m_content)), page),
                       rowH);
    for (const Key& k : m_order) {
        Slot& s = *m_slots.at(k);
        // The frame takes the spring's width, so a card changing size grows or shrinks step by
        // step.
        const int w = int(std::round(s.w.value()));
        s.frame->setGeometry(int(std::round(s.x.value())), 0, w, rowH);
        s.card->setGeometry(0, 0, w, rowH);
        // The grip stands over the card's top edge, raised by a point.
        s.grip->move((w - s.grip->width()) / 2, -1);
        // Raised above the card, which would otherwise cover it and take its mouse events.
        s.grip->raise();
    }
    // Half the row less half the arrow's 24, so 75 - 12 = 63. The same 12 below centres the arrows
    // on the page's left and right edges.
    const int mid = rowH / 2 - 12;
    m_leftArrow->move(pageMargin - 12, mid);
    m_rightArrow->move(pageMargin + page - 12, mid);
    m_leftArrow->raise();
    m_rightArrow->raise();
}

// Makes a card the first of the page and scrolls to it; none, or a card no longer listed, means
// the start of the row. With widths 200, 300 and 250 on a page of 400, the third card begins at
// 210 + 310 = 520, but the content of 770 lets the row scroll only to 370.
void HomeView::setFirst(std::optional<HomeWidget> w, bool animated) {
    m_first = w;
    const std::size_t i = HomeRow::position(m_prefs.widgets(), w);
    double x = 0;
    for (std::size_t j = 0; j < i && j < m_widths.size(); ++j)
        x += m_widths[j] + HomeRow::spacing;
    // The scroll stops at its end even when the card's edge cannot reach the leading edge; the
    // assigned card stays the one named, so the arrows keep paging from it.
    m_offset.setCurve({0.35, 0.9, 0});
    m_offset.setTarget(std::min(x, maxOffset()), !animated || snapshot());
    updateChrome();
    m_ticker.kick();
    place();
}

std::optional<HomeWidget> HomeView::cardAt(QPoint pos) const {
    // Mapping into the row takes the scroll offset into account. A point in the gap between two
    // cards finds none.
    const QPoint inRow = m_row->mapFrom(this, pos);
    for (const Key& k : m_order)
        if (m_slots.at(k)->frame->geometry().contains(inRow)) return k.first;
    return std::nullopt;
}

void HomeView::snap() {
    if (!m_overflow || m_order.empty()) return;
    // Rest with the nearest card's leading edge at the page's leading edge.
    const double at = m_offset.value();
    double x = 0, best = 0, bestDistance = 1e18;
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i < m_widths.size(); ++i) {
        // Measured to where the row can really stop, not to the card's own edge. With cards at 0,
        // 210 and 520 and an end at 370, an offset of 300 is 300, 90 and 70 away, so the third
        // wins.
        const double d = std::abs(std::min(x, maxOffset()) - at);
        // Being strictly nearer is required, so among cards that share the end position the first
        // one is taken.
        if (d < bestDistance) {
            bestDistance = d;
            best = x;
            bestIndex = i;
        }
        x += m_widths[i] + HomeRow::spacing;
    }
    (void)best;
    setFirst(m_prefs.widgets()[bestIndex]);
}

void HomeView::wheelEvent(QWheelEvent* e) {
    if (snapshot() || !m_overflow) {
        // Left unaccepted, so the event can go on to the parent widget.
        e->ignore();
        return;
    }
    QPoint d = e->pixelDelta();
    // For devices that report no pixels: a usual wheel step of 120 becomes 60 pt.
    if (d.isNull()) d = e->angleDelta() / 2;
    // Sideways movement wins; without it an up and down wheel scrolls the row as well.
    const int delta = d.x() != 0 ? d.x() : d.y();
    // Follows the wheel directly without a spring and stays between the start and the end of the
    // row.
    m_offset.setTarget(std::clamp(m_offset.value() - delta, 0.0, maxOffset()), true);
    place();
    // Starting again restarts the wait, so the row snaps to a card once 150 ms pass without a
    // wheel event.
    m_snapTimer.start();
    e->accept();
}

void HomeView::dragEnterEvent(QDragEnterEvent* e) {
    // Only a card of this row is taken; everything else goes to the panel around.
    if (snapshot() || !m_model.draggingWidget()) {
        e->ignore();
        return;
    }
    // Forgets the card of an earlier pass, so that the first one under the pointer counts as
    // entered.
    m_entered.reset();
    e->acceptProposedAction();
}

void HomeView::dragMoveEvent(QDragMoveEvent* e) {
    if (!m_model.draggingWidget()) {
        e->ignore();
        return;
    }
    const auto card = cardAt(e->position().toPoint());
    // Move events repeat while the pointer rests on a card, so the row is reordered just when the
    // card under it changes.
    if (card && card != m_entered) WidgetDrop{*card, m_model, m_prefs}.dropEntered();
    m_entered = card;
    e->setDropAction(Qt::MoveAction);
    e->accept();
}

void HomeView::dragLeaveEvent(QDragLeaveEvent*) {
    m_entered.reset();
}

void HomeView::dropEvent(QDropEvent* e) {
    // A drop in a gap is ignored, yet the order reached during the drag stays, as it was stored on
    // the way.
    const auto card = cardAt(e->position().toPoint());
    m_entered.reset();
    if (card && WidgetDrop{*card, m_model, m_prefs}.validateDrop()) {
        WidgetDrop{*card, m_model, m_prefs}.performDrop();
        e->setDropAction(Qt::MoveAction);
        e->accept();
        return;
    }
    e->ignore();
}

void HomeView::resizeEvent(QResizeEvent*) {
    // The page's width decides the overflow, so this comes first; it may set the offset back to 0,
    // which place() then applies.
    updateChrome();
    place();
}

void HomeView::showEvent(QShowEvent*) {
    updateChrome();
    place();
}

} // namespace vanto
