// The native settings reader over arbitrary file bytes, names and sizes: a
// value (ANSI and UTF-8), a list of sections, a list of keys and a
// section's lines always lie within the buffer and are terminated, and
// bounded memory is used whatever the file holds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "fuzz/scratch_file.h"
#include "platform/profile_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static scratch_file scratch;
    const std::string& file = scratch.path;
    if (size < 3) return 0;
    std::uint32_t buffer_size = data[0] * 5u + (data[1] & 3);
    std::size_t key_length = data[2] % 12;
    std::string key(reinterpret_cast<const char*>(data + 3), key_length < size - 3 ? key_length : size - 3);
    key = key.c_str();
    scratch.hold(data + 3, size - 3);

    static char buffer[2048];
    std::memset(buffer, 'G', sizeof buffer);
    std::uint32_t length = read_profile_string("krelvashimon", key.c_str(), "fallback", buffer, buffer_size, file.c_str());
    if (buffer_size == 0) {
        if (length != 0 || buffer[0] != 'G') std::abort();
        return 0;
    }
    if (length >= buffer_size || buffer[length] != 0 || std::strlen(buffer) != length) std::abort();
    if (buffer[buffer_size] != 'G') std::abort();

    // Lists: names with their NULs, then one more NUL at the count.
    for (const char* section : {static_cast<const char*>(nullptr), "krelvashimon", key.c_str()}) {
        std::memset(buffer, 'G', sizeof buffer);
        std::uint32_t count = read_profile_string(section, nullptr, "fallback", buffer, buffer_size, file.c_str());
        if (count >= buffer_size || buffer[count] != 0 || buffer[buffer_size] != 'G') std::abort();
    }

    // The same value as written, in UTF-8: within utf8_bytes(size), valid
    // UTF-8, as many units as it says.
    static char text[platform::utf8_bytes(2048)];
    const std::size_t text_bytes = platform::utf8_bytes(buffer_size);
    std::memset(text, 'G', sizeof text);
    std::uint32_t units = read_profile_text("krelvashimon", key.c_str(), "fallback", text, buffer_size, file.c_str());
    if (units >= buffer_size || text[text_bytes] != 'G' || std::memchr(text, 0, text_bytes) == nullptr) std::abort();
    std::uint32_t counted = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c;) {
        std::size_t length = *c < 0x80 ? 1 : *c >= 0xC2 && *c <= 0xDF ? 2 : *c >= 0xE0 && *c <= 0xEF ? 3
                           : *c >= 0xF0 && *c <= 0xF4 ? 4 : 0;
        if (length == 0) std::abort();
        for (std::size_t i = 1; i < length; ++i)
            if ((c[i] & 0xC0) != 0x80) std::abort();
        counted += length == 4 ? 2 : 1;
        c += length;
    }
    if (counted != units) std::abort();

    // A section's lines, in both forms: within the buffer, ended by two NULs.
    for (profile_text form : {profile_text::ansi, profile_text::utf8}) {
        std::memset(text, 'G', sizeof text);
        std::size_t bytes = form == profile_text::ansi ? buffer_size : text_bytes;
        std::uint32_t count = read_profile_section("krelvashimon", text, buffer_size, file.c_str(), form);
        if (buffer_size == 1 && text[0] != 0) std::abort();
        if (text[bytes] != 'G' || (buffer_size >= 2 && count > buffer_size - 2)) std::abort();
        if (buffer_size >= 2) {
            const char* pair = text;
            while (pair + 1 < text + bytes && !(pair[0] == 0 && pair[1] == 0)) ++pair;
            if (pair + 1 >= text + bytes) std::abort();
        }
    }
    return 0;
}
