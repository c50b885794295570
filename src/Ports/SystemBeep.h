#pragma once

namespace vanto {

// The system's alert sound. Unavailable without a display or a bell; beep() then does nothing.
class SystemBeep {
public:
    virtual ~SystemBeep() = default;

    virtual bool available() const = 0;
    virtual void beep() = 0;
};

} // namespace vanto
