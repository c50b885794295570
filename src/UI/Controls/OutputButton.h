#pragma once

#include <QAbstractButton>
#include <QAction>
#include <functional>

#include "Core/Published.h"
#include "Model/Services/VolumeMonitor.h"
#include "UI/Controls/HoverButton.h"

class QMenu;

namespace vanto {

// A menu item that runs a closure when chosen.
class MenuAction : public QAction {
public:
    MenuAction(const QString& title, std::function<void()> run, QObject* parent = nullptr);
    std::function<void()> run;
};

// The menu that chooses where sound plays. Like every menu of the application it holds an open
// notch open while it is up (the application's menu tracker counts it).
namespace OutputMenu {
// Lists the outputs afresh and pops the menu up at the pointer, without blocking; it deletes itself
// when closed and closes when owner goes (see PanelMenu).
void show(VolumeMonitor& volume, QWidget* owner = nullptr);
// The menu itself: the title, then one checkable item per output (the current one checked).
QMenu* build(VolumeMonitor& volume, QWidget* owner = nullptr);
} // namespace OutputMenu

// Shows the current output's symbol (and, with showName, its name and an up-down chevron) and
// opens the output menu.
class OutputButton : public HoverButton {
public:
    OutputButton(VolumeMonitor& volume, bool showName, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void outputChanged();

    VolumeMonitor& m_volume;
    bool m_showName;
    Subscription m_output;
};

} // namespace vanto
