/*
 * Walks the UTF-8 text one sequence at a time, checking each sequence and adding one UTF-16 unit
 * per sequence, or two for a four-byte one.
 */
#include "text/utf16_length.h"

std::uint32_t utf16_length(const char* text) {
    std::uint32_t units = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c;) {
        unsigned char lead = *c;
        // Continuation bytes, C0, C1 and F5..FF cannot start a sequence, so they get length 0.
        int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                     : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0) return not_utf8;
        // The second byte's range rules out overlong forms, surrogates and
        // values beyond U+10FFFF.
        unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        for (int i = 1; i < length; ++i) {
            unsigned char next = c[i];
            // A terminator inside a sequence is below 0x80 and fails here, so reading never passes
            // the text's end.
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return not_utf8;
        }
        c += length;
        units += length == 4 ? 2 : 1;  // beyond U+FFFF: a surrogate pair
    }
    return units;
}
