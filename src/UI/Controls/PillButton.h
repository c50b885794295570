#pragma once

#include <QAbstractButton>
#include <functional>
#include <optional>
#include <string>

#include "Core/Color.h"

namespace vanto {

// A capsule button with a title and an optional symbol. A white tint gives the light style (white
// text on a faint capsule); any other tint a strong capsule with black text.
class PillButton : public QAbstractButton {
    Q_OBJECT
public:
    PillButton(QString title, std::optional<std::string> symbol, Color tint, std::function<void()> action,
               QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QColor fillColor(const Color& tint);
    static QColor textColor(const Color& tint);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_title;
    std::optional<std::string> m_symbol;
    Color m_tint;
};

} // namespace vanto
