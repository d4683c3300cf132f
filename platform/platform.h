// The component's one seam to the operating system. The core includes only
// this header; each platform implements it in one file of its own.
#pragma once

#include <cstdint>

namespace platform {

// The directory separator of executable paths.
#if defined(_WIN32)
constexpr char path_separator[] = "\\";
#else
constexpr char path_separator[] = "/";
#endif

// Text crosses this seam as UTF-8, so that folder names in any script
// survive; lengths are counted in UTF-16 units (the platform's characters),
// of which one takes at most three bytes of UTF-8.
constexpr std::uint32_t utf8_bytes(std::uint32_t units) { return 3 * units; }

// Full path of the process's executable (the host's, not this library's),
// in UTF-8, cut to at most units characters and terminated; buffer holds
// utf8_bytes(units) + 1 bytes. On failure the buffer is left as it was.
void executable_path(char* buffer, std::uint32_t units);

// Settings files are named in UTF-8, and section, key and fallback are
// ASCII.
//
// One settings value as the ANSI profile function gives it (code page
// text, look-alikes for what the code page cannot hold): the key's value
// from the file's section, or fallback when the file, section or key is
// missing; an empty value gives empty text; a longer value is cut to
// size - 1 bytes; always terminated.
void read_setting(const char* section, const char* key, const char* fallback, char* buffer,
                  std::uint32_t size, const char* file);

// Longest read of read_setting_text, in units, terminator included.
constexpr std::uint32_t longest_text_read = 1025;

// The same value as the wide profile function gives it, in UTF-8: units
// (at most longest_text_read) counts UTF-16 units, terminator included, and
// buffer holds utf8_bytes(units). Returns the value's length in units.
std::uint32_t read_setting_text(const char* section, const char* key, const char* fallback, char* buffer,
                                std::uint32_t units, const char* file);

// The names in a settings file, for a check of it, as the ANSI function
// gives them: with section null, the file's sections; otherwise the keys
// of the first section of that name. Each name ends with a NUL and the list
// with one more; returns the count before that last NUL, size - 2 when the
// list was cut.
std::uint32_t read_setting_names(const char* section, char* buffer, std::uint32_t size, const char* file);

// The lines of a section, for a check of it, as the wide section function
// gives them, in UTF-8: "name=value" trimmed, lines without "=" included,
// each ended by a NUL and the list by one more. units counts UTF-16 units
// and buffer holds utf8_bytes(units); returns the units before the last
// NUL, units - 2 when the list was cut.
std::uint32_t read_setting_lines(const char* section, char* buffer, std::uint32_t units, const char* file);

// Asks the system shell to perform verb on file with parameters (UTF-8);
// the outcome is not reported.
void shell_open(const char* verb, const char* file, const char* parameters, int show_command);

// A modal warning in ANSI text that returns once the user has acknowledged
// it.
void warning_box(const char* caption, const char* message, std::uint32_t style);

}  // namespace platform
