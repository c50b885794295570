#pragma once

#include <functional>

namespace vanto {

// Takes the volume, mute and brightness keys away from the rest of the system, and notices the
// brightness keys that the system handles.
class KeyTap {
public:
    enum class Key { soundUp = 0, soundDown = 1, brightnessUp = 2, brightnessDown = 3, mute = 7 };
    // The modifiers held with a key: Option is Alt here, Command the Super key.
    struct Modifiers {
        bool option = false;
        bool shift = false;
        bool control = false;
        bool command = false;
        friend bool operator==(const Modifiers&, const Modifiers&) = default;
    };
    using Takes = std::function<bool(Key, Modifiers)>;
    using Handler = std::function<void(Key, bool down, Modifiers)>;

    virtual ~KeyTap() = default;

    // Whether keys can be taken in this session at all (false off an X11 session): install() then fails.
    virtual bool available() const = 0;

    // Takes every key and modifier combination that `takes` accepts (the rest stays with the system)
    // and hands each press and release of a taken key to the handler on the main thread. False when
    // they can't be taken (another program holds one of them): then nothing is taken.
    virtual bool install(Takes takes, Handler handler) = 0;
    virtual void uninstall() = 0;

    // Calls fn on the main thread for every press and release of a brightness key, taken or not.
    // False when such keys can't be noticed.
    virtual bool watchBrightnessKeys(std::function<void()> fn) = 0;
};

} // namespace vanto
