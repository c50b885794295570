/*
 * Tests the keep-awake card from its arithmetic up to its effect on the system. The ruler's static
 * functions are checked first, then the ruler as a widget bound to the minutes setting, then the
 * whole card on a real KeepAwake, and last the card with the D-Bus holds. Time is virtual: a test
 * sets the clock or advances the queue, and calls tick where the shown countdown should catch up.
 * Pointer positions rest on a ruler 190 wide, whose middle is at x 95.
 */
#include <gtest/gtest.h>

#include "CardTestSupport.h"
#include "InhibitBus.h"
#include "Linux/PowerAssertionsDBus.h"
#include "Model/Services/KeepAwake.h"
#include "Model/Shell/Prefs.h"
#include "UI/Cards/AwakeWidget.h"
#include "UI/Cards/DurationRuler.h"
#include "UI/Notch/NotchContext.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakePowerAssertions.h"
#include "fakes/FakePowerSources.h"
#include "fakes/UnavailableSystemPorts.h"

using namespace vanto;
using namespace std::chrono_literals;

namespace {

// The card on real keep-awake, with settings in memory and the clock of a virtual queue.
struct AwakeCard {
    test::FakeMainQueue queue;
    test::FakeDefaultsStore store;
    Prefs prefs{store, [] { return Prefs::ToolsOnMachine{}; }};
    KeepAwakePrefs settings{prefs};
    NotchContext ctx;
    // Fills the ports a test doesn't care about: commands, the alert and, unless the test passes
    // its own, the power sources.
    UnavailableSystemPorts none;
    std::unique_ptr<KeepAwake> awake;
    AwakeWidget* card = nullptr;
    std::unique_ptr<test::CardFrame> frame;

    explicit AwakeCard(PowerAssertions& assertions, PowerSources* power = nullptr) {
        // The card reads the time from the same queue as keep-awake, so the countdown and the end
        // date can't drift apart.
        ctx.clock = [this] { return queue.now(); };
        awake = std::make_unique<KeepAwake>(KeepAwake::Ports{queue, settings, assertions, none.commands,
                                                             none.alert, power ? *power : none.powerSources});
        card = new AwakeWidget(*awake, prefs, &ctx);
        frame = std::make_unique<test::CardFrame>(card);
    }
    // Takes the frame with the card down first, while keep-awake, the settings and the context
    // that the card was given still exist.
    ~AwakeCard() { frame.reset(); }
    QAbstractButton* button(const char* name) const { return test::button(card, QString::fromUtf8(name)); }
};

} // namespace

TEST(DurationRuler, LabelsAndPositionsOfTheStops) {
    QStringList labels;
    for (int m : DurationRuler::stops)
        labels << DurationRuler::shortLabel(m);
    EXPECT_EQ(labels.join(' '), QString::fromUtf8("15m 30m 45m 1h 1.5h 2h 3h 4h 6h 8h 10h 12h \u221E"));
    // Zero minutes stands for no limit and comes after twelve hours, so the order of the stops is
    // not the numeric order of their values.
    EXPECT_EQ(DurationRuler::indexOf(0), 12) << "no limit is the last stop";
    EXPECT_EQ(DurationRuler::indexOf(50), 3) << "a length that is no stop sits at one hour";
    EXPECT_EQ(DurationRuler::indexOf(-5), 3);
}

TEST(DurationRuler, DragAndWheelMapping) {
    struct Drag {
        int index;
        double dx;
        int expected;
    };
    // The cases follow one rule: divide the distance by 30, round, and subtract from the index. A
    // drag of 44 is 1.47 stops and gives 3 - 1 = 2, while 45 is 1.5 and gives 3 - 2 = 1. Results
    // are kept within 0 and 12, so 10 with -300 would be 20 and ends at 12. A distance that isn't
    // finite leaves the index alone.
    for (const Drag& d : std::vector<Drag>{{3, 44, 2},
                                           {3, 45, 1}, // -1.5 rounds away from zero
                                           {3, -44, 4},
                                           {3, -45, 5},
                                           {3, 14.9, 3},
                                           {3, 15, 2},
                                           {1, 300, 0}, // beyond the short end
                                           {10, -300, 12},
                                           {3, std::numeric_limits<double>::infinity(), 3}})
        EXPECT_EQ(DurationRuler::afterDrag(d.index, d.dx), d.expected) << d.index << " " << d.dx;

    struct Scroll {
        std::vector<double> deltas;
        int lastStep;
        double left;
    };
    // Deltas add up in the accumulator until their size reaches 18. Then one step is returned with
    // the opposite sign and the accumulator goes back to zero, dropping the excess: four fives
    // make 20 and leave 0, not 2. For 10 and -30 the sum is -20, which gives one step longer.
    for (const Scroll& s : std::vector<Scroll>{{{24}, -1, 0},         // a mouse-wheel notch moves at once
                                               {{5, 5, 5}, 0, 15},    // trackpad deltas gather
                                               {{5, 5, 5, 5}, -1, 0}, // and move once at 18
                                               {{-18}, 1, 0},         // negative goes longer
                                               {{0}, 0, 0},
                                               {{10, -30}, 1, 0}, // the sum counts, not each delta
                                               {{1e9}, -1, 0}}) { // any size is one step
        // The accumulator belongs to the caller and is passed to each call, so a gesture can build
        // up over several events. The step compared below is the one returned for the last delta.
        double acc = 0;
        int last = 0;
        for (double d : s.deltas)
            last = DurationRuler::scrollStep(acc, d);
        EXPECT_EQ(last, s.lastStep) << s.deltas.front();
        EXPECT_EQ(acc, s.left) << s.deltas.front();
    }
    // One wheel notch of three lines is 24; trackpad pixels come as they are; the larger axis wins.
    EXPECT_EQ(DurationRuler::wheelDelta({}, {0, 120}, 3), 24);
    EXPECT_EQ(DurationRuler::wheelDelta({}, {0, -120}, 3), -24);
    // A pixel delta wins over the wheel angle when both are given: 5 is returned and not 24.
    EXPECT_EQ(DurationRuler::wheelDelta({0, 5}, {0, 120}, 3), 5);
    EXPECT_EQ(DurationRuler::wheelDelta({-7, 3}, {}, 3), -7);
    EXPECT_EQ(DurationRuler::wheelDelta({3, 3}, {}, 3), 3) << "a tie takes the vertical delta";
}

TEST(DurationRuler, TheWidgetWritesOnlyStopsFromDragsWheelTapsAndKeys) {
    test::FakeDefaultsStore store;
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    prefs.awakeMinutes = 50;
    // The ruler works directly on the setting, so the test reads results from the prefs and can
    // also move the ruler by assigning to them.
    auto* ruler = new DurationRuler(prefs.awakeMinutes);
    test::CardFrame frame(ruler, {190, 30});

    // The first move of a length that is no stop starts from one hour.
    test::drag(ruler, 44);
    // Sitting at one hour, index 3, a drag of 44 moves one stop shorter to 45 minutes.
    EXPECT_EQ(prefs.awakeMinutes(), 45);
    // Once the drag has ended the strip rests on a stop again, with no offset left over.
    EXPECT_EQ(ruler->dragOffset(), 0);
    test::drag(ruler, -45);
    // From 45 minutes, index 2, a drag of -45 moves two stops longer to index 4, which is 90
    // minutes.
    EXPECT_EQ(prefs.awakeMinutes(), 90);
    test::drag(ruler, 1.5); // below the drag distance: a tap on the middle stop
    EXPECT_EQ(prefs.awakeMinutes(), 90);
    // Stops lie 30 apart, so 60 right of the middle is two stops on from 90 minutes: past 120 to
    // 180.
    test::mouse(ruler, QEvent::MouseButtonPress, {95 + 60, 15});
    test::mouse(ruler, QEvent::MouseButtonRelease, {95 + 60, 15});
    EXPECT_EQ(prefs.awakeMinutes(), 180) << "a tap two stops right picks that stop";

    test::wheel(ruler, {}, {0, 120});
    EXPECT_EQ(prefs.awakeMinutes(), 120) << "scrolling up goes shorter";
    // Three deltas of -5 gather to -15, short of the 18 a step needs. The fourth brings -20 and
    // moves from 120 to 180 minutes.
    for (int i = 0; i < 3; ++i)
        test::wheel(ruler, {0, -5}, {});
    EXPECT_EQ(prefs.awakeMinutes(), 120);
    test::wheel(ruler, {0, -5}, {});
    EXPECT_EQ(prefs.awakeMinutes(), 180);

    prefs.awakeMinutes = 0;
    // Sent at the last stop, the right key must not wrap around to 15 minutes. The left key at the
    // first stop is the mirror case.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(ruler, &right);
    EXPECT_EQ(prefs.awakeMinutes(), 0) << "no limit is the end";
    EXPECT_EQ(ruler->accessibleDescription(), QStringLiteral("No limit"));
    prefs.awakeMinutes = 15;
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(ruler, &left);
    EXPECT_EQ(prefs.awakeMinutes(), 15);
    EXPECT_EQ(ruler->accessibleDescription(), QStringLiteral("15 min"));

    // While dragging the strip follows the pointer.
    test::drag(ruler, 20, false);
    // The last argument of the drag above keeps the button down, so the offset is still there to
    // be read. The release after it ends the gesture.
    EXPECT_EQ(ruler->dragOffset(), 20);
    test::mouse(ruler, QEvent::MouseButtonRelease, {95 + 20, 15});
}

TEST(AwakeWidget, OffOnTimedAndUntilTurnedOffStatesWithRenders) {
    test::FakePowerAssertions assertions;
    AwakeCard c(assertions);
    EXPECT_EQ(c.card->stateText(), QStringLiteral("1 h"));
    EXPECT_TRUE(test::shown(c.button("Start")));
    EXPECT_FALSE(test::shown(c.button("Turn Off")));
    EXPECT_FALSE(test::shown(c.button("+30 min")));
    c.frame->render("card-awake-off");

    c.prefs.awakeMinutes = 50;
    // While off, the card states the stored length as it is, though the ruler can only show a stop
    // and rests at one hour.
    EXPECT_EQ(c.card->stateText(), QStringLiteral("50 min"));
    EXPECT_EQ(c.card->ruler()->index(), 3);
    c.prefs.awakeMinutes = 0;
    EXPECT_EQ(c.card->stateText(), QStringLiteral("No limit"));
    c.frame->render("card-awake-off-no-limit");
    c.button("Start")->click();
    EXPECT_TRUE(c.awake->isOn());
    EXPECT_FALSE(c.awake->endDate().has_value()) << "no limit starts without an end";
    EXPECT_TRUE(test::shown(c.button("Turn Off")));
    // The same setting reads differently by state: "No limit" while off, the infinity sign while
    // running.
    EXPECT_EQ(c.card->stateText(), QString::fromUtf8("\u221E"));
    c.frame->render("card-awake-on-no-end");

    c.button("Turn Off")->click();
    c.prefs.awakeMinutes = 90;
    c.button("Start")->click();
    ASSERT_TRUE(c.awake->endDate().has_value());
    EXPECT_EQ(c.card->stateText(), QStringLiteral("1:30:00"));
    EXPECT_TRUE(c.card->countdownRunning());
    // Moving the clock alone doesn't refresh the card, so tick is called by hand. 90 minutes less
    // 61 seconds is 1:28:59.
    c.queue.setNow(c.queue.now() + 61s);
    c.card->tick();
    EXPECT_EQ(c.card->stateText(), QStringLiteral("1:28:59"));
    c.frame->render("card-awake-on-timed");
    const auto before = *c.awake->endDate();
    c.button("+30 min")->click();
    ASSERT_TRUE(c.awake->endDate().has_value());
    // The extension is measured from the old end and not from now. The comparison allows a minute
    // either way.
    EXPECT_NEAR(std::chrono::duration<double>(*c.awake->endDate() - before).count(), 1800, 60);
    EXPECT_TRUE(c.awake->isOn());

    // An end that has passed reads 0:00 until keep-awake turns off.
    c.queue.setNow(*c.awake->endDate() + 5s);
    c.card->tick();
    EXPECT_EQ(c.card->stateText(), QStringLiteral("0:00"));
    c.button("Turn Off")->click();
    EXPECT_FALSE(c.awake->isOn());
    EXPECT_FALSE(c.card->countdownRunning());
    EXPECT_TRUE(test::shown(c.button("Start")));
}

TEST(AwakeWidget, OnBatteryItRunsUntilTheBatteryRunsLow) {
    test::FakePowerAssertions assertions;
    test::FakePowerSources power;
    power.setBattery(test::FakePowerSources::battery(40));
    AwakeCard c(assertions, &power);
    c.button("Start")->click();
    EXPECT_TRUE(c.awake->isOn());
    c.frame->render("card-awake-on-battery");
    power.setBattery(test::FakePowerSources::battery(7));
    // Just over a minute of virtual time is enough for the low level to be noticed. No end by time
    // can be the cause, as the length is one hour.
    c.queue.advance(Seconds(61));
    EXPECT_FALSE(c.awake->isOn());
    EXPECT_TRUE(test::shown(c.button("Start"))) << "the card turns back to its off state";
    EXPECT_EQ(c.card->stateText(), QStringLiteral("1 h"));
}

TEST(AwakeWidget, RulerWhileDraggingAndEachOptionChip) {
    test::FakePowerAssertions assertions;
    AwakeCard c(assertions);
    test::drag(c.card->ruler(), 38, false);
    c.frame->render("card-awake-ruler-dragging");
    // 38 is 1.27 stops, which rounds to one, so the release lands on 45 minutes.
    test::mouse(c.card->ruler(), QEvent::MouseButtonRelease, {95 + 38, 15});
    EXPECT_EQ(c.prefs.awakeMinutes(), 45);

    struct Chip {
        const char* title;
        // A reference to the live setting, so the checks below see what the click wrote and not a
        // copy taken when the table was built.
        Published<bool>& setting;
        const char* help;
    };
    for (const Chip& chip : std::vector<Chip>{
             {"Screen on", c.prefs.awakeScreenOn, "Keep the screen from dimming and turning off"},
             {"Lid closed", c.prefs.awakeLidClosed,
              "Stay awake with the lid closed too (asks for your password once). Keep your computer out of a "
              "bag."}}) {
        QAbstractButton* b = c.button(chip.title);
        ASSERT_TRUE(b) << chip.title;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(chip.help));
        // Taken from the current value so the test doesn't depend on the default of either option.
        const bool was = chip.setting();
        b->click();
        EXPECT_EQ(chip.setting(), !was) << chip.title;
        // The title is compared through std::string because two plain character pointers would be
        // compared by address.
        EXPECT_EQ(c.store.value(chip.title == std::string("Screen on") ? "awakeScreenOn" : "awakeLidClosed"),
                  nlohmann::json(!was))
            << "written to the settings";
        c.frame->render(std::string("card-awake-chip-") + (chip.title[0] == 'S' ? "screen-" : "lid-") +
                        (!was ? "on" : "off"));
        // The second click restores the option, so the next chip is rendered from the same
        // starting state.
        b->click();
        EXPECT_EQ(chip.setting(), was);
    }
}

// The card against the fake login manager on a private bus: its buttons take and give back the
// idle hold, and the screen option decides the screen hold.
class AwakeWidgetBus : public test::InhibitBus {};

TEST_F(AwakeWidgetBus, StartExtendAndTurnOffTakeAndReleaseTheHolds) {
    // Real D-Bus holds replace the fake here. The idle lock and the screen cookies are checked
    // separately, as they are taken and released as two different holds.
    PowerAssertionsDBus dbus(bus("system"), bus("session"));
    AwakeCard c(dbus);
    c.prefs.awakeMinutes = 30;
    c.button("Start")->click();
    EXPECT_EQ(locks(), test::kIdle);
    EXPECT_EQ(cookies(), test::kScreen);
    c.button("+1 h")->click();
    EXPECT_EQ(locks(), test::kIdle) << "extending keeps one hold";
    EXPECT_EQ(cookies(), test::kScreen);
    c.button("Turn Off")->click();
    EXPECT_TRUE(nothingHeld());

    // Changed while keep-awake is off, so it decides what the next start takes: the idle lock
    // alone.
    c.button("Screen on")->click();
    EXPECT_FALSE(c.prefs.awakeScreenOn());
    c.button("Start")->click();
    EXPECT_EQ(locks(), test::kIdle);
    EXPECT_TRUE(cookies().isEmpty()) << "no screen hold with the option off";
    c.button("Turn Off")->click();
    EXPECT_TRUE(nothingHeld());
}
