#pragma once

#include <QImage>
#include <QMediaCaptureSession>
#include <QObject>
#include <QVideoSink>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "Core/ListenerList.h"
#include "Ports/Camera.h"

class QCamera;

namespace vanto {

// The camera through Qt Multimedia. Linux asks no per-application permission: a camera that
// exists may be used, so access is authorised and the device decides the rest.
class CameraQt final : public QObject, public Camera {
    Q_OBJECT
public:
    CameraQt();
    ~CameraQt() override;

    Authorization authorization() override;
    void requestAccess(std::function<void(bool)> done) override;
    bool hasDefaultDevice() override;
    bool configure() override;
    bool isRunning() override;
    void startRunning() override;
    void stopRunning() override;
    Subscription onStopped(std::function<void()> fn) override;

    // The one picture of the session goes to one view at a time: a new observer takes it away
    // from the one before. The token identifies the observer for clearing.
    void setFrameObserver(const void* token, std::function<void(const QImage&)> fn);
    void clearFrameObserver(const void* token);
    const QImage& lastFrame() const { return m_lastFrame; }

private:
    void reportStopped();
    // Made on the first configure: the capture machinery is heavy and noisy to start.
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QCamera> m_camera;
    std::atomic<bool> m_running{false};
    QImage m_lastFrame;
    const void* m_frameToken = nullptr;
    std::function<void(const QImage&)> m_frameObserver;
    ListenerList<> m_stopped;
};

} // namespace vanto
