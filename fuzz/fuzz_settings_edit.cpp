// The settings writer's edit over any file bytes and any change it
// accepts. Read back by the native reader, each changed key gives its new
// value and every other line of the section reads as before (as the text
// decoded as UTF-8 where the edit said so); every line outside the section
// that Windows reads is byte for byte as before (unit for unit where the
// file became UTF-16).
//
// Input: a byte whose low two bits give the number of changes less one;
// per change a key byte (one of the six keys) and a value byte, which for
// a key of fixed values picks one (letter case changed for show) and for
// the label and the path gives the length of the value bytes that follow
// (0 to 191 as it is, then in steps of 16 up to 1200, past the limits);
// then the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/scratch_file.h"
#include "text/code_page_1252.h"
#include "platform/profile_reader.h"
#include "text/utf8_decoder.h"
#include "settings_file/document.h"
#include "text/profile_syntax.h"
#include "settings_file/save.h"
#include "settings_file/system.h"
#include "settings_file/values.h"

namespace {

constexpr char section[] = "krelvashimon";

// The section's lines as the reader lists them ("name=value", UTF-8).
std::vector<std::string> section_lines(const scratch_file& file) {
    static char lines[platform::utf8_bytes(1 << 16)];
    read_profile_section(section, lines, 1 << 16, file.path.c_str(), profile_text::utf8);
    // The count is of UTF-16 units; the list ends with an empty line.
    std::vector<std::string> listed;
    for (const char* line = lines; *line; line += std::strlen(line) + 1) listed.push_back(line);
    return listed;
}

bool same_name(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// A listed line's key: the text before "=", blanks dropped, or the whole line.
std::string key_of(const std::string& line) {
    std::size_t end = line.find('=');
    if (end == std::string::npos) end = line.size();
    while (end > 0 && profile_syntax::is_blank(static_cast<unsigned char>(line[end - 1]))) --end;
    return line.substr(0, end);
}

std::vector<std::string> without_keys(const std::vector<std::string>& lines, const setting_change* changes,
                                      std::size_t count) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        bool changed = false;
        for (std::size_t i = 0; i < count; ++i) changed = changed || same_name(key_of(line), changes[i].key);
        if (!changed) kept.push_back(line);
    }
    return kept;
}

// The file's text as units: UTF-16 by its mark, else raw bytes (raw: an
// 8-bit file compared with itself) or decoded (for an 8-bit file that
// became UTF-16: as UTF-8 after a UTF-8 mark or where the edit read it so,
// else in code page 1252).
std::u16string units_of(const std::string& bytes, bool raw, bool as_utf8) {
    std::u16string units;
    auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    bool little = bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE;
    bool big = bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF;
    bool marked_utf8 = bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF;
    if (little || big) {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(little ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1)));
    } else if (raw) {
        for (std::size_t i = 0; i < bytes.size(); ++i) units.push_back(byte(i));
    } else if (as_utf8 || marked_utf8) {
        utf8_decoder decoder;
        auto emit = [&units](std::uint16_t unit) { units.push_back(unit); };
        for (std::size_t i = marked_utf8 ? 3 : 0; i < bytes.size(); ++i) decoder.feed(byte(i), emit);
        decoder.finish(emit);
    } else {
        for (std::size_t i = 0; i < bytes.size(); ++i) units.push_back(code_page_1252_unit(byte(i)));
    }
    return units;
}

struct line {
    std::u16string text, end;
    bool operator==(const line& other) const { return text == other.text && end == other.end; }
};

// The lines outside the section that Windows reads (the first whose
// header names it: "[" after blanks, the name ending at the first "]" or
// at the line's end, a NUL ending the line), each with its line end.
std::vector<line> lines_outside_the_section(const std::u16string& text) {
    std::vector<line> outside;
    bool seen = false, inside = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        std::size_t next = end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n'
                               ? end + 2
                               : end < text.size() ? end + 1 : end;
        line current{text.substr(start, end - start), text.substr(end, next - end)};
        start = next;
        std::u16string read = current.text.substr(0, current.text.find(u'\0'));
        std::size_t first = 0;
        while (first < read.size() && profile_syntax::is_blank(read[first])) ++first;
        if (first < read.size() && read[first] == '[') {
            std::size_t name_end = read.find(u']', first + 1);
            if (name_end == std::u16string::npos) name_end = read.size();
            std::size_t name_start = first + 1;
            while (name_start < name_end && profile_syntax::is_blank(read[name_start])) ++name_start;
            while (name_end > name_start && profile_syntax::is_blank(read[name_end - 1])) --name_end;
            std::string name;
            for (std::size_t i = name_start; i < name_end; ++i)
                name.push_back(read[i] < 0x80 ? static_cast<char>(read[i]) : '\x80');
            inside = !seen && same_name(name, section);
            seen = seen || inside;
        }
        if (!inside) outside.push_back(current);
    }
    return outside;
}

// Byte for byte as before, but that the file's last line, which had no
// line end, may have gained one where a section was added after it.
bool kept(std::vector<line> before, const std::vector<line>& after) {
    if (!before.empty() && !after.empty() && before.size() == after.size() && before.back().end.empty())
        before.back().end = after.back().end;
    return before == after;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static scratch_file scratch;
    std::size_t at = 0;
    if (size < 1) return 0;
    std::size_t count = (data[at++] & 3) + 1;
    std::string values[4];
    setting_change changes[4];
    for (std::size_t i = 0; i < count; ++i) {
        if (at + 2 > size) return 0;
        const setting_key& key = *setting_keys[data[at++] % (sizeof setting_keys / sizeof setting_keys[0])];
        std::uint8_t choice = data[at++];
        if (key.choice_count > 0) {
            values[i] = key.choices[choice % key.choice_count].value;
            if (key.any_letter_case && choice & 0x80) values[i][0] = static_cast<char>(values[i][0] - 'a' + 'A');
        } else {
            std::size_t length = choice < 192 ? choice : 192 + (choice - 192) * 16u;
            if (at + length > size) return 0;
            values[i].assign(reinterpret_cast<const char*>(data + at), length);
            at += length;
            if (values[i].find('\0') != std::string::npos) return 0;
        }
        changes[i] = setting_change{key.name, values[i].c_str()};
    }
    growable<setting_change> named;
    named.resize(count);
    kvo::string8 reason;
    if (changes_refused(changes, count, named.data(), reason)) return 0;
    std::string before(reinterpret_cast<const char*>(data + at), size - at);
    growable<std::uint8_t> bytes;
    bytes.append(reinterpret_cast<const std::uint8_t*>(before.data()), before.size());
    if (file_refused("fuzz.ini", bytes, reason)) return 0;

    growable<std::uint8_t> edited;
    edit_result result =
        set_values(bytes.data(), bytes.size(), named.data(), count, settings_system::ansi_code_page(), edited);
    std::string after(reinterpret_cast<const char*>(edited.data()), edited.size());
    if (result.after != result.before && result.after != file_encoding::utf16le) std::abort();

    // Each changed key gives its new value.
    scratch.hold(after.data(), after.size());
    static char value[platform::utf8_bytes(2048)];
    for (std::size_t i = 0; i < count; ++i) {
        read_profile_text(section, named[i].key, "", value, 2048, scratch.path.c_str());
        if (std::strcmp(value, named[i].value) != 0) std::abort();
    }

    // Every other line of the section reads as before; where the header was
    // rewritten the reader sees another section than before, as the edit said.
    if (!result.header_rewritten) {
        std::vector<std::string> now = without_keys(section_lines(scratch), named.data(), count);
        std::string read_before = result.decoded_as_utf8 ? "\xEF\xBB\xBF" + before : before;
        scratch.hold(read_before.data(), read_before.size());
        if (without_keys(section_lines(scratch), named.data(), count) != now) std::abort();
    }

    // Every line outside the section is as it was.
    bool same_encoding = result.after == result.before;
    if (!kept(lines_outside_the_section(units_of(before, same_encoding, result.decoded_as_utf8)),
              lines_outside_the_section(units_of(after, same_encoding, false))))
        std::abort();
    return 0;
}
