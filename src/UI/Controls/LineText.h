#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <optional>

namespace vanto {

// One line of plain text that shrinks down to a minimum scale before it is cut with an ellipsis.
// Outside text is never read as markup.
class LineText : public QWidget {
    Q_OBJECT
public:
    LineText(QString text, QFont font, std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);
    void setText(QString text);
    const QString& text() const { return m_text; }
    void setColor(std::optional<QColor> color);
    void setMonospacedDigits(bool on) {
        m_mono = on;
        updateGeometry();
    }
    void setMinimumScale(double s) { m_minScale = s; }
    void setAlignment(Qt::Alignment a) {
        m_align = a;
        update();
    }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QFont m_font;
    std::optional<QColor> m_color;
    bool m_mono = false;
    double m_minScale = 1;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace vanto
