#pragma once

#include <QWidget>

#include "Core/Published.h"

class QAbstractButton;
class QLabel;

namespace vanto {

class CameraFrames;
class CameraPreview;
class MirrorModel;
class Prefs;

// The Mirror card: the camera's live picture filling the card while the mirror is on, a button to
// start it, or why it cannot start. The camera runs only while the picture is shown: when it goes
// (the panel closes, the card hides or goes away) the mirror turns off.
class MirrorWidget : public QWidget {
    Q_OBJECT
public:
    // Without camera pictures the preview stays black.
    MirrorWidget(MirrorModel& mirror, Prefs& prefs, CameraFrames* camera, QWidget* parent = nullptr);
    ~MirrorWidget() override;

    CameraPreview* preview() const { return m_preview; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void showPreview();
    void dropPreview();
    // The picture went away: the mirror is off and the session stops.
    void turnOff();
    void placePreview();
    // Paging the home row moves the card out of sight without hiding it; out of sight counts as gone.
    void watchPlace(bool on);
    void checkInSight();

    MirrorModel& m_mirror;
    Prefs& m_prefs;
    CameraFrames* m_camera;
    CameraPreview* m_preview = nullptr;
    QAbstractButton* m_offButton = nullptr;
    QWidget* m_start = nullptr;
    QLabel* m_message = nullptr;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
