/*
 * Checks the battery card in two parts: its status line as a pure function of a BatteryState, and
 * the live widget in a rig with a model and recorded audio. The widget tests assign the battery
 * state or the current moment on the model, then look at the card's child controls. The list of
 * volume writes tells whether the card merely followed the system or changed the volume itself.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>

#include "CardRig.h"
#include "Model/Services/BatteryMonitor.h"
#include "Model/Services/VolumeMonitor.h"
#include "UI/Cards/BatteryWidget.h"
#include "UI/Controls/LevelBar.h"

using namespace vanto;
using namespace vanto::test;

namespace {
// Fixes the battery as present and half full. The initialiser goes by position, so swapping two
// flags in BatteryState would still compile and quietly change what the cases below mean.
BatteryState state(bool plugged, bool charging, bool full, std::optional<int> toEmpty,
                   std::optional<int> toFull, bool lowPower) {
    return BatteryState{true, 0.5, plugged, charging, full, toEmpty, toFull, lowPower};
}
} // namespace

TEST(BatteryWidget, StatusLines) {
    struct Case {
        BatteryState s;
        const char* text;
    };
    // The cases pin down which fact wins. Full beats everything else, and a known time beats the
    // plain wording. Low power is not mentioned while charging; on battery it is added to a known
    // time (125 minutes reads 2 h 5 min) or fills the line when there is none.
    const Case cases[] = {
        {state(true, false, true, {}, {}, false), "Charged"},
        {state(true, true, true, {}, 30, false), "Charged"}, // full wins over a time to full
        {state(true, true, false, {}, {}, false), "Charging"},
        {state(true, false, false, {}, {}, false), "Plugged in, not charging"},
        {state(true, true, false, {}, 34, false), "Full in 34 min"},
        {state(true, true, false, {}, 120, true), "Full in 2 h"},
        {state(false, false, false, {}, {}, true), "Low Power Mode"},
        {state(false, false, false, {}, {}, false), "On battery"},
        {state(false, false, false, 125, {}, true), "About 2 h 5 min left \u00b7 Low Power"},
        {state(false, false, false, 45, {}, false), "About 45 min left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatteryWidget::status(c.s), c.text);
}

namespace {
// Members are initialised in the order written: battery and card are both taken from rig, so rig
// has to stay first. The stage comes last and is therefore destroyed before the rig.
struct BatteryCard : ::testing::Test {
    CardRig rig;
    BatteryMonitor& battery = *rig.app->battery;
    // The cast is unchecked and relies on the rig giving a BatteryWidget for this kind of card.
    BatteryWidget* card = static_cast<BatteryWidget*>(rig.card(HomeWidget::battery));
    std::unique_ptr<CardStage> frame;
    void show(bool still = false) { frame = std::make_unique<CardStage>(card, 160, still); }
    // Keeps the second half of each recorded write, the level, in the order the writes were made.
    std::vector<float> writes() const {
        std::vector<float> out;
        for (auto& w : rig.audio.volumeWrites)
            out.push_back(w.second);
        return out;
    }
};
} // namespace

TEST_F(BatteryCard, ChargeAndStatusOrThePlugWithoutABattery) {
    battery.state = BatteryState{true, 1.0, true, false, true, {}, {}, false};
    show();
    EXPECT_TRUE(card->charge()->isVisible());
    EXPECT_EQ(card->charge()->percent(), "100%");
    EXPECT_TRUE(card->charge()->showsBolt());
    EXPECT_EQ(card->statusLabel()->text(), "Charged");
    EXPECT_FALSE(card->noBattery()->isVisible());

    // Assigned while the card is on screen, without another show(): the card has to follow the
    // state by itself.
    battery.state = BatteryState{true, 0.62, true, false, false, {}, {}, false};
    EXPECT_TRUE(card->charge()->showsBolt()); // plugged in, not charging: still the bolt
    EXPECT_EQ(card->statusLabel()->text(), "Plugged in, not charging");

    battery.state = BatteryState{};
    EXPECT_FALSE(card->charge()->isVisible());
    EXPECT_TRUE(card->noBattery()->isVisible());
    EXPECT_TRUE(card->slider()->isVisible()); // the sound part stays
}

TEST_F(BatteryCard, TheSliderSetsTheVolumeOnlyOnTheUsersMoves) {
    // Set before the card is shown, because the card takes its starting volume on appearing.
    rig.audio.setLevel(1, 0.3f);
    show();
    EXPECT_NEAR(rig.app->volume->volume, 0.3, 1e-6);
    EXPECT_DOUBLE_EQ(card->volume(), rig.app->volume->volume); // taken on appearing
    // The slider counts in thousandths, so a volume of 0.3 is position 300.
    EXPECT_EQ(card->slider()->value(), 300);

    // A volume moment (a muted device's key press among them) moves the slider and sets nothing,
    // so it can never unmute the device.
    rig.app->moment = Moment(Moment::Volume{0.8, true});
    EXPECT_EQ(card->slider()->value(), 800);
    // Neither a moment of another kind nor the clearing of the moment may move the slider.
    rig.app->moment = Moment(Moment::Brightness{0.1});
    rig.app->moment = std::nullopt;
    EXPECT_EQ(card->slider()->value(), 800);
    EXPECT_TRUE(writes().empty());

    // triggerAction stands for the user's hand, unlike a change of value from code. One page step
    // takes 800 to 790, which must reach the device as a single write of 0.79.
    card->slider()->triggerAction(QAbstractSlider::SliderPageStepSub);
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_NEAR(writes()[0], 0.79, 1e-6);

    // While the user holds the slider, echoes of the system do not pull it away.
    card->slider()->setSliderDown(true);
    rig.app->moment = Moment(Moment::Volume{0.2, false});
    EXPECT_EQ(card->slider()->value(), 790);
    card->slider()->setSliderDown(false);
}

TEST_F(BatteryCard, AStillPictureShowsAFixedLevel) {
    // The device is at 0.1 while the bar must show 0.6, so the two cannot be confused.
    rig.audio.setLevel(1, 0.1f);
    show(true);
    EXPECT_FALSE(card->slider()->isVisible());
    ASSERT_TRUE(card->levelBar()->isVisible());
    EXPECT_DOUBLE_EQ(card->levelBar()->level(), 0.6);
}
