#include "Model/Services/Haptics.h"

#include "Model/Shell/Prefs.h"
#include "Ports/HapticFeedback.h"

namespace vanto {

Haptics::Haptics(Prefs& prefs, HapticFeedback& primary, HapticFeedback* fallback)
    : m_prefs(prefs), m_primary(primary), m_fallback(fallback) {}

void Haptics::tap() {
    if (!m_prefs.haptics()) return;
    if (m_primary.tick()) return;
    if (m_fallback) m_fallback->tick();
}

} // namespace vanto
