// The syntax of a profile (an .ini file) as the profile functions read it:
// the rules that both the native reader (platform/profile_reader.cpp) and
// the settings file's writer (settings_file/document.cpp) follow.
//
//  - a file that starts with a byte-order mark is UTF-8 or UTF-16 (either
//    byte order); any other is the ANSI code page;
//  - blanks are space, tab, LF, vertical tab, form feed and CR;
//  - names match with ASCII letters folded to lower case (fold, in
//    text/search.h), every other character exact.
#pragma once

#include <cstddef>
#include <cstdint>

namespace profile_syntax {

enum class marked_text { none, utf8, utf16_little_endian, utf16_big_endian };

struct byte_order_mark {
    marked_text text;
    std::size_t length;  // bytes the mark takes
};

inline byte_order_mark read_byte_order_mark(const unsigned char* bytes, std::size_t count) {
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return {marked_text::utf8, 3};
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return {marked_text::utf16_little_endian, 2};
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return {marked_text::utf16_big_endian, 2};
    return {marked_text::none, 0};
}

inline bool is_blank(std::uint16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace profile_syntax
