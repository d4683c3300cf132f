// UTF-8 a UTF-16 unit at a time, for the native layer's text. A unit takes
// at most three bytes; a surrogate half is written as its own three-byte
// form, which the caller joins with its partner (put_utf8_pair) or replaces.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/growable.h"

// Writes unit's sequence at out; returns its length.
inline std::size_t put_utf8(std::uint16_t unit, char* out) {
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    if (unit < 0x80) {
        bytes[0] = static_cast<unsigned char>(unit);
        return 1;
    }
    if (unit < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | unit >> 6);
        bytes[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
        return 2;
    }
    bytes[0] = static_cast<unsigned char>(0xE0 | unit >> 12);
    bytes[1] = static_cast<unsigned char>(0x80 | (unit >> 6 & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    return 3;
}

// Bytes of the sequence that lead starts in well-formed UTF-8.
inline std::size_t utf8_sequence_length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Whether a unit is the first or the second half of a surrogate pair.
inline bool is_high_surrogate(std::uint16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
inline bool is_low_surrogate(std::uint16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// Writes the four-byte sequence of the character that a surrogate pair
// stands for at out; returns its length.
inline std::size_t put_utf8_pair(std::uint16_t high, std::uint16_t low, char* out) {
    std::uint32_t value = 0x10000 + ((high - 0xD800u) << 10 | (low - 0xDC00u));
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    bytes[0] = static_cast<unsigned char>(0xF0 | value >> 18);
    bytes[1] = static_cast<unsigned char>(0x80 | (value >> 12 & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | (value >> 6 & 0x3F));
    bytes[3] = static_cast<unsigned char>(0x80 | (value & 0x3F));
    return 4;
}

// UTF-16 text as UTF-8, appended to out: each pair as its character, a lone
// half as its own three-byte form.
inline void append_utf8(const std::uint16_t* units, std::size_t count, growable<std::uint8_t>& out) {
    for (std::size_t i = 0; i < count; ++i) {
        char sequence[4];
        std::size_t length;
        if (i + 1 < count && is_high_surrogate(units[i]) && is_low_surrogate(units[i + 1])) {
            length = put_utf8_pair(units[i], units[i + 1], sequence);
            ++i;
        } else {
            length = put_utf8(units[i], sequence);
        }
        out.append(reinterpret_cast<std::uint8_t*>(sequence), length);
    }
}
