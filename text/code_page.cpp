/*
 * Converts terminated code-page text to UTF-8 in two steps: this code page's decode into UTF-16
 * units, then UTF-8 encoding.
 */
#include "text/code_page.h"

#include <cstring>

#include "text/utf8_encoder.h"

void code_page::to_utf8(const char* text, kvo::string8& out) const {
    growable<std::uint16_t> units;
    decode(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text), units);
    growable<std::uint8_t> utf8;
    append_utf8(units.data(), units.size(), utf8);
    out.assign(reinterpret_cast<const char*>(utf8.data()), utf8.size());
}
