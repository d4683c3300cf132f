#include "settings_file/findings.h"

#include <cstring>

#include "explorer/launch.h"
#include "platform/platform.h"
#include "settings_file/document.h"
#include "settings_file/system.h"
#include "settings_file/values.h"
#include "text/search.h"
#include "text/storage.h"

namespace {

// Reads with a size of 4096, then twice that and so on, until read(size)
// says the answer was whole or the size reaches largest.
template <class Read>
void read_until_whole(std::uint32_t largest, Read read) {
    std::uint32_t size = 4096;
    while (!read(size) && size < largest) size *= 2;
}

// A list of names from the settings reader, grown until it is whole.
class name_list {
public:
    name_list(const char* section, const char* file) {
        read_until_whole(largest_size, [&](std::uint32_t size) {
            block_ = static_cast<char*>(raw_realloc(block_, size));
            count_ = platform::read_setting_names(section, block_, size, file);
            return count_ + 2 < size;
        });
    }
    ~name_list() { raw_realloc(block_, 0); }
    name_list(const name_list&) = delete;
    name_list& operator=(const name_list&) = delete;

    // The names in order, empty ones included: start with null, end at null.
    const char* next(const char* previous) const {
        const char* name = previous ? previous + std::strlen(previous) + 1 : block_;
        return name < block_ + count_ ? name : nullptr;
    }

private:
    static constexpr std::uint32_t largest_size = 1u << 24;
    char* block_ = nullptr;
    std::uint32_t count_ = 0;
};

// The lines of the component's section, as written (UTF-8), from the
// platform's section reader, grown until the list is whole.
class section_lines {
public:
    explicit section_lines(const char* file) {
        read_until_whole(largest_units, [&](std::uint32_t units) {
            block_ = static_cast<char*>(raw_realloc(block_, platform::utf8_bytes(units)));
            return platform::read_setting_lines(settings_section, block_, units, file) + 2 < units;
        });
    }
    ~section_lines() { raw_realloc(block_, 0); }
    section_lines(const section_lines&) = delete;
    section_lines& operator=(const section_lines&) = delete;

    // The lines in order: start with null, end at null. No line is empty.
    const char* next(const char* previous) const {
        const char* line = previous ? previous + std::strlen(previous) + 1 : block_;
        return *line ? line : nullptr;
    }

private:
    static constexpr std::uint32_t largest_units = 1u << 22;
    char* block_ = nullptr;
};

// Whether two lines set the same key: the text before their "=" (which the
// reader has trimmed), ASCII letter case ignored.
bool same_key(const char* line, const char* other) {
    const char* end = std::strchr(line, '=');
    const char* other_end = std::strchr(other, '=');
    if (!end || !other_end || end - line != other_end - other) return false;
    for (; line != end; ++line, ++other)
        if (fold(*line) != fold(*other)) return false;
    return true;
}

// Explorer opens no folder whose path is longer than this, on any Windows:
// it has no long-path opt-in.
constexpr std::uint32_t longest_explorer_path = 259;

// One value of the file as the reader gives it.
class setting_value {
public:
    // The key's value read with size bytes, as the component reads it.
    setting_value(const char* file, const char* key, const char* fallback, std::uint32_t size) {
        read(file, key, fallback, size);
    }
    // The key's whole value, however long: read again until the reader no
    // longer cuts it.
    setting_value(const char* file, const char* key) {
        read_until_whole(1u << 23, [&](std::uint32_t size) {
            read(file, key, "", size);
            return length() + 1 < size;
        });
    }
    const char* text() const { return text_.get_text(); }
    std::size_t length() const { return text_.get_length(); }

private:
    void read(const char* file, const char* key, const char* fallback, std::uint32_t size) {
        platform::read_setting(settings_section, key, fallback, text_.open_buffer(size), size, file);
        text_.close_buffer();
    }
    kvo::string8 text_;
};

// Whether the file gives the key a value: the reader then answers the
// same whatever the fallback.
bool in_file(const char* file, const char* key) {
    setting_value first(file, key, "\x01", 2), second(file, key, "\x02", 2);
    return std::strcmp(first.text(), second.text()) == 0;
}


// Text of the ANSI code page, to be shown (UTF-8).
class shown_ansi {
public:
    explicit shown_ansi(const char* ansi) { settings_system::ansi_code_page().to_utf8(ansi, text_); }
    const char* text() const { return text_.get_text(); }

private:
    kvo::string8 text_;
};

std::size_t index_of(const setting_key& key) {
    std::size_t index = 0;
    while (setting_keys[index] != &key) ++index;
    return index;
}

class problem_finder {
public:
    problem_finder(const char* file, const growable<std::uint8_t>& bytes, const settings_in_effect& settings,
                   finding_sink& sink)
        : file_(file), bytes_(bytes), settings_(settings), sink_(sink) {}

    void find() {
        check_windows_reading();
        kvo::string8 copy;
        if (settings_system::virtual_store_copy(file_, copy)) warn(message::virtual_store_copy, nullptr, copy.get_text());
        name_list sections(nullptr, file_);
        const char* first = nullptr;
        for (const char* name = sections.next(nullptr); name; name = sections.next(name)) {
            if (!equals_ignoring_case(name, settings_section)) continue;
            if (!first)
                first = name;
            else
                warn(message::second_section, nullptr, name, first);
        }
        // Windows may read a section where Wine reads none.
        check_encoding();
        if (!first) {
            warn_missing_section(sections);
            return;
        }
        check_lines();
        check_values();
    }

private:
    void tell(bool note, message id, const setting_key* key, const char* first, const char* second,
              const char* third, const char* fourth, std::uint32_t number) {
        finding found{id, key, {first, second, third, fourth}, number};
        if (note)
            sink_.note(found);
        else
            sink_.warning(found);
    }
    void warn(message id, const setting_key* key, const char* first = nullptr, const char* second = nullptr,
              const char* third = nullptr, const char* fourth = nullptr, std::uint32_t number = 0) {
        tell(false, id, key, first, second, third, fourth, number);
    }
    // A finding about a key's value: the key's name and the value come first.
    void warn_value(message id, const setting_key& key, const char* value, const char* third = nullptr,
                    const char* fourth = nullptr) {
        warn(id, &key, key.name, value, third, fourth);
    }

    void warn_missing_section(const name_list& sections) {
        const char* nearest = nullptr;
        std::size_t best = 4;
        for (const char* name = sections.next(nullptr); name; name = sections.next(name)) {
            std::size_t distance = distance_ignoring_case(name, settings_section);
            if (distance < best) {
                best = distance;
                nearest = name;
            }
        }
        warn(nearest ? message::no_section_near : message::no_section, nullptr, settings_section, nearest);
    }

    // Where Windows reads the file otherwise than Wine, whose reader the
    // native build uses.
    void check_windows_reading() {
        const std::uint8_t* start = bytes_.data();
        std::size_t length = bytes_.size();
        switch (detect_encoding(start, length)) {
        case file_encoding::utf8_marked: warn(message::utf8_marked, nullptr); break;
        case file_encoding::utf16be: warn(message::utf16_big_endian, nullptr); break;
        default: break;
        }
        if (stray_last_byte(start, length)) warn(message::stray_last_byte, nullptr);
        kvo::string8 header;
        switch (find_header_reading(start, length, settings_system::ansi_code_page(), header)) {
        case header_reading::alike: break;
        case header_reading::no_closing_bracket:
            warn(message::header_without_bracket, nullptr, header.get_text(), settings_section);
            break;
        case header_reading::name_ends_at_first_bracket:
            warn(message::header_with_inner_bracket, nullptr, header.get_text(), settings_section);
            break;
        }
    }

    // A UTF-8 file without a byte-order mark is read as ANSI text: each
    // line beyond ASCII of the section Windows reads, as written and as the
    // component reads it.
    void check_encoding() {
        const code_page& ansi = settings_system::ansi_code_page();
        if (ansi.is_utf8()) return;
        growable<byte_range> lines;
        lines_beyond_ascii(bytes_.data(), bytes_.size(), ansi, lines_wanted::windows_section, lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            kvo::string8 line;
            line.assign(reinterpret_cast<const char*>(bytes_.data()) + lines[i].start, lines[i].end - lines[i].start);
            warn(message::utf8_line_read_as_ansi, nullptr, line.get_text(), shown_ansi(line.get_text()).text());
        }
    }

    void check_lines() {
        section_lines lines(file_);
        for (const char* line = lines.next(nullptr); line; line = lines.next(line)) {
            // Wine's section reader drops comments; Windows' may hand them on.
            if (line[0] == ';') continue;
            const char* equals = std::strchr(line, '=');
            if (!equals) {
                warn_line_without_equals(line);
                continue;
            }
            const char* earlier = lines.next(nullptr);
            while (earlier != line && !same_key(earlier, line)) earlier = lines.next(earlier);
            if (earlier != line) continue;  // told with the first
            warn_repeats(lines, line);
            kvo::string8 name;
            name.assign(line, static_cast<std::size_t>(equals - line));
            const char* value = equals + 1;
            if (known_key(name.get_text())) continue;
            if (name.get_length() == 0) {
                warn(message::line_without_name, nullptr, value);
            } else {
                const setting_key* nearest = nearest_known_key(name.get_text());
                warn(nearest ? message::unknown_key_near : message::unknown_key, nullptr, line, name.get_text(),
                     nearest ? nearest->name : nullptr);
            }
        }
    }

    void warn_line_without_equals(const char* line) {
        if (line[0] == '#') {
            warn(message::line_without_equals_comment, nullptr, line);
            return;
        }
        for (const setting_key* key : setting_keys) {
            std::size_t length = std::strlen(key->name);
            char after = line[length];
            kvo::string8 start;
            start.assign(line, length);
            if ((after == ' ' || after == '\t') && equals_ignoring_case(start.get_text(), key->name)) {
                const char* rest = line + length;
                while (*rest == ' ' || *rest == '\t') ++rest;
                warn(message::line_without_equals_near, key, line, key->name, rest);
                return;
            }
        }
        warn(message::line_without_equals, nullptr, line);
    }

    // The first line of a key counts; every later one is ignored.
    void warn_repeats(const section_lines& lines, const char* first) {
        kvo::string8 ignored;
        std::uint32_t count = 0;
        for (const char* later = lines.next(first); later; later = lines.next(later)) {
            if (!same_key(later, first)) continue;
            if (count++ > 0) ignored.append(", ", kvo::whole_text);
            ignored.append(later, kvo::whole_text);
        }
        if (count > 0) warn(message::later_lines_ignored, nullptr, first, ignored.get_text(), nullptr, nullptr, count);
    }

    void check_values() {
        for (const setting_key* key : setting_keys) {
            const setting_in_effect& setting = settings_.of(*key);
            if (!setting.from_file) continue;
            switch (key->kind) {
            case value_kind::text: check_label(*key, setting); break;
            case value_kind::path: check_path(*key, setting); break;
            case value_kind::choice: {
                if (is_offered(*key, setting.value.get_text())) break;
                // The location is read by its first letters: "viewer" counts
                // as view.
                if (key == &location_key && group_for_location(setting.value.get_text()) != menu_group::general) break;
                kvo::string8 list;
                append_choice_list(*key, false, list);
                message id = key == &location_key ? message::location_without_group
                             : key == &show_key   ? message::show_not_offered
                                                  : message::choice_not_offered;
                warn_value(id, *key, setting.written.get_text(), list.get_text());
                break;
            }
            case value_kind::truth:
                if (!is_offered(*key, setting.value.get_text()))
                    warn_value(message::truth_neither, *key, setting.written.get_text());
                break;
            }
        }
    }

    void check_label(const setting_key& key, const setting_in_effect& label) {
        setting_value whole(file_, key.name);
        shown_ansi whole_shown(whole.text());
        if (contains(label.value.get_text(), "/"))
            warn_value(message::label_marks_old_release, key, whole_shown.text());
        if (whole.length() > key.longest) {
            decimal bytes(static_cast<std::uint32_t>(whole.length())), longest(key.longest);
            warn_value(message::label_cut, key, whole_shown.text(), bytes.text(), longest.text());
            return;
        }
        shown_ansi shown(label.value.get_text());
        if (std::strcmp(shown.text(), label.written.get_text()) != 0)
            warn_value(message::label_in_ansi, key, label.written.get_text(), shown.text());
    }

    void check_path(const setting_key& key, const setting_in_effect& path) {
        const char* shown = path.written.get_text();
        if (path.written_units > key.longest) {
            setting_value whole(file_, key.name);
            decimal characters(static_cast<std::uint32_t>(whole.length())), longest(key.longest);
            warn_value(message::path_cut, key, shown_ansi(whole.text()).text(), characters.text(), longest.text());
            return;
        }
        if (equals_ignoring_case(shown, ":MyComputer") || equals_ignoring_case(shown, ":Desktop")) return;
        if (path_names_no_folder(shown)) {
            warn_value(message::path_with_quote, key, shown);
            return;
        }
        if (path.written_units > longest_explorer_path) {
            decimal characters(path.written_units), longest(longest_explorer_path);
            warn_value(message::path_beyond_explorer, key, shown, characters.text(), longest.text());
        }
        switch (settings_system::folder_exists(shown)) {
        case settings_system::folder_answer::exists: break;
        case settings_system::folder_answer::missing: warn_value(message::path_missing, key, shown); break;
        case settings_system::folder_answer::cannot_judge:
            tell(true, message::path_not_judged, &key, shown, nullptr, nullptr, nullptr, 0);
            break;
        }
    }

    const char* file_;
    const growable<std::uint8_t>& bytes_;
    const settings_in_effect& settings_;
    finding_sink& sink_;
};

}  // namespace

settings_in_effect::settings_in_effect(const char* file) {
    for (std::size_t i = 0; i < sizeof setting_keys / sizeof setting_keys[0]; ++i) {
        const setting_key& key = *setting_keys[i];
        setting_in_effect& setting = values_[i];
        // A path is read as the component reads it: one character more than
        // passes whole, to tell a cut one.
        std::uint32_t size = key.kind == value_kind::path ? path_read_units : key.read_size;
        platform::read_setting(settings_section, key.name, key.fallback, setting.value.open_buffer(size), size, file);
        setting.value.close_buffer();
        setting.written_units = platform::read_setting_text(
            settings_section, key.name, key.fallback, setting.written.open_buffer(platform::utf8_bytes(size)), size,
            file);
        setting.written.close_buffer();
        setting.from_file = in_file(file, key.name);
    }
}

const setting_in_effect& settings_in_effect::of(const setting_key& key) const { return values_[index_of(key)]; }

void find_problems(const char* file, const growable<std::uint8_t>& bytes, const settings_in_effect& settings,
                   finding_sink& sink) {
    problem_finder(file, bytes, settings, sink).find();
}
