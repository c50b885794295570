#pragma once

#include <optional>
#include <string>

#include "Core/Published.h"
#include "Model/Services/BatteryState.h"
#include "UI/Controls/Card.h"

class QLabel;
class QSlider;

namespace vanto {

class BatteryMonitor;
class LevelBar;
class LineText;
struct Moment;
class OutputButton;
class SymbolView;
class VolumeMonitor;

// The charge in large digits with the plug's bolt beside it on the same baseline.
class ChargeLine : public QWidget {
    Q_OBJECT
public:
    explicit ChargeLine(QWidget* parent = nullptr);
    void set(const QString& percent, bool plugged);
    const QString& percent() const { return m_percent; }
    bool showsBolt() const { return m_plugged; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_percent;
    bool m_plugged = false;
};

// The battery's charge and status (or "On power" without one), the sound output and its volume.
class BatteryWidget : public Card {
    Q_OBJECT
public:
    // `moment` is the hub's current moment: a volume moment moves the slider.
    BatteryWidget(BatteryMonitor& battery, VolumeMonitor& volume, Published<std::optional<Moment>>& moment,
                  QWidget* parent = nullptr);

    // The line under the charge.
    static std::string status(const BatteryState& state);

    // The level the slider shows, 0 to 1.
    double volume() const { return m_volume; }
    QSlider* slider() const { return m_slider; }
    LevelBar* levelBar() const { return m_bar; }
    ChargeLine* charge() const { return m_charge; }
    QLabel* statusLabel() const { return m_status; }
    QWidget* noBattery() const { return m_noBattery; }
    OutputButton* outputButton() const { return m_output; }

protected:
    void showEvent(QShowEvent*) override;

private:
    void batteryChanged(const BatteryState& state);
    void momentChanged(const std::optional<Moment>& moment);
    void showVolume(double level);
    void userMoved(int value);

    BatteryMonitor& m_battery;
    VolumeMonitor& m_volumeMonitor;
    double m_volume = 0;
    QWidget* m_withBattery = nullptr;
    ChargeLine* m_charge = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_noBattery = nullptr;
    OutputButton* m_output = nullptr;
    QSlider* m_slider = nullptr;
    QWidget* m_barBox = nullptr;
    LevelBar* m_bar = nullptr;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
