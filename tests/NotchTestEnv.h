/*
 * Supplies the notch tests with an environment they control: a fake queue, in-memory settings, and
 * a moment and live state that a test assigns directly. Calls the surface makes through the
 * environment end up in counters and a list that tests can read back.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Model/Notch/NotchEnvironment.h"
#include "Model/Notch/NotchModel.h"
#include "Model/Shell/Prefs.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeMainQueue.h"

namespace vanto::test {

// Medium card widths, for rows whose width the notch tests need to know.
inline double mediumRowWidth(const std::vector<HomeWidget>& widgets) {
    static const std::map<HomeWidget, double> base{{HomeWidget::media, 290},   {HomeWidget::calendar, 236},
                                                   {HomeWidget::tasks, 250},   {HomeWidget::ai, 210},
                                                   {HomeWidget::battery, 160}, {HomeWidget::timer, 176},
                                                   {HomeWidget::awake, 214},   {HomeWidget::mirror, 140}};
    // This has to come before the sum: size() is unsigned, so size() - 1 would wrap around for an
    // empty row.
    if (widgets.empty()) return 300;
    double sum = 10.0 * double(widgets.size() - 1);
    // One gap of 10 between neighbours: media and calendar give 290 + 236 + 10 = 536. A widget
    // missing from the table makes at() throw.
    for (auto w : widgets)
        sum += base.at(w);
    return sum;
}

// Everything the notch surface reads, on a virtual clock and settings in memory.
struct NotchTestEnv {
    FakeMainQueue queue;
    FakeDefaultsStore store;
    std::unique_ptr<Prefs> prefs;
    Published<std::optional<Moment>> moment{std::nullopt};
    Published<Live> live{Live::none};
    int dismissals = 0;
    int pastes = 0;
    int ticks = 0;
    std::vector<bool> anyVisible;
    std::unique_ptr<NotchEnvironment> env;

    NotchTestEnv() {
        prefs = std::make_unique<Prefs>(store, [] { return Prefs::ToolsOnMachine{}; });
        prefs->widgets =
            std::vector<HomeWidget>{HomeWidget::media,   HomeWidget::calendar, HomeWidget::tasks,
                                    HomeWidget::battery, HomeWidget::timer,    HomeWidget::awake};
        // The callbacks capture this, so the object must stay where it was constructed.
        env.reset(new NotchEnvironment{.queue = queue,
                                       .prefs = *prefs,
                                       .moment = moment,
                                       .live = live,
                                       .dismissMoment =
                                           [this] {
                                               // Clearing the moment as well as counting lets the
                                               // surface see it go.
                                               ++dismissals;
                                               moment = std::nullopt;
                                           },
                                       .contentWidth = mediumRowWidth,
                                       .pasteToShelf = [this] { ++pastes; },
                                       .tap = [this] { ++ticks; },
                                       .setAnyNotchVisible = [this](bool v) { anyVisible.push_back(v); }});
    }

    static Moment volume(double level) { return Moment(Moment::Volume{level, false}); }
    static Moment power() { return Moment(Moment::Power{}); }
};

// The 1512 by 982 laptop display with its 185 by 32 notch.
inline NotchGeometry laptopGeometry(double x = 0) {
    // The notch is what the two top strips leave free, from 663.5 to 848.5, so 185 wide. x shifts
    // every rectangle alike, which places the display beside another one.
    ScreenInfo s{Rect{x, 0, 1512, 982}, Rect{x, 0, 1512, 950}, 32, Rect{x, 950, 663.5, 32},
                 Rect{x + 848.5, 950, 663.5, 32}};
    return NotchGeometry(s, std::nullopt);
}

} // namespace vanto::test
