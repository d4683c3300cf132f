// A reader for Windows initialization files, for systems that lack one:
// the rules Wine's profile functions follow (where Windows reads a file
// otherwise, the settings check says so):
//  - section and key names match without regard to ASCII letter case;
//  - blanks (isspace) around names and values are dropped;
//  - one pair of matching enclosing quotes (" or ') is removed from a value;
//  - lines end at CR or LF; a NUL ends the line's text;
//  - a file with a byte-order mark is UTF-8 or UTF-16 (either byte order)
//    text; any other file is code page 1252, whatever it was saved as;
//  - the ANSI reads give code page 1252, where a character the code page
//    cannot hold becomes "?" or the look-alike the platform substitutes;
//    the text reads give what the wide functions give, as UTF-8;
//  - a section header is "[" name "]" (the last "]" on the line closes it);
//    a "[" line without "]" is ignored; keys before any header belong to
//    the unnamed section;
//  - only the first section of a name and the first key of a name count; a
//    key line without "=" has no value and gives the fallback;
//  - the result is cut to size - 1 characters (UTF-16 units) and always
//    terminated.
// Memory use is bounded by size, whatever the file holds.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// With key null: the key names of the section (as for a value, the fallback
// when there are none); with section null: the section names. Each name is
// followed by a NUL and the list by one more, cut as the platform cuts it.
// Returns the number of characters written before the (last) terminator.
std::uint32_t read_profile_string(const char* section, const char* key, const char* fallback,
                                  char* buffer, std::uint32_t size, const char* file);

// A value as the wide function gives it, in UTF-8: units counts UTF-16
// units, terminator included, and buffer holds platform::utf8_bytes(units) bytes.
// The fallback is UTF-8 too. A surrogate pair the cut splits leaves
// U+FFFD. Returns the value's length in units.
std::uint32_t read_profile_text(const char* section, const char* key, const char* fallback, char* buffer,
                                std::uint32_t units, const char* file);

enum class profile_text { ansi, utf8 };

// The lines of the first section of that name, as the platform's section
// function lists them: "name=value" with the blanks around both dropped and
// quotes kept, a line without "=" as its trimmed text, no blank lines,
// comments (";") or headers. Each line ends with a NUL and the list with one
// more; returns the units before that last NUL, size - 2 when the list was
// cut. For utf8, size counts units and buffer holds
// platform::utf8_bytes(size).
std::uint32_t read_profile_section(const char* section, char* buffer, std::uint32_t size, const char* file,
                                   profile_text text);
