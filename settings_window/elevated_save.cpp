#include "settings_window/elevated_save.h"

#include <cstring>

#include "explorer/settings.h"
#include "platform/wide_text.h"
#include "settings_file/save.h"
#include "settings_file/system.h"
#include "settings_file/system_win32.h"
#include "settings_window/words.h"

namespace {

constexpr wchar_t settings_name[] = L"krelvashimon.ini";
constexpr int most_changes = sizeof setting_keys / sizeof setting_keys[0];  // one per key
// Set when a failed save could not put the old bytes back; the reason then
// says what the file holds.
bool file_left_changed = false;

// A share or a device: \\server\share, \\?\..., \\.\...
bool network_or_device(const wchar_t* path) { return path[0] == L'\\' && path[1] == L'\\'; }

// "C:\..."
bool on_a_drive(const wchar_t* path) { return path[0] && path[1] == L':' && path[2] == L'\\'; }

// krelvashimon.ini in this program's folder; false when that path is of no
// use (too long, or not on a drive).
bool own_settings_file(wchar_t (&file)[MAX_PATH]) {
    DWORD units = GetModuleFileNameW(nullptr, file, MAX_PATH);
    if (units == 0 || units >= MAX_PATH || !on_a_drive(file)) return false;
    DWORD slash = units;
    while (slash > 0 && file[slash] != L'\\') --slash;
    if (slash + 1 + sizeof settings_name / sizeof *settings_name > MAX_PATH) return false;
    lstrcpynW(file + slash + 1, settings_name, MAX_PATH - static_cast<int>(slash) - 1);
    return true;
}

// The sentence in reason, path its insert.
void refuse(kvo::string8& reason, window_message id, const wchar_t* path = nullptr) {
    kvo::string8 named;
    if (path) utf8_from_wide(path, named);
    reason.assign("", kvo::whole_text);
    append_words(id, reason, named.get_text());
}

// Whether given names this program's own settings file; the one it names
// in own. reason says why not.
bool names_own_settings_file(const wchar_t* given, wchar_t (&own)[MAX_PATH], kvo::string8& reason) {
    if (network_or_device(given)) {
        refuse(reason, window_message::elevated_share_or_device);
        return false;
    }
    if (!own_settings_file(own)) {
        refuse(reason, window_message::elevated_own_path_unusable);
        return false;
    }
    wchar_t full[MAX_PATH];
    DWORD units = GetFullPathNameW(given, MAX_PATH, full, nullptr);
    if (units == 0 || units >= MAX_PATH || lstrcmpiW(full, own) != 0) {
        refuse(reason, window_message::elevated_only_own_file, own);
        return false;
    }
    return true;
}

// Whether opened is plainly what lies at path: a folder (kind
// FILE_ATTRIBUTE_DIRECTORY) or a file with no second name (kind 0; through
// a hard link the save would change another file), not itself a link, and
// reached through none, as far as Windows can say (its final path, from
// Vista on). reason says why not.
bool plainly_at(HANDLE opened, const wchar_t* path, DWORD kind, kvo::string8& reason) {
    using final_path_function = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
    auto final_path = reinterpret_cast<final_path_function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetFinalPathNameByHandleW")));
    BY_HANDLE_FILE_INFORMATION information;
    wchar_t found[MAX_PATH + 8];
    DWORD units = 0;
    if (opened != INVALID_HANDLE_VALUE && GetFileInformationByHandle(opened, &information) &&
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == kind &&
        (kind || information.nNumberOfLinks == 1) &&
        (!final_path || ((units = final_path(opened, found, MAX_PATH + 8, 0)) >= 4 && units < MAX_PATH + 8 &&
                         network_or_device(found) && lstrcmpiW(found + 4, path) == 0)))
        return true;
    refuse(reason, kind ? window_message::elevated_folder_not_plain : window_message::elevated_file_not_plain, path);
    return false;
}

// Holds each folder of file below its drive's root open in held, shared
// with no one who would delete or rename it, so that none can be moved away
// or replaced by a link until the save is done; false, with reason, when
// one is not plainly a folder or cannot be held. Checked before the file is
// opened, so that no file is made through a link.
bool hold_folders(const wchar_t* file, HANDLE* held, int& count, kvo::string8& reason) {
    wchar_t path[MAX_PATH];
    lstrcpynW(path, file, MAX_PATH);
    for (int i = 3; path[i]; ++i) {
        if (path[i] != L'\\') continue;
        path[i] = 0;
        HANDLE folder = CreateFileW(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr);
        if (folder != INVALID_HANDLE_VALUE) held[count++] = folder;
        if (!plainly_at(folder, path, FILE_ATTRIBUTE_DIRECTORY, reason)) return false;
        path[i] = L'\\';
    }
    return true;
}

// Reads, edits and rewrites the open file; the file is never looked up by
// its name again.
save_status save_open_file(HANDLE file, const char* path, const setting_change* changes, std::size_t count,
                           kvo::string8& reason) {
    growable<std::uint8_t> bytes;
    switch (settings_system::read_open_file(file, path, bytes, reason)) {
    case settings_system::read_status::read: break;
    case settings_system::read_status::too_large:
    case settings_system::read_status::not_a_file: return save_refused;
    case settings_system::read_status::missing:
    case settings_system::read_status::failed: return save_failed;
    }
    if (file_refused(path, bytes, reason)) return save_refused;
    growable<std::uint8_t> edited;
    set_values(bytes.data(), bytes.size(), changes, count, settings_system::ansi_code_page(), edited);
    settings_system::replace_outcome outcome;
    settings_system::rewrite_open_file(file, path, bytes.data(), bytes.size(), edited.data(), edited.size(), outcome);
    if (outcome.status == settings_system::replace_status::replaced_in_place) return save_done;
    reason.assign(outcome.reason.get_text(), kvo::whole_text);
    file_left_changed = outcome.file_left_changed;
    return save_failed;
}

// Opens this program's settings file once, the link itself where there is
// one, shared with readers alone, so that no other writer comes between the
// read and the write; checks it and saves it through that handle.
save_status save_held_file(const wchar_t* own, const setting_change* named, std::size_t count, kvo::string8& reason) {
    HANDLE file = CreateFileW(own, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    kvo::string8 path;
    utf8_from_wide(own, path);
    if (file == INVALID_HANDLE_VALUE) {
        kvo::string8 message;
        settings_system::describe_error(GetLastError(), message);
        reason.assign("", kvo::whole_text);
        append_words(window_message::elevated_cannot_open, reason, path.get_text(), message.get_text());
        return save_failed;
    }
    save_status status = plainly_at(file, own, 0, reason)
                             ? save_open_file(file, path.get_text(), named, count, reason)
                             : save_refused;
    CloseHandle(file);
    return status;
}

__declspec(noinline) save_status save_as_administrator(const wchar_t* given, const setting_change* changes,
                                                       std::size_t count, kvo::string8& reason) {
    wchar_t own[MAX_PATH];
    if (!names_own_settings_file(given, own, reason)) return save_refused;
    wchar_t folder[MAX_PATH];
    lstrcpynW(folder, own, MAX_PATH);
    folder[lstrlenW(folder) - (sizeof settings_name / sizeof *settings_name)] = 0;
    if (!holds_program(folder)) {
        refuse(reason, window_message::elevated_no_player, folder);
        return save_refused;
    }
    setting_change named[most_changes];
    if (changes_refused(changes, count, named, reason)) return save_refused;
    HANDLE held[MAX_PATH / 2];
    int held_count = 0;
    save_status status = save_refused;
    if (hold_folders(own, held, held_count, reason)) status = save_held_file(own, named, count, reason);
    while (held_count > 0) CloseHandle(held[--held_count]);
    return status;
}

}  // namespace

bool holds_program(const wchar_t* folder) {
    wide_text pattern;
    pattern.append(folder);
    pattern.append(L"\\*.exe");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.get(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool program = false;
    do {
        program = !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                  lstrcmpiW(found.cFileName, L"krelvashimon-settings.exe") != 0 &&
                  lstrcmpiW(found.cFileName, L"krelvashimon-host.exe") != 0;
    } while (!program && FindNextFileW(search, &found));
    FindClose(search);
    return program;
}

bool saved_by_elevated_instance(const char* settings_file) {
    wchar_t own[MAX_PATH];
    kvo::string8 ignored;
    return names_own_settings_file(wide_text(settings_file).get(), own, ignored);
}

int save_from_arguments(int count, wchar_t** arguments) {
    // Each "KEY=VALUE" as "KEY\0VALUE\0", one after another.
    growable<char> text;
    std::size_t starts[most_changes];
    setting_change changes[most_changes];
    kvo::string8 reason;
    save_status status = save_refused;
    int changed = count - 3;
    if (changed < 1 || changed > most_changes) {
        refuse(reason, window_message::elevated_usage);
    } else {
        for (int i = 0; i < changed; ++i) {
            kvo::string8 pair;
            utf8_from_wide(arguments[3 + i], pair);
            starts[i] = text.size();
            text.append(pair.get_text(), pair.get_length() + 1);
        }
        int i = 0;
        for (; i < changed; ++i) {
            char* key = text.data() + starts[i];
            char* equals = std::strchr(key, '=');
            if (!equals) break;
            *equals = 0;
            changes[i] = setting_change{key, equals + 1};
        }
        if (i < changed)
            refuse(reason, window_message::elevated_not_a_setting);
        else
            status = save_as_administrator(arguments[2], changes, static_cast<std::size_t>(changed), reason);
    }
    if (status != save_done) {
        // A file left changed is said by the reason alone, whole.
        say_in_box(nullptr, MB_OK | MB_ICONWARNING,
                   file_left_changed ? window_message::reason_alone : window_message::elevated_nothing_saved,
                   reason.get_text());
    }
    return status;
}
