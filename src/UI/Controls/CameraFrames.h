#pragma once

#include <QImage>
#include <functional>

namespace vanto {

// The camera's preview pictures as the views see them. One observer per token; a newer observer
// takes the pictures away from older ones.
class CameraFrames {
public:
    virtual ~CameraFrames() = default;
    virtual void setFrameObserver(const void* token, std::function<void(const QImage&)> fn) = 0;
    virtual void clearFrameObserver(const void* token) = 0;
    // The newest picture, or a null image before the first one.
    virtual QImage lastFrame() const = 0;
};

} // namespace vanto
