// The seam on Windows: the real kernel, shell and user-interface calls.
// Paths, and the folder Explorer opens, go through the wide functions, so
// that a name in any script survives. Values the player shows (the label,
// the group) are what the ANSI profile function gives, as the player's text
// is 8-bit; from a file the ANSI functions can name, they are its very
// answers.
#include <windows.h>
#include <shellapi.h>

#include "platform/platform.h"

namespace platform {

namespace {

// A settings path: the executable's folder and the file's name.
constexpr int longest_file_name = MAX_PATH + 32;

// Each function below keeps its frame under a page, so that no stack probe
// is needed; noinline keeps two such frames from being merged.

// A section, key or fallback (ANSI) as the wide functions take it.
class wide_name {
public:
    explicit wide_name(const char* text)
        : given_(text != nullptr), fits_(!text || MultiByteToWideChar(CP_ACP, 0, text, -1, units_, 128) > 0) {}
    const wchar_t* get() const { return given_ ? units_ : nullptr; }
    bool fits() const { return fits_; }

private:
    wchar_t units_[128];
    bool given_;
    bool fits_;
};

bool wide_from_utf8(const char* text, wchar_t* wide, int units) {
    return MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, units) > 0;
}

// Whether the ANSI functions can name the file, that is whether every
// character of its name is in the ANSI code page as itself.
bool ansi_file_name(const char* file, char* ansi, int size) {
    wchar_t wide[longest_file_name];
    BOOL substituted = FALSE;
    return wide_from_utf8(file, wide, longest_file_name) &&
           WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, ansi, size, nullptr, &substituted) > 0 &&
           !substituted;
}

// The wide profile function's answer for a file named in UTF-8; 0 when a
// name does not convert.
__declspec(noinline) DWORD read_wide(const char* section, const char* key, const char* fallback, wchar_t* value,
                                     DWORD units, const char* file) {
    wchar_t wide_file[longest_file_name];
    wide_name wide_section(section), wide_key(key), wide_fallback(fallback);
    if (!wide_from_utf8(file, wide_file, longest_file_name) || !wide_section.fits() || !wide_key.fits() ||
        !wide_fallback.fits())
        return 0;
    return GetPrivateProfileStringW(wide_section.get(), wide_key.get(), wide_fallback.get(), value, units, wide_file);
}

// What the ANSI function would answer for a file it cannot name: the wide
// function's answer in the ANSI code page, as many whole characters as fit.
// Values are read up to longest_text_read - 1 units.
__declspec(noinline) std::uint32_t read_ansi_through_wide(const char* section, const char* key, const char* fallback,
                                                          char* buffer, std::uint32_t size, const char* file) {
    if (size == 0) return 0;
    wchar_t value[longest_text_read];
    DWORD count = read_wide(section, key, fallback, value, size < longest_text_read ? size : longest_text_read, file);
    int bytes = 0;
    for (; count > 0; --count) {
        bytes = WideCharToMultiByte(CP_ACP, 0, value, static_cast<int>(count), buffer, static_cast<int>(size - 1),
                                    nullptr, nullptr);
        if (bytes > 0) break;
    }
    buffer[bytes] = 0;
    return static_cast<std::uint32_t>(bytes);
}

__declspec(noinline) std::uint32_t read_ansi(const char* section, const char* key, const char* fallback,
                                             char* buffer, std::uint32_t size, const char* file) {
    char ansi[2 * longest_file_name];
    if (ansi_file_name(file, ansi, sizeof ansi))
        return GetPrivateProfileStringA(section, key, fallback, buffer, size, ansi);
    return read_ansi_through_wide(section, key, fallback, buffer, size, file);
}

}  // namespace

void executable_path(char* buffer, std::uint32_t units) {
    wchar_t wide[MAX_PATH + 1] = {};
    if (units > MAX_PATH) units = MAX_PATH;
    // The last unit stays zero, so a path the system cuts is still terminated.
    GetModuleFileNameW(nullptr, wide, units);
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, buffer, static_cast<int>(utf8_bytes(units) + 1), nullptr, nullptr);
}

void read_setting(const char* section, const char* key, const char* fallback, char* buffer,
                  std::uint32_t size, const char* file) {
    read_ansi(section, key, fallback, buffer, size, file);
}

std::uint32_t read_setting_text(const char* section, const char* key, const char* fallback, char* buffer,
                                std::uint32_t units, const char* file) {
    if (units == 0) return 0;
    if (units > longest_text_read) units = longest_text_read;
    wchar_t value[longest_text_read];
    DWORD count = read_wide(section, key, fallback, value, units, file);
    int bytes = count == 0 ? 0
                           : WideCharToMultiByte(CP_UTF8, 0, value, static_cast<int>(count), buffer,
                                                 static_cast<int>(utf8_bytes(units) - 1), nullptr, nullptr);
    buffer[bytes] = 0;
    return bytes > 0 ? count : 0;
}

std::uint32_t read_setting_names(const char* section, char* buffer, std::uint32_t size, const char* file) {
    return read_ansi(section, nullptr, "", buffer, size, file);
}

std::uint32_t read_setting_lines(const char* section, char* buffer, std::uint32_t units, const char* file) {
    if (units == 0) return 0;
    buffer[0] = 0;
    if (units == 1) return 0;
    buffer[1] = 0;
    wchar_t wide_file[longest_file_name];
    wide_name wide_section(section);
    auto* lines = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, units * sizeof(wchar_t)));
    DWORD count = 0;
    if (lines && wide_section.fits() && wide_from_utf8(file, wide_file, longest_file_name))
        count = GetPrivateProfileSectionW(wide_section.get(), lines, units, wide_file);
    int bytes = count == 0 ? 0
                           : WideCharToMultiByte(CP_UTF8, 0, lines, static_cast<int>(count), buffer,
                                                 static_cast<int>(utf8_bytes(units) - 1), nullptr, nullptr);
    if (lines) HeapFree(GetProcessHeap(), 0, lines);
    // A cut list ends with the cut line's NUL: add the list's own.
    buffer[bytes] = buffer[bytes + 1] = 0;
    return bytes > 0 ? count : 0;
}

void shell_open(const char* verb, const char* file, const char* parameters, int show_command) {
    wide_name wide_verb(verb), wide_file(file);
    wchar_t wide_parameters[longest_text_read + 16];
    // Any text that does not convert whole (parameters too long to pass
    // whole, a verb or file too long for its buffer) starts nothing rather
    // than something else.
    if (!wide_verb.fits() || !wide_file.fits() ||
        !wide_from_utf8(parameters, wide_parameters, sizeof wide_parameters / sizeof wide_parameters[0]))
        return;
    ShellExecuteW(nullptr, wide_verb.get(), wide_file.get(), wide_parameters, nullptr, show_command);
}

void warning_box(const char* caption, const char* message, std::uint32_t style) {
    MessageBoxA(nullptr, message, caption, style);
}

}  // namespace platform
