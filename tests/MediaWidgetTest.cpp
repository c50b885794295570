/*
 * Checks the scrubber's position arithmetic as plain static functions, then the media card as a
 * whole on a CardRig. The card tests write the fields of MediaController directly and read the
 * result from the card's child controls. Clicks and drags go the other way, through the controller
 * to the fake process launcher, where they are read back as command lines. The fake clock stands
 * still unless a test moves it, so positions can be compared exactly.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <cmath>
#include <limits>

#include "CardRig.h"
#include "UI/Cards/MediaWidget.h"
#include "UI/Cards/Scrubber.h"
#include "UI/Controls/IconButton.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/OutputButton.h"
#include "UI/Controls/Palette.h"

using namespace vanto;
using namespace vanto::test;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

// Bad input has to give a drawable fraction: 30 of 120 is 0.25, values outside the track are
// clamped to 0 or 1, and a duration that is zero, negative, NaN or infinite gives 0. An infinite
// elapsed time counts as past the end, a NaN one as the start.
TEST(Scrubber, PositionMaths) {
    struct F {
        double elapsed, duration, fraction;
    };
    for (const F& c : {F{30, 120, 0.25}, F{0, 120, 0}, F{150, 120, 1}, F{-5, 120, 0}, F{30, 0, 0},
                       F{30, -10, 0}, F{30, kNaN, 0}, F{kNaN, 120, 0}, F{30, kInf, 0}, F{kInf, 120, 1}})
        EXPECT_DOUBLE_EQ(Scrubber::fraction(c.elapsed, c.duration), c.fraction)
            << c.elapsed << " " << c.duration;

    // No target (nullopt) differs from a target of 0: the first means the drag must not seek, the
    // second means the start of the track. Pixel 50 of 200 on a 120 s track is 30 s; a zero width
    // or a NaN position falls back to 0.
    struct D {
        double x, width, duration;
        bool canSeek;
        std::optional<double> target;
    };
    for (const D& c :
         {D{50, 200, 120, true, 30.0}, D{-40, 200, 120, true, 0.0}, D{900, 200, 120, true, 120.0},
          D{50, 0, 120, true, 0.0}, D{kNaN, 200, 120, true, 0.0}, D{50, 200, 120, false, std::nullopt},
          D{50, 200, 0, true, std::nullopt}, D{50, 200, kNaN, true, std::nullopt}})
        EXPECT_EQ(Scrubber::dragTarget(c.x, c.width, c.duration, c.canSeek), c.target)
            << c.x << " " << c.width;

    using L = std::optional<std::pair<QString, QString>>;
    // 81 s is 1:21 and 243 - 81 = 162 s remain, shown as -2:42.
    EXPECT_EQ(Scrubber::labels(81, 243), (L{{"1:21", "-2:42"}}));
    EXPECT_EQ(Scrubber::labels(250, 243), (L{{"4:10", "-0:00"}})); // never a negative remainder
    // Each label picks its own form: 3700 s needs hours, while the 3500 s left fit in minutes as
    // 58:20.
    EXPECT_EQ(Scrubber::labels(3700, 7200), (L{{"1:01:40", "-58:20"}}));
    // With an unknown position both sides read zero; the remainder is not the full 60 s.
    EXPECT_EQ(Scrubber::labels(kNaN, 60), (L{{"0:00", "-0:00"}}));
    EXPECT_EQ(Scrubber::labels(10, 0), std::nullopt);
    EXPECT_EQ(Scrubber::labels(10, -3), std::nullopt);
    EXPECT_EQ(Scrubber::labels(10, kNaN), std::nullopt);
}

namespace {
struct MediaCard : ::testing::Test {
    CardRig rig;
    MediaController& media = *rig.app->media;
    MediaWidget* card = static_cast<MediaWidget*>(rig.card(HomeWidget::media));
    // Declared after rig, so the stage is destroyed while the rig still exists.
    std::unique_ptr<CardStage> frame;

    // Anchors the position at 10 s on the fake clock's current time. A duration of 0 also turns
    // seeking off. The artist is left empty on purpose for the subtitle test.
    void play(double duration, bool playing = true) {
        media.track = Track{"Song", "", "Album", duration, "spotify"};
        media.canSeek = duration > 0;
        media.elapsedBase = 10;
        media.elapsedStamp = rig.env.queue.now();
        media.rate = 1;
        media.isPlaying = playing;
    }
    void show() { frame = std::make_unique<CardStage>(card, 290, false); }
    // The default y of 5 lies in the bar's row. A release carries no held buttons, since Qt
    // reports the state after the event. sendEvent delivers synchronously, so a stack event is
    // fine and the result can be checked at once.
    void mouse(QEvent::Type type, double x, double y = 5) {
        Scrubber* s = card->scrubber();
        QMouseEvent e(type, QPointF(x, y), s->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(s, &e);
    }
    // Joins the arguments of each spawned process with spaces, in launch order, so a test can
    // compare whole commands.
    std::vector<std::string> adapterCalls() const {
        std::vector<std::string> out;
        for (const auto& args : rig.processes.spawned) {
            std::string line;
            for (const auto& a : args)
                line += (line.empty() ? "" : " ") + a;
            out.push_back(line);
        }
        return out;
    }
};
} // namespace

TEST_F(MediaCard, NothingPlayingHasNoControls) {
    // The card has to be shown first: isVisible() is false for children of a hidden widget, and
    // the checks below would pass without proving anything.
    show();
    EXPECT_FALSE(card->showsTrack());
    EXPECT_FALSE(card->scrubber()->isVisible());
    EXPECT_FALSE(card->playButton()->isVisible());
    EXPECT_FALSE(card->outputButton()->isVisible());
}

TEST_F(MediaCard, FollowsTheTrackAndDrivesThePlayer) {
    show();
    // The track arrives after the card is on screen, so the card has to follow the model rather
    // than read it once.
    play(200);
    media.artwork = std::make_shared<FakeImage>(240, 240, Palette::systemPink());
    ASSERT_TRUE(card->showsTrack());
    EXPECT_EQ(card->title()->text(), "Song");
    EXPECT_EQ(card->subtitle()->text(), "Album"); // no artist: the album
    EXPECT_FALSE(card->artwork()->showsBadge());  // art without the player's icon
    media.appIcon = std::make_shared<FakeImage>(64, 64, Color::white());
    EXPECT_TRUE(card->artwork()->showsBadge());
    EXPECT_EQ(card->playButton()->symbol(), "pause.fill");
    EXPECT_GT(card->glowOpacity(), 0);
    EXPECT_TRUE(card->scrubber()->ticking());

    card->playButton()->click(); // flips at once through the adapter
    EXPECT_EQ(card->playButton()->symbol(), "play.fill");
    EXPECT_EQ(card->playButton()->toolTip(), "Play");
    EXPECT_EQ(card->glowOpacity(), 0);
    EXPECT_FALSE(card->scrubber()->ticking());
    card->previousButton()->click();
    card->nextButton()->click();
    card->artwork()->click();
    // In click order: play/pause, previous, next. The click on the artwork adds no command.
    EXPECT_EQ(adapterCalls(), (std::vector<std::string>{"send 2", "send 5", "send 4"}));
    EXPECT_EQ(rig.applications.opened, std::vector<std::string>{}); // the fake knows no such player

    media.canSkip = false;
    EXPECT_FALSE(card->previousButton()->isEnabled());
    EXPECT_FALSE(card->nextButton()->isEnabled());
    EXPECT_TRUE(card->playButton()->isEnabled());
}

TEST_F(MediaCard, DraggingShowsThePointerAndSeeksOnRelease) {
    // Paused, so the position depends on the drag and not on playback.
    play(200, false);
    show();
    const double w = card->scrubber()->width();
    ASSERT_GT(w, 0);
    mouse(QEvent::MouseButtonPress, w / 4);
    EXPECT_DOUBLE_EQ(*card->scrubber()->dragging(), 50);
    EXPECT_DOUBLE_EQ(card->scrubber()->shownElapsed(), 50);
    mouse(QEvent::MouseMove, -30); // off the bar: its start
    EXPECT_DOUBLE_EQ(*card->scrubber()->dragging(), 0);
    mouse(QEvent::MouseMove, w * 3); // far right: the end
    mouse(QEvent::MouseButtonRelease, w * 3);
    EXPECT_FALSE(card->scrubber()->dragging());
    EXPECT_DOUBLE_EQ(media.elapsed(rig.env.queue.now()), 200);
    // 200 s in microseconds, sent once; the press and the moves before the release send nothing.
    EXPECT_EQ(adapterCalls(), (std::vector<std::string>{"seek 200000000"}));
}

TEST_F(MediaCard, ATrackThatCannotSeekIgnoresDrags) {
    play(0); // a live stream
    show();
    mouse(QEvent::MouseButtonPress, 40);
    mouse(QEvent::MouseButtonRelease, 40);
    EXPECT_FALSE(card->scrubber()->dragging());
    EXPECT_TRUE(rig.processes.spawned.empty());
    // Below the bar's row the pointer is not the bar's.
    play(200);
    // The track can seek now, so y = 20 is the sole reason the press is ignored.
    mouse(QEvent::MouseButtonPress, 40, 20);
    EXPECT_FALSE(card->scrubber()->dragging());
}
