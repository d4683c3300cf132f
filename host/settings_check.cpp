/*
 * Explains and checks a settings file without writing it. check_file first makes sure the path
 * names a readable regular file and then reads its bytes. settings_in_effect gives each key's
 * value, which print_values shows together with what the component does with it and the Explorer
 * request the launch code would build. find_problems gets the raw bytes and the values and reports
 * each finding to printed_findings, which prints it and counts warnings. Any warning gives
 * check_warnings and none gives check_clean; a file that cannot be read, or running out of memory,
 * gives check_unusable.
 */
#include "host/settings_check.h"

#include <cstdint>
#include <new>

#include "explorer/launch.h"
#include "explorer/settings.h"
#include "host/host_platform.h"
#include "settings_file/findings.h"
#include "settings_file/messages.h"
#include "settings_file/system.h"
#include "text/search.h"

namespace {

// The check's own lines: what each key does with the value in effect.
// Inserts as in settings_file/messages.h.
constexpr char file_line[] = "settings file: %1";
constexpr char from_file_line[] = "%1 = \"%2\" (from the file): %3";
constexpr char default_line[] = "%1 = \"%2\" (default): %3";
constexpr char read_as[] = "the component reads \"%1\"";
constexpr char label_is[] = "the command's label is \"%1\"";
constexpr char sits_in_menu[] = "the command sits in the %1 menu";
constexpr char sits_in_general_group[] = "the command sits in the player's general group";
constexpr char opens_nothing_long[] = "nothing opens: the path is longer than %1 characters";
constexpr char opens_nothing_quote[] = "nothing opens: no folder's name holds a double quote";
constexpr char opens_my_computer[] = "Explorer opens My Computer";
constexpr char opens_desktop[] = "Explorer opens the Desktop with My Computer selected";
constexpr char opens_folder[] = "Explorer opens %1";
constexpr char not_for_desktop[] = "does not apply to :Desktop";
constexpr char tree_top_is_folder[] = "the folder becomes the top of Explorer's tree";
constexpr char tree_top_usual[] = "Explorer's tree keeps its usual top";
constexpr char tree_shown[] = "Explorer shows its folder tree";
constexpr char tree_hidden[] = "Explorer shows no folder tree";
constexpr char window_normal[] = "Explorer's window opens normal";
constexpr char window_maximized[] = "Explorer's window opens maximized";
constexpr char window_minimized[] = "Explorer's window opens minimized";
constexpr char request_line[] = "Explorer request: %1 %2, parameters \"%3\", window %4 (show command %5)";
constexpr char request_none_quote[] = "Explorer request: none, because no folder's name holds a double quote";
constexpr char request_none_cut[] = "Explorer request: none, because a cut path would name another folder";
constexpr char warning_line[] = "warning: %1";
constexpr char note_line[] = "note: %1";
constexpr char no_warnings[] = "no warnings";
// The two forms are split at |; the count is also passed as the number, which chooses between
// them.
constexpr char warnings_count[] = "%1 warning|%1 warnings";
constexpr char cannot_check[] = "krelvashimon-host: cannot check %1: %2";
constexpr char cannot_read[] = "krelvashimon-host: cannot check: %1";
constexpr char out_of_memory[] = "krelvashimon-host: out of memory while checking the settings file";

// Up to five inserts, plus a number for patterns that depend on one, printed as one line on
// standard output.
void print_line(const char* pattern, const char* first = nullptr, const char* second = nullptr,
                const char* third = nullptr, const char* fourth = nullptr, const char* fifth = nullptr,
                std::uint32_t number = 0) {
    const char* inserts[] = {first, second, third, fourth, fifth};
    kvo::string8 line;
    append_message(pattern, inserts, 5, number, line);
    host_platform::print("%s\n", line.get_text());
}

void print_error(const char* pattern, const char* first = nullptr, const char* second = nullptr) {
    const char* inserts[] = {first, second};
    kvo::string8 line;
    append_message(pattern, inserts, 2, 0, line);
    host_platform::error_line(line.get_text());
}

// Any show command other than maximized or minimized is called normal.
const char* window_word(int show_command) {
    return show_command == show_maximized ? "maximized" : show_command == show_minimized ? "minimized" : "normal";
}

// What the component does with key's value in effect, in words.
void explain(const setting_key& key, const settings_in_effect& settings, kvo::string8& out) {
    // written is the text as shown and value is what the component reads; the menu, location,
    // root, folder and show cases judge value, and the path case judges written.
    const char* written = settings.of(key).written.get_text();
    const char* value = settings.of(key).value.get_text();
    // Worked out for every key, because the root key's meaning depends on the path.
    bool desktop = equals_ignoring_case(settings.of(path_key).written.get_text(), ":Desktop");
    // Any key matched by none of the branches below keeps this line, with its written text as the
    // insert.
    const char* pattern = read_as;
    const char* insert = written;
    kvo::string8 shown;
    // Built before the branches so that its text outlives the branch that may insert it.
    decimal longest(key.longest);
    if (&key == &menu_key) {
        // The label is held in the ANSI code page and is converted so that it prints readably.
        settings_system::ansi_code_page().to_utf8(value, shown);
        pattern = label_is;
        insert = shown.get_text();
    } else if (&key == &location_key) {
        // The component takes the group whose keyword the value begins with.
        pattern = sits_in_general_group;
        // The loop does not stop at a match, so a later matching choice wins; a value that begins
        // with no keyword stays in the general group.
        for (std::size_t i = 0; i < key.choice_count; ++i)
            if (begins_with(value, key.choices[i].value)) {
                pattern = sits_in_menu;
                insert = key.choices[i].word;
            }
    } else if (&key == &path_key) {
        // Checked in this order: a path one unit longer than key.longest opens nothing even when
        // it reads :MyComputer. Only then come the double quote, the two special names and an
        // ordinary folder, which is shown by its written text.
        pattern = settings.of(key).written_units > key.longest ? opens_nothing_long
                  : path_names_no_folder(written)               ? opens_nothing_quote
                  : equals_ignoring_case(written, ":MyComputer") ? opens_my_computer
                  : desktop                                      ? opens_desktop
                                                                 : opens_folder;
        if (pattern == opens_nothing_long) insert = longest.text();
    } else if (&key == &root_key) {
        // For :Desktop the root key has no effect, whatever its value.
        pattern = desktop ? not_for_desktop : switch_on(value) ? tree_top_is_folder : tree_top_usual;
    } else if (&key == &folder_key) {
        pattern = switch_on(value) ? tree_shown : tree_hidden;
    } else if (&key == &show_key) {
        int command = show_command_for(value);
        // Same mapping as window_word: anything but maximized or minimized opens normal.
        pattern = command == show_maximized ? window_maximized : command == show_minimized ? window_minimized : window_normal;
    }
    append_message(pattern, &insert, 1, 0, out);
}

void print_values(const char* file, const settings_in_effect& settings) {
    print_line(file_line, file);
    // Keys come in setting_keys order, each marked as coming from the file or from the default.
    for (const setting_key* key : setting_keys) {
        const setting_in_effect& setting = settings.of(*key);
        kvo::string8 explained;
        explain(*key, settings, explained);
        print_line(setting.from_file ? from_file_line : default_line, key->name, setting.written.get_text(),
                   explained.get_text());
    }
    launch_request request;
    const char* path = settings.of(path_key).written.get_text();
    // The request is built from the root, folder and show values and from the path as written.
    if (build_launch_request(settings.of(root_key).value.get_text(), settings.of(folder_key).value.get_text(),
                             settings.of(show_key).value.get_text(), path, request)) {
        decimal command(static_cast<std::uint32_t>(request.show_command));
        print_line(request_line, explorer_verb, explorer_file, request.parameters, window_word(request.show_command),
                   command.text());
    } else {
        // When no request is built, a path holding a double quote is named as the reason; anything
        // else is put down to a cut path.
        print_line(path_names_no_folder(path) ? request_none_quote : request_none_cut);
    }
}

}  // namespace

// Outside the anonymous namespace: a polymorphic class there would carry a
// hash of the source file's path in its type name, and the program would
// differ with the folder it is built in.
namespace check_output {

// Prints each finding as a line of its own and counts the warnings.
class printed_findings final : public finding_sink {
public:
    // Only warnings are counted; notes are printed but leave the status alone.
    void warning(const finding& found) override {
        ++warnings;
        print_finding(warning_line, found);
    }
    void note(const finding& found) override { print_finding(note_line, found); }

    // Read by check_file once find_problems returns.
    std::uint32_t warnings = 0;

private:
    static void print_finding(const char* pattern, const finding& found) {
        kvo::string8 words;
        append_finding(found, words);
        print_line(pattern, words.get_text());
    }
};

}  // namespace check_output

namespace {

check_status check_file(const char* file) {
    kvo::string8 path;
    if (file)
        host_platform::absolute_path(file, path);
    else
        compute_settings_path(path);
    // A missing file, a directory, a device or a pipe stops here, with the full path in the
    // message.
    if (const char* reason = host_platform::unreadable_reason(path.get_text())) {
        print_error(cannot_check, path.get_text(), reason);
        return check_unusable;
    }
    growable<std::uint8_t> bytes;
    kvo::string8 reason;
    // Both read and missing go on to the report; any other status prints the reader's reason.
    switch (settings_system::read_file(path.get_text(), bytes, reason)) {
    case settings_system::read_status::read:
    case settings_system::read_status::missing: break;
    default: print_error(cannot_read, reason.get_text()); return check_unusable;
    }
    // The values come from the path through the component's reader; the bytes serve only
    // find_problems.
    settings_in_effect settings(path.get_text());
    print_values(path.get_text(), settings);
    check_output::printed_findings findings;
    find_problems(path.get_text(), bytes, settings, findings);
    // Only warnings decide the status, so a file with notes alone is clean.
    if (findings.warnings == 0) {
        print_line(no_warnings);
        return check_clean;
    }
    decimal count(findings.warnings);
    // The count goes in as text for %1 and as the number that picks the plural form.
    print_line(warnings_count, count.text(), nullptr, nullptr, nullptr, nullptr, findings.warnings);
    return check_warnings;
}

}  // namespace

// Running out of memory anywhere in the check ends with one line on standard error and
// check_unusable.
check_status check_settings(const char* file) {
    try {
        return check_file(file);
    } catch (const std::bad_alloc&) {
        print_error(out_of_memory);
        return check_unusable;
    }
}
