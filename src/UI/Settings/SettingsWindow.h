#pragma once

#include <QObject>
#include <QRect>
#include <memory>
#include <optional>

#include "UI/Settings/SettingsEnvironment.h"
#include "UI/Settings/SettingsSelection.h"

class QTimer;

namespace vanto {

class SettingsView;

// The one settings window: built on first use, hidden when closed and shown again as it was, its
// frame kept between runs in the settings store. show(page) is the only way to open it.
// Main thread only.
class SettingsWindow : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Tessaryl Settings";

    explicit SettingsWindow(SettingsEnvironment env);
    ~SettingsWindow() override;

    // Closes every notch panel, chooses the page (keeping the current one without a page or for a
    // page this build lacks), builds the window on first use and brings it to the front.
    void show(std::optional<SettingsPage> page = std::nullopt);

    // None until first shown.
    SettingsView* window() const { return m_window.get(); }
    SettingsSelection& selection() { return m_selection; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void place();
    void saveFrameIfMoved();

    SettingsEnvironment m_env;
    SettingsSelection m_selection;
    std::unique_ptr<SettingsView> m_window;
    QTimer* m_saveLater = nullptr;
    // The frame last placed or saved, so an unmoved window writes nothing.
    QRect m_kept;
};

} // namespace vanto
