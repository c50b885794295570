#pragma once

#include <cstdint>
#include <string>

namespace vanto {

// An audio output device.
struct OutputDevice {
    enum class Kind {
        airpods,
        airpodsPro,
        airpodsMax,
        headphones,
        bluetoothSpeaker,
        airplay,
        builtIn,
        display,
        other
    };

    std::uint32_t id = 0; // the audio system's id of the device
    std::string name;     // empty when it cannot be read
    Kind kind = Kind::other;

    // The symbol the output menu and the output button draw for a kind.
    static const char* symbol(Kind k) {
        switch (k) {
        case Kind::airpods:
            return "airpods";
        case Kind::airpodsPro:
            return "airpods.pro";
        case Kind::airpodsMax:
            return "airpods.max";
        case Kind::headphones:
            return "headphones";
        case Kind::bluetoothSpeaker:
            return "hifispeaker.fill";
        case Kind::airplay:
            return "airplayaudio";
        case Kind::builtIn:
            return "laptopcomputer";
        case Kind::display:
            return "display";
        case Kind::other:
            return "speaker.wave.2.fill";
        }
        return "speaker.wave.2.fill";
    }

    friend bool operator==(const OutputDevice&, const OutputDevice&) = default;
};

} // namespace vanto
