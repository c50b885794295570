#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vanto {

// The label of a reminder list's or a calendar's row: a dot in its colour, then its title as
// plain text (the title comes from outside).
class ListDotLabel : public QWidget {
    Q_OBJECT
public:
    ListDotLabel(const QString& title, QColor color, QWidget* parent = nullptr);
};

} // namespace vanto
