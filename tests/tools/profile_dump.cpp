// Reads every corpus file given on the command line and prints one line per
// query: on Windows through the platform's own profile functions, elsewhere
// through the component's own reader. Comparing the two outputs shows where
// the native reader departs from the platform. With --read-back FILE, only
// the value and text rows of [krelvashimon]'s keys at size 1024, which the
// settings writer's table reads back. The queries:
//   value    a key's value as the ANSI function gives it;
//   text     the same as the wide function gives it, in UTF-8 (the seam);
//   seam     the ANSI value through the seam, from a copy of the file in
//            the folder "корпус ♫", which the ANSI functions cannot name;
//            on Windows it must equal the value row before it;
//   names    the sections or keys;
//   lines    a section's lines, in ANSI and, through the seam, in UTF-8.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "explorer/settings.h"
#include "platform/platform.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/profile_reader.h"
#endif

namespace {

#if defined(_WIN32)
// The full path in UTF-8, as the seam takes it.
const char* full_utf8(const wchar_t* name) {
    static wchar_t full[MAX_PATH];
    static char utf8[4 * MAX_PATH];
    GetFullPathNameW(name, MAX_PATH, full, nullptr);
    WideCharToMultiByte(CP_UTF8, 0, full, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

const char* full_ansi(const char* file) {
    static char full[MAX_PATH];
    GetFullPathNameA(file, MAX_PATH, full, nullptr);
    return full;
}

const char* unicode_copy(const char* name) {
    static wchar_t copy[MAX_PATH];
    _snwprintf(copy, MAX_PATH - 1, L"корпус ♫\\%hs", name);
    return full_utf8(copy);
}

unsigned read_value(const char* section, const char* key, char* buffer, unsigned size, const char* file) {
    return GetPrivateProfileStringA(section, key, "DEF", buffer, size, full_ansi(file));
}

unsigned read_section(const char* section, char* buffer, unsigned size, const char* file) {
    return GetPrivateProfileSectionA(section, buffer, size, full_ansi(file));
}

const char* seam_path(const char* file) {
    static wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, file, -1, wide, MAX_PATH);
    return full_utf8(wide);
}
#else
const char* unicode_copy(const char* name) {
    static char copy[4096];
    std::snprintf(copy, sizeof copy, "корпус ♫/%s", name);
    return copy;
}

unsigned read_value(const char* section, const char* key, char* buffer, unsigned size, const char* file) {
    return read_profile_string(section, key, "DEF", buffer, size, file);
}

unsigned read_section(const char* section, char* buffer, unsigned size, const char* file) {
    return read_profile_section(section, buffer, size, file, profile_text::ansi);
}

const char* seam_path(const char* file) { return file; }
#endif

// Printable ASCII as it is, every other byte (and the backslash) as \xNN.
void print_escaped(const char* text, std::size_t length) {
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); length--; ++c) {
        if (*c >= 32 && *c < 127 && *c != '\\')
            std::printf("%c", *c);
        else
            std::printf("\\x%02x", *c);
    }
}

void print_escaped(const char* text) { print_escaped(text, std::strlen(text)); }

// The bytes of a list up to and including the NUL after the count. In UTF-8
// the count is in units, so the list (whose lines are never empty) is
// walked to its NUL pair instead.
std::size_t list_bytes(const char* buffer, unsigned count, unsigned size, bool utf8) {
    if (!utf8) return count + 1 < size ? count + 1 : size;
    std::size_t limit = platform::utf8_bytes(size), end = 0;
    while (end + 1 < limit && !(buffer[end] == 0 && buffer[end + 1] == 0)) ++end;
    return end + 1 < limit ? end + 1 : limit;
}

char buffer[platform::utf8_bytes(2048)];

void print_list(const char* file_name, const char* what, const char* section, unsigned size, unsigned count,
                bool utf8) {
    std::printf("%s %s of [%s] size %u: %u ", file_name, what, section ? section : "(sections)", size, count);
    print_escaped(buffer, list_bytes(buffer, count, size, utf8));
    std::printf("\n");
}

// What a written settings file reads back as, key by key, in the queries
// the writer's table compares: each key of [krelvashimon] through the ANSI
// function and through the seam's wide reading, with room for any value.
void read_back(const char* file) {
    for (const auto* key : setting_keys) {
        std::memset(buffer, 'X', sizeof buffer);
        read_value("krelvashimon", key->name, buffer, 1024, file);
        std::printf("%s [krelvashimon] %s value size 1024: ", file, key->name);
        print_escaped(buffer);
        std::printf("\n");
        std::memset(buffer, 'X', sizeof buffer);
        unsigned units = platform::read_setting_text("krelvashimon", key->name, "DEF", buffer, 1024, seam_path(file));
        std::printf("%s [krelvashimon] %s text size 1024: %u ", file, key->name, units);
        print_escaped(buffer);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--read-back") == 0) {
        read_back(argv[2]);
        return 0;
    }
    const char* sections[] = {"krelvashimon", "KRELVASHIMON", "other", ""};
    // Every key the component reads, and three a reader must not take for
    // one of them: another letter case, a commented-out key, no name.
    constexpr std::size_t key_count = sizeof setting_keys / sizeof setting_keys[0];
    const char* keys[key_count + 3] = {};
    for (std::size_t k = 0; k < key_count; ++k) keys[k] = setting_keys[k]->name;
    keys[key_count] = "MENU";
    keys[key_count + 1] = ";menu";
    keys[key_count + 2] = "";
    const unsigned sizes[] = {1, 2, 5, 255, 1024};
    for (int i = 1; i < argc; ++i) {
        const char* file = argv[i];
        const char* name = std::strrchr(file, '/');
        name = name ? name + 1 : file;
        for (const char* section : sections)
            for (const char* key : keys)
                for (unsigned size : sizes) {
                    std::memset(buffer, 'X', sizeof buffer);
                    read_value(section, key, buffer, size, file);
                    std::printf("%s [%s] %s value size %u: ", name, section, key, size);
                    print_escaped(buffer);
                    std::printf("\n");
                    std::memset(buffer, 'X', sizeof buffer);
                    platform::read_setting(section, key, "DEF", buffer, size, unicode_copy(name));
                    std::printf("%s [%s] %s seam size %u: ", name, section, key, size);
                    print_escaped(buffer);
                    std::printf("\n");
                    std::memset(buffer, 'X', sizeof buffer);
                    unsigned units = platform::read_setting_text(section, key, "DEF", buffer, size, seam_path(file));
                    std::printf("%s [%s] %s text size %u: %u ", name, section, key, size, units);
                    print_escaped(buffer);
                    std::printf("\n");
                }
        for (const char* section : {static_cast<const char*>(nullptr), "krelvashimon", "other", ""})
            for (unsigned size : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 1024u}) {
                std::memset(buffer, 'X', sizeof buffer);
                unsigned count = platform::read_setting_names(section, buffer, size, seam_path(file));
                print_list(name, "names", section, size, count, false);
                if (!section) continue;
                std::memset(buffer, 'X', sizeof buffer);
                count = read_section(section, buffer, size, file);
                print_list(name, "lines", section, size, count, false);
                std::memset(buffer, 'X', sizeof buffer);
                count = platform::read_setting_lines(section, buffer, size, seam_path(file));
                print_list(name, "text lines", section, size, count, true);
            }
    }
    return 0;
}
