#pragma once

namespace vanto {

class HapticFeedback;
class Prefs;

// The tick played when a notch opens by hover, click or command. The `haptics` setting silences it;
// with it off the device is never asked.
class Haptics {
public:
    Haptics(Prefs& prefs, HapticFeedback& primary, HapticFeedback* fallback = nullptr);

    void tap();

private:
    Prefs& m_prefs;
    HapticFeedback& m_primary;
    HapticFeedback* m_fallback;
};

} // namespace vanto
