/*
 * Drives an AppModel on a fake main queue, so a moment's display time passes when a test advances
 * the clock rather than in real time. The fixture stands in for the surroundings: flags it owns
 * answer the model's questions about pause, pointer and key tap, and two lists record tap calls
 * and published moments. Tests show moments directly or through the service handlers, then advance
 * the queue and look at what is up, what was published and whether expiry work is pending. The
 * last tests cover the choice of live activity and the work that start() puts off to the next
 * turn.
 */
#include <gtest/gtest.h>

#include "Model/Shell/AppModel.h"
#include "Model/Shell/Moment.h"
#include "Model/Shell/Prefs.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using test::FakeDefaultsStore;
using test::FakeMainQueue;

namespace {

// Member order matters. The model is built from the queue, the preferences and the fake ports, so
// they stand before it and outlive it. The subscription comes last and is therefore destroyed
// first, while the list its callback writes to still exists.
class AppModelTest : public ::testing::Test {
protected:
    // The callback hands back a value-initialised ToolsOnMachine, so the preferences learn nothing
    // through it about the machine that runs the tests.
    AppModelTest()
        : prefs(store, [] { return Prefs::ToolsOnMachine{}; }), model(queue, prefs, fakes.ports()) {
        // Without a visible notch show() drops the moment, so tests start with one and the
        // dropping test takes it away.
        model.hasAnyNotchVisible = true;
        // These callbacks read the fixture's flags at the time of the call, so a test changes what
        // the model sees by assigning a flag, even between two advances of the queue.
        model.isPaused = [this] { return paused; };
        model.isPointerOverNotch = [this] { return pointerOver; };
        model.keyTap.isActive = [this] { return tapActive; };
        model.keyTap.isTrusted = [this] { return trusted; };
        // Enabling also sets tapActive, as a real switch would, so the model's next isActive
        // question gets true. The volume test relies on that to see a single "enable" over two
        // changes.
        model.keyTap.enable = [this] {
            tapActive = true;
            tapCalls.push_back("enable");
        };
        model.keyTap.disable = [this] {
            tapActive = false;
            tapCalls.push_back("disable");
        };
        // Records publications, not just the latest value, so tests can count repeats of an equal
        // moment and prove that a dropped one published nothing.
        sub = model.moment.changes([this](const std::optional<Moment>& m) { published.push_back(m); });
    }
    // An empty result means no moment is up. This lets a test compare directly with an optional
    // expectation, where nullopt stands for "nothing raised".
    std::optional<Moment::Kind> kind() const {
        if (!model.moment()) return std::nullopt;
        return model.moment()->kind();
    }

    FakeMainQueue queue;
    FakeDefaultsStore store;
    Prefs prefs;
    test::FakeHubPorts fakes;
    AppModel model;
    // Trust is granted by default, so a test about missing access has to withdraw it first.
    bool paused = false, pointerOver = false, tapActive = false, trusted = true;
    std::vector<std::string> tapCalls;
    std::vector<std::optional<Moment>> published;
    Subscription sub;
};

CalendarEvent meeting() {
    CalendarEvent e;
    e.id = "e1";
    e.title = "Design review";
    return e;
}

} // namespace

// Checks both sides of the limit: the moment is still up one millisecond before its time and gone
// at it. A timer moment, for example, is checked at 5.999 s and at 6 s. A case ends with nothing
// up, so the next one starts from an empty model.
TEST_F(AppModelTest, EachMomentEndsAfterItsDisplayTime) {
    BatteryState b;
    OutputDevice d{7, "Headphones", OutputDevice::Kind::headphones};
    TaskItem t;
    const std::pair<Moment, double> cases[] = {
        {Moment(Moment::Volume{0.3, false}), 1.6},
        {Moment(Moment::Brightness{0.5}), 1.6},
        {Moment(Moment::Power{b}), 3},
        {Moment(Moment::LowBattery{b}), 5},
        {Moment(Moment::Output{d}), 3},
        {Moment(Moment::Meeting{meeting()}), 8},
        {Moment(Moment::TrackChange{"a", "b"}), 3},
        {Moment(Moment::Task{t}), 10},
        {Moment(Moment::AwakeEnded{"x"}), 3},
        {Moment(Moment::TimerDone{}), 6},
    };
    for (const auto& [m, time] : cases) {
        model.show(m);
        EXPECT_EQ(model.moment(), m);
        queue.advance(Seconds(time - 0.001));
        EXPECT_EQ(model.moment(), m) << time;
        queue.advance(Seconds(0.001));
        EXPECT_FALSE(model.moment()) << time;
        // The pointer is away from the notch, so the expiry clears the moment and schedules no
        // restart.
        EXPECT_FALSE(model.momentWork.isPending());
    }
}

// On one clock: the timer moment comes up at 0 s with 6 s to run, and the power moment replaces it
// at 5 s with 3 s of its own. At 7 s power is still up, and at 8 s it is gone. An expiry left over
// from the timer moment would have cleared it at 6 s.
TEST_F(AppModelTest, ANewMomentReplacesTheCurrentOneWithItsOwnFullTime) {
    model.show(Moment(Moment::TimerDone{}));
    queue.advance(Seconds(5));
    model.show(Moment(Moment::Power{BatteryState{}}));
    EXPECT_EQ(kind(), Moment::Kind::power);
    queue.advance(Seconds(2)); // the timer moment's expiry would have come at 6 s
    EXPECT_EQ(kind(), Moment::Kind::power);
    queue.advance(Seconds(1));
    EXPECT_FALSE(model.moment());
    // An equal moment shown again publishes again and starts its time over.
    published.clear();
    // The first showing would end 6 s from here. The second comes at 4 s and moves the end to 10
    // s, so the moment is still up at 9.9 s.
    model.show(Moment(Moment::TimerDone{}));
    queue.advance(Seconds(4));
    model.show(Moment(Moment::TimerDone{}));
    EXPECT_EQ(published.size(), 2u);
    queue.advance(Seconds(5.9));
    EXPECT_EQ(kind(), Moment::Kind::timerDone);
}

// Advancing the queue after the obstacle is gone is what tells dropping from queueing: a moment
// held back would appear then.
TEST_F(AppModelTest, MomentsAreDroppedWhilePausedOrWithNoNotchAndNotQueued) {
    paused = true;
    model.show(Moment(Moment::TimerDone{}));
    paused = false;
    queue.advance(Seconds(1));
    EXPECT_FALSE(model.moment());

    model.hasAnyNotchVisible = false;
    model.show(Moment(Moment::TimerDone{}));
    model.hasAnyNotchVisible = true;
    queue.advance(Seconds(1));
    EXPECT_FALSE(model.moment());
    // Checks the publications as well as the current value, since a moment that was shown and
    // cleared again would leave model.moment() empty too.
    EXPECT_TRUE(published.empty());

    // A dropped moment leaves the current one and its expiry alone.
    model.show(Moment(Moment::TimerDone{}));
    paused = true;
    model.show(Moment(Moment::Power{BatteryState{}}));
    EXPECT_EQ(kind(), Moment::Kind::timerDone);
    paused = false;
    // The full 6 s of the timer moment. Had the dropped power moment taken over the expiry, the
    // end would have come after 3 s.
    queue.advance(Seconds(6));
    EXPECT_FALSE(model.moment());
}

// The pointer is looked at when the display time runs out. If it rests on the notch then, the
// moment is shown again for another full time. Leaving earlier neither ends the moment nor
// shortens the round in progress.
TEST_F(AppModelTest, ABannerStartsOverWhileThePointerRestsButALevelEndsOnTime) {
    pointerOver = true;
    model.show(Moment(Moment::Meeting{meeting()}));
    // Forgets the first showing, so the count below is of restarts alone: at 8, 16 and 24 s.
    published.clear();
    queue.advance(Seconds(8 * 3));
    EXPECT_EQ(kind(), Moment::Kind::meeting);
    EXPECT_EQ(published.size(), 3u) << "each restart publishes the moment again";
    // The pointer leaves halfway through the fourth round, at 28 s, and the moment ends with that
    // round at 32 s.
    queue.advance(Seconds(4));
    pointerOver = false;
    queue.advance(Seconds(4));
    EXPECT_FALSE(model.moment()) << "ends within one more display time";

    pointerOver = true;
    // Volume and brightness end after their 1.6 s although the pointer is still on the notch.
    for (const Moment& level : {Moment(Moment::Volume{0.5, true}), Moment(Moment::Brightness{0.2})}) {
        model.show(level);
        queue.advance(Seconds(1.6));
        EXPECT_FALSE(model.moment());
    }

    // A restart passes the drop checks again.
    model.show(Moment(Moment::TimerDone{}));
    // The pointer still rests, so the expiry at 6 s asks for a restart, and the pause makes show()
    // drop it.
    paused = true;
    queue.advance(Seconds(6));
    EXPECT_EQ(kind(), Moment::Kind::timerDone) << "dropped restart leaves the moment up";
    EXPECT_FALSE(model.momentWork.isPending());
}

// The power moment would expire at 3 s. The meeting goes up at 2 s and is checked at 3.5 s, well
// within its own 8 s, so its absence there could come only from the old expiry.
TEST_F(AppModelTest, DismissingCancelsTheExpirySoItCannotClearALaterMoment) {
    model.show(Moment(Moment::Power{BatteryState{}}));
    model.dismissMoment();
    EXPECT_FALSE(model.moment());
    EXPECT_FALSE(model.momentWork.isPending());
    queue.advance(Seconds(2));
    model.show(Moment(Moment::Meeting{meeting()}));
    queue.advance(Seconds(1.5)); // past the power moment's first expiry
    EXPECT_EQ(kind(), Moment::Kind::meeting);
}

TEST_F(AppModelTest, ExpiryAfterTheModelIsGoneDoesNothing) {
    // A second model on the same queue, so its expiry work can still be waiting there after the
    // model is destroyed.
    auto other = std::make_unique<AppModel>(queue, prefs, fakes.ports());
    other->hasAnyNotchVisible = true;
    other->show(Moment(Moment::TimerDone{}));
    other.reset();
    queue.advance(Seconds(10));
    // There is no value left to check. Reaching this line after the 6 s expiry has passed, without
    // touching the destroyed model, is the result.
    SUCCEED();
}

// Each row changes settings in setup, calls one handler in event and names the kind that must be
// up afterwards, or nullopt for none.
TEST_F(AppModelTest, ServiceEventsRaiseMomentsUnderTheirSettings) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<void(AppModel&)> event;
        std::optional<Moment::Kind> raised;
    };
    BatteryState plugged;
    // The low battery rows use this plugged-in state too and still expect the alert: the handler
    // goes by the setting and does not judge the charge again.
    plugged.hasBattery = true;
    plugged.pluggedIn = true;
    // Id and name stay the same for all kinds, so a difference between the output rows comes from
    // the kind or the setting.
    auto device = [](OutputDevice::Kind k) { return OutputDevice{1, "D", k}; };
    const Case cases[] = {
        {"plug, alert on", [] {}, [&](AppModel& m) { m.handlePlugChange(plugged); }, Moment::Kind::power},
        {"plug, alert off", [&] { prefs.batteryCharging = false; },
         [&](AppModel& m) { m.handlePlugChange(plugged); }, std::nullopt},
        {"low, alert on", [] {}, [&](AppModel& m) { m.handleLowBattery(plugged); }, Moment::Kind::lowBattery},
        {"low, alert off", [&] { prefs.batteryLowAlert = false; },
         [&](AppModel& m) { m.handleLowBattery(plugged); }, std::nullopt},
        {"volume, hud off", [] {}, [](AppModel& m) { m.handleVolumeChange(0.4, false); }, std::nullopt},
        {"volume, alongside", [&] { prefs.hudMode = HUDMode::alongside; },
         [](AppModel& m) { m.handleVolumeChange(0.4, false); }, Moment::Kind::volume},
        {"brightness, hud off", [] {}, [](AppModel& m) { m.handleBrightnessChange(0.4); }, std::nullopt},
        {"brightness, alongside", [&] { prefs.hudMode = HUDMode::alongside; },
         [](AppModel& m) { m.handleBrightnessChange(0.4); }, Moment::Kind::brightness},
        {"brightness, replace", [&] { prefs.hudMode = HUDMode::replace; },
         [](AppModel& m) { m.handleBrightnessChange(0.4); }, Moment::Kind::brightness},
        {"output display", [] {},
         [&](AppModel& m) { m.handleOutputChange(device(OutputDevice::Kind::display)); },
         Moment::Kind::output},
        {"output headphones", [] {},
         [&](AppModel& m) { m.handleOutputChange(device(OutputDevice::Kind::headphones)); },
         Moment::Kind::output},
        {"output built in", [] {},
         [&](AppModel& m) { m.handleOutputChange(device(OutputDevice::Kind::builtIn)); }, std::nullopt},
        {"output other", [] {}, [&](AppModel& m) { m.handleOutputChange(device(OutputDevice::Kind::other)); },
         std::nullopt},
        {"output, alert off", [&] { prefs.devicesAlert = false; },
         [&](AppModel& m) { m.handleOutputChange(device(OutputDevice::Kind::display)); }, std::nullopt},
        {"track, pop off", [] {},
         [](AppModel& m) {
             m.handleTrackChange(Track{"t", "a"});
         },
         std::nullopt},
        {"track, pop on", [&] { prefs.mediaPopOnTrackChange = true; },
         [](AppModel& m) {
             m.handleTrackChange(Track{"t", "a"});
         },
         Moment::Kind::track},
        {"meeting", [] {}, [](AppModel& m) { m.handleMeetingSoon(meeting()); }, Moment::Kind::meeting},
        {"timer", [] {}, [](AppModel& m) { m.handleTimerFinish(); }, Moment::Kind::timerDone},
        {"task", [] {}, [](AppModel& m) { m.handleTaskDue(TaskItem{}); }, Moment::Kind::task},
    };
    for (const auto& c : cases) {
        // Every case starts from the defaults of the settings it touches.
        prefs.hudMode = HUDMode::off;
        prefs.batteryCharging = true;
        prefs.batteryLowAlert = true;
        prefs.devicesAlert = true;
        prefs.mediaPopOnTrackChange = false;
        // A moment left from the row before would otherwise pass for this row's result, above all
        // where nothing is expected.
        model.dismissMoment();
        c.setup();
        // The queue does not advance in this loop, so no moment can expire between the event and
        // the check.
        c.event(model);
        EXPECT_EQ(kind(), c.raised) << c.name;
    }
}

TEST_F(AppModelTest, MomentPayloadsCarryWhatTheServiceReported) {
    prefs.hudMode = HUDMode::alongside;
    model.handleVolumeChange(0.25, true);
    EXPECT_EQ(model.moment(), Moment(Moment::Volume{0.25, true}));
    prefs.mediaPopOnTrackChange = true;
    // Title and artist go into the moment; the other three fields of the track do not.
    model.handleTrackChange(Track{"Song", "Band", "Album", 200, "player"});
    EXPECT_EQ(model.moment(), Moment(Moment::TrackChange{"Song", "Band"}));
    // With no reason given the model supplies its own sentence; a given text is shown as it is.
    model.handleAwakeEnded(std::nullopt);
    EXPECT_EQ(model.moment(), Moment(Moment::AwakeEnded{"Your computer can sleep again"}));
    model.handleAwakeEnded(std::string("Stopped: battery low"));
    EXPECT_EQ(model.moment(), Moment(Moment::AwakeEnded{"Stopped: battery low"}));
}

// In replace mode a volume change is also the occasion to look at access again, so a grant made
// while the program runs takes effect without a change of mode or a restart.
TEST_F(AppModelTest, TheFirstVolumeChangeAfterAccessIsGrantedSwitchesTheTapOn) {
    prefs.hudMode = HUDMode::replace;
    trusted = false;
    // Without trust the model does not even try to enable the tap.
    model.handleVolumeChange(0.5, false);
    EXPECT_TRUE(tapCalls.empty());
    trusted = true;
    model.handleVolumeChange(0.5, false);
    EXPECT_EQ(tapCalls, std::vector<std::string>{"enable"});
    model.handleVolumeChange(0.6, false); // already active
    EXPECT_EQ(tapCalls, std::vector<std::string>{"enable"});
    // Replacing the system display still raises the model's own volume moment.
    EXPECT_EQ(kind(), Moment::Kind::volume);
}

// The choice runs down a fixed order: timer, media, awake, charging. A candidate that is switched
// off or incomplete lets the next one have its turn rather than ending the search.
TEST_F(AppModelTest, LiveActivityPriority) {
    struct Case {
        const char* name;
        // Filled by position: timer, media playing, track present, awake, battery. Media needs
        // both its second and third value, as the rows for paused media and for a missing track
        // show.
        AppModel::LiveInputs in;
        bool mediaBeside, awakeBeside, percentBeside;
        Live expected;
    };
    // Filled by position as well. Both "full" and "none" are plugged in yet give no activity, so a
    // plug alone does not count as charging.
    BatteryState charging{true, 0.5, true, true, false};
    BatteryState full{true, 1, true, false, true};
    BatteryState unplugged{true, 0.5, false, false, false};
    BatteryState none{false, 1, true, false, false};
    const Case cases[] = {
        {"nothing", {}, true, true, true, Live::none},
        {"timer beats media", {true, true, true, true, charging}, true, true, true, Live::timer},
        {"media playing with a track", {false, true, true, false, {}}, true, true, true, Live::media},
        {"media without a track", {false, true, false, true, {}}, true, true, true, Live::awake},
        {"media with the setting off",
         {false, true, true, false, charging},
         false,
         true,
         true,
         Live::charging},
        {"media paused", {false, false, true, false, {}}, true, true, true, Live::none},
        {"awake", {false, false, false, true, charging}, true, true, true, Live::awake},
        {"awake with the setting off",
         {false, false, false, true, charging},
         true,
         false,
         true,
         Live::charging},
        {"charging", {false, false, false, false, charging}, true, true, true, Live::charging},
        {"charging with the setting off",
         {false, false, false, false, charging},
         true,
         true,
         false,
         Live::none},
        {"fully charged", {false, false, false, false, full}, true, true, true, Live::none},
        {"on battery", {false, false, false, false, unplugged}, true, true, true, Live::none},
        {"no battery", {false, false, false, false, none}, true, true, true, Live::none},
    };
    // All three settings are written for each row, so none carries over from the row before.
    for (const auto& c : cases) {
        prefs.mediaBesideNotch = c.mediaBeside;
        prefs.awakeBeside = c.awakeBeside;
        prefs.batteryPercentBeside = c.percentBeside;
        EXPECT_EQ(AppModel::liveActivity(c.in, prefs), c.expected) << c.name;
    }
}

// Changes of the mode act through the queue, one turn later. The checks before runUntilIdle()
// prove that nothing has happened yet, those after it that it has.
TEST_F(AppModelTest, StartComputesTheLiveActivityAndAppliesTheHudModeOnTheNextTurn) {
    std::vector<Live> lives;
    // Subscribed before the start, so a publication made by start() itself would be seen. The
    // activity is none before and after, and nothing is published.
    auto s = model.live.changes([&](Live l) { lives.push_back(l); });
    prefs.hudMode = HUDMode::replace;
    model.start();
    EXPECT_TRUE(tapCalls.empty()) << "nothing acts during the start";
    queue.runUntilIdle();
    EXPECT_EQ(tapCalls, std::vector<std::string>{"enable"});
    EXPECT_TRUE(lives.empty()) << "an unchanged activity is not published";

    prefs.hudMode = HUDMode::alongside;
    EXPECT_EQ(tapCalls.size(), 1u) << "the handler waits for the next turn";
    queue.runUntilIdle();
    EXPECT_EQ(tapCalls, (std::vector<std::string>{"enable", "disable"}));

    // Trust is withdrawn while the mode is alongside, so the following return to replace has to
    // find that out by asking again.
    trusted = false;
    prefs.hudMode = HUDMode::replace;
    queue.runUntilIdle();
    EXPECT_EQ(tapCalls.back(), "disable") << "no trust, no tap";

    model.start(); // a second start changes nothing
    prefs.hudMode = HUDMode::off;
    queue.runUntilIdle();
    // The two mode changes since the count of 2 add one call each. Handlers registered again by
    // the second start would push the count past 4.
    EXPECT_EQ(tapCalls.size(), 4u);
}
