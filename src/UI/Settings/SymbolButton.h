#pragma once

#include <QAbstractButton>
#include <QColor>
#include <string>

namespace vanto {

// A borderless button showing one symbol in a colour, with its help text as tooltip and
// accessible name.
class SymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    SymbolButton(std::string symbol, QColor color, const QString& help, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::string m_symbol;
    QColor m_color;
};

} // namespace vanto
