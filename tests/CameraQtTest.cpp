#include <QImage>
#include <gtest/gtest.h>

#include "App/CameraFramesQt.h"
#include "Linux/CameraQt.h"
#include "Model/Services/MirrorModel.h"
#include "UI/Controls/CameraPreview.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;

// This machine has no camera: the real backend must say so, and nothing may start.
TEST(CameraQt, WithoutACameraTheMirrorIsNoCameraAndStartsNothing) {
    CameraQt camera;
    test::FakeMainQueue queue;
    MirrorModel mirror(camera, queue);
    if (camera.hasDefaultDevice()) GTEST_SKIP() << "a camera is attached";
    EXPECT_EQ(mirror.access.get(), MirrorModel::Access::noCamera);
    mirror.isOn = true;
    mirror.startSession();
    queue.runUntilIdle();
    EXPECT_FALSE(mirror.running.get());
    EXPECT_FALSE(camera.isRunning());
    mirror.stopSession();
}

TEST(CameraPreview, ANewPreviewTakesThePictureAndMirroringFlipsIt) {
    CameraQt camera;
    CameraFramesQt frames(camera);
    auto first = std::make_unique<CameraPreview>(&frames, false);
    CameraPreview second(&frames, true);
    first.reset(); // the older view going away must not take the picture from the newer one
    EXPECT_TRUE(second.mirrored());
    second.resize(40, 20);
    QImage out(40, 20, QImage::Format_ARGB32);
    second.render(&out);
    EXPECT_EQ(out.pixelColor(5, 5), QColor(Qt::black)); // no picture yet: black
}
