/*
 * Carries out URL commands by way of callbacks. A URL goes through decide, which gives an Action,
 * and perform hands that action's values to the matching function in targets. A target that is not
 * set is logged and skipped, so a build without some part still accepts the command. Demo commands
 * take a longer path: demoMoment makes up a moment, which then goes to the show target.
 */
#include "Model/Shell/UrlHandler.h"

#include "Core/Log.h"
#include "Model/Shell/Moment.h"

namespace vanto {

namespace {

using namespace UrlCommand;

// Joins several lambdas into one visitor: it inherits from each, and the using line puts their
// call operators in one overload set. With no catch-all lambda in perform, an Action alternative
// without a handler does not compile.
template <class... F> struct Overload : F... { using F::operator()...; };
template <class... F> Overload(F...) -> Overload<F...>;

// Runs the target, or says which part of the application this build lacks.
template <class Fn, class... A> void call(const Fn& fn, const char* missing, A&&... args) {
    if (fn) {
        fn(std::forward<A>(args)...);
        return;
    }
    Log::error(std::string("a URL command was ignored: this build has no ").append(missing));
}

} // namespace

void UrlHandler::handle(const std::string& url) {
    perform(decide(url));
}

void UrlHandler::perform(const Action& action) {
    const Targets& t = targets;
    std::visit(Overload{
                   [](std::monostate) {},
                   [&](const OpenTab& a) { call(t.open, "notch", a.tab); },
                   [&](const AwakeOff&) { call(t.awakeOff, "keep-awake"); },
                   [&](const AwakeOn& a) { call(t.awakeOn, "keep-awake", a.minutes); },
                   [&](const AddTask& a) { call(t.addTask, "reminders", a.text); },
                   [&](const CloseAll&) { call(t.closeAll, "notch"); },
                   [&](const Toggle&) { call(t.toggle, "notch"); },
                   [&](const ShowSettings& a) { call(t.showSettings, "settings window", a.page); },
                   [&](const StartTimer& a) { call(t.startTimer, "timer", a.seconds, a.label); },
                   [&](const CancelTimer&) { call(t.cancelTimer, "timer"); },
                   [&](const Demo& a) {
                       // Without a battery source the demo starts from a default BatteryState.
                       const BatteryState battery = t.battery ? t.battery() : BatteryState{};
                       call(t.show, "notch", demoMoment(a, battery, m_queue.now()));
                   },
               },
               action);
}

Moment UrlHandler::demoMoment(const Demo& demo, const BatteryState& battery, TimePoint now) {
    switch (demo.kind) {
    case Demo::Kind::volume:
        return Moment(Moment::Volume{demo.level, false});
    case Demo::Kind::brightness:
        return Moment(Moment::Brightness{demo.level});
    case Demo::Kind::charging: {
        BatteryState s = battery;
        // Starts from the given state but forces these fields, so the demo also shows a charging
        // battery on a machine that has none or is unplugged.
        s.hasBattery = true;
        s.pluggedIn = true;
        return Moment(Moment::Power{s});
    }
    case Demo::Kind::low: {
        BatteryState s = battery;
        s.hasBattery = true;
        s.pluggedIn = false;
        s.level = 0.1;
        return Moment(Moment::LowBattery{s});
    }
    case Demo::Kind::airpods:
        return Moment(Moment::Output{OutputDevice{0, demo.name, OutputDevice::Kind::airpodsPro}});
    case Demo::Kind::timerDone:
        return Moment(Moment::TimerDone{});
    case Demo::Kind::meeting: {
        CalendarEvent e;
        e.id = "demo";
        e.title = demo.title;
        // The made-up meeting starts 120 seconds, or two minutes, from now and ends at 1920
        // seconds, so it lasts 30 minutes.
        e.start = now + toDuration(Seconds(120));
        e.end = now + toDuration(Seconds(1920));
        e.allDay = false;
        e.color = Color::systemPurple();
        e.calendarName = "Work";
        e.joinURL = demoMeetingLink;
        return Moment(Moment::Meeting{e});
    }
    }
    // Reached when kind holds a value outside the listed cases; it gives that path a return value.
    return Moment(Moment::TimerDone{});
}

} // namespace vanto
