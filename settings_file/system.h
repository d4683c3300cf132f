// What the settings programs need of the operating system: the file's
// bytes, replacing it in one step, the ANSI code page, and (on Windows) the
// copy that VirtualStore keeps for old programs. Paths are UTF-8. One
// implementation per platform.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings_file/messages.h"
#include "text/code_page.h"
#include "text/growable.h"
#include "text/string8.h"

namespace settings_system {

enum class read_status { read, missing, not_a_file, too_large, failed };

// A settings file is a few lines; a larger one is no settings file, and
// reading it at every keystroke of the settings window would be slow.
constexpr std::uint64_t largest_file = 1u << 20;

// The whole file. A folder, a device or a pipe is not_a_file and is never
// opened, so nothing waits on it; a file over largest_file is too_large and
// not read. reason says why, for all but read and missing.
read_status read_file(const char* path, growable<std::uint8_t>& bytes, kvo::string8& reason);

// read_file's answer for a file over largest_file, with its reason.
inline read_status too_large(const char* path, kvo::string8& reason) {
    put_message(reason, message::too_large, path);
    return read_status::too_large;
}

// read_file's answer for a folder, a device or a pipe, with its reason.
inline read_status not_a_regular_file(const char* path, kvo::string8& reason) {
    put_message(reason, message::not_a_regular_file, path);
    return read_status::not_a_file;
}

enum class comparison { unchanged, changed, unreadable };

// What the file held when the edit read it, and the save's own judgement of
// whether it still does, asked before anything is written and again just
// before the swap, so that another writer's change is never lost.
struct file_before {
    bool existed;
    const growable<std::uint8_t>* bytes;  // when it existed
    // Whether the file at path still holds what was read; when it cannot be
    // read, reason says why.
    comparison (*compare)(const char* path, const file_before& before, kvo::string8& reason);
};

enum class replace_status {
    replaced,           // the new file took the old one's place
    replaced_in_place,  // the folder takes no new file: the file itself was rewritten
    changed_meanwhile,  // the file no longer holds what was read; nothing written
    failed,
};

struct replace_outcome {
    replace_status status = replace_status::failed;
    bool for_want_of_rights = false;  // failed because access was denied
    // Failed, and path is not as it was: a rewrite in place could not put
    // the old bytes back, or a swap could keep the old file only under
    // another name. reason says what path holds now.
    bool file_left_changed = false;
    kvo::string8 reason;  // why it failed, naming the step, with the system's message and code
};

// Whether the file at path still holds what the edit read (always, without
// before); else outcome says that it changed meanwhile, or why it could not
// be compared. For the writers' replace_file.
inline bool still_as_read(const char* path, const file_before* before, replace_outcome& outcome) {
    comparison compared = before ? before->compare(path, *before, outcome.reason) : comparison::unchanged;
    if (compared == comparison::changed) outcome.status = replace_status::changed_meanwhile;
    return compared == comparison::unchanged;
}

// Writes bytes to a new file beside path, flushes it to the disk and then
// puts it in path's place in one step, so that path holds either the old
// bytes or the new, never part of either; the file keeps its permissions,
// owner and attributes. Where the folder refuses a new file but the file
// itself may be written, the file is rewritten in place instead
// (settings_file/in_place.h). before (when given) is compared with the file
// before anything is written, and again just before the swap. On failure
// the new file is removed and path is as it was, but for a rewrite in place
// whose old bytes could not be put back (outcome.file_left_changed). A new
// file left beside path by a save that crashed is removed.
void replace_file(const char* path, const std::uint8_t* bytes, std::size_t length, const file_before* before,
                  replace_outcome& outcome);

// Windows redirects only a program that is not elevated and whose manifest
// does not set requestedExecutionLevel (an old program has no manifest at
// all) to a VirtualStore copy.
// The copy of path that Windows keeps under %LOCALAPPDATA%\VirtualStore for
// such programs, when there is one: only of a file under the system drive's
// Program Files, Windows or ProgramData folder. False elsewhere.
bool virtual_store_copy(const char* path, kvo::string8& copy);

// Renames the VirtualStore copy to a free name beside it ("krelvashimon.ini
// (moved aside 1)"), never deleting it; the new name in moved_to, or why it
// could not be moved in reason.
bool move_aside(const char* copy, kvo::string8& moved_to, kvo::string8& reason);

enum class folder_answer { exists, missing, cannot_judge };
// Whether path names an existing folder; a build that cannot judge the
// component's (Windows) paths answers cannot_judge.
folder_answer folder_exists(const char* path);

// The ANSI code page of the system the program runs on, in which the
// profile functions read a file without a byte-order mark: decoding as they
// do.
const code_page& ansi_code_page();

// The system's message for an error code (GetLastError's on Windows, errno
// elsewhere), with the code: "Access denied (error 5)".
void describe_error(unsigned long code, kvo::string8& out);

}  // namespace settings_system
