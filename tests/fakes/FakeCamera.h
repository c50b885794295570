/*
 * Plays a camera session in memory: starting and stopping flip a flag and count the calls, while a
 * permission request is parked until the test answers it. A session ended through dropOut reaches
 * the onStopped listener; one ended through stopRunning does not.
 */
#pragma once

#include <functional>
#include <map>

#include "Ports/Camera.h"

namespace vanto::test {

class FakeCamera final : public Camera {
public:
    ~FakeCamera() override;
    Authorization auth = Authorization::authorized;
    bool device = true;
    bool inputAddable = true;
    bool runningNow = false;
    int configures = 0, starts = 0, stops = 0;
    std::function<void(bool)> pendingRequest;

    Authorization authorization() override { return auth; }
    void requestAccess(std::function<void(bool)> done) override { pendingRequest = std::move(done); }
    bool hasDefaultDevice() override { return device; }
    bool configure() override {
        ++configures;
        return device && inputAddable;
    }
    bool isRunning() override { return runningNow; }
    void startRunning() override {
        ++starts;
        runningNow = true;
    }
    void stopRunning() override {
        ++stops;
        runningNow = false;
    }
    Subscription onStopped(std::function<void()> fn) override {
        m_onStopped = std::move(fn);
        return Subscription([this] { m_onStopped = nullptr; });
    }
    // The session stops by itself (a camera unplugged).
    void dropOut() {
        runningNow = false;
        if (m_onStopped) m_onStopped();
    }
    // Needs an earlier requestAccess, since calling an empty std::function throws. The new status
    // is set first, so the callback already sees it, and the request is moved out so that the
    // callback can ask again.
    void answer(bool granted) {
        auth = granted ? Authorization::authorized : Authorization::denied;
        auto f = std::move(pendingRequest);
        f(granted);
    }

private:
    std::function<void()> m_onStopped;
};

} // namespace vanto::test
