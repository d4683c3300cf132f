#include "settings_file/document.h"

#include <cstring>

#include "explorer/settings.h"
#include "settings_file/messages.h"
#include "text/profile_syntax.h"
#include "text/search.h"
#include "text/utf8_decoder.h"
#include "text/utf8_encoder.h"

namespace {

using unit = std::uint16_t;

using profile_syntax::is_blank;

bool same_name(const growable<unit>& name, const char* wanted) {
    if (name.size() != std::strlen(wanted)) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (fold(name[i]) != fold(static_cast<unsigned char>(wanted[i]))) return false;
    return true;
}

void units_from_utf8(const std::uint8_t* bytes, std::size_t length, growable<unit>& out) {
    utf8_decoder decoder;
    auto emit = [&out](unit c) { out.push(c); };
    for (std::size_t i = 0; i < length; ++i) decoder.feed(bytes[i], emit);
    decoder.finish(emit);
}

bool utf8_beyond_ascii(const std::uint8_t* bytes, std::size_t length) {
    bool beyond = false, broken = false;
    utf8_decoder decoder;
    auto emit = [&](unit c) {
        if (c == utf8_decoder::replacement) broken = true;
        if (c >= 0x80) beyond = true;
    };
    for (std::size_t i = 0; i < length && !broken; ++i) decoder.feed(bytes[i], emit);
    decoder.finish(emit);
    return beyond && !broken;
}

// One line of the file: its text [start, end) and its line end [end, next),
// as byte offsets.
struct line_span {
    std::size_t start, end, next;
};

enum class line_kind { blank, header, key };

// A line as Windows' profile functions see it.
struct parsed_line {
    line_kind kind = line_kind::blank;
    growable<unit> name;  // header: the section's name; key: the key's name
    bool has_equals = false;
    // header: how Wine reads it. It ends a name at the line's last "]" and
    // sees no header in a line without one; Windows ends it at the first
    // "]", or at the line's end.
    header_reading wine = header_reading::alike;
};

// The one parser of a line, for the edit, the header check and the UTF-8
// check alike: a header is "[" after blanks, its name trimmed of blanks and
// ended at the first "]" or at the line's end; any other line that is not
// blank is a key, named by what comes before its first "=".
void parse(const growable<unit>& text, parsed_line& out) {
    out.name.clear();
    out.has_equals = false;
    out.wine = header_reading::alike;
    std::size_t begin = 0, end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    if (begin == end) {
        out.kind = line_kind::blank;
        return;
    }
    if (text[begin] == '[') {
        std::size_t first_close = begin + 1;
        while (first_close < end && text[first_close] != ']') ++first_close;
        std::size_t last_close = end;
        while (last_close > begin + 1 && text[last_close - 1] != ']') --last_close;
        if (first_close == end)
            out.wine = header_reading::no_closing_bracket;
        else if (last_close - 1 != first_close)
            out.wine = header_reading::name_ends_at_first_bracket;
        std::size_t name_begin = begin + 1, name_end = first_close;
        while (name_begin < name_end && is_blank(text[name_begin])) ++name_begin;
        while (name_end > name_begin && is_blank(text[name_end - 1])) --name_end;
        out.kind = line_kind::header;
        out.name.append(text.data() + name_begin, name_end - name_begin);
        return;
    }
    std::size_t name_end = begin;
    while (name_end < end && text[name_end] != '=') ++name_end;
    out.has_equals = name_end < end;
    while (name_end > begin && is_blank(text[name_end - 1])) --name_end;
    out.kind = line_kind::key;
    out.name.append(text.data() + begin, name_end - begin);
}

class document {
public:
    document(const std::uint8_t* bytes, std::size_t length, const code_page& ansi)
        : bytes_(bytes), length_(length), encoding_(detect_encoding(bytes, length)), ansi_(ansi) {
        unit_bytes_ = encoding_ == file_encoding::utf16le || encoding_ == file_encoding::utf16be ? 2 : 1;
        mark_ = profile_syntax::read_byte_order_mark(bytes, length).length;
        find_lines();
    }

    file_encoding encoding() const { return encoding_; }
    const std::uint8_t* bytes() const { return bytes_; }
    std::size_t length() const { return length_; }
    std::size_t line_count() const { return lines_.size(); }
    const line_span& line(std::size_t i) const { return lines_[i]; }

    // The unit at a byte offset (a whole unit must lie there).
    unit unit_at(std::size_t offset) const {
        if (unit_bytes_ == 1) return bytes_[offset];
        return encoding_ == file_encoding::utf16le ? static_cast<unit>(bytes_[offset] | bytes_[offset + 1] << 8)
                                                   : static_cast<unit>(bytes_[offset] << 8 | bytes_[offset + 1]);
    }
    std::size_t unit_bytes() const { return unit_bytes_; }

    // The line's text as the reader decodes it, up to a NUL.
    void decode(const line_span& span, growable<unit>& out) const {
        out.clear();
        decode_bytes(bytes_ + span.start, span.end - span.start, out);
        for (std::size_t i = 0; i < out.size(); ++i)
            if (out[i] == 0) {
                out.resize(i);
                break;
            }
    }

    // The line decoded and parsed.
    void parse_line(std::size_t i, growable<unit>& text, parsed_line& parsed) const {
        decode(line(i), text);
        parse(text, parsed);
    }

    // The whole text after the mark, decoded as the user meant it: a UTF-8
    // file without a mark as UTF-8.
    void decode_all(growable<unit>& out) const {
        if (encoding_ == file_encoding::utf8_plain)
            units_from_utf8(bytes_ + mark_, length_ - mark_, out);
        else
            decode_bytes(bytes_ + mark_, length_ - mark_, out);
    }

    // Units in the file's own bytes; false when one has no exact form there.
    bool encode(const unit* units, std::size_t count, growable<std::uint8_t>& out) const {
        switch (encoding_) {
        case file_encoding::ansi: return ansi_.encode(units, count, out);
        case file_encoding::utf8_plain:
            // Read as ANSI, written by its user as UTF-8: only ASCII means
            // the same to both.
            for (std::size_t i = 0; i < count; ++i)
                if (units[i] >= 0x80) return false;
            for (std::size_t i = 0; i < count; ++i) out.push(static_cast<std::uint8_t>(units[i]));
            return true;
        case file_encoding::utf8_marked: append_utf8(units, count, out); return true;
        case file_encoding::utf16le:
        case file_encoding::utf16be:
            for (std::size_t i = 0; i < count; ++i) {
                std::uint8_t pair[2] = {static_cast<std::uint8_t>(units[i] & 0xFF),
                                        static_cast<std::uint8_t>(units[i] >> 8)};
                if (encoding_ == file_encoding::utf16be) {
                    std::uint8_t low = pair[0];
                    pair[0] = pair[1];
                    pair[1] = low;
                }
                out.append(pair, 2);
            }
            return true;
        }
        return false;
    }

private:
    void decode_bytes(const std::uint8_t* bytes, std::size_t length, growable<unit>& out) const {
        switch (encoding_) {
        case file_encoding::ansi:
        case file_encoding::utf8_plain: ansi_.decode(bytes, length, out); break;
        case file_encoding::utf8_marked: units_from_utf8(bytes, length, out); break;
        case file_encoding::utf16le:
        case file_encoding::utf16be:
            for (std::size_t i = 0; i + 1 < length; i += 2) out.push(unit_at(static_cast<std::size_t>(bytes - bytes_) + i));
            break;
        }
    }

    void find_lines() {
        std::size_t start = mark_;
        std::size_t at = mark_;
        while (at + unit_bytes_ <= length_) {
            unit c = unit_at(at);
            if (c != '\r' && c != '\n') {
                at += unit_bytes_;
                continue;
            }
            std::size_t next = at + unit_bytes_;
            // CR LF is one line end here; the reader sees an empty line
            // between, which changes nothing it reads.
            if (c == '\r' && next + unit_bytes_ <= length_ && unit_at(next) == '\n') next += unit_bytes_;
            lines_.push(line_span{start, at, next});
            start = at = next;
        }
        if (start < length_) lines_.push(line_span{start, length_, length_});
    }

    const std::uint8_t* bytes_;
    std::size_t length_;
    file_encoding encoding_;
    const code_page& ansi_;
    std::size_t unit_bytes_ = 1;
    std::size_t mark_ = 0;
    growable<line_span> lines_;
};

// The first section of the component's name, as Windows reads it.
struct windows_section {
    std::size_t header, end;  // its header's line and the line after its last; the line count for none
    header_reading wine;      // how Wine reads its header
    bool found(const document& file) const { return header < file.line_count(); }
};

windows_section find_section(const document& file) {
    windows_section section{file.line_count(), file.line_count(), header_reading::alike};
    parsed_line parsed;
    growable<unit> text;
    for (std::size_t i = 0; i < file.line_count(); ++i) {
        file.parse_line(i, text, parsed);
        if (parsed.kind != line_kind::header) continue;
        if (section.found(file)) {
            section.end = i;
            break;
        }
        if (same_name(parsed.name, settings_section)) {
            section.header = i;
            section.wine = parsed.wine;
        }
    }
    return section;
}

// The changes to a file's bytes, as splices: bytes [start, end) of the
// old file give way to units in the file's own encoding.
class splices {
public:
    explicit splices(const document& file) : file_(file) {}

    void add(std::size_t start, std::size_t end, const unit* units, std::size_t count) {
        std::size_t before = pieces_.size();
        file_.encode(units, count, pieces_);
        splices_.push(splice{start, end, before, pieces_.size() - before});
    }

    // The file's bytes with every splice made, in place of what out held.
    void apply(growable<std::uint8_t>& out) {
        // In order of their start. They never overlap; the insertion, added
        // last, stays after a change that ends where it starts.
        for (std::size_t i = 1; i < splices_.size(); ++i)
            for (std::size_t j = i; j > 0 && splices_[j].start < splices_[j - 1].start; --j) {
                splice earlier = splices_[j - 1];
                splices_[j - 1] = splices_[j];
                splices_[j] = earlier;
            }
        out.clear();
        std::size_t copied = 0;
        for (std::size_t i = 0; i < splices_.size(); ++i) {
            const splice& s = splices_[i];
            out.append(file_.bytes() + copied, s.start - copied);
            out.append(pieces_.data() + s.replacement_start, s.replacement_length);
            copied = s.end;
        }
        out.append(file_.bytes() + copied, file_.length() - copied);
    }

private:
    struct splice {
        std::size_t start, end;
        std::size_t replacement_start, replacement_length;  // in pieces_
    };

    const document& file_;
    growable<std::uint8_t> pieces_;
    growable<splice> splices_;
};

bool needs_quotes(const growable<unit>& value) {
    std::size_t n = value.size();
    if (n == 0) return false;
    if (is_blank(value[0]) || is_blank(value[n - 1])) return true;
    return n >= 2 && (value[0] == '"' || value[0] == '\'') && value[n - 1] == value[0];
}

void ascii_units(const char* text, growable<unit>& out) {
    for (; *text; ++text) out.push(static_cast<unsigned char>(*text));
}

// "[krelvashimon]", as the edit writes the header.
void plain_header(growable<unit>& out) {
    ascii_units("[", out);
    ascii_units(settings_section, out);
    ascii_units("]", out);
}

const unit crlf[] = {'\r', '\n'};

// "key=value" in units, quoted where the reader would otherwise change it.
void key_line(const setting_change& change, growable<unit>& out) {
    ascii_units(change.key, out);
    out.push('=');
    growable<unit> value;
    units_from_utf8(reinterpret_cast<const std::uint8_t*>(change.value), std::strlen(change.value), value);
    bool quoted = needs_quotes(value);
    if (quoted) out.push('"');
    out.append(value.data(), value.size());
    if (quoted) out.push('"');
}

// Every value in the file's encoding, or false when one does not fit.
bool values_fit(const document& file, const setting_change* changes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        growable<unit> line;
        key_line(changes[i], line);
        growable<std::uint8_t> encoded;
        if (!file.encode(line.data(), line.size(), encoded)) return false;
    }
    return true;
}

// The line of a key that is there gets its new value: after the name, the
// "=" and the blanks after it as written, or in place of a line without "=".
void set_value(const document& file, const line_span& span, bool has_equals, const setting_change& change,
               splices& edits) {
    growable<unit> line;
    key_line(change, line);
    if (!has_equals) {
        edits.add(span.start, span.end, line.data(), line.size());
        return;
    }
    std::size_t value_start = span.start;
    while (value_start < span.end && file.unit_at(value_start) != '=') value_start += file.unit_bytes();
    value_start += file.unit_bytes();
    while (value_start < span.end && (file.unit_at(value_start) == ' ' || file.unit_at(value_start) == '\t'))
        value_start += file.unit_bytes();
    std::size_t key_length = std::strlen(change.key) + 1;
    edits.add(value_start, span.end, line.data() + key_length, line.size() - key_length);
}

// Sets each key the section holds, in the line that counts (its first);
// found tells which were there. Returns the section's last line that is
// not blank (its header when it has none).
std::size_t set_present_keys(const document& file, const windows_section& section, const setting_change* changes,
                             std::size_t count, growable<bool>& found, splices& edits) {
    std::size_t last_filled = section.header;
    parsed_line parsed;
    growable<unit> text;
    for (std::size_t i = section.header + 1; i < section.end; ++i) {
        file.parse_line(i, text, parsed);
        if (parsed.kind == line_kind::blank) continue;
        last_filled = i;
        for (std::size_t k = 0; k < count; ++k) {
            if (found[k] || !same_name(parsed.name, changes[k].key)) continue;
            found[k] = true;
            set_value(file, file.line(i), parsed.has_equals, changes[k], edits);
        }
    }
    return last_filled;
}

// The keys the section lacks, after its last line that is not blank, or in
// a new section at the end of the file.
void insert_missing_keys(const document& file, const windows_section& section, std::size_t last_filled,
                         const setting_change* changes, std::size_t count, const growable<bool>& found,
                         splices& edits) {
    growable<unit> insertion;
    std::size_t at;
    if (section.found(file)) {
        const line_span& after = file.line(last_filled);
        at = after.next;
        if (after.next == after.end) insertion.append(crlf, 2);
    } else {
        at = file.length();
        std::size_t lines = file.line_count();
        if (lines > 0 && file.line(lines - 1).next == file.line(lines - 1).end) insertion.append(crlf, 2);
        plain_header(insertion);
        insertion.append(crlf, 2);
    }
    bool any_missing = false;
    for (std::size_t k = 0; k < count; ++k) {
        if (found[k]) continue;
        any_missing = true;
        key_line(changes[k], insertion);
        insertion.append(crlf, 2);
    }
    if (any_missing) edits.add(at, at, insertion.data(), insertion.size());
}

// The file with the changes made, in place of what out held. Returns
// whether the section's header was rewritten: one that Wine reads otherwise
// is written plainly, so that both read this section. Wine never counts an
// earlier one: where it reads our name, so does Windows.
bool edit(const document& file, const setting_change* changes, std::size_t count, growable<std::uint8_t>& out) {
    windows_section section = find_section(file);
    splices edits(file);
    bool rewrite_header = section.found(file) && section.wine != header_reading::alike;
    if (rewrite_header) {
        growable<unit> plain;
        plain_header(plain);
        edits.add(file.line(section.header).start, file.line(section.header).end, plain.data(), plain.size());
    }
    growable<bool> found;
    found.resize(count);
    std::size_t last_filled = set_present_keys(file, section, changes, count, found, edits);
    insert_missing_keys(file, section, last_filled, changes, count, found, edits);
    edits.apply(out);
    return rewrite_header;
}

}  // namespace

file_encoding detect_encoding(const std::uint8_t* bytes, std::size_t length) {
    switch (profile_syntax::read_byte_order_mark(bytes, length).text) {
    case profile_syntax::marked_text::utf8: return file_encoding::utf8_marked;
    case profile_syntax::marked_text::utf16_little_endian: return file_encoding::utf16le;
    case profile_syntax::marked_text::utf16_big_endian: return file_encoding::utf16be;
    case profile_syntax::marked_text::none: break;
    }
    return utf8_beyond_ascii(bytes, length) ? file_encoding::utf8_plain : file_encoding::ansi;
}

const char* encoding_name(file_encoding encoding) {
    switch (encoding) {
    case file_encoding::ansi: break;
    case file_encoding::utf8_plain: return sentence(message::encoding_utf8_plain);
    case file_encoding::utf8_marked: return sentence(message::encoding_utf8_marked);
    case file_encoding::utf16le: return sentence(message::encoding_utf16le);
    case file_encoding::utf16be: return sentence(message::encoding_utf16be);
    }
    return sentence(message::encoding_ansi);
}

edit_result set_values(const std::uint8_t* bytes, std::size_t length, const setting_change* changes,
                       std::size_t count, const code_page& ansi, growable<std::uint8_t>& out) {
    document file(bytes, length, ansi);
    edit_result result{file.encoding(), file.encoding()};
    if (windows_reads(file.encoding()) && values_fit(file, changes, count)) {
        result.header_rewritten = edit(file, changes, count, out);
        return result;
    }
    growable<unit> text;
    file.decode_all(text);
    growable<std::uint8_t> unicode;
    static const std::uint8_t mark[] = {0xFF, 0xFE};
    unicode.append(mark, 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint8_t pair[2] = {static_cast<std::uint8_t>(text[i] & 0xFF), static_cast<std::uint8_t>(text[i] >> 8)};
        unicode.append(pair, 2);
    }
    document converted(unicode.data(), unicode.size(), ansi);
    result.header_rewritten = edit(converted, changes, count, out);
    result.after = file_encoding::utf16le;
    result.decoded_as_utf8 = file.encoding() == file_encoding::utf8_plain;
    return result;
}

header_reading find_header_reading(const std::uint8_t* bytes, std::size_t length, const code_page& ansi,
                                   kvo::string8& line) {
    document file(bytes, length, ansi);
    windows_section section = find_section(file);
    if (!section.found(file) || section.wine == header_reading::alike) return header_reading::alike;
    growable<unit> text;
    file.decode(file.line(section.header), text);
    growable<std::uint8_t> shown;
    append_utf8(text.data(), text.size(), shown);
    line.assign(reinterpret_cast<const char*>(shown.data()), shown.size());
    return section.wine;
}

void lines_beyond_ascii(const std::uint8_t* bytes, std::size_t length, const code_page& ansi, lines_wanted which,
                        growable<byte_range>& out) {
    document file(bytes, length, ansi);
    if (file.encoding() != file_encoding::utf8_plain) return;
    std::size_t first = 0, end = file.line_count();
    if (which == lines_wanted::windows_section) {
        windows_section section = find_section(file);
        first = section.header + 1;
        end = section.end;
    }
    for (std::size_t i = first; i < end; ++i) {
        const line_span& span = file.line(i);
        byte_range range{span.start, span.start};
        bool beyond_ascii = false;
        for (; range.end < span.end && bytes[range.end] != 0; ++range.end) beyond_ascii |= bytes[range.end] >= 0x80;
        if (!beyond_ascii) continue;
        if (which == lines_wanted::windows_section)
            while (is_blank(bytes[range.start])) ++range.start;
        out.push(range);
    }
}

bool stray_last_byte(const std::uint8_t* bytes, std::size_t length) {
    file_encoding encoding = detect_encoding(bytes, length);
    return (encoding == file_encoding::utf16le || encoding == file_encoding::utf16be) && length % 2 != 0;
}

bool windows_reads(file_encoding encoding) {
    return encoding != file_encoding::utf8_marked && encoding != file_encoding::utf16be;
}

void describe_conversion(const edit_result& result, kvo::string8& out) {
    message why = result.before == file_encoding::utf8_marked ? message::saved_from_utf8_marked
                  : result.before == file_encoding::utf16be  ? message::saved_from_utf16_big_endian
                                                              : message::saved_beyond_ansi;
    const char* encoding = encoding_name(result.after);
    out.assign("", kvo::whole_text);
    append_message(sentence(why), &encoding, 1, 0, out);
}

void lines_read_as_utf8(const std::uint8_t* bytes, std::size_t length, const code_page& ansi, kvo::string8& out) {
    out.assign("", kvo::whole_text);
    growable<byte_range> lines;
    lines_beyond_ascii(bytes, length, ansi, lines_wanted::whole_file, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        kvo::string8 written, read;
        written.assign(reinterpret_cast<const char*>(bytes + lines[i].start), lines[i].end - lines[i].start);
        ansi.to_utf8(written.get_text(), read);
        const char* inserts[] = {written.get_text(), read.get_text()};
        append_message(sentence(message::line_read_as_utf8), inserts, 2, 0, out);
        out.append("\n", kvo::whole_text);
    }
}
