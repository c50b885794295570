#pragma once

#include <QColor>
#include <QWidget>

namespace vanto {

// A column's head: the tool's coloured dot and name, and a short faint text at the far end.
class ToolHeader : public QWidget {
    Q_OBJECT
public:
    ToolHeader(QString name, QColor color, QString trailing, QWidget* parent = nullptr);
    const QString& trailing() const { return m_trailing; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_name;
    QColor m_color;
    QString m_trailing;
};

} // namespace vanto
