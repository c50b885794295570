#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vanto {

// Finds a fixed marker in text that rarely holds it. The marker's two least common bytes are looked
// for together, up to 128 places at a time, and only places where both sit at their distance are
// compared whole; most of the text is passed over at memory speed.
class MarkerSearch {
public:
    // The vector instructions the search steps with: the widest this processor has unless asked for
    // less (tests try every kind the processor has).
    enum class Width { none, sse2, avx2, avx512 };
    static Width widest();

    explicit MarkerSearch(std::string_view marker, Width width = widest());

    // The first place of the marker in [p, p + n), or null.
    const char* find(const char* p, std::size_t n) const;
    std::string_view marker() const { return m_marker; }

private:
    const char* findFrom(const char* p, std::size_t n, std::size_t from) const;

    std::string m_marker;
    std::size_t m_rare = 0, m_other = 0; // positions of the two bytes looked for first
    Width m_width;
};

} // namespace vanto
