/*
 * Drives the haptics service with two fake actuators that count their ticks, so the counts show
 * which one was asked.
 */
#include <gtest/gtest.h>

#include "Model/Services/Haptics.h"
#include "Model/Shell/Prefs.h"
#include "Ports/Unavailable/HapticsUnavailable.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeHapticFeedback.h"

using namespace vanto;
using namespace vanto::test;

TEST(Haptics, TheSettingSilencesItAndAFailedTickFallsBack) {
    FakeDefaultsStore store;
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    FakeHapticFeedback actuator, system;
    Haptics haptics(prefs, actuator, &system);

    prefs.haptics = false;
    haptics.tap();
    EXPECT_EQ(actuator.ticks, 0);
    EXPECT_EQ(system.ticks, 0);

    // While the first actuator works, the second is left alone.
    prefs.haptics = true;
    haptics.tap();
    EXPECT_EQ(actuator.ticks, 1);
    EXPECT_EQ(system.ticks, 0);

    // The failed attempt is counted as well: the first goes to 2, and the second gets its first
    // tick.
    actuator.works = false;
    haptics.tap();
    EXPECT_EQ(actuator.ticks, 2);
    EXPECT_EQ(system.ticks, 1);
}

TEST(Haptics, NothingIsFeltOnThisPlatform) {
    HapticsUnavailable none;
    EXPECT_FALSE(none.available());
    EXPECT_FALSE(none.tick());
}
