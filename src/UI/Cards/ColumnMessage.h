#pragma once

#include <QString>
#include <QWidget>

namespace vanto {

class AIUsageService;

// What a column of the AI card says when it has no limits to show.
struct ColumnNote {
    QString title;
    QString detail;
    bool refresh = false; // with the button that asks for the limits now
    friend bool operator==(const ColumnNote&, const ColumnNote&) = default;
};

// A column's message: the title, the reason wrapped below it and, when asked, the refresh button.
class ColumnMessage : public QWidget {
    Q_OBJECT
public:
    ColumnMessage(const ColumnNote& note, AIUsageService& ai, QWidget* parent = nullptr);
};

} // namespace vanto
