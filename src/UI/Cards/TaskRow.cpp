/*
 * Draws one task as a tick, a title and an optional second line, and passes clicks and menu
 * requests to callbacks its owner sets. A click only reports the task: the look changes when the
 * owner calls setTicked or setRefusal, which store the state and ask for a repaint. The second
 * line holds the refusal if there is one, otherwise the due text, worked out from the injected
 * clock on each paint.
 */
#include "UI/Cards/TaskRow.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "UI/Cards/TasksWidget.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"

namespace vanto {

namespace {
constexpr double kTick = 13, kSpacing = 7;

QFont titleFont(bool struck) {
    QFont f = Fonts::text(11.5, QFont::Medium);
    f.setStrikeOut(struck);
    return f;
}
QFont dueFont() {
    return Fonts::text(10);
}

// The round tick: an empty ring, or filled in the list's colour once ticked.
class TickButton : public QAbstractButton {
public:
    // Tab focus leaves out click focus, so ticking with the mouse does not take the keyboard from
    // a text field.
    TickButton(const Color& color, QWidget* parent) : QAbstractButton(parent), m_color(color) {
        setToolTip(QStringLiteral("Done"));
        setAccessibleName(QStringLiteral("Done"));
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(int(kTick) + 2, int(kTick) + 2);
    }
    // Plain state without a repaint of its own; whoever changes it must call update() as well.
    bool on = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Paint::drawSymbol(p, on ? "checkmark.circle.fill" : "circle", kTick, rect(),
                          on ? Paint::qcolor(m_color) : Paint::qcolor(Palette::dim()));
    }

private:
    Color m_color;
};
} // namespace

// m_hasDue reads m_task, not the parameter, because the parameter has been moved from by then.
// This relies on m_task being declared before m_hasDue in the class.
TaskRow::TaskRow(TaskItem task, std::function<TimePoint()> now, QWidget* parent)
    : QWidget(parent), m_task(std::move(task)), m_now(std::move(now)), m_hasDue(m_task.due.has_value()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Titles and notes come from other programs: shown as they stand, never as markup.
    setToolTip(Paint::plainToolTip(
        Paint::qstr(m_task.notes && !m_task.notes->empty() ? *m_task.notes : m_task.title)));
    auto* tick = new TickButton(m_task.color, this);
    tick->move(0, 0);
    m_tick = tick;
    // onTick is looked up at the click, so it may be set after construction or left empty.
    connect(m_tick, &QAbstractButton::clicked, this, [this] {
        if (onTick) onTick(m_task);
    });
}

void TaskRow::setTicked(bool ticked) {
    if (ticked == m_ticked) return;
    m_ticked = ticked;
    // The cast holds because the constructor puts nothing but a TickButton into m_tick.
    static_cast<TickButton*>(m_tick)->on = ticked;
    m_tick->update();
    update();
}

void TaskRow::setRefusal(const QString& reason) {
    m_refusal = reason;
    setToolTip(reason.isEmpty() ? QString() : reason.toHtmlEscaped());
    // A row without a due date gains a second line here, so the layout has to ask for its height
    // again.
    updateGeometry();
    update();
}

// Measures the title unstruck whatever the state, so ticking does not change the height. With a 16
// px title and a 13 px due line the row is 29 high; the tick's 15 is the least it can be.
QSize TaskRow::sizeHint() const {
    const double title = QFontMetricsF(titleFont(false)).height();
    const double due = m_hasDue || !m_refusal.isEmpty() ? QFontMetricsF(dueFont()).height() : 0;
    return {120, int(std::ceil(std::max(title + due, kTick + 2)))};
}

void TaskRow::resizeEvent(QResizeEvent*) {
    m_tick->move(0, 0);
}

void TaskRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Text starts at 13 + 2 + 7 = 22, so a row 120 wide leaves 98 for it. Below 22 the width is
    // held at 0 instead of going negative.
    const double x = kTick + 2 + kSpacing;
    const double w = std::max(0.0, width() - x);
    const QFont tf = titleFont(m_ticked);
    const QFontMetricsF tm(tf);
    p.setFont(tf);
    p.setPen(m_ticked ? Paint::qcolor(Palette::dim()) : QColor(Qt::white));
    p.drawText(QPointF(x, tm.ascent()), tm.elidedText(Paint::qstr(m_task.title), Qt::ElideRight, w));
    if (!m_refusal.isEmpty()) {
        const QFontMetricsF dm(dueFont());
        p.setFont(dueFont());
        p.setPen(Paint::qcolor(Palette::systemOrange()));
        p.drawText(QPointF(x, tm.height() + dm.ascent()), dm.elidedText(m_refusal, Qt::ElideRight, w));
        return;
    }
    if (!m_hasDue) return;
    const TimePoint now = m_now();
    const auto text = TasksWidget::dueText(m_task, now);
    if (!text) return;
    const QFont df = dueFont();
    const QFontMetricsF dm(df);
    p.setFont(df);
    QColor red = Paint::qcolor(Palette::systemRed());
    red.setAlphaF(0.9f);
    p.setPen(TasksWidget::isOverdue(m_task, now) ? red : Paint::qcolor(Palette::dim()));
    p.drawText(QPointF(x, tm.height() + dm.ascent()), dm.elidedText(*text, Qt::ElideRight, w));
}

void TaskRow::contextMenuEvent(QContextMenuEvent* e) {
    // The base class ignores the event, which lets it travel on to the parent widget.
    if (!onMenu) return QWidget::contextMenuEvent(e);
    onMenu(m_task, e->globalPos());
    e->accept();
}

} // namespace vanto
