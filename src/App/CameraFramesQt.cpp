/*
 * Passes each frame request straight to the Qt camera, which keeps the observers by token; nothing
 * is stored here.
 */
#include "App/CameraFramesQt.h"

#include "Linux/CameraQt.h"

namespace vanto {

void CameraFramesQt::setFrameObserver(const void* token, std::function<void(const QImage&)> fn) {
    m_camera.setFrameObserver(token, std::move(fn));
}

void CameraFramesQt::clearFrameObserver(const void* token) { m_camera.clearFrameObserver(token); }

QImage CameraFramesQt::lastFrame() const { return m_camera.lastFrame(); }

} // namespace vanto
