#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

#include "Core/LocalCalendar.h"

namespace vanto::test {

// Sets TZ for the life of the object (and puts the old one back), so date tests do not depend on
// the machine's zone.
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~LocalTimeZone() {
        if (m_old.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", m_old.c_str(), 1);
        ::tzset();
    }
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    std::string m_old;
};

// A local wall-clock instant.
inline std::chrono::system_clock::time_point local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *LocalCalendar::make({y, mo, d, h, mi, s});
}

} // namespace vanto::test
