#include "Ports/MainQueue.h"

#include <cmath>
#include <limits>

namespace vanto {

SystemClock::duration toDuration(Seconds s) {
    using D = SystemClock::duration;
    const double ticks = s.count() * double(D::period::den) / double(D::period::num);
    if (std::isnan(ticks)) return D::zero();
    // The clock counts nanoseconds and reaches only to the year 2262: a cap of a century keeps every
    // date computed from now inside its range.
    constexpr double cap = 100.0 * 366.0 * 86400.0 * double(D::period::den) / double(D::period::num);
    if (ticks >= cap) return D(static_cast<D::rep>(cap));
    if (ticks <= -cap) return D(static_cast<D::rep>(-cap));
    return D(static_cast<D::rep>(ticks));
}

} // namespace vanto
