/*
 * Lays out a small filled circle and a plain-text title side by side, the circle being a private
 * widget that paints itself.
 */
#include "UI/Settings/ListDotLabel.h"

#include <QHBoxLayout>
#include <QPainter>

#include "UI/Settings/SettingsForm.h"

namespace vanto {

namespace {
class Dot : public QWidget {
public:
    explicit Dot(QColor color) : m_color(color) { setFixedSize(9, 9); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // With no outline the circle can fill the whole 9 by 9 square without a stroke being cut
        // at its edges.
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};
} // namespace

ListDotLabel::ListDotLabel(const QString& title, QColor color, QWidget* parent) : QWidget(parent) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    h->addWidget(new Dot(color), 0, Qt::AlignVCenter);
    h->addWidget(Form::text(title));
}

} // namespace vanto
