/*
 * Tests MirrorModel's session rules against a fake camera that counts configures, starts and
 * stops. Three things decide whether the camera runs: the access read from the camera, the user's
 * wish in isOn, and whether it is running already. Restarts and permission answers go through the
 * fake main queue, so tests have to advance or drain it before checking.
 */
#include <gtest/gtest.h>

#include "Model/Services/MirrorModel.h"
#include "fakes/FakeCamera.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace vanto::test;
using A = MirrorModel::Access;

TEST(MirrorModel, AccessFollowsTheAuthorisationAndTheCamera) {
    struct Case {
        Camera::Authorization auth;
        bool device;
        A access;
    } cases[] = {{Camera::Authorization::notDetermined, true, A::unknown},
                 {Camera::Authorization::restricted, true, A::denied},
                 {Camera::Authorization::denied, true, A::denied},
                 {Camera::Authorization::authorized, true, A::granted},
                 {Camera::Authorization::authorized, false, A::noCamera},
                 {Camera::Authorization::other, true, A::unknown}};
    for (const auto& c : cases) {
        FakeMainQueue q;
        FakeCamera cam;
        // Set before the model is built, because the constructor already reads the access.
        cam.auth = c.auth;
        cam.device = c.device;
        MirrorModel m(cam, q);
        EXPECT_EQ(m.access.get(), c.access);
    }
}

TEST(MirrorModel, StartsOnlyWhenAllowedWantedAndNotRunning) {
    FakeMainQueue q;
    FakeCamera cam;
    MirrorModel m(cam, q);
    m.startSession(); // not wanted
    EXPECT_FALSE(m.running.get());
    m.isOn = true;
    m.startSession();
    m.startSession(); // already running
    EXPECT_TRUE(m.running.get());
    EXPECT_EQ(cam.starts, 1);
    EXPECT_EQ(cam.configures, 1);
    m.stopSession();
    m.stopSession();
    EXPECT_EQ(cam.stops, 1);
    EXPECT_TRUE(m.isOn.get()); // stopping leaves the wish alone
    m.startSession();
    EXPECT_EQ(cam.configures, 1); // configured once for the life of the model

    cam.auth = Camera::Authorization::denied;
    m.refreshAccess();
    // Stopping first rules out the already-running case, so the start below can be refused for the
    // denied access alone.
    m.stopSession();
    m.startSession();
    EXPECT_FALSE(m.running.get());
}

TEST(MirrorModel, AnInputThatCannotBeAddedIsNoCameraUntilAccessIsReadAgain) {
    FakeMainQueue q;
    FakeCamera cam;
    cam.inputAddable = false;
    MirrorModel m(cam, q);
    m.isOn = true;
    m.startSession();
    EXPECT_EQ(m.access.get(), A::noCamera);
    EXPECT_FALSE(m.running.get());
    cam.inputAddable = true;
    m.refreshAccess();
    EXPECT_EQ(m.access.get(), A::granted);
    m.startSession();
    EXPECT_TRUE(m.running.get());
    // The failed attempt counts too: configuring is repeated until it has succeeded once.
    EXPECT_EQ(cam.configures, 2);
}

TEST(MirrorModel, ASessionThatKeepsStoppingIsRestartedUntilTheMirrorIsOff) {
    FakeMainQueue q;
    FakeCamera cam;
    MirrorModel m(cam, q);
    m.isOn = true;
    m.startSession();
    for (int i = 0; i < 3; ++i) {
        cam.dropOut();
        EXPECT_FALSE(m.running.get());
        // Just short of the half-second delay nothing has started; 0.02 s more, at 0.51 s, the
        // restart has happened.
        q.advance(Seconds(0.49));
        EXPECT_EQ(cam.starts, 1 + i);
        q.advance(Seconds(0.02));
        EXPECT_EQ(cam.starts, 2 + i);
        EXPECT_TRUE(m.running.get());
    }
    m.isOn = false;
    cam.dropOut();
    q.advance(Seconds(5));
    EXPECT_FALSE(m.running.get());
    // The first start plus three restarts; the drop after isOn went false adds none.
    EXPECT_EQ(cam.starts, 4);
}

TEST(MirrorModel, PermissionAnswersArriveOnTheMainQueue) {
    FakeMainQueue q;
    FakeCamera cam;
    cam.auth = Camera::Authorization::notDetermined;
    MirrorModel m(cam, q);
    m.requestAccess();
    cam.answer(false);
    EXPECT_EQ(m.access.get(), A::unknown); // not yet: the answer waits for the main queue
    q.runUntilIdle();
    EXPECT_EQ(m.access.get(), A::denied);
    EXPECT_FALSE(m.isOn.get());

    cam.auth = Camera::Authorization::notDetermined;
    // The model keeps its denied state until it reads the camera again.
    m.refreshAccess();
    m.requestAccess();
    cam.answer(true);
    q.runUntilIdle();
    EXPECT_EQ(m.access.get(), A::granted);
    // A granted request turns the mirror on and starts the session without a call to startSession
    // here.
    EXPECT_TRUE(m.isOn.get());
    EXPECT_TRUE(m.running.get());
}
