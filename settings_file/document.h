// A settings file as the profile functions read it, and the one edit the
// programs around the component make to it: setting some of the six keys.
//
// The reading rules are Windows': a file that starts with the UTF-16 LE
// byte-order mark is UTF-16 text, any other is the ANSI code page (a UTF-8
// mark is three bytes of the first line; a UTF-16 BE file is read as no
// file); lines end at CR or LF and a NUL ends a line's text; a header is
// "[" name after blanks, the name ending at the first "]" or at the line's
// end; the first section of a name counts, and in it the first line of a
// key, whether or not that line has an "=". One parser reads the lines so
// for the edit and for the checks below, and tells where Wine reads a
// header otherwise; where the two differ, the edit leaves a file that both
// read alike.
//
// The edit keeps every byte it does not have to change: comments, unknown
// keys, other sections, order, blank lines and line ends. It changes the
// occurrence of a key that the component reads, adds a missing key at the end
// of the section and a missing section at the end of the file (new lines end
// in CRLF). A header that Wine reads otherwise becomes "[krelvashimon]". The
// encoding stays, unless a value cannot be held in it exactly or Windows
// cannot read it; then the whole file becomes UTF-16 LE with a byte-order
// mark, which both the ANSI and the wide profile functions read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/code_page.h"
#include "text/growable.h"
#include "text/string8.h"

enum class file_encoding {
    ansi,         // no byte-order mark: the ANSI code page
    utf8_plain,   // no byte-order mark, but UTF-8 beyond ASCII: still read as ANSI
    utf8_marked,  // UTF-8 with its byte-order mark
    utf16le,      // UTF-16, little-endian, with its mark
    utf16be,      // UTF-16, big-endian, with its mark
};

file_encoding detect_encoding(const std::uint8_t* bytes, std::size_t length);

// A name for people: "ANSI", "UTF-8 without a byte-order mark", ...
const char* encoding_name(file_encoding encoding);

// One key and its new value (UTF-8, already accepted by settings_file/values.h).
struct setting_change {
    const char* key;
    const char* value;
};

struct edit_result {
    file_encoding before;
    file_encoding after;  // differs from before when the file became UTF-16 LE
    bool header_rewritten = false;
    // A file without a mark whose bytes are UTF-8 became UTF-16 with its
    // text read as UTF-8, where Windows had read it as ANSI.
    bool decoded_as_utf8 = false;
};

// The header of the section that Windows reads, where Wine reads it
// otherwise.
enum class header_reading {
    alike,
    no_closing_bracket,        // "[krelvashimon": Windows counts it, Wine sees no header
    name_ends_at_first_bracket,  // "[krelvashimon]x]": Wine reads "krelvashimon]x"
};

// The section's header as Windows reads it, and that header's line (UTF-8)
// where Wine reads it otherwise. ansi is the code page a file without a
// byte-order mark is read in, here and below.
header_reading find_header_reading(const std::uint8_t* bytes, std::size_t length, const code_page& ansi,
                                   kvo::string8& line);

// A UTF-16 file with an odd number of bytes: its last byte is no whole
// character (a command prompt's "echo ... >>" makes one). Where a new line
// would go after it, every unit would be a byte out of step.
bool stray_last_byte(const std::uint8_t* bytes, std::size_t length);

// Whether Windows' profile functions read text in this encoding as written.
bool windows_reads(file_encoding encoding);

// "the file is saved as Unicode (UTF-16 LE): <why>", for a result whose
// encoding changed.
void describe_conversion(const edit_result& result, kvo::string8& out);

// Bytes [start, end) of a file.
struct byte_range {
    std::size_t start, end;
};

enum class lines_wanted {
    whole_file,       // every line of the file, whole
    windows_section,  // the lines of the section that Windows reads, from their first non-blank
};

// The lines of a UTF-8 file without a byte-order mark that hold bytes beyond
// ASCII, which Windows reads as ANSI text; each up to a NUL, where the
// reader's line ends. None for a file in another encoding.
void lines_beyond_ascii(const std::uint8_t* bytes, std::size_t length, const code_page& ansi, lines_wanted which,
                        growable<byte_range>& out);

// Each line of the file with bytes beyond ASCII, as UTF-8 and as Windows
// read it in the ANSI code page, one line_read_as_utf8 message and a line
// end each.
void lines_read_as_utf8(const std::uint8_t* bytes, std::size_t length, const code_page& ansi, kvo::string8& out);

// The file's new bytes with every change made. bytes may be empty (a new
// file). Values that would lose blanks or quotes to the reader are written
// in quotes, so that they read back as given.
edit_result set_values(const std::uint8_t* bytes, std::size_t length, const setting_change* changes,
                       std::size_t count, const code_page& ansi, growable<std::uint8_t>& out);
