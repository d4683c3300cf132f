// The settings writer's needs on Windows, through the wide calls so that a
// folder named in any script works: a new file beside the old one, flushed,
// then MoveFileExW with REPLACE_EXISTING and WRITE_THROUGH, which puts it in
// the old name's place in one step.
#include <windows.h>

#include <cstring>
#include <new>

#include "settings_file/document.h"
#include "settings_file/system.h"
#include "settings_file/wide_text.h"

void units_from_ansi(const std::uint8_t* bytes, std::size_t length, growable<std::uint16_t>& out) {
    if (length == 0) return;
    int units = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(length),
                                    nullptr, 0);
    if (units <= 0) return;
    growable<wchar_t> wide;
    wide.resize(static_cast<std::size_t>(units));
    MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(length), wide.data(), units);
    for (int i = 0; i < units; ++i) out.push(static_cast<std::uint16_t>(wide[i]));
}

bool ansi_from_units(const std::uint16_t* units, std::size_t length, growable<std::uint8_t>& out) {
    if (length == 0) return true;
    auto* wide = reinterpret_cast<const wchar_t*>(units);
    // For UTF-8 as the ANSI code page (65001), WideCharToMultiByte refuses
    // the best-fit flag and the used-default report: the round trip below
    // decides alone.
    bool utf8 = GetACP() == CP_UTF8;
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL substituted = FALSE;
    BOOL* used_default = utf8 ? nullptr : &substituted;
    int bytes = WideCharToMultiByte(CP_ACP, flags, wide, static_cast<int>(length), nullptr, 0, nullptr, used_default);
    if (bytes <= 0 || substituted) return false;
    growable<std::uint8_t> ansi;
    ansi.resize(static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_ACP, flags, wide, static_cast<int>(length), reinterpret_cast<char*>(ansi.data()), bytes,
                        nullptr, used_default);
    // Only what reads back as the same characters counts as held.
    growable<std::uint16_t> back;
    units_from_ansi(ansi.data(), ansi.size(), back);
    if (substituted || back.size() != length || std::memcmp(back.data(), units, length * 2) != 0) return false;
    out.append(ansi.data(), ansi.size());
    return true;
}

std::size_t ansi_bytes(const char* utf8) {
    wide_text wide(utf8);
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide.get(), -1, nullptr, 0, nullptr, nullptr);
    return bytes > 0 ? static_cast<std::size_t>(bytes - 1) : 0;
}

namespace settings_system {

namespace {

void folder_of(const char* path, kvo::string8& folder) {
    const char* slash = std::strrchr(path, '\\');
    folder.assign(path, slash ? static_cast<std::size_t>(slash - path) : 0);
}

const char* error_text(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED: return "access is denied (it may need administrator rights)";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "another program holds it open";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "the disk is full";
    case ERROR_WRITE_PROTECT: return "the disk is write-protected";
    case ERROR_PATH_NOT_FOUND: return "no such folder";
    default: return "the system refused";
    }
}

void explain(kvo::string8& reason, const char* what, const char* path, DWORD error) {
    reason.assign(what, kvo::whole_text);
    reason.append(path, kvo::whole_text);
    reason.append(": ", kvo::whole_text);
    reason.append(error_text(error), kvo::whole_text);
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
        explain(reason, "cannot read ", path, error);
        return read_status::failed;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return not_a_regular_file(path, reason);
    HANDLE file = CreateFileW(wide.get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        explain(reason, "cannot read ", path, GetLastError());
        return read_status::failed;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return not_a_regular_file(path, reason);
    }
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    if (high != 0 || (low != INVALID_FILE_SIZE && low > largest_file)) {
        CloseHandle(file);
        return too_large(path, reason);
    }
    bytes.clear();
    std::uint8_t chunk[2048];  // under a page: no stack probe
    DWORD got = 0;
    BOOL read = TRUE;
    while ((read = ReadFile(file, chunk, sizeof chunk, &got, nullptr)) && got > 0 && bytes.size() <= largest_file)
        bytes.append(chunk, got);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (bytes.size() > largest_file) return too_large(path, reason);
    if (!read) {
        explain(reason, "cannot read ", path, error);
        return read_status::failed;
    }
    return read_status::read;
}

bool replace_file(const char* path, const std::uint8_t* bytes, std::size_t length, kvo::string8& reason) {
    wide_text target(path);
    DWORD attributes = GetFileAttributesW(target.get());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        reason.assign(path, kvo::whole_text);
        reason.append(" is read-only", kvo::whole_text);
        return false;
    }
    wide_text temporary(path);
    wchar_t suffix[40];
    _snwprintf(suffix, 39, L".new-%lu-%lu", GetCurrentProcessId(), GetTickCount());
    suffix[39] = 0;
    temporary.append(suffix);
    HANDLE file = CreateFileW(temporary.get(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        kvo::string8 folder;
        folder_of(path, folder);
        explain(reason, "cannot write in the folder ", folder.get_text(), GetLastError());
        return false;
    }
    bool written = true;
    DWORD error = 0;
    for (std::size_t done = 0; written && done < length;) {
        DWORD chunk = length - done > 0x100000 ? 0x100000 : static_cast<DWORD>(length - done), put = 0;
        if (!WriteFile(file, bytes + done, chunk, &put, nullptr) || put == 0) {
            written = false;
            error = GetLastError();
        }
        done += put;
    }
    if (written && !FlushFileBuffers(file)) {
        written = false;
        error = GetLastError();
    }
    CloseHandle(file);
    if (written && !MoveFileExW(temporary.get(), target.get(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        written = false;
        error = GetLastError();
    }
    if (!written) {
        DeleteFileW(temporary.get());
        explain(reason, "cannot write ", path, error);
        return false;
    }
    return true;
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
        wide_text start(path);
        start.data()[units] = 0;
        under_covered = under_covered || lstrcmpiW(start.get(), folder) == 0;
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

bool move_aside(const char* copy, kvo::string8& moved_to) {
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
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

}  // namespace settings_system
