// The host program's needs on Windows, through the kernel's own wide calls,
// so that a settings file in a folder named in any script can be checked.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "host/host_platform.h"

namespace host_platform {

namespace {

// Text converted between UTF-8 (or the ANSI code page) and UTF-16, grown as
// needed.
class wide_text {
public:
    wide_text(const char* text, UINT code_page) {
        int units = MultiByteToWideChar(code_page, 0, text, -1, nullptr, 0);
        units_ = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, (units > 0 ? units : 1) * sizeof(wchar_t)));
        if (!units_) throw std::bad_alloc();
        units_[0] = 0;
        if (units > 0) MultiByteToWideChar(code_page, 0, text, -1, units_, units);
    }
    ~wide_text() { HeapFree(GetProcessHeap(), 0, units_); }
    wide_text(const wide_text&) = delete;
    wide_text& operator=(const wide_text&) = delete;
    const wchar_t* get() const { return units_; }

private:
    wchar_t* units_;
};

void utf8_from_wide(const wchar_t* wide, kvo::string8& out) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        out.assign("", kvo::whole_text);
        return;
    }
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.open_buffer(static_cast<std::size_t>(bytes)), bytes, nullptr,
                        nullptr);
    out.close_buffer();
}

UINT console_code_page = 0;

}  // namespace

void absolute_path(const char* path, kvo::string8& out) {
    wide_text wide(path, CP_UTF8);
    DWORD units = GetFullPathNameW(wide.get(), 0, nullptr, nullptr);
    if (units == 0) {
        out.assign(path, kvo::whole_text);
        return;
    }
    auto* full = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, units * sizeof(wchar_t)));
    if (!full) throw std::bad_alloc();
    if (GetFullPathNameW(wide.get(), units, full, nullptr) > 0)
        utf8_from_wide(full, out);
    else
        out.assign(path, kvo::whole_text);
    HeapFree(GetProcessHeap(), 0, full);
}

const char* unreadable_reason(const char* path) {
    wide_text wide(path, CP_UTF8);
    DWORD attributes = GetFileAttributesW(wide.get());
    if (attributes == INVALID_FILE_ATTRIBUTES) return "no such file";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a directory";
    HANDLE file = CreateFileW(wide.get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "it cannot be opened";
    CloseHandle(file);
    return nullptr;
}

folder_answer folder_exists(const char* path) {
    wide_text wide(path, CP_UTF8);
    DWORD attributes = GetFileAttributesW(wide.get());
    bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    return folder ? folder_answer::exists : folder_answer::missing;
}

bool read_file(const char* path, kvo::string8& out) {
    wide_text wide(path, CP_UTF8);
    HANDLE file = CreateFileW(wide.get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    out.assign("", kvo::whole_text);
    char chunk[2048];
    DWORD got = 0;
    bool read = true;
    while ((read = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != 0) && got > 0) out.append(chunk, got);
    CloseHandle(file);
    return read;
}

void ansi_to_utf8(const char* ansi, kvo::string8& out) {
    wide_text wide(ansi, CP_ACP);
    utf8_from_wide(wide.get(), out);
}

// A console shows UTF-8 once it is told to; a file or a pipe gets the bytes
// as they are. The C library hands the console each printf's text in one
// write, so a character's bytes are never split between two.
void begin_output() {
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) || GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode)) {
        console_code_page = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
    }
}

void end_output() {
    std::fflush(nullptr);
    if (console_code_page != 0) SetConsoleOutputCP(console_code_page);
}

void error_line(const char* first, const char* second, const char* third, const char* fourth) {
    std::fflush(nullptr);
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    for (const char* piece : {first, second, third, fourth, "\r\n"}) {
        DWORD written = 0;
        WriteFile(error, piece, static_cast<DWORD>(std::strlen(piece)), &written, nullptr);
    }
}

}  // namespace host_platform
