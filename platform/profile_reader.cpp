#include "platform/profile_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "text/code_page_1252.h"
#include "text/profile_syntax.h"
#include "text/search.h"
#include "text/utf8_decoder.h"
#include "text/utf8_encoder.h"

namespace {

using unit = std::uint16_t;

using profile_syntax::is_blank;

// A name asked for in an ANSI call stands for the characters its bytes
// decode to, as on the platform.
bool same_name(const unit* stored, const char* wanted, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (fold(stored[i]) != fold(code_page_1252_unit(static_cast<unsigned char>(wanted[i])))) return false;
    return true;
}

// How kept characters are written: one code page 1252 byte per unit, as the
// ANSI functions give them, or UTF-8, as the wide functions give them once
// converted. UTF-8 text is written one sequence per unit (a surrogate half
// takes three bytes, so units can be counted and cut), and finish() then
// joins each pair into one character and turns a lone half into U+FFFD.
struct ansi_text {
    static constexpr std::size_t most_bytes = 1;
    static std::size_t put(unit c, char* at) {
        *at = static_cast<char>(code_page_1252_byte(c));
        return 1;
    }
    static std::size_t span(const char*, std::size_t units) { return units; }
    static std::size_t finish(char*, std::size_t length) { return length; }
};

struct utf8_text {
    static constexpr std::size_t most_bytes = 3;

    static std::size_t put(unit c, char* at) { return put_utf8(c, at); }

    // Bytes taken by the first units units that put() wrote.
    static std::size_t span(const char* text, std::size_t units) {
        std::size_t bytes = 0;
        while (units--) bytes += sequence_length(static_cast<unsigned char>(text[bytes]));
        return bytes;
    }

    // Joins surrogate pairs in place (never longer); returns the new length.
    static std::size_t finish(char* text, std::size_t length) {
        auto* bytes = reinterpret_cast<unsigned char*>(text);
        std::size_t read = 0, written = 0;
        while (read < length) {
            std::size_t n = sequence_length(bytes[read]);
            unit c = n == 3 ? unit_at(bytes + read) : 0;
            bool high = is_high_surrogate(c), low = is_low_surrogate(c);
            if (high && read + 6 <= length && sequence_length(bytes[read + 3]) == 3 &&
                is_low_surrogate(unit_at(bytes + read + 3))) {
                written += put_utf8_pair(c, unit_at(bytes + read + 3), text + written);
                read += 6;
            } else if (high || low) {
                bytes[written++] = 0xEF;
                bytes[written++] = 0xBF;
                bytes[written++] = 0xBD;
                read += 3;
            } else {
                std::memmove(bytes + written, bytes + read, n);
                written += n;
                read += n;
            }
        }
        return written;
    }

private:
    static std::size_t sequence_length(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3; }
    static unit unit_at(const unsigned char* s) {
        return static_cast<unit>((s[0] & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F));
    }
};

// Collects a trimmed name (section or key) in a fixed buffer; only a name of
// the wanted length is ever compared, so longer names need not be kept.
class name_collector {
public:
    explicit name_collector(std::size_t wanted_length) : wanted_length_(wanted_length) {}

    void reset() { seen_ = trimmed_end_ = 0; }

    void add(unit c) {
        if (seen_ == 0 && is_blank(c)) return;
        if (seen_ < sizeof units_ / sizeof units_[0]) units_[seen_] = c;
        ++seen_;
        if (!is_blank(c)) trimmed_end_ = seen_;
    }

    // Trimmed length so far, for headers that close at a later "]".
    std::size_t trimmed_end() const { return trimmed_end_; }

    bool equals(const char* wanted, std::size_t name_end) const {
        return name_end == wanted_length_ && wanted_length_ <= sizeof units_ / sizeof units_[0] &&
               same_name(units_, wanted, wanted_length_);
    }

private:
    unit units_[256];
    std::size_t wanted_length_;
    std::size_t seen_ = 0;
    std::size_t trimmed_end_ = 0;
};

// Collects a value: leading blanks dropped, trailing blanks trimmed at the
// end, one pair of enclosing quotes removed, then cut to the caller's size
// in units. Its characters are written straight into the caller's buffer,
// which holds size * Text::most_bytes bytes: with an opening quote the kept
// characters start one unit in, so that always suffices.
template <class Text>
class value_collector {
public:
    value_collector(char* stored, std::size_t capacity) : stored_(stored), capacity_(capacity) {}

    void add(unit c) {
        if (seen_ == 0) {
            if (is_blank(c)) return;
            first_ = c;
        }
        ++seen_;
        if (stored_bytes_ + Text::most_bytes <= capacity_ && stored_units_ + 1 == seen_) {
            stored_bytes_ += Text::put(c, stored_ + stored_bytes_);
            ++stored_units_;
        }
        if (!is_blank(c)) {
            trimmed_end_ = seen_;
            last_ = c;
        }
    }

    // Moves the finished value to the start of buffer (size > 0), with its
    // terminator; returns its length in units.
    std::uint32_t finish(char* buffer, std::uint32_t size) const {
        std::size_t start = 0;
        std::size_t length = trimmed_end_;
        if (length >= 2 && (first_ == '"' || first_ == '\'') && last_ == first_) {
            start = 1;
            length -= 2;
        }
        if (length > size - 1) length = size - 1;
        std::size_t from = Text::span(stored_, start);
        std::size_t bytes = Text::span(stored_ + from, length);
        std::memmove(buffer, stored_ + from, bytes);
        buffer[Text::finish(buffer, bytes)] = 0;
        return static_cast<std::uint32_t>(length);
    }

private:
    char* stored_;
    std::size_t capacity_;
    std::size_t seen_ = 0;
    std::size_t stored_units_ = 0;
    std::size_t stored_bytes_ = 0;
    std::size_t trimmed_end_ = 0;
    unit first_ = 0;
    unit last_ = 0;
};

enum class line_kind { undecided, header, key, value, ignored };

// The lines every scan reads: a line ends at CR or LF and a NUL ends its
// text; blanks before its first character are passed over, "[" there opens
// a header, and Scan::first_kind() tells what any other line is. From there
// on Scan takes the line's characters through feed_text() and its end
// through finish_line(); each returns false once the scan is done.
template <class Scan>
class line_scan {
public:
    // False once the scan is done.
    bool feed(unit c) {
        if (c == '\n' || c == '\r') return end_line();
        if (line_ended_) return true;
        if (c == 0) {
            line_ended_ = true;
            return true;
        }
        if (kind_ == line_kind::undecided) {
            if (is_blank(c)) return true;
            if (c == '[') {
                kind_ = line_kind::header;
                return scan().open_header();
            }
            kind_ = scan().first_kind();
        }
        return kind_ == line_kind::ignored || scan().feed_text(c);
    }

    // False once the scan is done.
    bool end_line() {
        bool go_on = scan().finish_line();
        kind_ = line_kind::undecided;
        line_ended_ = false;
        return go_on;
    }

    // While true, the rest of the line can be passed over unread.
    bool ignoring_line() const { return kind_ == line_kind::ignored || line_ended_; }

protected:
    // Where a header's name ends while its line has no "]" yet.
    static constexpr std::size_t no_bracket = ~std::size_t(0);

    line_kind kind_ = line_kind::undecided;

    bool open_header() { return true; }

private:
    Scan& scan() { return static_cast<Scan&>(*this); }

    bool line_ended_ = false;
};

template <class Text>
class profile_scan : public line_scan<profile_scan<Text>> {
public:
    profile_scan(const char* section, const char* key, char* buffer, std::uint32_t size)
        : section_(section),
          section_length_(std::strlen(section)),
          key_(key),
          key_length_(std::strlen(key)),
          header_(section_length_),
          key_name_(key_length_),
          value_(buffer, size * Text::most_bytes),
          buffer_(buffer),
          size_(size),
          in_section_(section_length_ == 0) {}

    bool found() const { return found_; }
    std::uint32_t found_length() const { return found_length_; }

private:
    friend class line_scan<profile_scan>;
    using line_scan<profile_scan>::kind_;
    using line_scan<profile_scan>::no_bracket;

    line_kind first_kind() const { return line_kind::key; }

    bool feed_text(unit c) {
        switch (kind_) {
        case line_kind::header:
            if (c == ']') header_end_ = header_.trimmed_end();
            header_.add(c);
            return true;
        case line_kind::key:
            if (c == '=') {
                bool wanted = in_section_ && key_name_.equals(key_, key_name_.trimmed_end());
                kind_ = wanted ? line_kind::value : line_kind::ignored;
            } else {
                key_name_.add(c);
                // Outside the section, or past the wanted name's length, the
                // line cannot be the one asked for.
                if (!in_section_ || key_name_.trimmed_end() > key_length_) kind_ = line_kind::ignored;
            }
            return true;
        case line_kind::value:
            value_.add(c);
            return true;
        default:
            return true;
        }
    }

    bool finish_line() {
        bool go_on = true;
        if (kind_ == line_kind::header && header_end_ != no_bracket) {
            bool named = header_.equals(section_, header_end_);
            if (in_section_) {
                in_section_ = false;
                go_on = false;
            } else if (named) {
                in_section_ = true;
            }
        } else if (kind_ == line_kind::key && in_section_ &&
                   key_name_.equals(key_, key_name_.trimmed_end())) {
            go_on = false;
        } else if (kind_ == line_kind::value) {
            found_length_ = value_.finish(buffer_, size_);
            found_ = true;
            go_on = false;
        }
        header_.reset();
        key_name_.reset();
        header_end_ = no_bracket;
        return go_on;
    }

    const char* section_;
    std::size_t section_length_;
    const char* key_;
    std::size_t key_length_;
    name_collector header_;
    name_collector key_name_;
    value_collector<Text> value_;
    char* buffer_;
    std::uint32_t size_;
    bool in_section_;
    std::size_t header_end_ = no_bracket;
    bool found_ = false;
    std::uint32_t found_length_ = 0;
};

// Lists names the way the platform's profile function does when the section
// or the key is left out:
//  - sections: every header with a non-empty name, repeats included, each
//    followed by a NUL; a name that does not fit is cut and the list ends
//    there, with size - 2 as the count;
//  - keys: the names of the first section of that name, for lines with "="
//    that are not comments (";"), empty names included; while at least
//    three bytes remain, each name is cut to what fits before a NUL, and a
//    list that ran out of room counts size - 2.
// The count covers the names and their NULs; one more NUL follows it.
class names_scan : public line_scan<names_scan> {
public:
    names_scan(const char* section, char* buffer, std::uint32_t size)
        : section_(section),
          section_length_(section ? std::strlen(section) : 0),
          header_(section_length_),
          buffer_(buffer),
          size_(size),
          in_section_(section != nullptr && section_length_ == 0) {}

    // The count, with the terminator after it; found() is false when a key
    // list came out empty, where the platform gives the fallback instead.
    std::uint32_t finish() {
        std::uint32_t count = full_ ? size_ - 2 : written_;
        buffer_[count] = 0;
        return count;
    }
    bool found() const { return !listing_keys() || (size_ > 2 && written_ > 0 && buffer_[0] != 0); }

private:
    friend class line_scan<names_scan>;

    line_kind first_kind() const { return listing_keys() && in_section_ ? line_kind::key : line_kind::ignored; }

    bool feed_text(unit c) {
        switch (kind_) {
        case line_kind::header:
            if (c == ']') header_end_ = name_end_;
            if (listing_keys()) header_.add(c);
            add_to_name(c);
            return true;
        case line_kind::key:
            if (c == '=') {
                has_value_ = true;
                kind_ = line_kind::ignored;
            } else {
                add_to_name(c);
            }
            return true;
        default:
            return true;
        }
    }

    bool finish_line() {
        bool go_on = true;
        if (kind_ == line_kind::header && header_end_ != no_bracket) {
            if (!listing_keys()) {
                if (header_end_ > 0) go_on = add_section_name(header_end_);
            } else if (in_section_) {
                go_on = false;
            } else if (header_.equals(section_, header_end_)) {
                in_section_ = true;
            }
        } else if (has_value_ && !(name_seen_ > 0 && buffer_[written_] == ';')) {
            go_on = add_key_name();
        }
        header_.reset();
        has_value_ = false;
        name_seen_ = name_end_ = 0;
        header_end_ = no_bracket;
        return go_on;
    }

    bool listing_keys() const { return section_ != nullptr; }

    // The name so far goes straight into the free part of the buffer; only
    // as much as could ever be kept is stored.
    void add_to_name(unit c) {
        if (name_seen_ == 0 && is_blank(c)) return;
        std::size_t room = size_ - written_;
        if (name_seen_ < room) ansi_text::put(c, buffer_ + written_ + name_seen_);
        ++name_seen_;
        if (!is_blank(c)) name_end_ = name_seen_;
    }

    bool add_section_name(std::size_t length) {
        std::size_t room = size_ - 1 - written_;
        if (length + 1 >= room) {
            full_ = true;
            return false;
        }
        buffer_[written_ + length] = 0;
        written_ += static_cast<std::uint32_t>(length + 1);
        return true;
    }

    bool add_key_name() {
        std::size_t left = size_ - written_;
        if (left <= 2) {
            full_ = true;
            return false;
        }
        std::size_t length = name_end_ < left - 2 ? name_end_ : left - 2;
        buffer_[written_ + length] = 0;
        written_ += static_cast<std::uint32_t>(length + 1);
        left -= length + 1;
        if (left <= 1) full_ = true;
        return left >= 2;
    }

    const char* section_;
    std::size_t section_length_;
    name_collector header_;
    char* buffer_;
    std::uint32_t size_;
    std::uint32_t written_ = 0;
    bool full_ = false;
    bool in_section_;
    bool has_value_ = false;
    std::size_t name_seen_ = 0;
    std::size_t name_end_ = 0;
    std::size_t header_end_ = no_bracket;
};

// Lists the lines of the first section of a name, as the platform's
// section function does: every line but blank ones, comments (";") and
// headers, each as "name=value" with the blanks around the name and the
// value dropped and quotes kept, a line without "=" as its trimmed text
// (a "[" line without "]" included). Each line is followed by a NUL and the
// list by one more; a line that does not fit with room to spare is cut so
// that the list counts size - 2 units, and the list ends there.
template <class Text>
class section_scan : public line_scan<section_scan<Text>> {
public:
    section_scan(const char* section, char* buffer, std::uint32_t size)
        : section_(section),
          header_(std::strlen(section)),
          buffer_(buffer),
          size_(size),
          in_section_(section[0] == 0) {}

    std::uint32_t finish() {
        buffer_[bytes_] = 0;
        if (units_ == 0) buffer_[1] = 0;  // an empty list is two NULs
        return units_;
    }

private:
    friend class line_scan<section_scan>;
    using line_scan<section_scan>::kind_;
    using line_scan<section_scan>::no_bracket;

    line_kind first_kind() const { return in_section_ ? line_kind::key : line_kind::ignored; }

    bool open_header() {
        if (in_section_) add('[');
        return true;
    }

    bool feed_text(unit c) {
        if (kind_ == line_kind::header) {
            if (c == ']') header_end_ = header_.trimmed_end();
            header_.add(c);
        } else if (seen_ == 0 && c == ';') {
            kind_ = line_kind::ignored;
            return true;
        }
        if (!in_section_) return true;
        if (c == '=' && !in_value_) {
            seen_ = trimmed_seen_;
            stored_units_ = trimmed_units_;
            stored_bytes_ = trimmed_bytes_;
            in_value_ = true;
            add(c);
            value_started_ = false;
            return true;
        }
        if (in_value_ && !value_started_ && is_blank(c)) return true;
        value_started_ = true;
        add(c);
        return true;
    }

    bool finish_line() {
        bool go_on = true;
        if (kind_ == line_kind::header && header_end_ != no_bracket) {
            if (in_section_)
                go_on = false;
            else
                in_section_ = header_.equals(section_, header_end_);
        } else if (in_section_ && kind_ != line_kind::ignored && trimmed_seen_ > 0) {
            go_on = add_line();
        }
        header_.reset();
        header_end_ = no_bracket;
        seen_ = trimmed_seen_ = stored_units_ = stored_bytes_ = trimmed_units_ = trimmed_bytes_ = 0;
        in_value_ = value_started_ = false;
        return go_on;
    }

    // Room for the line's units: the list ends with a NUL and a line that
    // fits has one of its own.
    std::size_t room() const { return size_ - 2 > units_ ? size_ - 2 - units_ : 0; }

    void add(unit c) {
        ++seen_;
        if (stored_units_ + 1 == seen_ && stored_units_ < room()) {
            stored_bytes_ += Text::put(c, buffer_ + bytes_ + stored_bytes_);
            ++stored_units_;
        }
        if (!is_blank(c)) {
            trimmed_seen_ = seen_;
            trimmed_units_ = stored_units_;
            trimmed_bytes_ = stored_bytes_;
        }
    }

    // A line that would end the list exactly at its last unit counts as
    // cut, as on the platform.
    bool add_line() {
        bool fits = units_ + trimmed_seen_ + 2 < size_;
        std::size_t units = fits ? trimmed_seen_ : room();
        char* line = buffer_ + bytes_;
        std::size_t length = Text::finish(line, Text::span(line, units));
        line[length] = 0;
        bytes_ += length + 1;
        units_ += static_cast<std::uint32_t>(units + 1);
        if (fits) return true;
        units_ = size_ - 2;
        return false;
    }

    const char* section_;
    name_collector header_;
    char* buffer_;
    std::uint32_t size_;
    bool in_section_;
    std::size_t header_end_ = no_bracket;
    std::uint32_t units_ = 0;
    std::size_t bytes_ = 0;
    std::size_t seen_ = 0, trimmed_seen_ = 0;
    std::size_t stored_units_ = 0, stored_bytes_ = 0;
    std::size_t trimmed_units_ = 0, trimmed_bytes_ = 0;
    bool in_value_ = false, value_started_ = false;
};

// Turns the file's bytes into the scan's UTF-16 units. A file with a
// byte-order mark is text in UTF-8 or UTF-16 (either byte order); any other
// file is code page 1252. Lines the scan has no use for are passed over
// without feeding them byte by byte.
class byte_decoder {
public:
    // False once the scan has its answer.
    template <class Scan>
    bool feed(Scan& scan, const unsigned char* bytes, std::size_t count) {
        std::size_t i = at_start_ ? skip_byte_order_mark(bytes, count) : 0;
        at_start_ = false;
        switch (encoding_) {
        case encoding::narrow: return feed_narrow(scan, bytes, i, count);
        case encoding::utf8: return feed_utf8(scan, bytes, i, count);
        default: return feed_utf16(scan, bytes, i, count);
        }
    }

    // The end of the file; false once the scan has its answer.
    template <class Scan>
    bool finish(Scan& scan) {
        bool go_on = true;
        utf8_.finish(unit_feeder(scan, go_on));
        // A UTF-16 file's stray last byte is dropped: Wine's builds do not
        // agree on it (the 64-bit one reads a character there, the 32-bit
        // one none), and Windows documents nothing.
        return go_on;
    }

private:
    enum class encoding { narrow, utf8, utf16_little_endian, utf16_big_endian };

    std::size_t skip_byte_order_mark(const unsigned char* bytes, std::size_t count) {
        profile_syntax::byte_order_mark mark = profile_syntax::read_byte_order_mark(bytes, count);
        switch (mark.text) {
        case profile_syntax::marked_text::utf8: encoding_ = encoding::utf8; break;
        case profile_syntax::marked_text::utf16_little_endian: encoding_ = encoding::utf16_little_endian; break;
        case profile_syntax::marked_text::utf16_big_endian: encoding_ = encoding::utf16_big_endian; break;
        case profile_syntax::marked_text::none: break;
        }
        return mark.length;
    }

    template <class Scan>
    static bool feed_narrow(Scan& scan, const unsigned char* bytes, std::size_t i, std::size_t count) {
        for (; i < count; ++i) {
            if (scan.ignoring_line()) {
                while (i < count && bytes[i] != '\n' && bytes[i] != '\r') ++i;
                if (i == count) return true;
            }
            if (!scan.feed(code_page_1252_unit(bytes[i]))) return false;
        }
        return true;
    }

    // Hands decoded units to the scan until it is done.
    template <class Scan>
    static auto unit_feeder(Scan& scan, bool& go_on) {
        return [&scan, &go_on](unit decoded) { go_on = go_on && scan.feed(decoded); };
    }

    template <class Scan>
    bool feed_utf8(Scan& scan, const unsigned char* bytes, std::size_t i, std::size_t count) {
        bool go_on = true;
        auto to_scan = unit_feeder(scan, go_on);
        for (; i < count && go_on; ++i) utf8_.feed(bytes[i], to_scan);
        return go_on;
    }

    template <class Scan>
    bool feed_utf16(Scan& scan, const unsigned char* bytes, std::size_t i, std::size_t count) {
        for (; i < count; ++i) {
            if (pending_first_ < 0) {
                pending_first_ = bytes[i];
                continue;
            }
            unsigned first = static_cast<unsigned>(pending_first_), second = bytes[i];
            pending_first_ = -1;
            bool little_endian = encoding_ == encoding::utf16_little_endian;
            if (!scan.feed(static_cast<unit>(little_endian ? first | second << 8 : first << 8 | second))) return false;
        }
        return true;
    }

    bool at_start_ = true;
    encoding encoding_ = encoding::narrow;
    utf8_decoder utf8_;
    int pending_first_ = -1;  // first byte of a UTF-16 unit split across reads
};

template <class Text>
std::uint32_t copy_fallback(const char* fallback, char* buffer, std::uint32_t size);

template <>
std::uint32_t copy_fallback<ansi_text>(const char* fallback, char* buffer, std::uint32_t size) {
    std::size_t length = fallback ? std::strlen(fallback) : 0;
    if (length > size - 1) length = size - 1;
    if (length > 0) std::memcpy(buffer, fallback, length);
    buffer[length] = 0;
    return static_cast<std::uint32_t>(length);
}

// The fallback is UTF-8 here, cut to whole characters that fit in size - 1
// units.
template <>
std::uint32_t copy_fallback<utf8_text>(const char* fallback, char* buffer, std::uint32_t size) {
    std::size_t bytes = 0;
    std::uint32_t units = 0;
    for (const char* c = fallback ? fallback : ""; *c;) {
        std::size_t length = utf8_sequence_length(static_cast<unsigned char>(*c));
        std::uint32_t taken = length == 4 ? 2 : 1;
        if (units + taken > size - 1) break;
        std::memcpy(buffer + bytes, c, length);
        bytes += length;
        units += taken;
        c += length;
    }
    buffer[bytes] = 0;
    return units;
}

// Feeds the file to the scan until it has its answer; false when the file
// cannot be opened.
template <class Scan>
bool scan_file(const char* file, Scan& scan) {
    int stream = open(file, O_RDONLY | O_CLOEXEC);
    if (stream < 0) return false;
    byte_decoder decoder;
    unsigned char chunk[4096];
    bool go_on = true;
    ssize_t got;
    while (go_on && (got = read(stream, chunk, sizeof chunk)) > 0)
        go_on = decoder.feed(scan, chunk, static_cast<std::size_t>(got));
    if (go_on && decoder.finish(scan)) scan.end_line();
    close(stream);
    return true;
}

std::uint32_t read_names(const char* section, const char* fallback, char* buffer, std::uint32_t size,
                         const char* file) {
    if (size == 1) {
        buffer[0] = 0;
        return 0;
    }
    names_scan scan(section, buffer, size);
    if (scan_file(file, scan) && scan.found()) return scan.finish();
    if (section) return copy_fallback<ansi_text>(fallback, buffer, size);
    buffer[0] = 0;
    return 0;
}

template <class Text>
std::uint32_t read_value(const char* section, const char* key, const char* fallback, char* buffer,
                         std::uint32_t size, const char* file) {
    if (buffer == nullptr || size == 0) return 0;
    if (file == nullptr || section == nullptr || key == nullptr)
        return copy_fallback<Text>(fallback, buffer, size);
    profile_scan<Text> scan(section, key, buffer, size);
    if (scan_file(file, scan) && scan.found()) return scan.found_length();
    return copy_fallback<Text>(fallback, buffer, size);
}

template <class Text>
std::uint32_t read_section(const char* section, char* buffer, std::uint32_t size, const char* file) {
    if (buffer == nullptr || size == 0) return 0;
    buffer[0] = 0;
    if (size == 1) return 0;
    buffer[1] = 0;
    if (size == 2 || file == nullptr || section == nullptr) return 0;
    section_scan<Text> scan(section, buffer, size);
    if (!scan_file(file, scan)) return 0;
    return scan.finish();
}

}  // namespace

std::uint32_t read_profile_string(const char* section, const char* key, const char* fallback,
                                  char* buffer, std::uint32_t size, const char* file) {
    if (buffer != nullptr && size > 0 && file != nullptr && (section == nullptr || key == nullptr))
        return read_names(section, fallback, buffer, size, file);
    return read_value<ansi_text>(section, key, fallback, buffer, size, file);
}

std::uint32_t read_profile_text(const char* section, const char* key, const char* fallback, char* buffer,
                                std::uint32_t units, const char* file) {
    return read_value<utf8_text>(section, key, fallback, buffer, units, file);
}

std::uint32_t read_profile_section(const char* section, char* buffer, std::uint32_t size, const char* file,
                                   profile_text text) {
    return text == profile_text::ansi ? read_section<ansi_text>(section, buffer, size, file)
                                      : read_section<utf8_text>(section, buffer, size, file);
}
