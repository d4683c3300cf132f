// Byte-exact text search. Null texts and patterns count as empty; results
// are positions, or not_found. Nothing is allocated and no state is kept.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t not_found = ~std::size_t(0);

// 0 when the text (bounded by text_max) begins with the pattern (bounded by
// pattern_max); otherwise -1 or 1, comparing bytes as signed 8-bit values and
// reading a NUL where the text has run out.
int compare_bounded(const char* text, std::size_t text_max, const char* pattern,
                    std::size_t pattern_max);

// First match at or after start.
std::size_t find_first(const char* text, const char* pattern, std::size_t start);

// Last match that begins at or before start; a start of not_found means the
// end of the text.
std::size_t find_last(const char* text, const char* pattern, std::size_t start);

// An ASCII letter in lower case; every other character (a byte, a UTF-16
// unit) as it is.
inline std::uint16_t fold(std::uint16_t c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<std::uint16_t>(c - 'A' + 'a') : c;
}

// Whole text, ASCII letter case ignored, every other byte exact.
bool equals_ignoring_case(const char* value, const char* keyword);
// Case-sensitive prefix.
bool begins_with(const char* value, const char* keyword);
bool contains(const char* value, const char* pattern);
