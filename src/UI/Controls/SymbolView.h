#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>
#include <string>

namespace vanto {

// A symbol glyph drawn at a pixel size, placed by alignment inside the widget. Without a colour it
// takes the surroundings' foreground.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(std::string symbol, double px, std::optional<QColor> color = std::nullopt,
               Qt::Alignment align = Qt::AlignCenter, QWidget* parent = nullptr);
    // A new symbol cross-fades over the old one while shown (the still state comes at once).
    void setSymbol(std::string symbol);
    const std::string& symbol() const { return m_symbol; }
    void setColor(std::optional<QColor> color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::string m_symbol;
    std::string m_previous;
    double m_progress = 1;
    QVariantAnimation m_swap;
    double m_px;
    std::optional<QColor> m_color;
    Qt::Alignment m_align;
};

} // namespace vanto
