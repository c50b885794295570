#include "UI/Notch/NotchContext.h"

namespace vanto {

NotchContext& NotchContext::shared() {
    // Lives for the whole process, like the hub whose state it carries.
    static NotchContext* context = new NotchContext;
    return *context;
}

} // namespace vanto
