// The host program's needs on Windows, through the kernel's own wide calls,
// so that a settings file in a folder named in any script can be checked.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <cstring>
#include <new>

#include "host/host_platform.h"
#include "platform/wide_text.h"

namespace host_platform {

namespace {

// UTF-8 text to a handle: a console gets its characters through the wide
// call, which every Windows shows whatever the console's code page; a file
// or a pipe gets the bytes, with Windows line ends.
void write_text(HANDLE handle, const char* utf8) {
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(handle, &mode)) {
        wide_text wide(utf8);
        WriteConsoleW(handle, wide.get(), static_cast<DWORD>(wcslen(wide.get())), &written, nullptr);
        return;
    }
    for (const char* line = utf8; *line;) {
        const char* end = std::strchr(line, '\n');
        std::size_t length = end ? static_cast<std::size_t>(end - line) : std::strlen(line);
        WriteFile(handle, line, static_cast<DWORD>(length), &written, nullptr);
        if (!end) break;
        WriteFile(handle, "\r\n", 2, &written, nullptr);
        line = end + 1;
    }
}

}  // namespace

void absolute_path(const char* path, kvo::string8& out) {
    wide_text wide(path);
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
    wide_text wide(path);
    DWORD attributes = GetFileAttributesW(wide.get());
    if (attributes == INVALID_FILE_ATTRIBUTES) return "no such file";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a directory";
    HANDLE file = CreateFileW(wide.get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "it cannot be opened";
    DWORD type = GetFileType(file);
    CloseHandle(file);
    if (type != FILE_TYPE_DISK) return "it is not a regular file (a device or a pipe)";
    return nullptr;
}

void print(const char* format, ...) {
    va_list arguments;
    for (std::size_t size = 1024;; size *= 2) {
        auto* text = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, size));
        if (!text) throw std::bad_alloc();
        va_start(arguments, format);
        int length = _vsnprintf(text, size - 1, format, arguments);
        va_end(arguments);
        bool whole = length >= 0 && static_cast<std::size_t>(length) < size - 1;
        if (whole) {
            text[length] = 0;
            write_text(GetStdHandle(STD_OUTPUT_HANDLE), text);
        }
        HeapFree(GetProcessHeap(), 0, text);
        if (whole) return;
    }
}

void error_line(const char* first, const char* second, const char* third, const char* fourth) {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    for (const char* piece : {first, second, third, fourth, "\n"}) write_text(error, piece);
}

}  // namespace host_platform
