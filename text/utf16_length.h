// How many characters (UTF-16 units, as the platform counts them) UTF-8
// text holds, and whether it is UTF-8 at all.
#pragma once

#include <cstdint>

// not_utf8 when the text is not well-formed UTF-8 (a stray continuation
// byte, a cut or overlong sequence, a surrogate, a value beyond U+10FFFF).
constexpr std::uint32_t not_utf8 = 0xFFFFFFFF;
std::uint32_t utf16_length(const char* text);
