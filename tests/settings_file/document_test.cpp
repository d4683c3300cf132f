/*
 * Checks the settings document code on bytes built in memory: how set_values edits a file, which
 * lines lines_beyond_ascii reports, and whether a written file reads back through
 * read_profile_text. The helper utf16 turns a UTF-16 literal into file bytes with a byte-order
 * mark. The helper edited runs set_values with the code page from
 * settings_system::ansi_code_page() and returns the output as a std::string, so rows can compare
 * whole files byte for byte. Each test walks a table of rows under SCOPED_TRACE, so a failed
 * expectation names its row. The last test shares one temporary file across its rows and rewrites
 * it for each.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "platform/profile_reader.h"
#include "settings_file/document.h"
#include "settings_file/system.h"

namespace {

// Starts with the byte-order mark, FF FE for little-endian or FE FF for big-endian, then writes
// each UTF-16 unit as two bytes in that order: u"A" gives FF FE 41 00, or FE FF 00 41. A character
// beyond the Basic Multilingual Plane, such as the emoji in later rows, is already a surrogate
// pair in a u"" literal, so each half is written as its own unit.
std::string utf16(const std::u16string& text, bool big_endian = false) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        // Splits a unit into its two bytes: М, U+041C, gives low 0x1C and high 0x04.
        char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// The changes vector is taken by value so that its data() can be passed as the array set_values
// reads. The result is copied out only when the caller asks for it.
std::string edited(const std::string& before, std::vector<setting_change> changes, edit_result* result = nullptr) {
    growable<std::uint8_t> out;
    // The code page comes from settings_system::ansi_code_page(), so the ANSI rows' expected
    // bytes, such as é stored as 0xE9, hold only under a code page that maps the letter to that
    // byte.
    edit_result r = set_values(reinterpret_cast<const std::uint8_t*>(before.data()), before.size(), changes.data(),
                               changes.size(), settings_system::ansi_code_page(), out);
    if (result) *result = r;
    return std::string(reinterpret_cast<const char*>(out.data()), out.size());
}

// Every byte the edit did not have to touch stays; the occurrence the
// component reads is the one changed; the encoding stays unless a value
// cannot be held in it.
TEST(settings_document, edits_keep_every_other_byte) {
    // Six bytes in three two-byte sequences, used both as text beyond ASCII in comments and as a
    // value that no ASCII-only file can hold.
    const std::string utf8_music = "\xD0\x9C\xD1\x83\xD0\xB7";  // "Муз"
    const std::string music_path = "D:\\" + utf8_music;
    // One edit case: the file's bytes before, the changes passed in one call, the exact bytes
    // expected after, and the encoding expected in the result. header_rewritten defaults to false,
    // so only rows whose section header is written anew name true.
    struct row {
        const char* name;
        std::string before;
        std::vector<setting_change> changes;
        std::string after;
        file_encoding encoding_after;
        bool header_rewritten = false;
    } rows[] = {
        {"a new file", "", {{"menu", "Music"}}, "[krelvashimon]\r\nmenu=Music\r\n", file_encoding::ansi},
        {"a new file with a name beyond the code page", "", {{"path", music_path.c_str()}},
         utf16(u"[krelvashimon]\r\npath=D:\\Муз\r\n"), file_encoding::utf16le},
        {"a missing section after a last line without its end", "; mine\r\n[other]\r\nx=1",
         {{"show", "maximize"}}, "; mine\r\n[other]\r\nx=1\r\n[krelvashimon]\r\nshow=maximize\r\n",
         file_encoding::ansi},
        {"a missing key goes at the end of its section, before the blank lines",
         "[krelvashimon]\r\nmenu=A\r\n; note\r\n\r\n[next]\r\nshow=normal\r\n", {{"show", "minimize"}},
         "[krelvashimon]\r\nmenu=A\r\n; note\r\nshow=minimize\r\n\r\n[next]\r\nshow=normal\r\n", file_encoding::ansi},
        {"a repeated key: only the first line, which counts, changes",
         "[krelvashimon]\r\nshow=minimize\r\nSHOW=normal\r\n", {{"show", "maximize"}},
         "[krelvashimon]\r\nshow=maximize\r\nSHOW=normal\r\n", file_encoding::ansi},
        {"a key line without \"=\" is the one that counts", "[krelvashimon]\r\nshow\r\nshow=minimize\r\n",
         {{"show", "maximize"}}, "[krelvashimon]\r\nshow=maximize\r\nshow=minimize\r\n", file_encoding::ansi},
        {"only the first section of the name", "[KRELVASHIMON]\nmenu=A\n[krelvashimon]\nmenu=B\npath=X\n",
         {{"path", "C:\\"}}, "[KRELVASHIMON]\nmenu=A\npath=C:\\\r\n[krelvashimon]\nmenu=B\npath=X\n",
         file_encoding::ansi},
        {"name, blanks and quotes before the value as written", "[ krelvashimon ]\n  Menu  =  \"Old\"  \n",
         {{"menu", "New"}}, "[ krelvashimon ]\n  Menu  =  New\n", file_encoding::ansi},
        {"a \"[\" line without \"]\" is a header to Windows: the section ends there",
         "[krelvashimon]\n[broken\nmenu=A\n", {{"menu", "B"}}, "[krelvashimon]\nmenu=B\r\n[broken\nmenu=A\n",
         file_encoding::ansi},
        {"a header without \"]\" counts to Windows, before a later plain one, and is written plainly",
         "[krelvashimon\r\nmenu=A\r\n[krelvashimon]\r\nmenu=B\r\n", {{"menu", "N"}},
         "[krelvashimon]\r\nmenu=N\r\n[krelvashimon]\r\nmenu=B\r\n", file_encoding::ansi, true},
        {"a name ends at the first \"]\" to Windows, at the last to Wine: written plainly",
         " [krelvashimon]x] \nmenu=A\n", {{"menu", "N"}}, "[krelvashimon]\nmenu=N\n", file_encoding::ansi, true},
        {"a header both read alike stays, a comment after it too", "[krelvashimon] ; mine\nmenu=A\n",
         {{"menu", "N"}}, "[krelvashimon] ; mine\nmenu=N\n", file_encoding::ansi},
        {"[krelvashimon]x] counts for Windows: a later plain header is another section",
         "[krelvashimon]x]\nmenu=A\n[krelvashimon]\nroot=1\n", {{"root", "0"}},
         "[krelvashimon]\nmenu=A\nroot=0\r\n[krelvashimon]\nroot=1\n", file_encoding::ansi, true},
        {"LF line ends stay; a new line gets CRLF", "[krelvashimon]\nmenu=A\n", {{"menu", "B"}, {"root", "0"}},
         "[krelvashimon]\nmenu=B\nroot=0\r\n", file_encoding::ansi},
        {"CR line ends stay", "[krelvashimon]\rmenu=A\r[x]\r", {{"menu", "B"}}, "[krelvashimon]\rmenu=B\r[x]\r",
         file_encoding::ansi},
        {"the last line without its end, a key added after it", "[krelvashimon]\r\nmenu=", {{"menu", "B"}, {"folder", "0"}},
         "[krelvashimon]\r\nmenu=B\r\nfolder=0\r\n", file_encoding::ansi},
        {"blanks at a value's edges are kept by quotes", "[krelvashimon]\r\nmenu=A\r\n", {{"menu", " A B "}},
         "[krelvashimon]\r\nmenu=\" A B \"\r\n", file_encoding::ansi},
        {"a value in quotes keeps them", "[krelvashimon]\r\nmenu=A\r\n", {{"menu", "\"A\""}},
         "[krelvashimon]\r\nmenu=\"\"A\"\"\r\n", file_encoding::ansi},
        {"ANSI holds a code-page letter", "[krelvashimon]\r\n; caf\xE9\r\nmenu=A\r\n", {{"menu", "Caf\xC3\xA9"}},
         "[krelvashimon]\r\n; caf\xE9\r\nmenu=Caf\xE9\r\n", file_encoding::ansi},
        {"ANSI cannot hold a look-alike: the file becomes UTF-16", "[krelvashimon]\r\n; caf\xE9\r\nmenu=A\r\n",
         {{"menu", "\xC4\x80"}}, utf16(u"[krelvashimon]\r\n; café\r\nmenu=Ā\r\n"), file_encoding::utf16le},
        {"UTF-8 with its mark, which Windows reads as ANSI, becomes UTF-16 LE",
         "\xEF\xBB\xBF[krelvashimon]\n; " + utf8_music + "\nmenu=A\n", {{"menu", "B"}},
         utf16(u"[krelvashimon]\n; Муз\nmenu=B\n"), file_encoding::utf16le},
        {"UTF-8 without a mark takes ASCII as it is", "[krelvashimon]\n; " + utf8_music + "\nmenu=A\n",
         {{"menu", "B"}}, "[krelvashimon]\n; " + utf8_music + "\nmenu=B\n", file_encoding::utf8_plain},
        {"UTF-8 without a mark becomes UTF-16 for a letter beyond ASCII, read as its writer meant",
         "[krelvashimon]\n; " + utf8_music + "\nmenu=A\n", {{"menu", utf8_music.c_str()}},
         utf16(u"[krelvashimon]\n; Муз\nmenu=Муз\n"), file_encoding::utf16le},
        {"UTF-16 LE stays, emoji and all", utf16(u"[krelvashimon]\r\npath=C:\\\r\n"),
         {{"path", "C:\\\xF0\x9F\x8E\xB5"}}, utf16(u"[krelvashimon]\r\npath=C:\\🎵\r\n"), file_encoding::utf16le},
        {"UTF-16 BE, which Windows does not read, becomes LE", utf16(u"[krelvashimon]\nmenu=A\n", true),
         {{"menu", "B"}}, utf16(u"[krelvashimon]\nmenu=B\n"), file_encoding::utf16le},
    };
    for (const row& r : rows) {
        // Adds the row's name to every failure reported below, since all rows share the same three
        // expectations.
        SCOPED_TRACE(r.name);
        edit_result result{};
        // Compares whole byte strings, so any byte changed outside the edited line fails the row,
        // a line end included: LF ends must stay LF while an appended line gets CRLF.
        EXPECT_EQ(edited(r.before, r.changes, &result), r.after);
        // The encoding the edit left the file in. It differs from the input's where a value could
        // not be held, as in the ANSI row that is given Ā and turns UTF-16 LE.
        EXPECT_EQ(result.after, r.encoding_after);
        // True only in rows whose header lacks its "]" or is read differently by Windows and Wine;
        // there the expected text shows the header written plainly.
        EXPECT_EQ(result.header_rewritten, r.header_rewritten);
    }
}

// The lines that Windows reads as ANSI text though their bytes are UTF-8:
// those of the section as Windows finds it, or every one of the file.
TEST(settings_document, lines_beyond_ascii_of_a_utf8_file) {
    // Short names for the two scopes, so each row fits on a line: the section as Windows finds it,
    // or the whole file.
    const lines_wanted section = lines_wanted::windows_section, whole_file = lines_wanted::whole_file;
    struct row {
        const char* name;
        std::string file;
        lines_wanted which;
        std::vector<std::string> lines;
    } rows[] = {
        {"the section's lines beyond ASCII, each from its first non-blank",
         "[krelvashimon]\r\n menu=Café\r\nroot=1\r\n\t; Ж\r\n", section, {"menu=Café", "; Ж"}},
        {"a name that Windows ends at the first \"]\"", "[krelvashimon]x]\nmenu=Café\n", section, {"menu=Café"}},
        {"a header without \"]\" is the section to Windows", "[krelvashimon\nmenu=Café\n", section, {"menu=Café"}},
        {"blanks around the name", "[ krelvashimon ]\nmenu=Ж\n", section, {"menu=Ж"}},
        {"a \"[\" line without \"]\" ends the section", "[krelvashimon]\nmenu=A\n[Ж\nx=Ж\n", section, {}},
        {"only the first section of the name", "[krelvashimon]\nmenu=A\n[other]\nx=Ж\n[KRELVASHIMON]\nmenu=Ж\n",
         section, {}},
        {"a line's text ends at a NUL", std::string("[krelvashimon]\nmenu=A") + '\0' + "Ж\nroot=Ж\n", section, {"root=Ж"}},
        {"every line of the file, whole", "; Ж\n[krelvashimon]\n  menu=Ж\nroot=1\n[other]\nx=Ж", whole_file,
         {"; Ж", "  menu=Ж", "x=Ж"}},
        {"none in ANSI text", "[krelvashimon]\nmenu=Caf\xE9\n", section, {}},
        {"none in UTF-8 with its mark", "\xEF\xBB\xBF[krelvashimon]\nmenu=Ж\n", whole_file, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // The std::string keeps the embedded NUL of the NUL row, and the size passed counts past
        // it, so the scanner itself must end that line's text at the NUL.
        auto bytes = reinterpret_cast<const std::uint8_t*>(r.file.data());
        growable<byte_range> found;
        // Rows whose file is ANSI text or starts with the UTF-8 mark expect no lines at all.
        lines_beyond_ascii(bytes, r.file.size(), settings_system::ansi_code_page(), r.which, found);
        std::vector<std::string> lines;
        // Each range is a start and an end offset into the file, end exclusive, rebuilt here as a
        // substring. For " menu=Café" the range starts after the blank and gives "menu=Café".
        for (std::size_t i = 0; i < found.size(); ++i)
            lines.emplace_back(r.file, found[i].start, found[i].end - found[i].start);
        // Lines are expected in file order, and an empty vector means no line was reported.
        EXPECT_EQ(lines, r.lines);
    }
}

// What was written reads back as given, through the reader that follows
// the platform's rules, for the limits of the label and the path too.
TEST(settings_document, written_values_read_back_as_given) {
    const std::string label_254(254, 'L');
    // The path reaches 1023 characters: "D:" and a backslash make three, and the loop adds 1020
    // 'p'.
    std::string path_1023 = "D:\\";
    while (path_1023.size() < 1023) path_1023 += "p";
    std::string cyrillic_path = "D:\\";
    // Each \xD0\x96 is one two-byte UTF-8 sequence, so the value is 2043 bytes long.
    for (int i = 0; i < 1020; ++i) cyrillic_path += "\xD0\x96";  // 1023 units
    struct row {
        const char* name;
        std::string before;
        const char* key;
        std::string value;
    } rows[] = {
        {"254 characters of label", "", "menu", label_254},
        {"1023 characters of path", "[krelvashimon]\r\npath=x\r\n", "path", path_1023},
        {"1023 Cyrillic units of path", "[krelvashimon]\r\npath=x\r\n", "path", cyrillic_path},
        {"blanks and quotes", "", "menu", " \"quoted\" "},
        {"an emoji", utf16(u"[krelvashimon]\r\n"), "path", "C:\\\xF0\x9F\x8E\xB5"},
    };
    // mkstemp replaces the six X's with a unique name and creates the file. The descriptor is
    // closed at once because each row reopens the file by name with fopen.
    char file[] = "/tmp/settings_document_XXXXXX";
    int descriptor = mkstemp(file);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row edits its own before text, not the file left by the row before.
        std::string bytes = edited(r.before, {{r.key, r.value.c_str()}});
        // "wb" truncates, so the file holds only this row's edited bytes.
        FILE* out = std::fopen(file, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        // The vector zero-fills its bytes, so the std::string built from it ends at a NUL even
        // where nothing is written.
        std::vector<char> value(4 * 2048);
        // "(none)" equals no row's value, so a key that is not found fails the row instead of
        // passing unseen.
        read_profile_text("krelvashimon", r.key, "(none)", value.data(), 2048, file);
        EXPECT_EQ(std::string(value.data()), r.value);
    }
    std::remove(file);
}

}  // namespace
