#pragma once

#include <QAbstractButton>
#include <functional>
#include <string>

#include "UI/Controls/HoverButton.h"

namespace vanto {

// A button of the shelf page's action column: a symbol and a title on a rounded plate that
// brightens under the pointer. Disabled, it is drawn faded.
class ShelfAction : public HoverButton {
    Q_OBJECT
public:
    ShelfAction(std::string symbol, QString title, QString help, std::function<void()> action,
                QWidget* parent = nullptr);
    void set(std::string symbol, QString title, QString help);
    const std::string& symbol() const { return m_symbol; }
    const QString& title() const { return m_title; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::string m_symbol;
    QString m_title;
};

// The small capsule buttons of the drop hint and the sending target ("Paste", "Open AirDrop").
class ShelfCapsuleButton : public QAbstractButton {
    Q_OBJECT
public:
    ShelfCapsuleButton(QString title, std::string symbol, QString help, std::function<void()> action,
                       QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_title;
    std::string m_symbol;
};

} // namespace vanto
