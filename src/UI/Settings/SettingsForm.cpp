/*
 * Builds the common parts of settings pages: a scrolling column of sections, boxes of rows with
 * drawn dividers, and the labels and rows that fill them. A page calls addSection for each group,
 * passes widgets to addRow, and calls finish last. The row helpers in Form return widgets without
 * a parent; addRow puts a row under the section's box, whose painting goes through its visible
 * children to place the dividers.
 */
#include "UI/Settings/SettingsForm.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "UI/Controls/Fonts.h"
#include "UI/Controls/SymbolView.h"

namespace vanto {

namespace {

constexpr int kRowHeight = 36;

// The rounded box behind a section's rows, with a hairline between each two visible rows.
class SectionBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::Base);
        QColor edge = palette().color(QPalette::Mid);
        edge.setAlphaF(0.45);
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
        // Moved in by half a pixel on each side, the 1-pixel outline falls on whole pixels and is
        // not cut off at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        edge.setAlphaF(0.3);
        p.setPen(QPen(edge, 1));
        bool first = true;
        for (QObject* o : children()) {
            // The box's layout is among its children too, and fails this cast. Since first changes
            // only at a visible row, hiding the top rows leaves no line above the next one.
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isHidden()) continue;
            if (!first) p.drawLine(QPointF(12, w->y() + 0.5), QPointF(width() - 12, w->y() + 0.5));
            first = false;
        }
    }
};

QLabel* captionLabel(const QString& text, qreal px, bool wrap, QWidget* parent) {
    auto* l = Form::text(text, wrap, parent);
    l->setFont(Fonts::text(px));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Form::secondaryColor(*l));
    l->setPalette(pal);
    return l;
}

} // namespace

FormSection::FormSection(const QString& header, const QString& footer, QWidget* parent) : QWidget(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    if (!header.isEmpty()) {
        auto* h = Form::text(header, false, this);
        h->setFont(Fonts::text(13, QFont::DemiBold));
        h->setContentsMargins(4, 0, 0, 0);
        v->addWidget(h);
    }
    m_box = new SectionBox(this);
    m_rows = new QVBoxLayout(m_box);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    v->addWidget(m_box);
    // The label is made even when the footer is empty, so that setFooter can fill and show it
    // later.
    m_footer = captionLabel(footer, 11, true, this);
    m_footer->setContentsMargins(4, 0, 4, 0);
    m_footer->setVisible(!footer.isEmpty());
    v->addWidget(m_footer);
}

// A row that the caller hid explicitly before adding it stays hidden.
QWidget* FormSection::addRow(QWidget* row) {
    row->setParent(m_box);
    m_rows->addWidget(row);
    // A row added to a section on show appears with it, not a turn of the event loop later.
    if (m_box->isVisible() && !(row->testAttribute(Qt::WA_WState_ExplicitShowHide) && row->isHidden()))
        row->show();
    return row;
}

void FormSection::clearRows() {
    // Later: a row's own control may be the one whose signal led here.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Until it is deleted the row is still a child of the box, so without this it would go
            // on being shown and given a divider.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands the item over to the caller; deleting it leaves the widget alone.
        delete item;
    }
}

void FormSection::setFooter(const QString& text) {
    m_footer->setText(text);
    m_footer->setVisible(!text.isEmpty());
}

SettingsForm::SettingsForm(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_sections = new QVBoxLayout(content);
    m_sections->setContentsMargins(20, 20, 20, 20);
    m_sections->setSpacing(18);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
}

FormSection* SettingsForm::addSection(const QString& header, const QString& footer) {
    auto* s = new FormSection(header, footer, widget());
    m_sections->addWidget(s);
    return s;
}

// Must follow the last addSection: the stretch takes up the spare height of a short page, and a
// section added later would land below it.
void SettingsForm::finish() {
    m_sections->addStretch(1);
}

namespace Form {

QLabel* text(const QString& text, bool wrap, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    return l;
}

QColor secondaryColor(const QWidget& w) {
    QColor c = w.palette().color(QPalette::WindowText);
    c.setAlphaF(0.58);
    return c;
}

QLabel* secondary(const QString& t, qreal px, bool wrap) {
    return captionLabel(t, px, wrap, nullptr);
}

QWidget* row(std::initializer_list<QWidget*> parts) {
    auto* r = new QWidget;
    r->setMinimumHeight(kRowHeight);
    auto* h = new QHBoxLayout(r);
    h->setContentsMargins(12, 6, 12, 6);
    h->setSpacing(10);
    for (QWidget* w : parts) {
        if (w) {
            h->addWidget(w);
        } else {
            h->addStretch(1);
        }
    }
    return r;
}

QWidget* symbolTitle(const std::string& symbol, const QString& title, bool dim) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(7);
    QLabel* label = dim ? secondary(title) : text(title);
    // The label is made first because a dim glyph takes its colour from it. secondaryColor sets
    // the alpha instead of multiplying it, so the already dimmed label gives 0.58 again, not 0.34.
    auto* glyph =
        new SymbolView(symbol, 15, dim ? std::optional<QColor>(secondaryColor(*label)) : std::nullopt);
    glyph->setFixedSize(18, 18);
    h->addWidget(glyph);
    h->addWidget(label);
    return w;
}

QWidget* row(const QString& title, QWidget* control) {
    return row({text(title), nullptr, control});
}

} // namespace Form

} // namespace vanto
