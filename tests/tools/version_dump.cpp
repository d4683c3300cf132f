// Prints the version details of each file named, as the platform reads
// them (GetFileVersionInfoW, VerQueryValueW): for each, the fixed file and
// product versions, the translation, and every string key of that
// translation, one line each: "FILE KEY: value". A file without version
// details prints "FILE: no version details" and makes the exit status 1.
#include <windows.h>

#include <cstdio>

namespace {

void print_utf8(const wchar_t* text) {
    static char bytes[4096];
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    std::printf("%s", size > 0 ? bytes : "(unconvertible)");
}

bool dump(const char* file) {
    static wchar_t name[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, file, -1, name, MAX_PATH);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(name, &handle);
    static unsigned char data[65536];
    if (!size || size > sizeof data || !GetFileVersionInfoW(name, 0, size, data)) {
        std::printf("%s: no version details\n", file);
        return false;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(data, L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
        std::printf("%s fixed: file %lu.%lu.%lu.%lu, product %lu.%lu.%lu.%lu, type %lu\n", file,
                    fixed->dwFileVersionMS >> 16, fixed->dwFileVersionMS & 0xFFFF, fixed->dwFileVersionLS >> 16,
                    fixed->dwFileVersionLS & 0xFFFF, fixed->dwProductVersionMS >> 16,
                    fixed->dwProductVersionMS & 0xFFFF, fixed->dwProductVersionLS >> 16,
                    fixed->dwProductVersionLS & 0xFFFF, fixed->dwFileType);
    WORD* translation = nullptr;
    if (!VerQueryValueW(data, L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
        length < 4) {
        std::printf("%s: no translation\n", file);
        return false;
    }
    std::printf("%s Translation: %04X %04X\n", file, translation[0], translation[1]);
    static const wchar_t* const keys[] = {L"CompanyName",      L"FileDescription", L"FileVersion",
                                          L"InternalName",     L"LegalCopyright",  L"OriginalFilename",
                                          L"ProductName",      L"ProductVersion"};
    for (const wchar_t* key : keys) {
        static wchar_t query[128];
        _snwprintf(query, 127, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1], key);
        wchar_t* value = nullptr;
        std::printf("%s ", file);
        print_utf8(key);
        std::printf(": ");
        if (VerQueryValueW(data, query, reinterpret_cast<void**>(&value), &length) && value) print_utf8(value);
        std::printf("\n");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int status = argc > 1 ? 0 : 2;
    for (int i = 1; i < argc; ++i)
        if (!dump(argv[i])) status = 1;
    return status;
}
