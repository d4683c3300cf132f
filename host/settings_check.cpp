#include "host/settings_check.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>

#include "explorer/launch.h"
#include "explorer/settings.h"
#include "host/host_platform.h"
#include "platform/platform.h"
#include "settings_file/document.h"
#include "settings_file/system.h"
#include "settings_file/values.h"
#include "text/storage.h"
#include "text/search.h"

namespace {

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A list of names from the settings reader, grown until it is whole.
class name_list {
public:
    name_list(const char* section, const char* file) {
        for (std::uint32_t size = 4096;; size *= 2) {
            block_ = static_cast<char*>(raw_realloc(block_, size));
            count_ = platform::read_setting_names(section, block_, size, file);
            if (count_ + 2 < size || size >= largest_size) break;
        }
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
        for (std::uint32_t units = 4096;; units *= 2) {
            block_ = static_cast<char*>(raw_realloc(block_, platform::utf8_bytes(units)));
            std::uint32_t count = platform::read_setting_lines(settings_section, block_, units, file);
            if (count + 2 < units || units >= largest_units) break;
        }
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

// Text of the ANSI code page, to be shown (UTF-8).
class shown_ansi {
public:
    explicit shown_ansi(const char* ansi) { host_platform::ansi_to_utf8(ansi, text_); }
    const char* text() const { return text_.get_text(); }

private:
    kvo::string8 text_;
};

const char* group_text(menu_group group) {
    switch (group) {
    case menu_group::file: return "the command sits in the File menu";
    case menu_group::edit: return "the command sits in the Edit menu";
    case menu_group::playback: return "the command sits in the Playback menu";
    case menu_group::view: return "the command sits in the View menu";
    case menu_group::help: return "the command sits in the Help menu";
    case menu_group::general: break;
    }
    return "the command sits in the player's general group";
}

const char* window_text(int show_command) {
    switch (show_command) {
    case show_maximized: return "maximized";
    case show_minimized: return "minimized";
    default: return "normal";
    }
}

bool is_my_computer(const char* path) { return equals_ignoring_case(path, ":MyComputer"); }
bool is_desktop(const char* path) { return equals_ignoring_case(path, ":Desktop"); }

constexpr char save_as_unicode[] =
    "save it as \"Unicode\" (Notepad's \"UTF-16 LE\"), or let set or the settings window convert it";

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
        for (std::uint32_t size = 4096; size < (1u << 24); size *= 2) {
            read(file, key, "", size);
            if (length() + 1 < size) return;
        }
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

// One value as written, in UTF-8, as the wide reader gives it.
class setting_text {
public:
    setting_text(const char* file, const char* key, const char* fallback, std::uint32_t units) {
        units_ = platform::read_setting_text(settings_section, key, fallback,
                                             text_.open_buffer(platform::utf8_bytes(units)), units, file);
        text_.close_buffer();
    }
    const char* text() const { return text_.get_text(); }
    std::uint32_t units() const { return units_; }

private:
    kvo::string8 text_;
    std::uint32_t units_;
};

// Whether the file gives the key a value: the reader then answers the
// same whatever the fallback.
bool in_file(const char* file, const char* key) {
    setting_value first(file, key, "\x01", 2), second(file, key, "\x02", 2);
    return std::strcmp(first.text(), second.text()) == 0;
}

// A key the component reads: its value in effect, as the component reads
// it (the player's 8-bit text) and as written, and whether the file gave
// it.
struct known_setting {
    known_setting(const char* file, const setting_key& key, std::uint32_t size)
        : key(key),
          value(file, key.name, key.fallback, size),
          written(file, key.name, key.fallback, size),
          from_file(in_file(file, key.name)) {}
    const char* text() const { return value.text(); }
    const char* shown() const { return written.text(); }

    const setting_key& key;
    setting_value value;
    setting_text written;
    bool from_file;
};

class settings_report {
public:
    // bytes: the file as read_file gave it.
    settings_report(const char* file, const growable<std::uint8_t>& bytes)
        : file_(file),
          bytes_(bytes),
          menu_(file, menu_key, menu_key.read_size),
          location_(file, location_key, location_key.read_size),
          path_(file, path_key, path_read_units),
          root_(file, root_key, root_key.read_size),
          folder_(file, folder_key, folder_key.read_size),
          show_(file, show_key, show_key.read_size) {}

    void print_values() {
        host_platform::print("settings file: %s\n", file_);
        describe(menu_);
        host_platform::print("the command's label is \"%s\"\n", shown_ansi(menu_.text()).text());
        describe(location_);
        host_platform::print("%s\n", group_text(group_for_location(location_.text())));
        describe(path_);
        if (path_.written.units() > longest_path)
            host_platform::print("nothing opens: the path is longer than %u characters\n", unsigned(longest_path));
        else if (path_names_no_folder(path_.shown()))
            host_platform::print("nothing opens: no folder's name holds a double quote\n");
        else if (is_my_computer(path_.shown()))
            host_platform::print("Explorer opens My Computer\n");
        else if (is_desktop(path_.shown()))
            host_platform::print("Explorer opens the Desktop with My Computer selected\n");
        else
            host_platform::print("Explorer opens %s\n", path_.shown());
        describe(root_);
        if (is_desktop(path_.shown()))
            host_platform::print("does not apply to :Desktop\n");
        else if (switch_on(root_.text()))
            host_platform::print("the folder becomes the top of Explorer's tree\n");
        else
            host_platform::print("Explorer's tree keeps its usual top\n");
        describe(folder_);
        host_platform::print("Explorer shows %s folder tree\n", switch_on(folder_.text()) ? "its" : "no");
        describe(show_);
        host_platform::print("Explorer's window opens %s\n", window_text(show_command_for(show_.text())));

        launch_request request;
        if (build_launch_request(root_.text(), folder_.text(), show_.text(), path_.shown(), request))
            host_platform::print("Explorer request: %s %s, parameters \"%s\", window %s (show command %d)\n", explorer_verb,
                        explorer_file, request.parameters, window_text(request.show_command),
                        request.show_command);
        else if (path_names_no_folder(path_.shown()))
            host_platform::print("Explorer request: none, because no folder's name holds a double quote\n");
        else
            host_platform::print("Explorer request: none, because a cut path would name another folder\n");
    }

    void print_warnings() {
        check_windows_reading();
        kvo::string8 copy;
        if (settings_system::virtual_store_copy(file_, copy))
            warn("Windows keeps another copy of this file at %s; %s reads that copy, while this check, the settings "
                 "window and other programs read this file; the settings window can move the copy aside",
                 copy.get_text(), settings_system::virtual_store_reader);
        name_list sections(nullptr, file_);
        const char* first = nullptr;
        for (const char* name = sections.next(nullptr); name; name = sections.next(name)) {
            if (!equals_ignoring_case(name, settings_section)) continue;
            if (!first)
                first = name;
            else
                warn("a second section [%s] is ignored; only the first, [%s], counts", name, first);
        }
        if (!first) {
            warn_missing_section(sections);
            return;
        }
        check_encoding();
        check_lines();
        check_values();
    }

    int warnings() const { return warnings_; }

private:
    static void describe(const known_setting& setting) {
        host_platform::print("%s = \"%s\" (%s): ", setting.key.name, setting.shown(),
                    setting.from_file ? "from the file" : "default");
    }

    template <class... Pieces>
    void warn(const char* format, Pieces... pieces) {
        ++warnings_;
        host_platform::print("warning: ");
        host_platform::print(format, pieces...);
        host_platform::print("\n");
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
        if (nearest)
            warn("no section [%s], so every key takes its default; did you mean [%s]?", settings_section,
                 nearest);
        else
            warn("no section [%s], so every key takes its default", settings_section);
    }

    // Where Windows reads the file otherwise than Wine, whose reader this
    // check uses on Windows builds.
    void check_windows_reading() {
        const std::uint8_t* start = bytes_.data();
        std::size_t length = bytes_.size();
        switch (detect_encoding(start, length)) {
        case file_encoding::utf8_marked:
            warn("the file begins with a UTF-8 byte-order mark: Windows reads it as ANSI text, the mark's three bytes "
                 "part of the first line, so a header there is lost and its keys take their defaults (Wine reads it "
                 "as UTF-8); %s",
                 save_as_unicode);
            break;
        case file_encoding::utf16be:
            warn("the file is UTF-16 BE: Windows reads no such file, so every key takes its default there (Wine "
                 "reads it); %s",
                 save_as_unicode);
            break;
        default: break;
        }
        if (stray_last_byte(start, length))
            warn("the file is UTF-16 text with a stray last byte (an odd number of bytes, as a command prompt's "
                 "\"echo ... >>\" leaves); %s save nothing until it is removed",
                 "set and the settings window");
        kvo::string8 header;
        switch (find_header_reading(start, length, header)) {
        case header_reading::alike: break;
        case header_reading::no_closing_bracket:
            warn("%s: a header without \"]\"; Windows reads it as the section [%s], Wine as no header; set and the "
                 "settings window write it as [%s]",
                 header.get_text(), settings_section, settings_section);
            break;
        case header_reading::name_ends_at_first_bracket:
            warn("%s: Windows ends a section's name at the first \"]\" and reads it as [%s], Wine at the last and "
                 "reads another section; set and the settings window write it as [%s]",
                 header.get_text(), settings_section, settings_section);
            break;
        }
    }

    // A UTF-8 file without a byte-order mark is read as ANSI text: each of
    // our section's lines beyond ASCII, as written and as the component
    // reads it.
    void check_encoding() {
        auto* start = bytes_.data();
        std::size_t length = bytes_.size();
        if (detect_encoding(start, length) != file_encoding::utf8_plain || host_platform::ansi_is_utf8()) return;
        bool ours = false;
        kvo::string8 line;
        for (std::size_t begin = 0; begin < length;) {
            std::size_t end = begin;
            while (end < length && start[end] != '\n' && start[end] != '\r') ++end;
            line.assign(reinterpret_cast<const char*>(start) + begin, end - begin);
            begin = end + 1;
            const char* text = line.get_text();
            while (*text == ' ' || *text == '\t') ++text;
            if (*text == '[') {
                const char* close = std::strrchr(text, ']');
                if (close) {
                    kvo::string8 name;
                    name.assign(text + 1, static_cast<std::size_t>(close - text - 1));
                    ours = equals_ignoring_case(name.get_text(), settings_section);
                    continue;
                }
            }
            bool beyond_ascii = false;
            for (const char* c = text; *c; ++c) beyond_ascii = beyond_ascii || static_cast<unsigned char>(*c) >= 0x80;
            if (ours && beyond_ascii)
                warn("%s: the file is UTF-8 without a byte-order mark, which is read as ANSI text, so the component "
                     "reads %s; save the file as UTF-16 (Notepad's \"UTF-16 LE\", \"Unicode\" before Windows 10), or "
                     "let set or the settings window convert it",
                     text, shown_ansi(text).text());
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
            if (name.get_length() == 0)
                warn("=%s: a line with no key name has no effect", value);
            else if (const setting_key* nearest = nearest_known_key(name.get_text()))
                warn("%s: the component reads no key \"%s\"; did you mean %s?", line, name.get_text(), nearest->name);
            else
                warn("%s: the component reads no key \"%s\"", line, name.get_text());
        }
    }

    void warn_line_without_equals(const char* line) {
        if (line[0] == '#') {
            warn("%s: a line without \"=\" sets nothing and is skipped; comments begin with \";\"", line);
            return;
        }
        for (const setting_key* key : known_keys) {
            std::size_t length = std::strlen(key->name);
            char after = line[length];
            kvo::string8 start;
            start.assign(line, length);
            if ((after == ' ' || after == '\t') && equals_ignoring_case(start.get_text(), key->name)) {
                const char* rest = line + length;
                while (*rest == ' ' || *rest == '\t') ++rest;
                warn("%s: a line without \"=\" sets nothing and is skipped; did you mean %s=%s?", line, key->name,
                     rest);
                return;
            }
        }
        warn("%s: a line without \"=\" sets nothing and is skipped", line);
    }

    // The first line of a key counts; every later one is ignored.
    void warn_repeats(const section_lines& lines, const char* first) {
        kvo::string8 ignored;
        int count = 0;
        for (const char* later = lines.next(first); later; later = lines.next(later)) {
            if (!same_key(later, first)) continue;
            if (count++ > 0) ignored.append(", ", kvo::whole_text);
            ignored.append(later, kvo::whole_text);
        }
        if (count > 0)
            warn("%s counts; the later %s of its key %s ignored: %s", first, count == 1 ? "line" : "lines",
                 count == 1 ? "is" : "are", ignored.get_text());
    }

    void check_values() {
        if (menu_.from_file) {
            setting_value whole(file_, menu_key.name);
            shown_ansi whole_shown(whole.text());
            if (contains(menu_.text(), "/"))
                warn("menu=%s: a \"/\" marks a settings file from an older release; the player shows a "
                     "\"Configuration Error\" box at every menu build",
                     whole_shown.text());
            if (whole.length() > longest_label)
                warn("menu=%s: %u bytes in the ANSI code page; the label is cut at %u bytes", whole_shown.text(),
                     unsigned(whole.length()), unsigned(longest_label));
            shown_ansi label(menu_.text());
            if (whole.length() <= longest_label && std::strcmp(label.text(), menu_.shown()) != 0)
                warn("menu=%s: the player's menus hold only the characters of the ANSI code page, so the label "
                     "reads \"%s\"",
                     menu_.shown(), label.text());
        }
        if (location_.from_file && group_for_location(location_.text()) == menu_group::general)
            warn("location=%s: begins with no group keyword (file, edit, playback, view or help, in lower case); "
                 "the command goes to the player's general group",
                 location_.shown());
        check_path();
        for (const known_setting* setting : {&root_, &folder_}) {
            const char* text = setting->text();
            if (setting->from_file && std::strcmp(text, "1") != 0 && std::strcmp(text, "0") != 0)
                warn("%s=%s: neither 1 nor 0; the component takes it as 0 (off)", setting->key.name, setting->shown());
        }
        if (show_.from_file && !equals_ignoring_case(show_.text(), "normal") &&
            !equals_ignoring_case(show_.text(), "maximize") && !equals_ignoring_case(show_.text(), "minimize"))
            warn("show=%s: not normal, maximize or minimize; the window opens normal", show_.shown());
    }

    void check_path() {
        if (path_.written.units() > longest_path) {
            setting_value whole(file_, path_key.name);
            warn("path=%s: %u characters, more than the %u that can be passed whole; the command opens nothing",
                 shown_ansi(whole.text()).text(), unsigned(whole.length()), unsigned(longest_path));
            return;
        }
        if (is_my_computer(path_.shown()) || is_desktop(path_.shown())) return;
        if (path_names_no_folder(path_.shown())) {
            warn("path=%s: a double quote, which no Windows folder name holds; the command opens nothing",
                 path_.shown());
            return;
        }
        if (path_.written.units() > longest_explorer_path)
            warn("path=%s: %u characters; Explorer opens no folder whose path is longer than %u characters, on any "
                 "Windows: use a shorter path, a drive mapping or subst",
                 path_.shown(), unsigned(path_.written.units()), unsigned(longest_explorer_path));
        switch (host_platform::folder_exists(path_.shown())) {
        case host_platform::folder_answer::exists: break;
        case host_platform::folder_answer::missing:
            warn("path=%s: no such folder; Explorer will report it", path_.shown());
            break;
        case host_platform::folder_answer::cannot_judge:
            host_platform::print("note: this build cannot judge Windows paths, so whether %s exists is not checked\n",
                        path_.shown());
            break;
        }
    }

    const char* file_;
    const growable<std::uint8_t>& bytes_;
    known_setting menu_, location_, path_, root_, folder_, show_;
    int warnings_ = 0;
};

check_status check_file(const char* file) {
    kvo::string8 path;
    if (file)
        host_platform::absolute_path(file, path);
    else
        compute_settings_path(path);
    if (const char* reason = host_platform::unreadable_reason(path.get_text())) {
        host_platform::error_line("krelvashimon-host: cannot check ", path.get_text(), ": ", reason);
        return check_unusable;
    }
    growable<std::uint8_t> bytes;
    kvo::string8 reason;
    switch (settings_system::read_file(path.get_text(), bytes, reason)) {
    case settings_system::read_status::read:
    case settings_system::read_status::missing: break;
    default: host_platform::error_line("krelvashimon-host: cannot check: ", reason.get_text()); return check_unusable;
    }
    settings_report report(path.get_text(), bytes);
    report.print_values();
    report.print_warnings();
    if (report.warnings() == 0) {
        host_platform::print("no warnings\n");
        return check_clean;
    }
    host_platform::print("%d warning%s\n", report.warnings(), report.warnings() == 1 ? "" : "s");
    return check_warnings;
}

}  // namespace

check_status check_settings(const char* file) {
    try {
        return check_file(file);
    } catch (const std::bad_alloc&) {
        host_platform::error_line("krelvashimon-host: out of memory while checking the settings file");
        return check_unusable;
    }
}
