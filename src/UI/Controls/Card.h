#pragma once

#include <QColor>
#include <QWidget>

class QVBoxLayout;

namespace vanto {

// The rounded tile a home card sits on: its content 12 pt in from every edge, at the top-leading
// corner, on white at 6.5 %. It fills whatever frame it is placed in.
class Card : public QWidget {
    Q_OBJECT
public:
    explicit Card(QWidget* content = nullptr, QWidget* parent = nullptr, bool fill = false);
    // With `fill` the content takes the whole padded frame (a column with spacers in it), else it
    // keeps its own size at the top-leading corner.
    void setContent(QWidget* content, bool fill = false);
    QWidget* content() const { return m_content; }
    static QColor fill();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

} // namespace vanto
