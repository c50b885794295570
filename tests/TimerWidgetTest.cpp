/*
 * Drives the timer card with clicks, direct calls on the model and a hand-advanced queue, then
 * reads back its clock text, ring and button symbols. The fixture gives each test its own rig, so
 * no countdown leaks from one test into the next. Time moves through advance, which is why the
 * tests can expect exact strings and ring fractions. A countdown that ends or is stopped must
 * bring the card back to its presets.
 */
#include <gtest/gtest.h>

#include <QGridLayout>

#include "CardRig.h"
#include "Model/Services/TimerModel.h"
#include "UI/Cards/TimerWidget.h"
#include "UI/Controls/IconButton.h"

using namespace vanto;
using namespace vanto::test;

namespace {
// Members are built in the order they are declared: timer and card come out of rig, and frame
// takes card. Moving rig down would make the others read an object that is not built yet.
struct TimerCard : ::testing::Test {
    CardRig rig;
    TimerModel& timer = *rig.app->timer;
    TimerWidget* card = static_cast<TimerWidget*>(rig.card(HomeWidget::timer));
    CardStage frame{card, 176};
    void advance(double s) { rig.env.queue.advance(Seconds(s)); }
};
} // namespace

TEST_F(TimerCard, PresetsFillTwoRowsAndStartACountdownWithoutLabel) {
    ASSERT_FALSE(card->showsCountdown());
    const auto presets = card->presets();
    ASSERT_EQ(presets.size(), 6u);
    QStringList titles;
    for (auto* p : presets)
        titles << p->text();
    EXPECT_EQ(titles, (QStringList{"1 min", "5 min", "10 min", "25 min", "45 min", "1 h"}));
    // Three to a row, the same width each.
    EXPECT_EQ(presets[0]->y(), presets[2]->y());
    EXPECT_EQ(presets[3]->y(), presets[5]->y());
    EXPECT_GT(presets[3]->y(), presets[0]->y());
    EXPECT_NEAR(presets[0]->width(), presets[1]->width(), 1);

    // Index 1 is "5 min", so the total must be 5 * 60 = 300 s and the label empty.
    presets[1]->click();
    EXPECT_TRUE(card->showsCountdown());
    EXPECT_DOUBLE_EQ(timer.total(), 300);
    EXPECT_EQ(timer.label(), "");
    EXPECT_EQ(card->clockText(), "5:00");
}

TEST_F(TimerCard, TheClockRoundsUpAndTheRingFollowsTheTicks) {
    timer.start(60, "");
    advance(0.2);
    EXPECT_EQ(card->clockText(), "1:00"); // 59.8 s left
    advance(0.8);
    EXPECT_EQ(card->clockText(), "0:59"); // 59.0 s left
    // The ring shows the share that has passed, not the share left: 1 s of 60.
    EXPECT_NEAR(card->ringProgress(), 1.0 / 60, 1e-9);
    advance(58.8);
    // 0.2 + 0.8 + 58.8 = 59.8 s have passed. The remainder still rounds up to one second, so the
    // clock does not read 0:00 while the countdown runs.
    EXPECT_EQ(card->clockText(), "0:01"); // 0.2 s left
    advance(0.2);
    EXPECT_FALSE(card->showsCountdown()); // done: back to the presets
}

TEST_F(TimerCard, PauseResumeAddAndStopActOnTheCountdown) {
    timer.start(120, "");
    advance(60);
    IconButton* pause = card->pauseButton();
    EXPECT_EQ(pause->symbol(), "pause.fill");
    EXPECT_EQ(pause->toolTip(), "Pause");
    pause->click();
    ASSERT_FALSE(timer.isRunning());
    EXPECT_EQ(pause->symbol(), "play.fill");
    EXPECT_EQ(pause->toolTip(), "Resume");
    EXPECT_NEAR(card->ringProgress(), 0.5, 1e-9);

    // A paused minute more: both the time left and the total grow, so the ring falls back.
    card->addButton()->click();
    EXPECT_EQ(card->clockText(), "2:00");
    // 60 s have passed and the total is now 120 + 60 = 180 s, so the ring goes from 60/120 to
    // 60/180.
    EXPECT_NEAR(card->ringProgress(), 1.0 / 3, 1e-9);

    pause->click();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(pause->symbol(), "pause.fill");
    card->stopButton()->click();
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(card->showsCountdown());
}
