/*
 * Keeps the published access, running and isOn values in step with the camera. A session starts
 * only with access granted, isOn set and none running, and the first start also configures the
 * camera. Camera starts and stops go through one serial queue in the order asked, while running
 * changes at once, before the queued job has run.
 */
#include "Model/Services/MirrorModel.h"

namespace vanto {

MirrorModel::MirrorModel(Camera& camera, MainQueue& queue) : m_camera(camera), m_main(queue), m_queue(queue) {
    refreshAccess();
    m_stopped = m_camera.onStopped([this] {
        // stopSession() clears running first, so a stop that was asked for ends here; only an
        // unexpected one goes on to the restart below.
        if (!running.get() || m_camera.isRunning()) return;
        running = false;
        if (!isOn.get()) return;
        std::weak_ptr<bool> weak = m_alive;
        m_main.after(Seconds(0.5), [this, weak] {
            auto a = weak.lock();
            if (a && *a) startSession();
        });
    });
}

MirrorModel::~MirrorModel() {
    *m_alive = false;
}

void MirrorModel::refreshAccess() {
    Access a = Access::unknown;
    switch (m_camera.authorization()) {
    case Camera::Authorization::notDetermined:
        a = Access::unknown;
        break;
    case Camera::Authorization::restricted:
    case Camera::Authorization::denied:
        a = Access::denied;
        break;
    case Camera::Authorization::authorized:
        a = Access::granted;
        break;
    case Camera::Authorization::other:
        a = Access::unknown;
        break;
    }
    // Permission without a device becomes noCamera, which makes startSession() return early.
    if (a == Access::granted && !m_camera.hasDefaultDevice()) a = Access::noCamera;
    access = a;
}

void MirrorModel::requestAccess() {
    std::weak_ptr<bool> weak = m_alive;
    m_camera.requestAccess([this, weak, &main = m_main](bool granted) {
        main.post([this, weak, granted] {
            auto a = weak.lock();
            if (!a || !*a) return;
            refreshAccess();
            if (!granted) return;
            refreshAccess();
            isOn = true;
            startSession();
        });
    });
}

void MirrorModel::startSession() {
    if (access.get() != Access::granted || !isOn.get() || running.get()) return;
    if (!m_configured) {
        if (m_camera.configure())
            m_configured = true;
        else
            access = Access::noCamera;
        if (!m_configured) return;
    }
    running = true;
    // Captures the camera and not this, so a queued job never touches the model.
    m_queue.async([&camera = m_camera] {
        if (!camera.isRunning()) camera.startRunning();
    });
}

void MirrorModel::stopSession() {
    if (!running.get()) return;
    running = false;
    m_queue.async([&camera = m_camera] {
        if (camera.isRunning()) camera.stopRunning();
    });
}

} // namespace vanto
