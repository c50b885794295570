/*
 * Holds one event as a variant of small payload structs. The variant is the only state: kind()
 * derives the tag from the active alternative, as() gives typed access to it, and isLevel() and
 * displayTime() follow from the kind. Two moments are equal when both their kind and their data
 * agree.
 */
#pragma once

#include <string>
#include <variant>

#include "Model/Services/BatteryState.h"
#include "Model/Services/CalendarEvent.h"
#include "Model/Services/OutputDevice.h"
#include "Model/Services/TaskItem.h"

namespace vanto {

// The transient event shown at the closed notch, one at a time.
struct Moment {
    // Positions matter, because kind() casts the variant's index to this type: TrackChange has
    // index 6, which is track. A new kind has to take the same place in both lists.
    enum class Kind {
        volume,
        brightness,
        power,
        lowBattery,
        output,
        meeting,
        track,
        task,
        awakeEnded,
        timerDone
    };

    struct Volume {
        double level = 0;
        bool muted = false;
        friend bool operator==(const Volume&, const Volume&) = default;
    };
    struct Brightness {
        double level = 0;
        friend bool operator==(const Brightness&, const Brightness&) = default;
    };
    struct Power {
        BatteryState battery;
        friend bool operator==(const Power&, const Power&) = default;
    };
    struct LowBattery {
        BatteryState battery;
        friend bool operator==(const LowBattery&, const LowBattery&) = default;
    };
    struct Output {
        OutputDevice device;
        friend bool operator==(const Output&, const Output&) = default;
    };
    struct Meeting {
        CalendarEvent event;
        friend bool operator==(const Meeting&, const Meeting&) = default;
    };
    struct TrackChange {
        std::string title;
        std::string artist;
        friend bool operator==(const TrackChange&, const TrackChange&) = default;
    };
    struct Task {
        TaskItem task;
        friend bool operator==(const Task&, const Task&) = default;
    };
    struct AwakeEnded {
        std::string message;
        friend bool operator==(const AwakeEnded&, const AwakeEnded&) = default;
    };
    // Carries no data, so two of these are always equal.
    struct TimerDone {
        friend bool operator==(const TimerDone&, const TimerDone&) = default;
    };

    // Alternatives in the order of Kind.
    using Payload = std::variant<Volume, Brightness, Power, LowBattery, Output, Meeting, TrackChange, Task,
                                 AwakeEnded, TimerDone>;
    Payload payload;

    // Callers still name Moment around a payload struct, since going from struct to Payload to
    // Moment implicitly would take two user-defined conversions.
    Moment(Payload p) : payload(std::move(p)) {}
    Kind kind() const { return static_cast<Kind>(payload.index()); }
    // Null when another alternative is held. The pointer leads into this moment, so it must not
    // outlive it.
    template <class T> const T* as() const { return std::get_if<T>(&payload); }
    // The level display (volume and brightness) rather than a banner.
    bool isLevel() const { return kind() == Kind::volume || kind() == Kind::brightness; }

    // Seconds the moment stays on screen.
    double displayTime() const {
        // There is no default label, so a compiler can warn about a kind that has no time.
        switch (kind()) {
        case Kind::volume:
        case Kind::brightness:
            return 1.6;
        case Kind::power:
            return 3;
        case Kind::lowBattery:
            return 5;
        case Kind::output:
            return 3;
        case Kind::meeting:
            return 8;
        case Kind::track:
            return 3;
        case Kind::task:
            return 10;
        case Kind::awakeEnded:
            return 3;
        case Kind::timerDone:
            return 6;
        }
        // Reached only by a value outside the enum.
        return 3;
    }

    friend bool operator==(const Moment&, const Moment&) = default;
};

} // namespace vanto
