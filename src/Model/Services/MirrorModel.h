#pragma once

#include "Core/Published.h"
#include "Model/Services/SerialQueue.h"
#include "Ports/Camera.h"
#include "Ports/MainQueue.h"

namespace vanto {

// The camera mirror: permission, a session configured on demand, started and stopped off the main
// thread, and restarted when it stops by itself while the mirror is wanted.
class MirrorModel {
public:
    enum class Access { unknown, granted, denied, noCamera };

    MirrorModel(Camera& camera, MainQueue& queue);
    ~MirrorModel();

    Published<Access> access{Access::unknown};
    Published<bool> running{false};
    Published<bool> isOn{false};

    void refreshAccess();
    void requestAccess();
    void startSession();
    void stopSession();

    bool configured() const { return m_configured; }
    Camera& camera() { return m_camera; }

private:
    Camera& m_camera;
    MainQueue& m_main;
    SerialQueue m_queue;
    bool m_configured = false;
    Subscription m_stopped;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace vanto
