// The native settings reader against the rules measured on the platform's
// own profile function (Wine's GetPrivateProfileStringA); each row names the
// rule it shows.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/profile_reader.h"
#include "tests/support/test_support.h"

namespace {

// The text as a UTF-16 file, with its byte-order mark.
std::string utf16(const std::u16string& text, bool big_endian = false) {
    // FF FE marks little-endian and FE FF big-endian, and each UTF-16 unit is written as two bytes
    // in that order. Characters beyond U+FFFF are already surrogate pairs in the u16string.
    std::string bytes = big_endian ? "\xfe\xff" : "\xff\xfe";
    for (char16_t unit : text) {
        char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += big_endian ? high : low;
        bytes += big_endian ? low : high;
    }
    return bytes;
}

// A literal's bytes, NULs included.
template <std::size_t N>
std::string with_nuls(const char (&text)[N]) {
    // N - 1 drops only the literal's closing NUL. Building the string from a const char* would
    // stop at the first embedded NUL.
    return std::string(text, N - 1);
}

// size is the buffer size passed to the reader, NUL included; expected is the text it must leave
// there.
struct profile_row {
    const char* rule;
    std::string file;
    const char* section;
    const char* key;
    std::uint32_t size;
    std::string expected;
};

TEST(profile_reader, table) {
    const std::string s = "[krelvashimon]\n";
    const profile_row rows[] = {
        {"plain value", s + "menu=Foo\n", "krelvashimon", "menu", 255, "Foo"},
        {"names ignore letter case", "[KrelVashimon]\nMENU=Foo\n", "krelvashimon", "menu", 255, "Foo"},
        {"blanks around names and values", "  [ krelvashimon ]  \n \t menu \t=\t Foo bar \t\n", "krelvashimon", "menu", 255, "Foo bar"},
        {"vertical tab and form feed are blanks", s + "\v\fpath\v=\fv\v\n", "krelvashimon", "path", 255, "v"},
        {"double quotes removed", s + "menu=\"Foo\"\n", "krelvashimon", "menu", 255, "Foo"},
        {"single quotes removed", s + "menu='Foo'\n", "krelvashimon", "menu", 255, "Foo"},
        {"blanks inside quotes kept", s + "menu=\" Foo \"\n", "krelvashimon", "menu", 255, " Foo "},
        {"empty quotes", s + "menu=\"\"\n", "krelvashimon", "menu", 255, ""},
        {"unmatched opening quote kept", s + "menu=\"Foo\n", "krelvashimon", "menu", 255, "\"Foo"},
        {"quote not at the end kept", s + "menu=\"Foo\"bar\n", "krelvashimon", "menu", 255, "\"Foo\"bar"},
        {"mixed quotes kept", s + "menu='Foo\"\n", "krelvashimon", "menu", 255, "'Foo\""},
        {"lone quote kept", s + "menu=\"\n", "krelvashimon", "menu", 255, "\""},
        {"semicolon line is no key of ours", s + ";menu=Foo\n", "krelvashimon", "menu", 255, "DEF"},
        {"inline semicolon is part of the value", s + "menu=x ;c\n", "krelvashimon", "menu", 255, "x ;c"},
        {"CRLF line ends", "[krelvashimon]\r\nmenu=Foo\r\nroot=1\r\n", "krelvashimon", "root", 255, "1"},
        {"a lone CR ends a line", s + "root=2\rshow=3\n", "krelvashimon", "show", 255, "3"},
        {"first of repeated keys", s + "menu=A\nmenu=B\n", "krelvashimon", "menu", 255, "A"},
        {"only the first of repeated sections", s + "menu=A\n[krelvashimon]\nroot=D\n", "krelvashimon", "root", 255, "DEF"},
        {"UTF-8 byte-order mark skipped", "\xef\xbb\xbf" + s + "menu=Foo\n", "krelvashimon", "menu", 255, "Foo"},
        {"key without = gives the fallback", s + "menu\n", "krelvashimon", "menu", 255, "DEF"},
        {"empty value is empty text", s + "menu=\n", "krelvashimon", "menu", 255, ""},
        {"blank value is empty text", s + "menu=   \n", "krelvashimon", "menu", 255, ""},
        {"value containing =", s + "menu=a=b\n", "krelvashimon", "menu", 255, "a=b"},
        {"cut to size less one", s + "menu=abcdefghij\n", "krelvashimon", "menu", 5, "abcd"},
        {"quotes removed before the cut", s + "menu=\"abcdefghij\"\n", "krelvashimon", "menu", 5, "abcd"},
        {"size one gives empty text", s + "menu=abc\n", "krelvashimon", "menu", 1, ""},
        {"size two gives one character", s + "menu=abc\n", "krelvashimon", "menu", 2, "a"},
        {"fallback cut too", "", "krelvashimon", "menu", 4, "DEF"},
        {"fallback cut to size less one", "", "krelvashimon", "menu", 3, "DE"},
        {"junk after the header", "[krelvashimon] junk\nmenu=A\n", "krelvashimon", "menu", 255, "A"},
        {"last ] closes the header", "[krelvashimon]]\nroot=y\n", "krelvashimon]", "root", 255, "y"},
        {"header without ] ignored", s + "menu=A\n[other\na=B\n", "krelvashimon", "a", 255, "B"},
        {"keys before any header", "menu=top\n" + s + "menu=A\n", "", "menu", 255, "top"},
        {"other section not read", "[other]\nmenu=X\n", "krelvashimon", "menu", 255, "DEF"},
        {"blank inside a section name counts", "[kr elvashimon]\nmenu=x\n", "kr elvashimon", "menu", 255, "x"},
        {"NUL ends the line's text", s + std::string("menu=A\0B\nroot=2\n", 16), "krelvashimon", "menu", 255, "A"},
        {"line after a NUL still read", s + std::string("menu=A\0B\nroot=2\n", 16), "krelvashimon", "root", 255, "2"},
        {"bytes above 127 kept", s + "menu=a\x01\x7f\xe9" "b\n", "krelvashimon", "menu", 255, "a\x01\x7f\xe9" "b"},
        {"no final line end", s + "menu=Foo", "krelvashimon", "menu", 255, "Foo"},
        {"UTF-16LE file as code page 1252", utf16(u"[k]\nm=w\u00e9\u20ac\n"), "k", "m", 255, "w\xe9\x80"},
        {"UTF-16 look-alikes", utf16(u"[k]\nm=\u0100\u2018x\u2019\n"), "k", "m", 255, "A\x91x\x92"},
        {"UTF-16 beyond the code page", utf16(u"[k]\nm=\u65e5\u0219\n"), "k", "m", 255, "??"},
        {"UTF-16 surrogate pair, a ? per half", utf16(u"[k]\nm=\U0001F3B5!\n"), "k", "m", 255, "??" "!"},
        {"UTF-8 file with its mark, as code page 1252", "\xef\xbb\xbf[k]\nm=\xc3\x9c \xe2\x82\xac \xc4\x80 \xe6\x97\xa5\n", "k", "m", 255,
         "\xdc \x80 A ?"},
        {"UTF-8 broken sequences", "\xef\xbb\xbf[k]\nm=\xff \xe2\x82 \xed\xa0\x80 \xc0\xaf\n", "k", "m", 255, "? ? ?? ??"},
        {"UTF-8 sequence cut by the end of the file", "\xef\xbb\xbf[k]\nm=a\xe2\x82", "k", "m", 255, "a?"},
        {"no mark: bytes as they are", "[k]\nm=\xc3\x9c\n", "k", "m", 255, "\xc3\x9c"},
        {"UTF-16BE file", utf16(u"[k]\nm=\u00dc\n", true), "k", "m", 255, "\xdc"},
        {"empty key name", s + "=orphan\n", "krelvashimon", "", 255, "orphan"},
        {"key longer than the wanted one", s + "menuX=1\nmenu=2\n", "krelvashimon", "menu", 255, "2"},
    };
    // Each row overwrites the same t.ini, so no row can see another row's file.
    temp_directory dir;
    for (const profile_row& r : rows) {
        std::string file = dir.write("t.ini", r.file);
        // The 8 spare bytes are filled with 'X' so that buffer[r.size] shows any write past the
        // size given. The returned length must equal the text's length without its NUL; for
        // example a size of 5 with value abcdefghij gives abcd and 4.
        std::vector<char> buffer(r.size + 8, 'X');
        std::uint32_t length = read_profile_string(r.section, r.key, "DEF", buffer.data(), r.size, file.c_str());
        EXPECT_EQ(std::string(buffer.data()), r.expected) << r.rule;
        EXPECT_EQ(length, r.expected.size()) << r.rule;
        EXPECT_EQ(buffer[r.size], 'X') << r.rule << ": wrote past the size";
    }
}

// Lists come back as names, each with its NUL, then one more NUL; the count
// leaves out that last one.
TEST(profile_reader, name_lists) {
    // Lines are trimmed, so " Menu = a" lists as Menu. ";path=c" and "noequals" are left out.
    // "=orphan" lists as an empty name, and "[ ]" is a blank section name that is not listed.
    const std::string file =
        "top=1\n[krelvashimon]\n Menu = a\nmenu=b\n;path=c\nnoequals\n=orphan\nPATH=d\n[ ]\n"
        "[Other]\nshow=e\n[KRELVASHIMON]\nroot=f\n";
    const struct {
        const char* rule;
        const char* section;
        std::uint32_t size;
        std::string expected;
    } rows[] = {
        {"sections in order, repeats kept, blank names left out", nullptr, 1024,
         std::string("krelvashimon\0Other\0KRELVASHIMON\0\0", 33)},
        {"a section name that does not fit is cut and ends the list", nullptr, 16,
         std::string("krelvashimon\0O\0", 15)},
        {"no room for even one character", nullptr, 2, std::string("\0", 1)},
        {"keys of the first section only, no comments, no lines without =", "krelvashimon", 1024,
         std::string("Menu\0menu\0\0PATH\0\0", 17)},
        {"a key name cut to what fits", "krelvashimon", 8, std::string("Menu\0m\0", 7)},
        {"keys before any header", "", 1024, std::string("top\0\0", 5)},
        {"no such section gives the fallback", "missing", 1024, std::string("DEF\0", 4)},
        {"too small for a key gives the fallback", "krelvashimon", 2, std::string("D\0", 2)},
    };
    temp_directory dir;
    std::string path = dir.write("t.ini", file);
    for (const auto& r : rows) {
        std::vector<char> buffer(r.size + 8, 'X');
        // A nullptr key lists the key names of section; a nullptr section lists the section names.
        std::uint32_t count = read_profile_string(r.section, nullptr, "DEF", buffer.data(), r.size, path.c_str());
        // count leaves out the list's last NUL, so count + 1 bytes hold the whole list. For the
        // full section list that is 13 + 6 + 13 = 32 bytes of names, plus the final NUL.
        EXPECT_EQ(std::string(buffer.data(), count + 1), r.expected) << r.rule;
        EXPECT_EQ(buffer[r.size], 'X') << r.rule << ": wrote past the size";
    }
}

// Values as the wide function gives them, in UTF-8; sizes count UTF-16
// units.
TEST(profile_reader, text_values) {
    // read_profile_text counts the size in UTF-16 units. Sizing the buffer with
    // platform::utf8_bytes gives room for the UTF-8 bytes that size could need.
    const std::string s = "[k]\n";
    const profile_row rows[] = {
        {"UTF-16 text as written", utf16(u"[k]\nm=C:\\Музыка 音楽 🎵\n"), "k", "m", 1024,
         "C:\\\xd0\x9c\xd1\x83\xd0\xb7\xd1\x8b\xd0\xba\xd0\xb0 \xe9\x9f\xb3\xe6\xa5\xbd \xf0\x9f\x8e\xb5"},
        {"a look-alike letter stays itself", utf16(u"[k]\nm=\u0100bc\n"), "k", "m", 1024, "\xc4\x80" "bc"},
        {"UTF-8 with its mark as written", "\xef\xbb\xbf[k]\nm=\xd0\x96\xf0\x9f\x8e\xb5\n", "k", "m", 1024,
         "\xd0\x96\xf0\x9f\x8e\xb5"},
        {"no mark: code page 1252, whatever the file was saved as", s + "m=\xd0\x96\x80\n", "k", "m", 1024,
         "\xc3\x90\xe2\x80\x93\xe2\x82\xac"},
        {"the cut counts units", utf16(u"[k]\nm=жжжж\n"), "k", "m", 3, "\xd0\xb6\xd0\xb6"},
        {"a pair the cut splits leaves U+FFFD", utf16(u"[k]\nm=a🎵\n"), "k", "m", 3, "a\xef\xbf\xbd"},
        {"a pair that fits is whole", utf16(u"[k]\nm=a🎵\n"), "k", "m", 4, "a\xf0\x9f\x8e\xb5"},
        {"only ASCII blanks are trimmed", utf16(u"[k]\nm= \u3000x\u00a0 \n"), "k", "m", 1024,
         "\xe3\x80\x80x\xc2\xa0"},
        {"quotes removed", utf16(u"[k]\nm=\"ж\"\n"), "k", "m", 1024, "\xd0\xb6"},
        {"a name in another script is another name", utf16(u"[k]\nm\u0101=1\n"), "k", "ma", 1024, "DEF"},
        {"fallback", "", "k", "m", 1024, "DEF"},
    };
    temp_directory dir;
    for (const profile_row& r : rows) {
        std::string file = dir.write("t.ini", r.file);
        // 'X' guard at the last byte the UTF-8 output may use, for the same check as in the table
        // test.
        std::vector<char> buffer(platform::utf8_bytes(r.size) + 8, 'X');
        read_profile_text(r.section, r.key, "DEF", buffer.data(), r.size, file.c_str());
        EXPECT_EQ(std::string(buffer.data()), r.expected) << r.rule;
        EXPECT_EQ(buffer[platform::utf8_bytes(r.size)], 'X') << r.rule << ": wrote past the size";
    }
}

// A section's lines, as the section function lists them.
TEST(profile_reader, section_lines) {
    // A section mixing a trimmed, quoted value; a line without =; a ; comment and a # line; an
    // empty key; blank lines; a header without ] and a value with tabs around it.
    const std::string file =
        "[other]\nx=1\n[krelvashimon]\n  menu = \" Spaced \"  \nshow maximize\n; comment=1\n# hash\n=orphan\n\n"
        "   \nshow=minimize\n[broken\ntab=\tq\t\n[next]\ny=2\n";
    const struct {
        const char* rule;
        const char* section;
        std::uint32_t size;
        std::string expected;
        std::uint32_t count;
    } rows[] = {
        {"trimmed lines, quotes kept, lines without = and repeats kept, comments and blanks left out",
         "krelvashimon", 1024,
         with_nuls("menu=\" Spaced \"\0show maximize\0# hash\0=orphan\0show=minimize\0[broken\0tab=q\0\0"), 73},
        {"a line that does not fit is cut to size - 2", "krelvashimon", 20,
         with_nuls("menu=\" Spaced \"\0sh\0\0"), 18},
        {"a line that would fill the list exactly counts as cut", "other", 5, with_nuls("x=1\0\0"), 3},
        {"a line with room to spare", "other", 6, with_nuls("x=1\0\0"), 4},
        {"no such section", "missing", 1024, with_nuls("\0\0"), 0},
    };
    temp_directory dir;
    std::string path = dir.write("t.ini", file);
    for (const auto& r : rows) {
        // For ASCII text both kinds of output must give the same bytes and the same count.
        for (profile_text text : {profile_text::ansi, profile_text::utf8}) {
            std::vector<char> buffer(platform::utf8_bytes(r.size) + 8, 'X');
            std::uint32_t count = read_profile_section(r.section, buffer.data(), r.size, path.c_str(), text);
            EXPECT_EQ(std::string(buffer.data(), r.expected.size()), r.expected) << r.rule;
            EXPECT_EQ(count, r.count) << r.rule;
        }
    }
    // The UTF-8 output keeps Ā and ♫ as written. The ANSI output gives A and ?, as the code page
    // 1252 rows above do. The blank after ♫ is trimmed in both.
    std::string unicode = dir.write("u.ini", utf16(u"[krelvashimon]\nmenu = Ābc ♫ \nshow maximize\n"));
    std::vector<char> buffer(platform::utf8_bytes(64));
    read_profile_section("krelvashimon", buffer.data(), 64, unicode.c_str(), profile_text::utf8);
    const std::string as_written = with_nuls("menu=\xc4\x80" "bc \xe2\x99\xab\0show maximize\0\0");
    EXPECT_EQ(std::string(buffer.data(), as_written.size()), as_written);
    read_profile_section("krelvashimon", buffer.data(), 64, unicode.c_str(), profile_text::ansi);
    const std::string as_ansi = with_nuls("menu=Abc ?\0show maximize\0\0");
    EXPECT_EQ(std::string(buffer.data(), as_ansi.size()), as_ansi);
}

TEST(profile_reader, unreadable_files_give_the_fallback) {
    temp_directory dir;
    std::string directory = dir.path() + "/folder.ini";
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    // A missing file, a folder and an empty path each must leave the fallback in the buffer.
    const std::string paths[] = {dir.path() + "/missing.ini", directory, ""};
    for (const std::string& path : paths) {
        char buffer[16];
        read_profile_string("krelvashimon", "menu", "Explorer", buffer, sizeof buffer, path.c_str());
        EXPECT_STREQ(buffer, "Explorer") << path;
    }
}

// A 100 KiB key name must not hide the keys after it. A quoted value and a value with no final
// line end are both cut to 255 - 1 = 254 characters; the quotes are removed before the cut.
TEST(profile_reader, long_lines_and_values_stay_within_the_buffer) {
    temp_directory dir;
    std::string huge(100 * 1024, 'v');
    std::string file = dir.write("t.ini", "[krelvashimon]\n" + std::string(100 * 1024, 'k') + "=1\nmenu=\"" + huge +
                                              "\"\nroot=" + huge);
    std::vector<char> buffer(255);
    read_profile_string("krelvashimon", "menu", "DEF", buffer.data(), 255, file.c_str());
    EXPECT_EQ(std::string(buffer.data()), huge.substr(0, 254));
    read_profile_string("krelvashimon", "root", "DEF", buffer.data(), 255, file.c_str());
    EXPECT_EQ(std::string(buffer.data()), huge.substr(0, 254));
}

}  // namespace
