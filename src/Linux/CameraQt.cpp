#include "Linux/CameraQt.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QVideoFrame>

namespace vanto {

CameraQt::CameraQt() = default;

CameraQt::~CameraQt() = default;

Camera::Authorization CameraQt::authorization() {
    return Authorization::authorized;
}

void CameraQt::requestAccess(std::function<void(bool)> done) {
    done(true);
}

bool CameraQt::hasDefaultDevice() {
    return !QMediaDevices::defaultVideoInput().isNull();
}

bool CameraQt::configure() {
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) return false;
    if (!m_session) {
        m_session = std::make_unique<QMediaCaptureSession>();
        m_sink = std::make_unique<QVideoSink>();
        m_session->setVideoSink(m_sink.get());
        connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            m_lastFrame = frame.toImage();
            if (m_frameObserver) m_frameObserver(m_lastFrame);
        });
    }
    auto camera = std::make_unique<QCamera>(device);
    // A medium picture is plenty for a small mirror.
    QCameraFormat best;
    for (const QCameraFormat& f : device.videoFormats()) {
        const QSize s = f.resolution();
        if (s.width() <= 640 && (best.isNull() || s.width() > best.resolution().width())) best = f;
    }
    if (!best.isNull()) camera->setCameraFormat(best);
    connect(camera.get(), &QCamera::activeChanged, this, [this](bool active) {
        if (active) return;
        m_running = false;
        reportStopped();
    });
    connect(camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error e, const QString&) {
        if (e == QCamera::NoError) return;
        m_running = false;
        reportStopped();
    });
    m_session->setCamera(camera.get());
    m_camera = std::move(camera);
    return true;
}

// Asked from the mirror's worker while Qt's camera lives on the main thread: the answer is the
// session as last asked for, kept apart from the camera, and cleared on the main thread when the
// camera stops by itself.
bool CameraQt::isRunning() {
    return m_running.load();
}

// Qt's camera belongs to the main thread; the start and stop calls come from a worker.
void CameraQt::startRunning() {
    m_running = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_camera)
                m_camera->start();
            else
                m_running = false;
        },
        Qt::QueuedConnection);
}

void CameraQt::stopRunning() {
    m_running = false;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_camera) m_camera->stop();
        },
        Qt::QueuedConnection);
}

Subscription CameraQt::onStopped(std::function<void()> fn) {
    return m_stopped.add(std::move(fn));
}

void CameraQt::reportStopped() {
    m_stopped.notify();
}

void CameraQt::setFrameObserver(const void* token, std::function<void(const QImage&)> fn) {
    m_frameToken = token;
    m_frameObserver = std::move(fn);
}

void CameraQt::clearFrameObserver(const void* token) {
    if (m_frameToken != token) return;
    m_frameToken = nullptr;
    m_frameObserver = nullptr;
}

} // namespace vanto
