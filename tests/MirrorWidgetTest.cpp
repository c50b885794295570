/*
 * Runs the mirror card with a real MirrorModel and Prefs over a fake camera, and looks at what a
 * user would see. Clicks on the card change the model, which starts or stops the fake camera;
 * pictures reach the preview separately, through FakeFrames. The central rule is that the camera
 * must not outlive the visible picture, whether the card is switched off, hidden, destroyed or
 * paged away. Model work may wait on the fake queue, so it is drained before the results are
 * checked.
 */
#include <QLabel>
#include <gtest/gtest.h>

#include "CardTestSupport.h"
#include "Model/Services/MirrorModel.h"
#include "Model/Shell/Prefs.h"
#include "UI/Cards/MirrorWidget.h"
#include "UI/Controls/CameraFrames.h"
#include "UI/Controls/CameraPreview.h"
#include "fakes/FakeCamera.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;

namespace {

// Pictures as the camera would hand them to the view: red on the left half, blue on the right.
class FakeFrames final : public CameraFrames {
public:
    // Holds one observer; a new registration replaces the one before it.
    void setFrameObserver(const void* token, std::function<void(const QImage&)> fn) override {
        m_token = token;
        m_fn = std::move(fn);
    }
    void clearFrameObserver(const void* token) override {
        // A token that is no longer current is ignored, so an old view that goes late cannot
        // remove the callback of the view that replaced it.
        if (token == m_token) m_fn = nullptr;
    }
    QImage lastFrame() const override { return m_last; }
    // Stores the picture before calling the observer, so lastFrame() already agrees with it inside
    // the callback. Without an observer the picture is still kept.
    void deliver() {
        m_last = QImage(64, 48, QImage::Format_RGB32);
        m_last.fill(Qt::blue);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 32; ++x)
                m_last.setPixel(x, y, qRgb(255, 0, 0));
        if (m_fn) m_fn(m_last);
    }

private:
    const void* m_token = nullptr;
    std::function<void(const QImage&)> m_fn;
    QImage m_last;
};

struct MirrorCard {
    test::FakeMainQueue queue;
    test::FakeDefaultsStore store;
    Prefs prefs{store, [] { return Prefs::ToolsOnMachine{}; }};
    test::FakeCamera camera;
    FakeFrames frames;
    std::unique_ptr<MirrorModel> mirror;
    MirrorWidget* card = nullptr;
    // Declared last so that it goes first, while the model, the camera and the queue still exist.
    std::unique_ptr<test::CardFrame> frame;

    explicit MirrorCard(Camera::Authorization auth = Camera::Authorization::authorized, bool device = true) {
        // The model reads the access in its constructor, so the camera is set up beforehand.
        camera.auth = auth;
        camera.device = device;
        mirror = std::make_unique<MirrorModel>(camera, queue);
        build();
    }
    // Makes a new card and frame over the same model and prefs, the way a panel opens again. A
    // test that has reset the frame calls this before touching card again.
    void build() {
        card = new MirrorWidget(*mirror, prefs, &frames);
        frame = std::make_unique<test::CardFrame>(card, QSize(140, 150));
    }
    // What the card shows: its message, or whether the Mirror button or the picture is there.
    QString shows() const {
        // The order decides the answer: the picture wins, then the Mirror button, and a label's
        // text counts when neither is there. An empty string means that nothing was found.
        if (card->preview()) return QStringLiteral("preview");
        if (test::shown(test::button(card, QStringLiteral("Mirror")))) return QStringLiteral("Mirror");
        for (auto* l : card->findChildren<QLabel*>())
            if (test::shown(l)) return l->text();
        return {};
    }
    // A point at 30 % of the width and half the height is well inside the left half and away from
    // the corners.
    QRgb left(const QImage& img) const { return img.pixel(int(img.width() * 0.3), img.height() / 2); }
};

} // namespace

TEST(MirrorWidget, EachAccessStateWithRenders) {
    struct Case {
        Camera::Authorization auth;
        bool device;
        const char* shows;
        const char* render;
    };
    // The last two rows look the same on purpose: being granted access does not turn the camera
    // on, the user still has to press Mirror.
    for (const Case& c : std::vector<Case>{
             {Camera::Authorization::authorized, false, "No camera found", "card-mirror-no-camera"},
             {Camera::Authorization::denied, true, "Camera is off for Tessaryl", "card-mirror-denied"},
             {Camera::Authorization::notDetermined, true, "Mirror", "card-mirror-unknown"},
             {Camera::Authorization::authorized, true, "Mirror", "card-mirror-off"}}) {
        MirrorCard m(c.auth, c.device);
        EXPECT_EQ(m.shows(), QString::fromUtf8(c.shows)) << c.render;
        EXPECT_FALSE(test::button(m.card, QStringLiteral("Settings")))
            << "there is no privacy pane to open here";
        m.frame->render(c.render);
    }
}

TEST(MirrorWidget, FirstUseShowsThePictureOnceGrantedWithoutASecondTap) {
    MirrorCard m(Camera::Authorization::notDetermined);
    test::button(m.card, QStringLiteral("Mirror"))->click();
    // Asserted, because the answer below makes sense only for a pending request.
    ASSERT_TRUE(m.camera.pendingRequest) << "the system is asked";
    m.camera.answer(true);
    m.queue.runUntilIdle();
    EXPECT_EQ(m.shows(), QStringLiteral("preview"));
    EXPECT_TRUE(m.camera.runningNow);
    EXPECT_EQ(m.camera.starts, 1) << "the second start finds the session running";
}

TEST(MirrorWidget, ThePictureStartsMirrorsAndStopsWhenItGoes) {
    MirrorCard m;
    test::button(m.card, QStringLiteral("Mirror"))->click();
    m.queue.runUntilIdle();
    EXPECT_TRUE(m.mirror->isOn());
    EXPECT_TRUE(m.camera.runningNow);
    ASSERT_TRUE(m.card->preview());
    m.frame->render("card-mirror-starting");

    // Delivered after the preview exists, so that there is a view to receive it.
    m.frames.deliver();
    const QImage flipped = m.frame->render("card-mirror-preview-flipped");
    EXPECT_GT(qBlue(m.left(flipped)), 200) << "mirrored: the right of the picture shows on the left";
    // No new picture is delivered: the changed setting alone has to turn the drawing round.
    m.prefs.mirrorFlip = false;
    const QImage straight = m.frame->render("card-mirror-preview");
    EXPECT_GT(qRed(m.left(straight)), 200);
    EXPECT_EQ(qAlpha(straight.pixel(10 * 2 + 1, 10 * 2 + 1)), 255) << "the panel's black";
    // The left half of the unflipped picture is pure red, so a red value below 10 shows that the
    // picture does not cover this corner pixel.
    EXPECT_LT(qRed(straight.pixel(10 * 2 + 1, 10 * 2 + 1)), 10) << "the corners are rounded";

    // The button on the picture turns it off.
    test::button(m.card, QStringLiteral("Turn the camera off"))->click();
    m.queue.runUntilIdle();
    EXPECT_FALSE(m.mirror->isOn());
    EXPECT_FALSE(m.camera.runningNow);
    EXPECT_EQ(m.shows(), QStringLiteral("Mirror"));

    // Hiding the card (the tab or the panel goes) stops it too.
    test::button(m.card, QStringLiteral("Mirror"))->click();
    m.queue.runUntilIdle();
    m.card->hide();
    // The camera stops although nobody pressed the off button.
    m.queue.runUntilIdle();
    EXPECT_FALSE(m.mirror->isOn());
    EXPECT_FALSE(m.camera.runningNow);

    // A panel that closes with the picture shown, and opens again: the camera is off, Mirror shows.
    m.card->show();
    test::button(m.card, QStringLiteral("Mirror"))->click();
    m.queue.runUntilIdle();
    // Makes sure the camera is on, or the checks after the reset would pass without proving
    // anything.
    ASSERT_TRUE(m.camera.runningNow);
    // Destroys the frame with the picture still showing, with no hide() call from the test.
    m.frame.reset();
    m.queue.runUntilIdle();
    EXPECT_FALSE(m.mirror->isOn());
    EXPECT_FALSE(m.camera.runningNow);
    m.build();
    EXPECT_EQ(m.shows(), QStringLiteral("Mirror"));
}

TEST(MirrorWidget, PagingTheCardOutOfSightTurnsTheCameraOff) {
    MirrorCard m;
    // The home row: a strip inside the page that pages by moving, the card in it.
    auto* row = new QWidget(&m.frame->holder);
    row->setGeometry(0, 0, 160, 170);
    // setParent() hides a widget in Qt, which is why the card is shown again below.
    m.card->setParent(row);
    m.card->setGeometry(10, 10, 140, 150);
    row->show();
    m.card->show();
    test::button(m.card, QStringLiteral("Mirror"))->click();
    m.queue.runUntilIdle();
    ASSERT_TRUE(m.camera.runningNow);
    // The card now spans x from -90 to 50, so a strip of 50 pixels is still in view.
    row->move(-100, 0); // partly in sight: it stays on
    test::CardFrame::settle();
    EXPECT_TRUE(m.mirror->isOn());
    // Now it spans -390 to -250, wholly outside the page. Neither the card nor the row is hidden,
    // so the card has to notice the move itself.
    row->move(-400, 0);
    test::CardFrame::settle();
    m.queue.runUntilIdle();
    EXPECT_FALSE(m.mirror->isOn());
    EXPECT_FALSE(m.camera.runningNow);
}
