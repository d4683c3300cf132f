/*
 * Turns the words after set into key and value changes, picks the settings file (FILE made
 * absolute, or the computed default path), and hands the changes to save_settings. save_settings
 * calls back before writing so that reading the file as UTF-8 can be announced. The save's status
 * is then both the exit code and the choice of message: a refusal or a failure goes to standard
 * error, and a finished save lists the file, each setting and any change of encoding on standard
 * output. run_set_command wraps it all so that running out of memory ends in one message and
 * save_failed.
 */
#include "host/set_command.h"

#include <cstring>
#include <new>

#include "explorer/settings.h"
#include "host/host_platform.h"
#include "platform/exit_status.h"
#include "settings_file/messages.h"
#include "settings_file/save.h"
#include "settings_file/system.h"

namespace {

// set's own lines; inserts as in settings_file/messages.h.
constexpr char usage_line[] = "usage: krelvashimon-host set KEY=VALUE... [--file FILE]";
constexpr char usage_problem[] = "krelvashimon-host: %1";
constexpr char file_twice[] = "--file takes one settings file";
constexpr char not_a_setting[] = "each setting is KEY=VALUE";
constexpr char no_setting[] = "no setting given";
// The "file is unchanged" tail is left off only in failed_changed, which is used when the save
// reports that the old bytes could not be put back.
constexpr char refused_line[] = "krelvashimon-host: refused: %1; the file is unchanged";
constexpr char failed_unchanged[] = "krelvashimon-host: cannot save: %1; the file is unchanged";
constexpr char failed_changed[] = "krelvashimon-host: cannot save: %1";
constexpr char out_of_memory[] = "krelvashimon-host: out of memory; the file is unchanged";
constexpr char created_line[] = "created %1";
constexpr char saved_in_place_line[] = "saved in place %1";
constexpr char saved_line[] = "saved %1";
constexpr char setting_line[] = "  %1=%2";
constexpr char written_as[] = "written as %1";
constexpr char note_line[] = "note: %1";

// Fills %1 and %2 from first and second; an error goes to standard error as one line, anything
// else to standard output with a line end.
void say(bool error, const char* pattern, const char* first = nullptr, const char* second = nullptr) {
    const char* inserts[] = {first, second};
    kvo::string8 line;
    append_message(pattern, inserts, 2, 0, line);
    if (error)
        host_platform::error_line(line.get_text());
    else
        host_platform::print("%s\n", line.get_text());
}

void say_message(message id, const char* first = nullptr) {
    kvo::string8 line;
    append_message(sentence(id), &first, 1, 0, line);
    say(false, "%1", line.get_text());
}

// Reports the problem, then the usage line, both on standard error; the status is
// exit_status::usage_error, which is 2.
int usage(const char* problem) {
    say(true, usage_problem, problem);
    say(true, usage_line);
    return exit_status::usage_error;
}

// Said once, though a save whose file changed meanwhile tells its edit twice.
void say_before_writing(const save_report& report, void* decoding_said) {
    // The context is the bool that set_keys owns, passed through save_settings untouched.
    bool& said = *static_cast<bool*>(decoding_said);
    // Only a file read as UTF-8 is announced, and only the first call prints, however often the
    // save calls back.
    if (!report.encodings.decoded_as_utf8 || said) return;
    said = true;
    say_message(message::saved_from_utf8, encoding_name(file_encoding::utf16le));
    host_platform::print("%s", report.decoded_lines.get_text());
}

int set_keys(int count, const char* const* arguments) {
    const char* file = nullptr;
    growable<setting_change> changes;
    growable<char> names;  // each change's key, NUL-terminated, one after another
    growable<std::size_t> name_starts;
    for (int i = 0; i < count; ++i) {
        const char* argument = arguments[i];
        if (std::strcmp(argument, "--file") == 0) {
            // --file as the last word or a second --file fail alike: "set --file a --file b" stops
            // here with file_twice.
            if (i + 1 == count || file) return usage(file_twice);
            file = arguments[++i];
            continue;
        }
        // The first = splits, so "a=b=c" sets key a to "b=c"; the value points into the argument
        // itself.
        const char* equals = std::strchr(argument, '=');
        if (!equals) return usage(not_a_setting);
        // Offsets, not pointers, are kept, so that each key is pointed at only once names has
        // stopped growing.
        name_starts.push(names.size());
        names.append(argument, static_cast<std::size_t>(equals - argument));
        names.push(0);
        changes.push(setting_change{nullptr, equals + 1});
    }
    // A command with only "--file x" and no KEY=VALUE is a usage error too.
    if (changes.size() == 0) return usage(no_setting);
    for (std::size_t i = 0; i < changes.size(); ++i) changes[i].key = names.data() + name_starts[i];

    kvo::string8 path;
    if (file)
        host_platform::absolute_path(file, path);
    else
        compute_settings_path(path);
    save_report report;
    bool decoding_said = false;
    save_settings(path.get_text(), changes.data(), changes.size(), report, say_before_writing, &decoding_said);
    switch (report.status) {
    // The save status itself is the exit code.
    case save_refused: say(true, refused_line, report.reason.get_text()); return save_refused;
    case save_failed:
        // Where the old bytes could not be put back, the reason says what
        // the file holds now.
        say(true, report.file_left_changed ? failed_changed : failed_unchanged, report.reason.get_text());
        return save_failed;
    case save_done: break;
    }
    // created takes precedence over in_place, which takes precedence over an ordinary save.
    say(false, report.created ? created_line : report.in_place ? saved_in_place_line : saved_line, path.get_text());
    if (report.in_place) say_message(message::saved_in_place);
    // Changes are echoed as they were given, in argument order, with any repeats included.
    for (std::size_t i = 0; i < changes.size(); ++i) say(false, setting_line, changes[i].key, changes[i].value);
    // An existing file's encoding is described only when it changed; a new file always says which
    // encoding it was written in.
    if (!report.created && report.encodings.after != report.encodings.before) {
        kvo::string8 conversion;
        describe_conversion(report.encodings, conversion);
        say(false, "%1", conversion.get_text());
    } else if (report.created) {
        say(false, written_as, encoding_name(report.encodings.after));
    }
    if (report.encodings.header_rewritten) say_message(message::header_rewritten, settings_section);
    kvo::string8 copy;
    // When settings_system names a virtual store copy of the path, a note says where that copy is.
    if (settings_system::virtual_store_copy(path.get_text(), copy)) {
        kvo::string8 words;
        const char* insert = copy.get_text();
        append_message(sentence(message::virtual_store_copy), &insert, 1, 0, words);
        say(false, note_line, words.get_text());
    }
    return save_done;
}

}  // namespace

// Out of memory anywhere in set_keys prints one line on standard error and returns save_failed.
int run_set_command(int count, const char* const* arguments) {
    try {
        return set_keys(count, arguments);
    } catch (const std::bad_alloc&) {
        say(true, out_of_memory);
        return save_failed;
    }
}
