#pragma once

#include <QObject>
#include <functional>
#include <set>

namespace vanto {

// Tells when any menu or popover (a popup window) of the application opens and closes, so the notch
// stays open under it. One destroyed while open counts as closed; one shown twice without closing
// counts once.
class MenuTracker : public QObject {
public:
    explicit MenuTracker(QObject* parent = nullptr);
    // Starts watching every menu of the application.
    void install();

    std::function<void()> onBegin;
    std::function<void()> onEnd;

    int openCount() const { return static_cast<int>(m_open.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closed(QObject* menu);
    std::set<QObject*> m_open;
};

} // namespace vanto
