// What the settings window shows and what a screen reader hears, in the
// language it opened in: `window_fit [--announce]` waits up to 60 s for the
// settings window (the top-level window with a settings-file label, control
// 119), then prints a line per control:
//   "fits|CLIPPED: ID CLASS text WIDTH/ROOM" for a text a person reads, as
//   measured with the control's own font against the room the control has
//   for it (a check box's room is beside its box; a list's, each entry
//   beside its arrow);
//   "hears: ID ROLE \"NAME\"" for each control Tab reaches, as Active
//   Accessibility reports it.
// Then, measured at the system's DPI as the window is ("dpi: N"):
//   "screen: window L,T,R,B in work area L,T,R,B: on screen|OFF-SCREEN";
//   "high contrast: on|off", as SystemParametersInfo reports it.
// With --announce it also types a label that makes the warnings change and
// prints "announced: yes|no" (whether the warnings said so to screen
// readers), then puts the label back.
// Exit status: 0, 1 when a text is clipped, the window reaches off the
// screen or a reached control has no name, 2 without the window.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

constexpr int settings_file_label = 119;
constexpr int label_field = 103;
constexpr DWORD live_region_changed = 0x8019;
constexpr GUID accessible_interface = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

using object_from_window = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
using role_text = UINT(WINAPI*)(DWORD, LPWSTR, UINT);
using free_string = void(WINAPI*)(BSTR);
object_from_window accessible_of = nullptr;
role_text role_name = nullptr;
free_string release_text = nullptr;

HWND window = nullptr;
int clipped = 0, unnamed = 0, off_screen = 0;

void print_utf8(const wchar_t* text) {
    static char bytes[16384];
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    std::printf("%s", size > 0 ? bytes : "");
}

BOOL CALLBACK find_window(HWND candidate, LPARAM) {
    if (IsWindowVisible(candidate) && GetDlgItem(candidate, settings_file_label)) {
        window = candidate;
        return FALSE;
    }
    return TRUE;
}

// The text as drawn: "&&" is "&", a single "&" marks the access key.
void shown_text(const wchar_t* text, wchar_t* shown) {
    for (; *text; ++text) {
        if (*text == L'&') {
            if (text[1] != L'&') continue;
            ++text;
        }
        *shown++ = *text;
    }
    *shown = 0;
}

void measure(HWND control, int id, const wchar_t* kind, const wchar_t* text, int room) {
    static wchar_t shown[4096];
    shown_text(text, shown);
    if (!*shown) return;
    HDC dc = GetDC(control);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ before = font ? SelectObject(dc, font) : nullptr;
    SIZE size = {};
    GetTextExtentPoint32W(dc, shown, static_cast<int>(std::wcslen(shown)), &size);
    if (before) SelectObject(dc, before);
    ReleaseDC(control, dc);
    bool fits = size.cx <= room;
    if (!fits) ++clipped;
    std::printf("%s: %d ", fits ? "fits" : "CLIPPED", id);
    print_utf8(kind);
    std::printf(" \"");
    print_utf8(shown);
    std::printf("\" %ld/%d\n", size.cx, room);
}

void hear(HWND control, int id) {
    if (!accessible_of) return;
    IAccessible* object = nullptr;
    if (FAILED(accessible_of(control, static_cast<DWORD>(OBJID_CLIENT), accessible_interface,
                             reinterpret_cast<void**>(&object))) ||
        !object) {
        std::printf("hears: %d (no accessible object)\n", id);
        ++unnamed;
        return;
    }
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    VARIANT role;
    role.vt = VT_EMPTY;
    object->get_accName(self, &name);
    object->get_accRole(self, &role);
    wchar_t role_words[128] = L"?";
    if (role.vt == VT_I4 && role_name) role_name(static_cast<DWORD>(role.lVal), role_words, 128);
    std::printf("hears: %d ", id);
    print_utf8(role_words);
    std::printf(" \"");
    if (name) print_utf8(name);
    std::printf("\"\n");
    if (!name || !*name) ++unnamed;
    if (name && release_text) release_text(name);
    object->Release();
}

// Another process's control: GetWindowText would not ask it.
void text_of(HWND control, wchar_t* text, int room) {
    text[0] = 0;
    SendMessageW(control, WM_GETTEXT, static_cast<WPARAM>(room), reinterpret_cast<LPARAM>(text));
}

// Every control's text is measured, those shown only at times (Save as
// administrator, Move the copy aside) too; only those shown are heard.
BOOL CALLBACK visit(HWND control, LPARAM) {
    static wchar_t kind[64], text[4096];
    GetClassNameW(control, kind, 64);
    text_of(control, text, 4096);
    int id = GetDlgCtrlID(control);
    LONG style = GetWindowLongW(control, GWL_STYLE);
    RECT inside;
    GetClientRect(control, &inside);
    int width = inside.right - inside.left;
    if (std::wcscmp(kind, L"Static") == 0) {
        measure(control, id, kind, text, width);
    } else if (std::wcscmp(kind, L"Button") == 0) {
        LONG type = style & BS_TYPEMASK;
        if (type == BS_GROUPBOX) measure(control, id, L"GroupBox", text, width - 2 * GetSystemMetrics(SM_CXEDGE) - 8);
        else if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX)
            measure(control, id, L"CheckBox", text, width - GetSystemMetrics(SM_CXMENUCHECK) - 4);
        else measure(control, id, kind, text, width - 2 * GetSystemMetrics(SM_CXEDGE) - 4);
    } else if (std::wcscmp(kind, L"ComboBox") == 0) {
        LRESULT count = SendMessageW(control, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            if (SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= 4096) continue;
            SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            measure(control, id, L"ComboBox entry", text, width - GetSystemMetrics(SM_CXVSCROLL) - 6);
        }
    }
    if ((style & WS_TABSTOP) && IsWindowVisible(control)) hear(control, id);
    return TRUE;
}

// The window within its monitor's work area (the screen less the taskbar).
void place() {
    RECT frame;
    GetWindowRect(window, &frame);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    bool inside = frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
                  frame.bottom <= work.bottom;
    if (!inside) ++off_screen;
    std::printf("screen: window %ld,%ld,%ld,%ld in work area %ld,%ld,%ld,%ld: %s\n", frame.left, frame.top, frame.right,
                frame.bottom, work.left, work.top, work.right, work.bottom, inside ? "on screen" : "OFF-SCREEN");
}

bool announced = false;
void CALLBACK on_event(HWINEVENTHOOK, DWORD event, HWND, LONG, LONG, DWORD, DWORD) {
    if (event == live_region_changed) announced = true;
}

void pump(DWORD milliseconds) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(50);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool announce = argc > 1 && std::strcmp(argv[1], "--announce") == 0;
    // Pixels as the window, aware of the DPI, has them; unaware, this
    // program would be given sizes scaled back to 96 DPI.
    SetProcessDPIAware();
    for (int i = 0; i < 120 && !window; ++i) {
        EnumWindows(find_window, 0);
        if (!window) Sleep(500);
    }
    if (!window) {
        std::printf("no settings window\n");
        return 2;
    }
    HMODULE accessibility = LoadLibraryW(L"oleacc.dll");
    HMODULE automation = LoadLibraryW(L"oleaut32.dll");
    if (accessibility) {
        accessible_of = reinterpret_cast<object_from_window>(
            reinterpret_cast<void*>(GetProcAddress(accessibility, "AccessibleObjectFromWindow")));
        role_name = reinterpret_cast<role_text>(reinterpret_cast<void*>(GetProcAddress(accessibility, "GetRoleTextW")));
    }
    if (automation)
        release_text = reinterpret_cast<free_string>(reinterpret_cast<void*>(GetProcAddress(automation, "SysFreeString")));
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EnumChildWindows(window, visit, 0);
    HDC screen = GetDC(nullptr);
    std::printf("dpi: %d\n", GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    place();
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof contrast;
    bool high_contrast = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                         (contrast.dwFlags & HCF_HIGHCONTRASTON);
    std::printf("high contrast: %s\n", high_contrast ? "on" : "off");
    if (announce) {
        HWINEVENTHOOK hook = SetWinEventHook(live_region_changed, live_region_changed, nullptr, on_event, 0, 0,
                                             WINEVENT_OUTOFCONTEXT);
        HWND label = GetDlgItem(window, label_field);
        static wchar_t before[1024];
        text_of(label, before, 1024);
        // A "/" in the label brings a warning of its own.
        SendMessageW(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Tools/Music"));
        pump(2000);
        SendMessageW(label, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(before));
        if (hook) UnhookWinEvent(hook);
        std::printf("announced: %s\n", announced ? "yes" : "no");
    }
    CoUninitialize();
    std::printf("%d clipped, %d off-screen, %d reached without a name\n", clipped, off_screen, unnamed);
    return clipped || off_screen || unnamed ? 1 : 0;
}
