// Prints what the windows of a title show, so that a test can check the
// words a person reads: `window_text TITLE` writes, for each top-level
// window whose title begins with TITLE, a line "window: " and its title,
// then each line of each
// visible control's text as "CLASS: line" ("Button: [x] line" for a
// ticked box), in UTF-8. The text is asked for with
// WM_GETTEXT, which the system carries across processes.
// Exit status: 0, or 1 when no window's title begins so.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

wchar_t wanted[256];
int found = 0;

void print_utf8(const wchar_t* text, int length) {
    static char bytes[65536];
    int size = WideCharToMultiByte(CP_UTF8, 0, text, length, bytes, sizeof bytes, nullptr, nullptr);
    std::printf("%.*s", size, bytes);
}

BOOL CALLBACK print_control(HWND control, LPARAM) {
    static wchar_t class_name[64], text[16384];
    if (!IsWindowVisible(control)) return TRUE;
    GetClassNameW(control, class_name, 64);
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, 16384, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                             &length))
        length = 0;
    text[length < 16384 ? length : 16383] = 0;
    bool ticked = std::wcscmp(class_name, L"Button") == 0 && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    for (const wchar_t* line = text; *line;) {
        const wchar_t* end = line;
        while (*end && *end != L'\r' && *end != L'\n') ++end;
        print_utf8(class_name, static_cast<int>(std::wcslen(class_name)));
        std::printf(ticked ? ": [x] " : ": ");
        print_utf8(line, static_cast<int>(end - line));
        std::printf("\n");
        while (*end == L'\r' || *end == L'\n') ++end;
        line = end;
    }
    return TRUE;
}

BOOL CALLBACK print_window(HWND window, LPARAM) {
    static wchar_t title[256];
    GetWindowTextW(window, title, 256);
    if (std::wcsncmp(title, wanted, std::wcslen(wanted)) != 0) return TRUE;
    ++found;
    std::printf("window: ");
    print_utf8(title, static_cast<int>(std::wcslen(title)));
    std::printf("\n");
    EnumChildWindows(window, print_control, 0);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, wanted, 256)) {
        std::printf("usage: window_text TITLE\n");
        return 2;
    }
    EnumWindows(print_window, 0);
    std::fflush(nullptr);
    return found ? 0 : 1;
}
