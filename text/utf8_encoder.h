// UTF-8 a UTF-16 unit at a time, for the native layer's text. A unit takes
// at most three bytes; a surrogate half is written as its own three-byte
// form, which the caller joins with its partner or replaces.
#pragma once

#include <cstddef>
#include <cstdint>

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
