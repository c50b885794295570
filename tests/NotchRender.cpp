/*
 * Builds a complete notch view on the test environment, with fixed media, timer and battery values
 * and fixed clocks, and renders it to an image that comes out the same each time. The constructor
 * fills the context before it creates the view, and settle() brings queue, size and layout up to
 * date before a render.
 */
#include "NotchRender.h"

#include <QCoreApplication>

#include "UI/Controls/Fonts.h"
#include "UI/Controls/MusicBars.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/Snapshot.h"

namespace vanto::test {

NotchScene::NotchScene(NotchGeometry geometry) {
    Fonts::install();
    // Bars at a fixed instant, so renders repeat.
    MusicBars::setTimeSource([] { return 1000.25; });
    // Captures this, so the scene must stay at one address while the view uses the clock.
    ctx.clock = [this] { return env.queue.now(); };
    NotchContext::Values v;
    v.media.isPlaying = true;
    v.media.tint = Palette::systemPink();
    v.timer = {0.62, 272.4, true, "", 300};
    // Relative to the scene's own clock, so the time left is 95 minutes whatever the real time is.
    v.awake.endDate = env.queue.now() + std::chrono::minutes(95);
    v.battery = BatteryState{true, 0.62, true, true, false, std::nullopt, 48, false};
    v.shelfCount = 3;
    ctx.update(v);
    ctx.actions.dismissMoment = env.env->dismissMoment;
    model = std::make_unique<NotchModel>(1, geometry, *env.env);
    env.queue.runUntilIdle();
    root = std::make_unique<NotchRootView>(*model, &ctx);
    Snapshot::set(root.get(), true);
    settle();
}

NotchScene::~NotchScene() {
    // The view refers to the model and the context, so it goes first. The time source is shared by
    // the whole process and is put back for later tests.
    root.reset();
    MusicBars::setTimeSource({});
}

QSize NotchScene::panelSize() const {
    const Size s = model->shapeSize();
    // The closed notch of 185 by 32 gives a panel of 265 by 58.
    return {int(std::round(s.width + 80)), int(std::round(s.height + 26))};
}

void NotchScene::settle() {
    // First, because queued deliveries can change the shape from which the size below is taken.
    env.queue.runUntilIdle();
    root->resize(panelSize());
    root->settle();
    // Let layouts and deferred deletions run as they would before a frame is drawn.
    for (int i = 0; i < 3; ++i) {
        // Repeated because handling one event can post others, such as a layout request after a
        // deletion.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    root->ensurePolished();
    if (!root->isVisible()) {
        // Must be set before show(), so that the widget is laid out as visible without appearing
        // on screen.
        root->setAttribute(Qt::WA_DontShowOnScreen);
        root->show();
    }
    QCoreApplication::sendPostedEvents();
}

QImage NotchScene::render(bool backdrop) {
    return renderAt2x(*root, backdrop);
}

} // namespace vanto::test
