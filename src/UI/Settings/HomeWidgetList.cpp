/*
 * Shows a list of cards as fixed-height rows and turns clicks and drags into writes to the
 * settings. A published card list goes to rebuild, which replaces the rows; a published size
 * change only rechecks buttons through showSizes. A drop or a hide assigns the new list to m_prefs
 * and leaves the rows to be rebuilt from what is published. m_widgets, m_rows and m_sizes run in
 * parallel, so one index names the same card in each. A drag lives in m_pressed, m_dragging and
 * m_dropOffset from press to release, and endDrag clears it.
 */
#include "UI/Settings/HomeWidgetList.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

#include "Model/Shell/Prefs.h"
#include "UI/Controls/SymbolView.h"
#include "UI/Notch/HomeRow.h"
#include "UI/Settings/HomeSettings.h"
#include "UI/Settings/SettingsForm.h"
#include "UI/Settings/SymbolButton.h"

namespace vanto {

namespace {

QString titleOf(HomeWidget w) {
    const std::string_view t = title(w);
    return QString::fromUtf8(t.data(), int(t.size()));
}

// Hands the button group back through the reference so that makeRow can connect and keep it; the
// group is a child of the box and is deleted with it. Each button's id is its WidgetSize as an
// int, which makeRow casts back and showSizes looks up.
QWidget* sizePicker(QButtonGroup*& group, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("size"));
    box->setToolTip(QStringLiteral("Small, medium or large"));
    box->setAccessibleName(QStringLiteral("Size"));
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    group = new QButtonGroup(box);
    group->setExclusive(true);
    for (WidgetSize s : allCases<WidgetSize>()) {
        auto* b = new QToolButton(box);
        const std::string_view label = shortLabel(s);
        b->setText(QString::fromLatin1(label.data(), int(label.size())));
        b->setCheckable(true);
        b->setAutoRaise(false);
        b->setFixedSize(26, 22);
        b->setObjectName(QString::fromLatin1(rawValue(s).data(), int(rawValue(s).size())));
        group->addButton(b, int(s));
        h->addWidget(b);
    }
    return box;
}

} // namespace

HomeWidgetList::HomeWidgetList(Prefs& prefs, QWidget* parent) : QWidget(parent), m_prefs(prefs) {
    setObjectName(QStringLiteral("widgets"));
    m_bag += prefs.widgets.sink([this](const std::vector<HomeWidget>& list) { rebuild(list); });
    m_bag += prefs.widgetSizes.changes([this](const auto&) { showSizes(); });
}

void HomeWidgetList::rebuild(const std::vector<HomeWidget>& widgets) {
    // This comes first because m_pressed is an index into the old rows, and endDrag still lays
    // those out.
    endDrag();
    // A click on a row's own hide button can lead here while its signal is still being delivered,
    // so the rows are deleted later, not at once.
    for (QWidget* r : m_rows)
        r->deleteLater();
    m_rows.clear();
    m_sizes.clear();
    m_widgets = widgets;
    for (HomeWidget w : widgets)
        m_rows.push_back(makeRow(w));
    setFixedHeight(heightFor(widgets.size()));
    showSizes();
    placeRows();
    for (QWidget* r : m_rows)
        r->show();
}

QWidget* HomeWidgetList::makeRow(HomeWidget widget) {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 2, 12, 2);
    h->setSpacing(10);
    auto* grip = new SymbolView("line.3.horizontal", 15, Form::secondaryColor(*this));
    grip->setFixedSize(18, 18);
    grip->setCursor(Qt::OpenHandCursor);
    h->addWidget(grip);
    h->addWidget(Form::symbolTitle(std::string(HomeSettings::symbol(widget)), titleOf(widget)));
    h->addStretch(1);
    QButtonGroup* group = nullptr;
    h->addWidget(sizePicker(group, row));
    m_sizes.push_back(group);
    // idClicked comes from the user's clicks only, so the setChecked in showSizes writes nothing
    // back.
    connect(group, &QButtonGroup::idClicked, this,
            [this, widget](int id) { m_prefs.setSize(widget, WidgetSize(id)); });
    auto* hide = new SymbolButton("minus.circle.fill", QColor(255, 59, 48),
                                  QStringLiteral("Hide ") + titleOf(widget), row);
    hide->setObjectName(QStringLiteral("hide"));
    connect(hide, &QAbstractButton::clicked, this,
            [this, widget] { m_prefs.widgets = HomeRow::hide(m_prefs.widgets(), widget); });
    h->addWidget(hide);
    return row;
}

void HomeWidgetList::showSizes() {
    for (std::size_t i = 0; i < m_sizes.size() && i < m_widgets.size(); ++i) {
        if (QAbstractButton* b = m_sizes[i]->button(int(m_prefs.size(m_widgets[i])))) b->setChecked(true);
    }
}

void HomeWidgetList::placeRows() {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // The dragged row is placed by the pointer; a resize in mid-drag must not pull it back.
        if (m_dragging && m_pressed == i) continue;
        m_rows[i]->setGeometry(0, kPadding + int(i) * kRowHeight, width(), kRowHeight);
    }
}

void HomeWidgetList::resizeEvent(QResizeEvent*) {
    placeRows();
}

QWidget* HomeWidgetList::rowAt(std::size_t index) const {
    return index < m_rows.size() ? m_rows[index] : nullptr;
}

int HomeWidgetList::offsetAt(int y) const {
    const int n = int(m_rows.size());
    // Adding half a row rounds to the nearest gap: y 20 gives 33 / 34 = 0, and y 21 gives 34 / 34
    // = 1. Far below the list the clamp stops at n.
    const int gap = (y - kPadding + kRowHeight / 2) / kRowHeight;
    return std::clamp(y < kPadding ? 0 : gap, 0, n);
}

void HomeWidgetList::mousePressEvent(QMouseEvent* e) {
    const int y = e->position().toPoint().y() - kPadding;
    // Turning away heights outside the rows keeps the index below m_rows.size(). A press at 70 is
    // 66 here, so it takes row 66 / 34 = 1.
    if (e->button() != Qt::LeftButton || y < 0 || y >= int(m_rows.size()) * kRowHeight) {
        QWidget::mousePressEvent(e);
        return;
    }
    m_pressed = std::size_t(y / kRowHeight);
    m_pressAt = e->position().toPoint();
    e->accept();
}

void HomeWidgetList::mouseMoveEvent(QMouseEvent* e) {
    if (!m_pressed) return;
    const QPoint at = e->position().toPoint();
    if (!m_dragging) {
        // Below the platform's drag distance this still counts as a click, and nothing moves.
        if ((at - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
        m_dragging = true;
        m_rows[*m_pressed]->raise();
        setCursor(Qt::ClosedHandCursor);
    }
    // The dragged row follows the pointer; a line shows where it will land.
    const int top = kPadding + int(*m_pressed) * kRowHeight + (at.y() - m_pressAt.y());
    m_rows[*m_pressed]->move(0, std::clamp(top, 0, height() - kRowHeight));
    m_dropOffset = offsetAt(at.y());
    update();
}

void HomeWidgetList::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    // These are read before endDrag, which clears them. The offset counts gaps with the dragged
    // row still in its old place, so it runs from 0 to n, not to n - 1.
    const bool dropped = m_dragging;
    const std::size_t from = *m_pressed;
    const int offset = offsetAt(e->position().toPoint().y());
    endDrag();
    if (dropped) {
        m_prefs.widgets = HomeSettings::move(m_widgets, from, std::size_t(offset));
    } else {
        placeRows();
    }
}

void HomeWidgetList::endDrag() {
    m_pressed.reset();
    m_dragging = false;
    m_dropOffset = -1;
    unsetCursor();
    placeRows();
    update();
}

void HomeWidgetList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor line = palette().color(QPalette::Mid);
    line.setAlphaF(0.3);
    for (std::size_t i = 1; i < m_rows.size(); ++i) {
        const int y = kPadding + int(i) * kRowHeight;
        p.fillRect(QRect(12, y, width() - 24, 1), line);
    }
    if (!m_dragging || m_dropOffset < 0) return;
    // Gap 2 lies at 4 + 2 * 34 = 72, and the bar covers pixels 71 and 72.
    const int y = kPadding + m_dropOffset * kRowHeight;
    p.fillRect(QRect(10, y - 1, width() - 20, 2), palette().color(QPalette::Highlight));
}

} // namespace vanto
