// Prints, for every UTF-16 unit from U+0080 up, the code page 1252 byte it
// becomes, and for every byte the unit it decodes to: on Windows through
// the platform's own conversions, elsewhere through the native settings
// reader's tables. The two outputs must match.
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#else
#include "text/code_page_1252.h"
#endif

namespace {

unsigned char converted(unsigned unit) {
#if defined(_WIN32)
    wchar_t text = static_cast<wchar_t>(unit);
    char byte = 0;
    WideCharToMultiByte(1252, 0, &text, 1, &byte, 1, nullptr, nullptr);
    return static_cast<unsigned char>(byte);
#else
    return code_page_1252_byte(static_cast<std::uint16_t>(unit));
#endif
}

unsigned decoded(unsigned byte) {
#if defined(_WIN32)
    char text = static_cast<char>(byte);
    wchar_t unit = 0;
    MultiByteToWideChar(1252, 0, &text, 1, &unit, 1);
    return unit;
#else
    return code_page_1252_unit(static_cast<unsigned char>(byte));
#endif
}

}  // namespace

int main() {
    for (unsigned unit = 0x80; unit <= 0xFFFF; ++unit) std::printf("%04X %02X\n", unit, converted(unit));
    for (unsigned byte = 0; byte <= 0xFF; ++byte) std::printf("byte %02X %04X\n", byte, decoded(byte));
    return 0;
}
