// Presses a button as a person would, so that a test can go on from a page
// that waits: `press_button TITLE LABEL` clicks the visible, enabled button
// whose text is LABEL (with its & as shown in the resources) in each
// top-level window whose title begins with TITLE. It waits at most five
// seconds for the window to take the click.
// Exit status: 0 pressed, 1 no such button.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

wchar_t wanted_title[256];
wchar_t wanted_label[256];
int pressed = 0;

BOOL CALLBACK press_control(HWND control, LPARAM) {
    wchar_t class_name[64], text[256];
    if (!IsWindowVisible(control) || (GetWindowLongW(control, GWL_STYLE) & WS_DISABLED)) return TRUE;
    GetClassNameW(control, class_name, 64);
    GetWindowTextW(control, text, 256);
    if (std::wcscmp(class_name, L"Button") != 0 || std::wcscmp(text, wanted_label) != 0) return TRUE;
    SendMessageTimeoutW(control, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    ++pressed;
    return FALSE;
}

BOOL CALLBACK press_in_window(HWND window, LPARAM) {
    wchar_t title[256];
    GetWindowTextW(window, title, 256);
    if (std::wcsncmp(title, wanted_title, std::wcslen(wanted_title)) == 0) EnumChildWindows(window, press_control, 0);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, wanted_title, 256) ||
        !MultiByteToWideChar(CP_UTF8, 0, argv[2], -1, wanted_label, 256)) {
        std::printf("usage: press_button TITLE LABEL\n");
        return 2;
    }
    EnumWindows(press_in_window, 0);
    return pressed ? 0 : 1;
}
