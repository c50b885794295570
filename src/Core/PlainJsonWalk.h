#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vanto {

// Reads a JSON document that is plain enough to be read one exact way: ASCII only, no escapes, numbers
// of at most 300 characters without exponents (whole numbers that are reported: at most 18 digits),
// nesting at most 64 deep, an object at the root. It feeds the event reader the same events, in document
// order, that a general parser of the whole document would, except inside a value the reader says it ignores,
// which is only checked. Anything else, valid or not, is left to a general parser: false means "not read",
// never "invalid".
template <class Sax> class PlainJsonWalk {
public:
    PlainJsonWalk(std::string_view text, Sax& sax)
        : m_p(text.data()), m_end(text.data() + text.size()), m_sax(sax) {}

    bool run() {
        space();
        if (m_p == m_end || *m_p != '{') return false;
        if (!object(true, 0)) return false;
        space();
        return m_p == m_end;
    }

private:
    static constexpr int kDepth = 64;

    void space() {
        const char* p = m_p;
        while (p < m_end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
        m_p = p;
    }
    bool at(char c) {
        space();
        if (m_p == m_end || *m_p != c) return false;
        ++m_p;
        return true;
    }
    static bool digit(char c) { return c >= '0' && c <= '9'; }

    bool value(bool report, int depth) {
        space();
        if (m_p == m_end) return false;
        switch (*m_p) {
        case '{':
            return object(report, depth + 1);
        case '[':
            return array(report, depth + 1);
        case '"': {
            std::string_view s;
            return string(s) && (!report || m_sax.text(s));
        }
        case 't':
            return word("true") && (!report || m_sax.boolean(true));
        case 'f':
            return word("false") && (!report || m_sax.boolean(false));
        case 'n':
            return word("null") && (!report || m_sax.null());
        default:
            return number(report);
        }
    }

    // At '{'. Members are reported only while the reader keeps something of this object.
    bool object(bool report, int depth) {
        if (depth > kDepth) return false;
        ++m_p;
        if (report && !m_sax.start_object(std::size_t(-1))) return false;
        const bool inner = report && !m_sax.ignoring();
        if (!at('}')) {
            do {
                space();
                std::string_view key;
                if (!string(key) || (inner && !m_sax.keyView(key)) || !at(':') || !value(inner, depth))
                    return false;
            } while (at(','));
            if (!at('}')) return false;
        }
        return !report || m_sax.end_object();
    }

    bool array(bool report, int depth) {
        if (depth > kDepth) return false;
        ++m_p;
        if (report && !m_sax.start_array(std::size_t(-1))) return false;
        const bool inner = report && !m_sax.ignoring();
        if (!at(']')) {
            do {
                if (!value(inner, depth)) return false;
            } while (at(','));
            if (!at(']')) return false;
        }
        return !report || m_sax.end_array();
    }

    // Bytes a plain string holds: printable ASCII but the quote and the backslash.
    static bool plain(char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    }

    // The loops below step a local pointer: a member written through on every byte would be stored
    // back each time, since the bytes read could alias it.
    bool string(std::string_view& out) {
        const char* p = m_p;
        if (p == m_end || *p != '"') return false;
        const char* start = ++p;
#if defined(__SSE2__)
        // Sixteen bytes at a time while that many are left: a signed compare catches both the
        // control bytes and those above ASCII.
        while (m_end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i stop = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
            if (const int mask = _mm_movemask_epi8(stop)) {
                p += __builtin_ctz(unsigned(mask));
                break;
            }
            p += 16;
        }
#endif
        while (p < m_end && plain(*p))
            ++p;
        if (p == m_end || *p != '"') return false;
        out = std::string_view(start, std::size_t(p - start));
        m_p = p + 1;
        return true;
    }

    bool word(std::string_view w) {
        if (std::size_t(m_end - m_p) < w.size() || std::memcmp(m_p, w.data(), w.size()) != 0) return false;
        m_p += w.size();
        return true;
    }

    bool number(bool report) {
        const char* start = m_p;
        const char* p = m_p;
        const bool negative = *p == '-';
        if (negative) ++p;
        if (p == m_end || !digit(*p)) return false;
        if (*p == '0')
            ++p;
        else
            while (p < m_end && digit(*p))
                ++p;
        const char* whole = p;
        bool fraction = false;
        if (p < m_end && *p == '.') {
            ++p;
            if (p == m_end || !digit(*p)) return false;
            while (p < m_end && digit(*p))
                ++p;
            fraction = true;
        }
        m_p = p;
        // An exponent can take a number beyond what a double holds, which a general parser refuses.
        if (p < m_end && (*p == 'e' || *p == 'E')) return false;
        // Without an exponent, 300 digits stay far inside a double's range.
        if (p - start > 300) return false;
        if (!report) return true;
        if (!fraction) {
            const char* first = start + (negative ? 1 : 0);
            if (whole - first > 18) return false;
            std::int64_t v = 0;
            for (const char* d = first; d < whole; ++d)
                v = v * 10 + (*d - '0');
            return negative ? m_sax.number_integer(-v) : m_sax.number_unsigned(std::uint64_t(v));
        }
        double d = 0;
        const auto read = std::from_chars(start, p, d);
        if (read.ec != std::errc() || read.ptr != p) return false;
        static const std::string raw;
        return m_sax.number_float(d, raw);
    }

    const char* m_p;
    const char* m_end;
    Sax& m_sax;
};

} // namespace vanto
