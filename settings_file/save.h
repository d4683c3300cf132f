// Setting keys in a settings file, all or nothing: the changes are checked
// first (every value as settings_file/values.h accepts it, each key once),
// then the file is read, edited (settings_file/document.h) and replaced in
// one step (settings_file/system.h). Whatever fails, the file is left as it
// was, but for a rewrite in place that could not put the old bytes back
// (file_left_changed). Shared by `krelvashimon-host set` and the settings
// window.
#pragma once

#include <cstddef>

#include "platform/exit_status.h"
#include "settings_file/document.h"
#include "text/string8.h"

// Exit status of `krelvashimon-host set`.
enum save_status {
    save_done = exit_status::success,
    save_refused = exit_status::faults_found,
    save_failed = exit_status::failed
};

struct save_report {
    save_status status = save_done;
    kvo::string8 reason;  // why it was refused or failed
    bool created = false;
    bool in_place = false;            // the folder took no new file: the file was rewritten where it lies
    bool for_want_of_rights = false;  // failed because access was denied: administrator rights may help
    // Failed, and the file is not as it was: reason says what it holds.
    bool file_left_changed = false;
    edit_result encodings{file_encoding::ansi, file_encoding::ansi};
    // When encodings.decoded_as_utf8: the lines that now read otherwise
    // (settings_file/document.h's lines_read_as_utf8).
    kvo::string8 decoded_lines;
};

// Why the changes cannot be saved (a key the component does not read, a key
// given twice, a value it would not accept); false when they can, with
// each change under its key's own name in named (count entries).
bool changes_refused(const setting_change* changes, std::size_t count, setting_change* named, kvo::string8& reason);

// Why the file's bytes cannot be edited safely (a UTF-16 file with a stray
// last byte); false when they can.
bool file_refused(const char* path, const growable<std::uint8_t>& bytes, kvo::string8& reason);

// Changes name keys in any letter case; they are written under the keys'
// own names. before_writing, when given, is told of the edit, with context,
// before the file is replaced, so that what changes is said first; when
// another program changed the file meanwhile, the edit is made once more on
// its content and told again.
void save_settings(const char* path, const setting_change* changes, std::size_t count, save_report& report,
                   void (*before_writing)(const save_report&, void* context) = nullptr, void* context = nullptr);
