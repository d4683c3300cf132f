// The save fault sweep (save_fault_sweep.h) on the Windows writer,
// in one process: the program replaces its own imports of the kernel32
// file functions with ones that may fail, as the settings writer linked
// into it calls them through those entries.
//
//   save_fault_sweep [LABEL]    LABEL names the build in the summary line
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/wide_text.h"
#include "tests/support/import_table.h"
#include "tests/settings_file/save_fault_sweep.h"

namespace {

using save_fault_sweep::plan;

// Found at run time: the import libraries list only what the programs call.
void(WINAPI* set_last_error)(DWORD) = nullptr;

// Asks the sweep whether this call is the one to fail; on yes it sets the plan's error as the last
// error, so the writer's next GetLastError sees it, and the caller then returns its own call's
// failure value without reaching the system.
bool fails(const char* call) {
    if (!save_fault_sweep::this_call_fails(call)) return false;
    set_last_error(plan.error);
    return true;
}

// Each call's own function, found before its import is replaced.
struct {
    // Each field is filled by replace from kernel32's export before that import is swapped, so the
    // failing_ functions reach the real call here rather than coming back through their own
    // replaced import.
    DWORD(WINAPI* GetFileAttributesW)(LPCWSTR);
    HANDLE(WINAPI* CreateFileW)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
    DWORD(WINAPI* GetFileType)(HANDLE);
    DWORD(WINAPI* GetFileSize)(HANDLE, LPDWORD);
    BOOL(WINAPI* ReadFile)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
    BOOL(WINAPI* WriteFile)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
    BOOL(WINAPI* FlushFileBuffers)(HANDLE);
    DWORD(WINAPI* SetFilePointer)(HANDLE, LONG, PLONG, DWORD);
    BOOL(WINAPI* SetEndOfFile)(HANDLE);
    BOOL(WINAPI* CloseHandle)(HANDLE);
    HANDLE(WINAPI* FindFirstFileW)(LPCWSTR, LPWIN32_FIND_DATAW);
    BOOL(WINAPI* FindNextFileW)(HANDLE, LPWIN32_FIND_DATAW);
    BOOL(WINAPI* FindClose)(HANDLE);
    BOOL(WINAPI* DeleteFileW)(LPCWSTR);
    BOOL(WINAPI* SetFileAttributesW)(LPCWSTR, DWORD);
    BOOL(WINAPI* ReplaceFileW)(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID);
    BOOL(WINAPI* MoveFileExW)(LPCWSTR, LPCWSTR, DWORD);
} system_call;

// Every wrapper consults fails before the system, so a failed call never reaches the file system;
// INVALID_FILE_ATTRIBUTES is this call's documented failure value.
DWORD WINAPI failing_GetFileAttributesW(LPCWSTR path) {
    return fails("GetFileAttributesW") ? INVALID_FILE_ATTRIBUTES : system_call.GetFileAttributesW(path);
}

HANDLE WINAPI failing_CreateFileW(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE model) {
    // A plain failure comes first. Otherwise, while the plan is armed and the folder is to refuse
    // new files, any CREATE_NEW open lets the other program act and then is refused with access
    // denied; every other open passes through.
    if (fails("CreateFileW")) return INVALID_HANDLE_VALUE;
    if (plan.armed && plan.folder_takes_no_new_file && disposition == CREATE_NEW) {
        save_fault_sweep::detail::another_program_acts(
            save_fault_sweep::detail::other_program::as_folder_refuses_new_file);
        set_last_error(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return system_call.CreateFileW(path, access, share, security, disposition, flags, model);
}

DWORD WINAPI failing_GetFileType(HANDLE file) {
    return fails("GetFileType") ? FILE_TYPE_UNKNOWN : system_call.GetFileType(file);
}

DWORD WINAPI failing_GetFileSize(HANDLE file, LPDWORD high) {
    return fails("GetFileSize") ? INVALID_FILE_SIZE : system_call.GetFileSize(file, high);
}

BOOL WINAPI failing_ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD got, LPOVERLAPPED overlapped) {
    return fails("ReadFile") ? FALSE : system_call.ReadFile(file, buffer, count, got, overlapped);
}

BOOL WINAPI failing_WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD put, LPOVERLAPPED overlapped) {
    // A write that is not chosen to fail goes straight to the system.
    if (!fails("WriteFile")) return system_call.WriteFile(file, buffer, count, put, overlapped);
    // A failing write may first really write half the bytes, so the file on disk holds a partial
    // write; for example, a count of 1001 writes 500.
    if (plan.write_lands_halfway) system_call.WriteFile(file, buffer, count / 2, put, overlapped);
    // The writer is still told nothing was written, and the error is set after the real call so
    // that call's own last error cannot replace the plan's.
    if (put) *put = 0;
    set_last_error(plan.error);
    return FALSE;
}

BOOL WINAPI failing_FlushFileBuffers(HANDLE file) {
    return fails("FlushFileBuffers") ? FALSE : system_call.FlushFileBuffers(file);
}

// INVALID_SET_FILE_POINTER is what the writer sees as this call's failure.
DWORD WINAPI failing_SetFilePointer(HANDLE file, LONG low, PLONG high, DWORD method) {
    return fails("SetFilePointer") ? INVALID_SET_FILE_POINTER : system_call.SetFilePointer(file, low, high, method);
}

BOOL WINAPI failing_SetEndOfFile(HANDLE file) { return fails("SetEndOfFile") ? FALSE : system_call.SetEndOfFile(file); }

// A handle is closed whatever its closing call reports.
BOOL close_then_fail(const char* call, BOOL(WINAPI* close)(HANDLE), HANDLE handle) {
    // The decision is taken before closing. The handle is closed in both cases, so no handle
    // outlives its injection point. The plan's error is set after the close, so the close's own
    // last error cannot overwrite it.
    bool failing = fails(call);
    BOOL closed = close(handle);
    if (!failing) return closed;
    set_last_error(plan.error);
    return FALSE;
}

BOOL WINAPI failing_CloseHandle(HANDLE handle) {
    return close_then_fail("CloseHandle", system_call.CloseHandle, handle);
}

// A failed search start returns INVALID_HANDLE_VALUE, which walk_beside treats as no entries.
HANDLE WINAPI failing_FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW found) {
    return fails("FindFirstFileW") ? INVALID_HANDLE_VALUE : system_call.FindFirstFileW(pattern, found);
}

BOOL WINAPI failing_FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW found) {
    return fails("FindNextFileW") ? FALSE : system_call.FindNextFileW(search, found);
}

BOOL WINAPI failing_FindClose(HANDLE search) { return close_then_fail("FindClose", system_call.FindClose, search); }

BOOL WINAPI failing_DeleteFileW(LPCWSTR path) { return fails("DeleteFileW") ? FALSE : system_call.DeleteFileW(path); }

BOOL WINAPI failing_SetFileAttributesW(LPCWSTR path, DWORD attributes) {
    return fails("SetFileAttributesW") ? FALSE : system_call.SetFileAttributesW(path, attributes);
}

BOOL WINAPI failing_ReplaceFileW(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
                                 LPVOID reserved) {
    return fails("ReplaceFileW") ? FALSE
                                 : system_call.ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
}

BOOL WINAPI failing_MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    // While armed, the other program acts before every MoveFileExW, whether or not this call then
    // fails, so the file changes just as the new file is put in place.
    if (plan.armed)
        save_fault_sweep::detail::another_program_acts(
            save_fault_sweep::detail::other_program::as_new_file_is_put_in_place);
    return fails("MoveFileExW") ? FALSE : system_call.MoveFileExW(from, to, flags);
}

template <class Function>
bool replace(const char* name, Function& original, Function replacement) {
    // The original is looked up by name in kernel32's exports before the import slot is
    // overwritten.
    original = reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
    auto slot = reinterpret_cast<void*>(replacement);
    // Only this executable's own kernel32 import of the name is patched; a name the program does
    // not import fails the step with a printed line.
    if (original && replace_import(GetModuleHandleW(nullptr), "kernel32.dll", name, slot)) return true;
    std::printf("FAIL: no import of %s to replace\n", name);
    return false;
}

bool replace_file_calls() {
    // The replace call sits left of && so every replacement is tried and every missing import is
    // printed, even after an earlier one fails.
    bool all = true;
    all = replace("GetFileAttributesW", system_call.GetFileAttributesW, failing_GetFileAttributesW) && all;
    all = replace("CreateFileW", system_call.CreateFileW, failing_CreateFileW) && all;
    all = replace("GetFileType", system_call.GetFileType, failing_GetFileType) && all;
    all = replace("GetFileSize", system_call.GetFileSize, failing_GetFileSize) && all;
    all = replace("ReadFile", system_call.ReadFile, failing_ReadFile) && all;
    all = replace("WriteFile", system_call.WriteFile, failing_WriteFile) && all;
    all = replace("FlushFileBuffers", system_call.FlushFileBuffers, failing_FlushFileBuffers) && all;
    all = replace("SetFilePointer", system_call.SetFilePointer, failing_SetFilePointer) && all;
    all = replace("SetEndOfFile", system_call.SetEndOfFile, failing_SetEndOfFile) && all;
    all = replace("CloseHandle", system_call.CloseHandle, failing_CloseHandle) && all;
    all = replace("FindFirstFileW", system_call.FindFirstFileW, failing_FindFirstFileW) && all;
    all = replace("FindNextFileW", system_call.FindNextFileW, failing_FindNextFileW) && all;
    all = replace("FindClose", system_call.FindClose, failing_FindClose) && all;
    all = replace("DeleteFileW", system_call.DeleteFileW, failing_DeleteFileW) && all;
    all = replace("SetFileAttributesW", system_call.SetFileAttributesW, failing_SetFileAttributesW) && all;
    all = replace("ReplaceFileW", system_call.ReplaceFileW, failing_ReplaceFileW) && all;
    all = replace("MoveFileExW", system_call.MoveFileExW, failing_MoveFileExW) && all;
    return all;
}

// The steps of a save, as its messages name them, that each call serves.
const save_fault_sweep::call_steps steps_of_calls[] = {
    {"GetFileAttributesW", {"cannot read ", "cannot see whether another program changed the file: cannot read "}},
    {"CreateFileW", {"cannot read ", "cannot see whether another program changed the file: cannot read ",
                     "cannot write in the folder ", "to rewrite it in place"}},
    {"GetFileType", {"cannot read ", "cannot see whether another program changed the file: cannot read "}},
    {"ReadFile", {"cannot read ", "cannot see whether another program changed the file: cannot read "}},
    {"WriteFile", {"cannot write a new file beside ", "cannot write the new settings into "}},
    {"FlushFileBuffers", {"cannot flush a new file beside ", "cannot flush "}},
    {"SetFilePointer", {"cannot read ", "cannot make room in ", "cannot write the new settings into ", "cannot cut "}},
    {"SetEndOfFile", {"cannot make room in ", "cannot cut "}},
    {"ReplaceFileW", {"cannot put the new file in the place of "}},
    {"MoveFileExW", {"cannot put the new file in the place of "}},
};

// The save reads the file three times, two ReadFile calls each, before it
// rewrites it (for the edit, to compare, and through the handle that
// rewrites it); the seventh call reads it back.
const save_fault_sweep::put_back_calls put_back_calls{"WriteFile", "FlushFileBuffers", {"ReadFile", 7}};

}  // namespace

namespace save_fault_sweep {

// These calls go through the executable's replaced imports, the same ones the writer uses, so they
// pass through the failing_ wrappers too.
bool read_whole(const char* path, growable<std::uint8_t>& bytes) {
    bytes.clear();
    HANDLE file = CreateFileW(wide_text(path).get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::uint8_t chunk[512];
    // A zero-byte read ends the loop at end of file; a failed read also ends it, and the function
    // still returns true with the bytes read so far.
    for (DWORD got; ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0;) bytes.append(chunk, got);
    CloseHandle(file);
    return true;
}

// The result of the delete is not checked.
void remove_file(const char* path) { DeleteFileW(wide_text(path).get()); }

// The names beside name in folder, comma-separated; each also removed
// where remove is true.
void walk_beside(const char* folder, const char* name, kvo::string8& entries, bool remove) {
    // Entries are emptied first. The pattern is folder followed by "*", so folder must end with a
    // separator, as main's does. If the search cannot start, entries stay empty.
    entries.assign("", kvo::whole_text);
    wide_text pattern(folder);
    pattern.append(L"*");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.get(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        kvo::string8 entry;
        utf8_from_wide(found.cFileName, entry);
        // ".", ".." and the settings file itself are skipped; for example, a folder holding
        // krelvashimon.ini, a and b gives "a, b".
        if (!std::strcmp(entry.get_text(), ".") || !std::strcmp(entry.get_text(), "..") ||
            !std::strcmp(entry.get_text(), name))
            continue;
        if (entries.get_length() > 0) entries.append(", ", kvo::whole_text);
        entries.append(entry.get_text(), kvo::whole_text);
        if (!remove) continue;
        wide_text path(folder);
        path.append(found.cFileName);
        // The read-only attribute is cleared first, so a read-only leftover can also be deleted.
        SetFileAttributesW(path.get(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.get());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void clear_beside(const char* folder, const char* name, kvo::string8& entries) {
    walk_beside(folder, name, entries, true);
}

}  // namespace save_fault_sweep

namespace {

// The names beside name in folder, comma-separated, left in place.
void names_beside(const char* folder, const char* name, kvo::string8& entries) {
    // The same walk as clear_beside, but with remove false, so nothing is deleted.
    save_fault_sweep::walk_beside(folder, name, entries, false);
}

// A save whose every delete fails keeps the old file under its ".old-"
// name beside the new one; the next save, by this process or after it
// ended, removes it, and keeps a file of that kind of name that no save
// made. False, with a line, where either does otherwise.
bool kept_old_file_is_removed_by_the_next_save(const char* folder, const char* name) {
    using namespace save_fault_sweep::detail;
    kvo::string8 path;
    path.assign(folder, kvo::whole_text);
    path.append(name, kvo::whole_text);
    // The scan has no end bound, so states must hold an entry named "an ANSI file".
    const file_state* state = states;
    while (std::strcmp(state->name, "an ANSI file") != 0) ++state;
    set_up(*state, path.get_text());
    // The first save is given a lasting DeleteFileW fault; the second save is given no faults.
    const save_fault_sweep::lasting_fault deletes_fail[2] = {{"DeleteFileW", 1}, {}};
    save_report first, next;
    save(*state, path.get_text(), 0, save_fault_sweep::error_kind{"an I/O error", ERROR_IO_DEVICE, false}, first,
         deletes_fail);
    kvo::string8 left, left_after, not_made, not_made_path;
    names_beside(folder, name, left);
    not_made.assign(name, kvo::whole_text);
    not_made.append(".old-by-hand", kvo::whole_text);
    not_made_path.assign(folder, kvo::whole_text);
    not_made_path.append(not_made.get_text(), kvo::whole_text);
    // A file of the ".old-" kind of name that no save made is written before the second save,
    // which must keep it.
    write_whole(not_made_path.get_text(), "mine", 4);
    save(*state, path.get_text(), 0, save_fault_sweep::error_kind{}, next);
    names_beside(folder, name, left_after);
    kvo::string8 ignored;
    // The folder is emptied before the result is judged, so main's RemoveDirectoryW finds it empty
    // whatever the outcome.
    save_fault_sweep::clear_beside(folder, name, ignored);
    save_fault_sweep::remove_file(path.get_text());
    // Checks run in order and the first failing one is reported. The last check requires the names
    // left after the second save to be exactly the hand-made file, so both the kept old file and
    // anything else must be gone.
    const char* problem = nullptr;
    if (first.status != save_done)
        problem = "the save whose deletes fail did not save";
    else if (!save_fault_sweep::detail::contains(left.get_text(), ".old-"))
        problem = "no old file was left";
    else if (next.status != save_done)
        problem = "the next save failed";
    else if (std::strcmp(left_after.get_text(), not_made.get_text()) != 0)
        problem = "the next save did not remove the old file alone";
    if (problem)
        std::printf("FAIL [an old file left by a failed delete]: %s; beside it first: %s; after the next save: %s\n",
                    problem, left.get_text(), left_after.get_text());
    return !problem;
}

}  // namespace

int main(int argc, char** argv) {
    const char* label = argc > 1 ? argv[1] : "Windows build";
    // SetLastError is found before any import is replaced, because every failing_ wrapper relies
    // on it through fails.
    set_last_error = reinterpret_cast<void(WINAPI*)(DWORD)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetLastError")));
    if (!set_last_error || !replace_file_calls()) return 1;
    wchar_t temporary[MAX_PATH];
    // The buffer limit leaves room for the folder and file names appended after it. GetTempPathW
    // returns 0 on failure or the needed size when the buffer is too small, so results at or above
    // the limit are also refused.
    DWORD units = GetTempPathW(MAX_PATH - 40, temporary);
    if (units == 0 || units >= MAX_PATH - 40) {
        std::printf("FAIL: no folder for temporary files\n");
        return 1;
    }
    wchar_t folder[MAX_PATH];
    // A folder per process keeps concurrent runs apart. The trailing backslash is needed by
    // walk_beside's pattern and by every path built by appending a name.
    wsprintfW(folder, L"%ssave_fault_sweep_%lu\\", temporary, GetCurrentProcessId());
    if (!CreateDirectoryW(folder, nullptr)) {
        std::printf("FAIL: cannot make a folder for the sweep (error %lu)\n", GetLastError());
        return 1;
    }
    kvo::string8 folder_text;
    utf8_from_wide(folder, folder_text);
    // errors[0] also drives the put-back rows below.
    const save_fault_sweep::error_kind errors[] = {{"an I/O error", ERROR_IO_DEVICE, true},
                                                   {"a full disk", ERROR_DISK_FULL, false}};
    save_fault_sweep::totals counted;
    save_fault_sweep::run(folder_text.get_text(), "krelvashimon.ini", errors, steps_of_calls, counted);
    save_fault_sweep::row_totals put_back;
    save_fault_sweep::run_put_back_failures(folder_text.get_text(), "krelvashimon.ini", errors[0], put_back_calls,
                                            put_back);
    bool old_file_removed = kept_old_file_is_removed_by_the_next_save(folder_text.get_text(), "krelvashimon.ini");
    // The directory is removed only if it is empty; the result is not checked.
    RemoveDirectoryW(folder);
    std::printf("summary: save fault sweep (%s): %ld injection points, %ld kept the file\n", label, counted.injection_points,
                counted.kept);
    std::printf("rewrites in place that cannot put the old bytes back: %ld of %ld rows as expected\n",
                put_back.as_expected, put_back.rows);
    std::printf("an old file left by a failed delete: %s\n",
                old_file_removed ? "removed by the next save, which kept a file no save made" : "not as expected");
    // A pass needs at least one injection point, every one of them keeping the file, every
    // put-back row as expected, and the old-file check passing.
    bool passed = counted.injection_points > 0 && counted.kept == counted.injection_points &&
                  put_back.as_expected == put_back.rows && old_file_removed;
    return passed ? 0 : 1;
}
