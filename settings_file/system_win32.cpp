// The settings writer's needs on Windows, through the wide calls so that a
// folder named in any script works: a new file beside the old one, flushed,
// then ReplaceFileW, which puts it in the old name's place and keeps the old
// file's permissions, owner and attributes (MoveFileExW only for a file
// that did not exist); where the folder takes no new file, a rewrite in
// place that puts the old bytes back on failure.
#include <windows.h>

#include <cstring>
#include <new>

#include "platform/wide_text.h"
#include "settings_file/in_place.h"
#include "settings_file/system.h"
#include "settings_file/system_win32.h"

namespace settings_system {

// The ANSI code page through the system's conversions, which the profile
// functions use.
class system_code_page final : public code_page {
public:
    void decode(const std::uint8_t* bytes, std::size_t length, growable<std::uint16_t>& out) const override {
        if (length == 0) return;
        int units = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(length),
                                        nullptr, 0);
        if (units <= 0) return;
        growable<wchar_t> wide;
        wide.resize(static_cast<std::size_t>(units));
        MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(length), wide.data(),
                            units);
        for (int i = 0; i < units; ++i) out.push(static_cast<std::uint16_t>(wide[i]));
    }

    bool encode(const std::uint16_t* units, std::size_t length, growable<std::uint8_t>& out) const override {
        if (length == 0) return true;
        auto* wide = reinterpret_cast<const wchar_t*>(units);
        // For UTF-8 as the ANSI code page (65001), WideCharToMultiByte refuses
        // the best-fit flag and the used-default report: the round trip below
        // decides alone.
        bool utf8 = is_utf8();
        DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
        BOOL substituted = FALSE;
        BOOL* used_default = utf8 ? nullptr : &substituted;
        int bytes =
            WideCharToMultiByte(CP_ACP, flags, wide, static_cast<int>(length), nullptr, 0, nullptr, used_default);
        if (bytes <= 0 || substituted) return false;
        growable<std::uint8_t> ansi;
        ansi.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_ACP, flags, wide, static_cast<int>(length), reinterpret_cast<char*>(ansi.data()), bytes,
                            nullptr, used_default);
        // Only what reads back as the same characters counts as held.
        growable<std::uint16_t> back;
        decode(ansi.data(), ansi.size(), back);
        if (substituted || back.size() != length || std::memcmp(back.data(), units, length * 2) != 0) return false;
        out.append(ansi.data(), ansi.size());
        return true;
    }

    std::size_t lossy_length(const char* utf8) const override {
        wide_text wide(utf8);
        int bytes = WideCharToMultiByte(CP_ACP, 0, wide.get(), -1, nullptr, 0, nullptr, nullptr);
        return bytes > 0 ? static_cast<std::size_t>(bytes - 1) : 0;
    }

    bool is_utf8() const override { return GetACP() == CP_UTF8; }
};

const system_code_page system_page;

const code_page& ansi_code_page() { return system_page; }

namespace {

void folder_of(const char* path, kvo::string8& folder) {
    const char* slash = std::strrchr(path, '\\');
    folder.assign(path, slash ? static_cast<std::size_t>(slash - path) : 0);
}

message error_text(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED: return message::error_access_denied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return message::error_held_open;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return message::error_disk_full;
    case ERROR_WRITE_PROTECT: return message::error_write_protected;
    case ERROR_PATH_NOT_FOUND: return message::error_no_folder;
    case ERROR_FILENAME_EXCED_RANGE: return message::error_path_too_long;
    default: return message::error_refused;
    }
}

// "<the step>: <in our words>. The system said: <its message> (error <code>)".
void explain(kvo::string8& reason, message step, const char* path, unsigned long error) {
    kvo::string8 system_said, done;
    describe_error(error, system_said);
    put_message(done, step, path);
    put_message(reason, message::failure_explained, done.get_text(), sentence(error_text(error)), system_said.get_text());
}

bool is_file(const wchar_t* path) {
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

read_status read_file(const char* path, growable<std::uint8_t>& bytes, kvo::string8& reason) {
    wide_text wide(path);
    DWORD attributes = GetFileAttributesW(wide.get());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return read_status::missing;
        explain(reason, message::failed_read, path, error);
        return read_status::failed;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return not_a_regular_file(path, reason);
    HANDLE file = CreateFileW(wide.get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        explain(reason, message::failed_read, path, GetLastError());
        return read_status::failed;
    }
    read_status status = read_open_file(file, path, bytes, reason);
    CloseHandle(file);
    return status;
}

read_status read_open_file(HANDLE file, const char* path, growable<std::uint8_t>& bytes, kvo::string8& reason) {
    if (GetFileType(file) != FILE_TYPE_DISK) {
        // FILE_TYPE_UNKNOWN with an error is a call that failed, not a kind of file.
        DWORD error = GetLastError();
        if (error == NO_ERROR) return not_a_regular_file(path, reason);
        explain(reason, message::failed_read, path, error);
        return read_status::failed;
    }
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    if (high != 0 || (low != INVALID_FILE_SIZE && low > largest_file)) return too_large(path, reason);
    bytes.clear();
    std::uint8_t chunk[2048];  // under a page: no stack probe
    DWORD got = 0;
    BOOL read = SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
    while (read && (read = ReadFile(file, chunk, sizeof chunk, &got, nullptr)) && got > 0 && bytes.size() <= largest_file)
        bytes.append(chunk, got);
    if (bytes.size() > largest_file) return too_large(path, reason);
    if (!read) {
        explain(reason, message::failed_read, path, GetLastError());
        return read_status::failed;
    }
    return read_status::read;
}

namespace {

// A path that CreateFileW takes at any length: the long form "\\?\C:\..."
// or "\\?\UNC\server\share\..." where the plain one would pass MAX_PATH.
void long_form(const char* path, const wchar_t* suffix, wide_text& out) {
    wide_text plain(path);
    const wchar_t* text = plain.get();
    bool long_needed = lstrlenW(text) + lstrlenW(suffix) >= MAX_PATH;
    if (long_needed && text[0] && text[1] == L':' && text[2] == L'\\') {
        out.append(L"\\\\?\\");
        out.append(text);
    } else if (long_needed && text[0] == L'\\' && text[1] == L'\\' && text[2] != L'?' && text[2] != L'.') {
        out.append(L"\\\\?\\UNC");
        out.append(text + 1);
    } else {
        out.append(text);
    }
    out.append(suffix);
}

bool write_all(HANDLE file, const std::uint8_t* bytes, std::size_t length, unsigned long& error) {
    for (std::size_t done = 0; done < length;) {
        DWORD chunk = length - done > 0x100000 ? 0x100000 : static_cast<DWORD>(length - done), put = 0;
        if (!WriteFile(file, bytes + done, chunk, &put, nullptr) || put == 0) {
            error = GetLastError();
            return false;
        }
        done += put;
    }
    return true;
}

// Whether a process with this id runs, other than this one: a save of
// this process is over before the next begins.
bool another_process_runs(unsigned long id) {
    if (id == GetCurrentProcessId()) return false;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
    bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return runs;
}

// Whether a name found beside the target (whose own name has name_length
// characters) is left over from a save: a new file a minute old at least
// (so that another writer's is never taken from under it), or an old one
// kept as "NAME.old-PROCESS-TICKS" whose delete failed, by a process that
// has ended (its time is the old file's own).
bool left_over(const WIN32_FIND_DATAW& found, int name_length, bool kept_old, unsigned long long now) {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY || lstrlenW(found.cFileName) <= name_length + 5) return false;
    if (!kept_old) {
        unsigned long long written = static_cast<unsigned long long>(found.ftLastWriteTime.dwHighDateTime) << 32 |
                                     found.ftLastWriteTime.dwLowDateTime;
        return now - written >= 60ull * 10000000ull;
    }
    const wchar_t* first = found.cFileName + name_length + 5;
    const wchar_t* digit = first;
    unsigned long process = 0;
    for (; *digit >= L'0' && *digit <= L'9'; ++digit) process = process * 10 + static_cast<unsigned long>(*digit - L'0');
    return digit != first && *digit == L'-' && !another_process_runs(process);
}

// What saves that crashed or could not remove a file left beside the target.
void remove_stale_temporaries(const wide_text& target) {
    FILETIME now_time;
    GetSystemTimeAsFileTime(&now_time);
    unsigned long long now = static_cast<unsigned long long>(now_time.dwHighDateTime) << 32 | now_time.dwLowDateTime;
    const wchar_t* slash = wcsrchr(target.get(), L'\\');
    int name_length = lstrlenW(slash ? slash + 1 : target.get());
    for (bool kept_old : {false, true}) {
        wide_text pattern;
        pattern.append(target.get());
        pattern.append(kept_old ? L".old-*" : L".new-*");
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(pattern.get(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            if (!left_over(found, name_length, kept_old, now)) continue;
            wide_text stale;
            if (slash) {
                wide_text folder;
                folder.append(target.get());
                folder.data()[slash - target.get() + 1] = 0;
                stale.append(folder.get());
            }
            stale.append(found.cFileName);
            DeleteFileW(stale.get());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
}

// The file as settings_file/in_place.h rewrites it.
struct open_file {
    HANDLE handle;
    unsigned long error = 0;

    bool failed() {
        error = GetLastError();
        return false;
    }
    bool at(std::size_t offset) {
        return SetFilePointer(handle, static_cast<LONG>(offset), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER ||
               failed();
    }
    bool reserve(std::size_t length) { return set_length(length); }
    bool set_length(std::size_t length) { return at(length) && (SetEndOfFile(handle) || failed()); }
    bool write(const std::uint8_t* bytes, std::size_t length) {
        return at(0) && write_all(handle, bytes, length, error);
    }
    bool flush() { return FlushFileBuffers(handle) || failed(); }
    bool read(growable<std::uint8_t>& bytes) {
        kvo::string8 ignored;
        return read_open_file(handle, "", bytes, ignored) == read_status::read || failed();
    }
};

// A failed save: why, and whether administrator rights may help.
void fail(replace_outcome& outcome, message step, const char* path, DWORD error) {
    outcome.for_want_of_rights = error == ERROR_ACCESS_DENIED;
    explain(outcome.reason, step, path, error);
}

bool same_bytes(const growable<std::uint8_t>& one, const growable<std::uint8_t>& other) {
    return one.size() == other.size() && (one.size() == 0 || std::memcmp(one.data(), other.data(), one.size()) == 0);
}

// The folder takes no new file (folder_error says why), but the file itself
// may be written: it is rewritten where it lies, shared with readers only.
void rewrite_where_it_lies(const char* path, const wide_text& target, const std::uint8_t* bytes, std::size_t length,
                           const file_before* before, DWORD folder_error, replace_outcome& outcome) {
    HANDLE file = CreateFileW(target.get(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        kvo::string8 folder;
        folder_of(path, folder);
        if (error == ERROR_ACCESS_DENIED)
            fail(outcome, message::failed_folder, folder.get_text(), folder_error);
        else
            fail(outcome, message::failed_open_in_place, path, error);
        return;
    }
    // Read again through the handle that writes, shared with no other
    // writer, so that what is compared is what is written over.
    growable<std::uint8_t> now;
    kvo::string8 why;
    if (read_open_file(file, path, now, why) != read_status::read) {
        if (before)
            put_message(outcome.reason, message::cannot_compare, why.get_text());
        else
            outcome.reason.assign(why.get_text(), kvo::whole_text);
    } else if (before && !(before->existed && same_bytes(now, *before->bytes)))
        outcome.status = replace_status::changed_meanwhile;
    else
        rewrite_open_file(file, path, now.data(), now.size(), bytes, length, outcome);
    CloseHandle(file);
}

// A file this save made, removed; something that opened it just now (a
// virus scanner, the indexer) may refuse the first try.
void remove_made_file(const wide_text& made) {
    if (!DeleteFileW(made.get())) DeleteFileW(made.get());
}

// The names a save uses, each in the long form where it needs it: the
// file's own, the new file's beside it while it is written, and the old
// file's while ReplaceFileW puts the new one in its place.
struct save_names {
    explicit save_names(const char* path) {
        DWORD process = GetCurrentProcessId(), ticks = GetTickCount();
        wchar_t suffix[40] = {};
        long_form(path, L"", target);
        _snwprintf(suffix, 39, L".new-%lu-%lu", process, ticks);
        long_form(path, suffix, temporary);
        _snwprintf(suffix, 39, L".old-%lu-%lu", process, ticks);
        long_form(path, suffix, backup);
    }

    wide_text target, temporary, backup;
};

// Writes the new bytes into the new file, flushes it to the disk and closes
// it; false, with the reason in outcome, when it fails.
bool write_new_file(HANDLE file, const char* path, const std::uint8_t* bytes, std::size_t length,
                    replace_outcome& outcome) {
    unsigned long write_error = 0;
    bool written = false;
    if (!write_all(file, bytes, length, write_error))
        fail(outcome, message::failed_write_beside, path, write_error);
    else if (!FlushFileBuffers(file))
        fail(outcome, message::failed_flush_beside, path, GetLastError());
    else
        written = true;
    CloseHandle(file);
    return written;
}

// Puts the new file in the old one's place; false, with the reason in
// outcome, when it fails. ReplaceFileW keeps the old file's permissions,
// owner, attributes and streams; a file that did not exist is moved there.
bool swap_in(const char* path, const save_names& names, bool exists, replace_outcome& outcome) {
    if (!exists) {
        // Never over a file that another program made since the comparison:
        // its content is then edited, as any change made meanwhile.
        if (MoveFileExW(names.temporary.get(), names.target.get(), MOVEFILE_WRITE_THROUGH)) {
            outcome.status = replace_status::replaced;
            return true;
        }
        DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            outcome.status = replace_status::changed_meanwhile;
        else
            fail(outcome, message::failed_swap, path, error);
        return false;
    }
    // Should ReplaceFileW fail halfway, the old file lies under the backup
    // name and is put back, so that the file is never missing.
    if (ReplaceFileW(names.target.get(), names.temporary.get(), names.backup.get(), 0, nullptr, nullptr)) {
        remove_made_file(names.backup);
        outcome.status = replace_status::replaced;
        return true;
    }
    DWORD error = GetLastError();
    fail(outcome, message::failed_swap, path, error);
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 &&
        !MoveFileExW(names.backup.get(), names.target.get(), MOVEFILE_WRITE_THROUGH)) {
        // Neither name could be given back: the old bytes stay under the
        // backup's, and the message names it.
        kvo::string8 kept_as;
        utf8_from_wide(names.backup.get(), kept_as);
        kvo::string8 failure;
        failure.assign(outcome.reason.get_text(), kvo::whole_text);
        put_message(outcome.reason, message::failed_kept_as, failure.get_text(), kept_as.get_text());
        outcome.file_left_changed = true;
    }
    return false;
}

}  // namespace

void rewrite_open_file(HANDLE file, const char* path, const std::uint8_t* old_bytes, std::size_t old_length,
                       const std::uint8_t* bytes, std::size_t length, replace_outcome& outcome) {
    open_file open{file};
    in_place_result result;
    rewrite_in_place(open, old_bytes, old_length, bytes, length, result);
    if (result.failed == in_place_step::none) {
        outcome.status = replace_status::replaced_in_place;
        return;
    }
    outcome.status = replace_status::failed;
    outcome.for_want_of_rights = result.error == ERROR_ACCESS_DENIED;
    outcome.file_left_changed = left_changed(result);
    describe_in_place_failure(path, result, explain, describe_error, outcome.reason);
}

void replace_file(const char* path, const std::uint8_t* bytes, std::size_t length, const file_before* before,
                  replace_outcome& outcome) {
    outcome.status = replace_status::failed;
    outcome.for_want_of_rights = false;
    outcome.file_left_changed = false;
    save_names names(path);
    DWORD attributes = GetFileAttributesW(names.target.get());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // Only a missing file may be made anew: one whose attributes cannot be
    // read would lose them.
    DWORD error = exists ? NO_ERROR : GetLastError();
    if (!exists && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
        return fail(outcome, message::failed_read, path, error);
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
        put_message(outcome.reason, message::read_only, path);
        return;
    }
    remove_stale_temporaries(names.target);
    // Compared before any new file is made, so that a change made while the
    // edit was prepared leaves nothing to remove, and again just before the
    // swap.
    if (!still_as_read(path, before, outcome)) return;
    HANDLE file = CreateFileW(names.temporary.get(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        if (error == ERROR_ACCESS_DENIED && exists)
            return rewrite_where_it_lies(path, names.target, bytes, length, before, error, outcome);
        kvo::string8 folder;
        folder_of(path, folder);
        return fail(outcome, message::failed_folder, folder.get_text(), error);
    }
    bool written = write_new_file(file, path, bytes, length, outcome);
    // ReplaceFileW carries the old file's attributes over on Windows; set
    // here too, they stay wherever it does not.
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (written && exists && (attributes & kept)) SetFileAttributesW(names.temporary.get(), attributes & kept);
    if (written && still_as_read(path, before, outcome) && swap_in(path, names, exists, outcome)) return;
    remove_made_file(names.temporary);
}

bool virtual_store_copy(const char* path, kvo::string8& copy) {
    wide_text full(path);
    const wchar_t* text = full.get();
    // Windows keeps copies only of files under the system drive's Program
    // Files, Windows and ProgramData folders: "C:\Program Files\X" lies at
    // %LOCALAPPDATA%\VirtualStore\Program Files\X. The same folders on
    // another drive have none.
    static const wchar_t* const covered[] = {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432", L"SystemRoot",
                                             L"ProgramData"};
    bool under_covered = false;
    for (const wchar_t* variable : covered) {
        wchar_t folder[MAX_PATH];
        DWORD units = GetEnvironmentVariableW(variable, folder, MAX_PATH);
        if (units < 3 || units >= MAX_PATH || folder[1] != L':' || lstrlenW(text) <= static_cast<int>(units) ||
            text[units] != L'\\')
            continue;
        // The path's first units, compared in place.
        wchar_t after = full.data()[units];
        full.data()[units] = 0;
        under_covered = under_covered || lstrcmpiW(full.get(), folder) == 0;
        full.data()[units] = after;
    }
    if (!under_covered) return false;
    wchar_t local[MAX_PATH];
    DWORD units = GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
    if (units == 0 || units >= MAX_PATH) return false;
    wide_text store;
    store.append(local);
    store.append(L"\\VirtualStore");
    store.append(text + 2);
    if (!is_file(store.get())) return false;
    utf8_from_wide(store.get(), copy);
    return true;
}

bool move_aside(const char* copy, kvo::string8& moved_to, kvo::string8& reason) {
    wide_text source(copy);
    for (int attempt = 1; attempt < 100; ++attempt) {
        wide_text target(copy);
        wchar_t suffix[32];
        _snwprintf(suffix, 31, L" (moved aside %d)", attempt);
        suffix[31] = 0;
        target.append(suffix);
        if (MoveFileW(source.get(), target.get())) {
            utf8_from_wide(target.get(), moved_to);
            return true;
        }
        DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            explain(reason, message::failed_rename, copy, error);
            return false;
        }
    }
    put_message(reason, message::no_free_name, copy);
    return false;
}

void describe_error(unsigned long code, kvo::string8& out) {
    wchar_t message[512];
    DWORD units = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, message,
                                 512, nullptr);
    while (units > 0 && (message[units - 1] == L'\r' || message[units - 1] == L'\n' || message[units - 1] == L'.' ||
                         message[units - 1] == L' '))
        --units;
    message[units] = 0;
    utf8_from_wide(message, out);
    char digits[12];
    std::size_t at = sizeof digits;
    do digits[--at] = static_cast<char>('0' + code % 10);
    while ((code /= 10) != 0);
    out.append(units > 0 ? " (error " : "error ", kvo::whole_text);
    out.append(digits + at, sizeof digits - at);
    if (units > 0) out.append(")", kvo::whole_text);
}

folder_answer folder_exists(const char* path) {
    // Beyond MAX_PATH the long form, so that such a path is looked up rather
    // than refused, and "no such folder" is true when it is said.
    wide_text wide;
    long_form(path, L"", wide);
    DWORD attributes = GetFileAttributesW(wide.get());
    bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    return folder ? folder_answer::exists : folder_answer::missing;
}

}  // namespace settings_system
