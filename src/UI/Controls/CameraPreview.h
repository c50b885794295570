#pragma once

#include <QImage>
#include <QWidget>

#include "UI/Controls/CameraFrames.h"

namespace vanto {

// Shows the camera picture, filling the view and cropped, optionally mirrored left to right. The
// newest preview of a camera takes the picture away from any older one.
class CameraPreview : public QWidget {
public:
    CameraPreview(CameraFrames* camera, bool mirrored, QWidget* parent = nullptr);
    ~CameraPreview() override;
    void setMirrored(bool mirrored);
    bool mirrored() const { return m_mirrored; }
    // Rounds the picture's corners (continuous with what lies beneath); 0 keeps it square.
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CameraFrames* m_camera;
    bool m_mirrored;
    double m_radius = 0;
    QImage m_frame;
};

} // namespace vanto
