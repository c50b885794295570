/*
 * The constructor ranks the marker's bytes by a rough frequency table and keeps the positions of
 * two of them. On x86-64, find() passes these to the loop for the chosen width, which tests both
 * bytes for a block of starting places at once. A loop that finds nothing leaves in `from` the
 * first place it did not test, and findFrom() goes on from there. Searching changes no member.
 */
#include "Core/MarkerSearch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vanto {

namespace {

// How common a byte is in session logs (JSON of prose, code and base64), most common first; a byte
// not listed counts as rarer than all. Only the order matters, and only roughly.
int commonness(unsigned char c) {
    // The score falls with the position in this list: the final 'C' scores 1 and an unlisted byte
    // -1.
    static constexpr std::string_view common = " e\"tao:insr,lcdhu1_m0p2f.g-3y5w4b6v78{}9/\\xkjqzAESTIC";
    const auto at = common.find(char(c));
    return at == std::string_view::npos ? -1 : int(common.size() - at);
}

#if defined(__x86_64__)
// Places in [from, n - m] where the rare bytes sit at their distance, 128 at a time in two vectors of
// 64; the marker is compared whole at each. Returns where it stopped looking in `from`.
__attribute__((target("avx512bw"))) const char* pairsAvx512(const char* p, std::size_t n, std::size_t& from,
                                                            std::string_view marker, std::size_t rare,
                                                            std::size_t other) {
    const std::size_t m = marker.size();
    // The furthest load starts 64 bytes past the later of the two positions and reads 64 more, so
    // a step at i needs i + reach <= n to stay inside the text. With positions 5 and 2, reach is
    // 133; for n = 300 the loop runs at i = 0 and 128, then stops with `from` at 256.
    const std::size_t reach = (rare > other ? rare : other) + 128;
    // `from` stays as it was, so a short text is left whole to findFrom().
    if (n < reach) return nullptr;
    const __m512i a = _mm512_set1_epi8(marker[rare]);
    const __m512i b = _mm512_set1_epi8(marker[other]);
    std::size_t i = from;
    for (; i + reach <= n; i += 128) {
        const char* q = p + i;
        // Bit k is set when both bytes fit a marker that starts at i + k; the loads are shifted by
        // the positions, so no further adjustment is needed.
        const std::uint64_t lo = _mm512_cmpeq_epi8_mask(a, _mm512_loadu_si512(q + rare)) &
                                 _mm512_cmpeq_epi8_mask(b, _mm512_loadu_si512(q + other));
        const std::uint64_t hi = _mm512_cmpeq_epi8_mask(a, _mm512_loadu_si512(q + 64 + rare)) &
                                 _mm512_cmpeq_epi8_mask(b, _mm512_loadu_si512(q + 64 + other));
        if ((lo | hi) == 0) continue;
        for (std::size_t half = 0; half < 2; ++half)
            for (std::uint64_t hits = half ? hi : lo; hits; hits &= hits - 1) {
                // Low half first and lowest bit first, so the first full match is also the
                // earliest. With i = 128, the second half and bit 3, the place is 128 + 64 + 3 =
                // 195.
                const std::size_t at = i + 64 * half + std::size_t(__builtin_ctzll(hits));
                // The loop bound covers only the two bytes, and a long marker may still run past
                // the end of the text.
                if (at + m <= n && std::memcmp(p + at, marker.data(), m) == 0) return p + at;
            }
    }
    // Every start below i has been ruled out, including those too close to the end for the marker
    // to fit.
    from = i;
    return nullptr;
}

// The same, 64 at a time in two vectors of 32.
__attribute__((target("avx2"))) const char* pairsAvx2(const char* p, std::size_t n, std::size_t& from,
                                                      std::string_view marker, std::size_t rare,
                                                      std::size_t other) {
    const std::size_t m = marker.size();
    const std::size_t reach = (rare > other ? rare : other) + 64;
    if (n < reach) return nullptr;
    const __m256i a = _mm256_set1_epi8(marker[rare]);
    const __m256i b = _mm256_set1_epi8(marker[other]);
    std::size_t i = from;
    for (; i + reach <= n; i += 64) {
        const char* x = p + i + rare;
        const char* y = p + i + other;
        const __m256i lo =
            _mm256_and_si256(_mm256_cmpeq_epi8(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x))),
                             _mm256_cmpeq_epi8(b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y))));
        const __m256i hi = _mm256_and_si256(
            _mm256_cmpeq_epi8(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + 32))),
            _mm256_cmpeq_epi8(b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + 32))));
        // Most blocks hold no pair; this test passes over them without building the bit mask.
        if (_mm256_testz_si256(_mm256_or_si256(lo, hi), _mm256_or_si256(lo, hi))) continue;
        // The mask comes back as a signed int. Going through 32 unsigned bits keeps a set top bit
        // of `lo` from spreading into the half that belongs to `hi`.
        std::uint64_t hits = std::uint32_t(_mm256_movemask_epi8(lo)) |
                             std::uint64_t(std::uint32_t(_mm256_movemask_epi8(hi))) << 32;
        for (; hits; hits &= hits - 1) {
            const std::size_t at = i + std::size_t(__builtin_ctzll(hits));
            if (at + m <= n && std::memcmp(p + at, marker.data(), m) == 0) return p + at;
        }
    }
    from = i;
    return nullptr;
}

// The same, 16 at a time, on any x86-64 processor.
const char* pairsSse2(const char* p, std::size_t n, std::size_t& from, std::string_view marker,
                      std::size_t rare, std::size_t other) {
    const std::size_t m = marker.size();
    const std::size_t reach = (rare > other ? rare : other) + 16;
    if (n < reach) return nullptr;
    const __m128i a = _mm_set1_epi8(marker[rare]);
    const __m128i b = _mm_set1_epi8(marker[other]);
    std::size_t i = from;
    for (; i + reach <= n; i += 16) {
        const __m128i both = _mm_and_si128(
            _mm_cmpeq_epi8(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + rare))),
            _mm_cmpeq_epi8(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + other))));
        // Clearing the lowest set bit each round visits the places in text order: a mask of 1010
        // in binary gives offsets 1, then 3.
        for (unsigned hits = unsigned(_mm_movemask_epi8(both)); hits; hits &= hits - 1) {
            const std::size_t at = i + std::size_t(__builtin_ctz(hits));
            if (at + m <= n && std::memcmp(p + at, marker.data(), m) == 0) return p + at;
        }
    }
    from = i;
    return nullptr;
}

#endif

} // namespace

MarkerSearch::Width MarkerSearch::widest() {
#if defined(__x86_64__)
    // The processor is asked once, widest kind first, and the answer is kept.
    static const Width width = __builtin_cpu_supports("avx512bw") ? Width::avx512
                               : __builtin_cpu_supports("avx2")   ? Width::avx2
                                                                  : Width::sse2;
    return width;
#else
    return Width::none;
#endif
}

// The smaller of the two widths is taken, which relies on Width being declared from narrowest to
// widest; a request can't select instructions the processor lacks.
MarkerSearch::MarkerSearch(std::string_view marker, Width width)
    : m_marker(marker), m_width(std::min(width, widest())) {
    for (std::size_t i = 1; i < m_marker.size(); ++i)
        if (commonness(m_marker[i]) < commonness(m_marker[m_rare])) m_rare = i;
    // Only a starting choice that differs from m_rare. For a one-byte marker it lies past the end,
    // which is why find() must not use the pair there.
    m_other = m_rare == 0 ? 1 : 0;
    // Prefers a byte of a different value, since two equal bytes filter less, and then the rarer
    // one. For "zzab", m_rare is 0 and m_other starts at 1, moves to 2 because 'a' differs from
    // 'z', then to 3 because 'b' is rarer than 'a'. A marker of one repeated byte keeps the
    // starting choice.
    for (std::size_t i = 0; i < m_marker.size(); ++i)
        if (i != m_rare && m_marker[i] != m_marker[m_rare] &&
            (m_marker[m_other] == m_marker[m_rare] ||
             commonness(m_marker[i]) < commonness(m_marker[m_other])))
            m_other = i;
}

const char* MarkerSearch::find(const char* p, std::size_t n) const {
    const std::size_t m = m_marker.size();
    // A marker this short has no two bytes to pair.
    if (m < 2) return static_cast<const char*>(::memmem(p, n, m_marker.data(), m));
    if (n < m) return nullptr;
    std::size_t from = 0;
#if defined(__x86_64__)
    const char* hit = nullptr;
    // With Width::none, `from` stays 0 and findFrom() searches the whole text.
    switch (m_width) {
    case Width::avx512:
        hit = pairsAvx512(p, n, from, m_marker, m_rare, m_other);
        break;
    case Width::avx2:
        hit = pairsAvx2(p, n, from, m_marker, m_rare, m_other);
        break;
    case Width::sse2:
        hit = pairsSse2(p, n, from, m_marker, m_rare, m_other);
        break;
    case Width::none:
        break;
    }
    if (hit) return hit;
#endif
    return findFrom(p, n, from);
}

// The places the vector loops could not reach, one at a time: a general search costs more to set up.
const char* MarkerSearch::findFrom(const char* p, std::size_t n, std::size_t from) const {
    const std::size_t m = m_marker.size();
    // Testing the rare byte first spares most calls to memcmp.
    for (std::size_t i = from; i + m <= n; ++i)
        if (p[i + m_rare] == m_marker[m_rare] && std::memcmp(p + i, m_marker.data(), m) == 0) return p + i;
    return nullptr;
}

} // namespace vanto
