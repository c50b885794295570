#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vanto::fuzz {

// Takes the leading bytes of a fuzz input as numbers and choices, and hands out the rest as text.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::int64_t number(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | byte();
        // Sign-extended, so small negative numbers come as easily as small positive ones.
        const int shift = 64 - 8 * bytes;
        return shift > 0 && shift < 64 ? static_cast<std::int64_t>(v << shift) >> shift : static_cast<std::int64_t>(v);
    }
    std::string_view rest() const {
        return m_pos < m_size ? std::string_view(reinterpret_cast<const char*>(m_data) + m_pos, m_size - m_pos)
                              : std::string_view();
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A finding that the sanitizers would not see: the fuzzer stops on it and keeps the input.
#define VANTO_FUZZ_CHECK(cond)                                                                                 \
    do {                                                                                                       \
        if (!(cond)) std::abort();                                                                             \
    } while (0)

} // namespace vanto::fuzz
