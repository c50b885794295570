#pragma once

#include "UI/Controls/CameraFrames.h"

namespace vanto {

class CameraQt;

// The Qt camera's preview pictures for the views.
class CameraFramesQt final : public CameraFrames {
public:
    explicit CameraFramesQt(CameraQt& camera) : m_camera(camera) {}
    void setFrameObserver(const void* token, std::function<void(const QImage&)> fn) override;
    void clearFrameObserver(const void* token) override;
    QImage lastFrame() const override;

private:
    CameraQt& m_camera;
};

} // namespace vanto
