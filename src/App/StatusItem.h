#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <functional>

#include "Model/Shell/StatusMenu.h"

class QMenu;
class QSystemTrayIcon;

namespace vanto {

// The tray item: the drawn screen-with-a-notch image and one menu, rebuilt from the current state
// every time it opens. Where the desktop has no tray the item exists but nobody shows it.
// Main thread only.
class StatusItem : public QObject {
public:
    using State = std::function<StatusMenu::State()>;
    using Perform = std::function<void(StatusMenu::Action action, int tag)>;

    StatusItem(State state, Perform perform, QObject* parent = nullptr);
    ~StatusItem() override;

    // Adds the item (a new one, with a new empty menu and not dimmed) or removes it; showing an
    // item already shown does nothing. The tray icon itself comes once the desktop's tray watcher
    // has answered (TrayHostCheck); the menu is there at once.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // The paused look; only an item that exists takes it.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }

    // Empties the menu and builds it anew from the state.
    void rebuild();

    QMenu* menu() const { return m_menu; }
    QSystemTrayIcon* tray() const { return m_tray; }

    // The 18 by 14 point image at the given pixel ratio. Trays here do not tint template images, so
    // it is drawn in a light ink that reads on the usual dark panel.
    static QImage menuBarImage(qreal devicePixelRatio = 2, QColor ink = QColor(255, 255, 255));
    static QIcon icon(bool dimmed);

private:
    void fill(QMenu* menu, const std::vector<StatusMenu::Item>& items);
    void addTray();

    State m_state;
    Perform m_perform;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
    bool m_shown = false;
    bool m_dimmed = false;
};

} // namespace vanto
