#include "settings_window/elevated_save.h"

#include <aclapi.h>
#include <sddl.h>

#include <cstring>

#include "explorer/settings.h"
#include "platform/wide_text.h"
#include "settings_file/folder_rights.h"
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

// path with each short (8.3) name spelled out, as the final path of what
// it names reads; a last name that names nothing yet is kept as given.
// False when the long form does not fit.
bool spell_out(wchar_t (&path)[MAX_PATH]) {
    wchar_t spelled[MAX_PATH];
    DWORD units = GetLongPathNameW(path, spelled, MAX_PATH);
    if (units == 0 || units >= MAX_PATH) {
        wchar_t* slash = wcsrchr(path, L'\\');
        if (!slash || slash - path < 2) return false;
        // "C:\" itself where the folder is a drive's root.
        wchar_t* end = slash - path == 2 ? slash + 1 : slash;
        wchar_t kept = *end;
        *end = 0;
        units = GetLongPathNameW(path, spelled, MAX_PATH);
        *end = kept;
        if (units == 0 || units + lstrlenW(end) >= MAX_PATH) return false;
        lstrcpynW(spelled + units, end, MAX_PATH - static_cast<int>(units));
    }
    lstrcpynW(path, spelled, MAX_PATH);
    return true;
}

// krelvashimon.ini in this program's folder; false when that path is of no
// use (too long, or not on a drive).
bool own_settings_file(wchar_t (&file)[MAX_PATH]) {
    DWORD units = GetModuleFileNameW(nullptr, file, MAX_PATH);
    // Started through a short name, the program knows its path by it.
    if (units == 0 || units >= MAX_PATH || !spell_out(file) || !on_a_drive(file)) return false;
    units = static_cast<DWORD>(lstrlenW(file));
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
    if (units == 0 || units >= MAX_PATH || !spell_out(full) || lstrcmpiW(full, own) != 0) {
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
        HANDLE folder = CreateFileW(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr);
        if (folder != INVALID_HANDLE_VALUE) held[count++] = folder;
        if (!plainly_at(folder, path, FILE_ATTRIBUTE_DIRECTORY, reason)) return false;
        path[i] = L'\\';
    }
    return true;
}

// A security identifier as text ("S-1-5-32-544"); empty for none.
void sid_text(PSID sid, kvo::string8& text) {
    wchar_t* wide = nullptr;
    text.assign("", kvo::whole_text);
    if (!sid || !ConvertSidToStringSidW(sid, &wide)) return;
    utf8_from_wide(wide, text);
    LocalFree(wide);
}

// The user this program runs as, as text; empty when it cannot be read.
void own_user(kvo::string8& text) {
    HANDLE token = nullptr;
    union {
        TOKEN_USER user;
        BYTE room[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    } given;
    DWORD length = 0;
    bool read = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) &&
                GetTokenInformation(token, TokenUser, &given, sizeof given, &length);
    if (token) CloseHandle(token);
    sid_text(read ? given.user.User.Sid : nullptr, text);
}

// A folder's access list as folder_rights reads it, each trustee's text
// made as its entry is asked for (empty for an entry that allows nothing).
struct listed_entries {
    PACL list;
    mutable kvo::string8 trustee;

    std::size_t count() const { return list ? list->AceCount : 0; }
    folder_rights::access_entry entry(std::size_t i) const {
        ACE_HEADER* header = nullptr;
        if (!GetAce(list, static_cast<DWORD>(i), reinterpret_cast<void**>(&header))) return {0xFF, 0, 0, ""};
        auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        PSID sid = &allowed->SidStart;
        if (header->AceType == ACCESS_ALLOWED_OBJECT_ACE_TYPE || header->AceType == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE) {
            // The object types, where present, come before the identifier.
            auto* object = reinterpret_cast<ACCESS_ALLOWED_OBJECT_ACE*>(header);
            sid = reinterpret_cast<BYTE*>(&object->ObjectType) + (object->Flags & ACE_OBJECT_TYPE_PRESENT ? 16 : 0) +
                  (object->Flags & ACE_INHERITED_OBJECT_TYPE_PRESENT ? 16 : 0);
        }
        sid_text(folder_rights::allows(header->AceType) ? sid : nullptr, trustee);
        return {header->AceType, header->AceFlags, allowed->Mask, trustee.get_text()};
    }
};

// Whether only administrators may change the folder held open as folder
// (path names it), read through that handle; reason says who else may, or
// why that cannot be read.
bool only_administrators_change(HANDLE folder, const wchar_t* path, kvo::string8& reason) {
    PSID owner = nullptr;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD error = GetSecurityInfo(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                  &owner, nullptr, &list, nullptr, &descriptor);
    kvo::string8 named, owner_text, self;
    utf8_from_wide(path, named);
    if (error != ERROR_SUCCESS) {
        kvo::string8 message;
        settings_system::describe_error(error, message);
        reason.assign("", kvo::whole_text);
        append_words(window_message::elevated_cannot_open, reason, named.get_text(), message.get_text());
        return false;
    }
    sid_text(owner, owner_text);
    own_user(self);
    listed_entries entries{list, {}};
    const char* other =
        folder_rights::changed_by_others(owner_text.get_text(), entries, list != nullptr, self.get_text());
    LocalFree(descriptor);
    if (!other) return true;
    reason.assign("", kvo::whole_text);
    append_words(window_message::elevated_folder_changeable, reason, named.get_text(), other);
    return false;
}

// Whether only administrators may change the folder of the file and this
// program: the last one held, or the drive's root, which is not held.
bool only_administrators_change_folder(const HANDLE* held, int held_count, const wchar_t* folder, kvo::string8& reason) {
    if (held_count > 0) return only_administrators_change(held[held_count - 1], folder, reason);
    wchar_t root[4] = {folder[0], L':', L'\\', 0};
    HANDLE opened = CreateFileW(root, READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    bool only = only_administrators_change(opened, root, reason);
    if (opened != INVALID_HANDLE_VALUE) CloseHandle(opened);
    return only;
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
    if (hold_folders(own, held, held_count, reason) && only_administrators_change_folder(held, held_count, folder, reason))
        status = save_held_file(own, named, count, reason);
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
