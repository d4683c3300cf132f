// krelvashimon-settings.exe: the component's settings without a text
// editor. One control per key the component reads (form.h), the warnings
// that the settings check finds (warnings_pane.h), a Try button that opens
// Explorer with the request the component would make, and Save through the
// shared writer, which never loses a line of the file (saving.h). This file
// holds the dialog procedure.
//
//   krelvashimon-settings [SETTINGS_FILE]
//   krelvashimon-settings --save SETTINGS_FILE KEY=VALUE...   (the elevated
//       second instance behind "Save as administrator": saves and exits
//       with the status of `krelvashimon-host set`)
//
// Functions with large frames are kept out of line, so that no frame needs
// a stack probe.
//
// Without a file, the settings file lies in the player's folder: the folder
// of this program when it holds the settings file or a player's .exe.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <new>

#include "explorer/launch.h"
#include "platform/dll_search.h"
#include "platform/exit_status.h"
#include "platform/platform.h"
#include "platform/wide_text.h"
#include "settings_file/messages.h"
#include "settings_file/system.h"
#include "settings_window/elevated_save.h"
#include "settings_window/folder_picker.h"
#include "settings_window/form.h"
#include "settings_window/ids.h"
#include "settings_window/language.h"
#include "settings_window/saving.h"
#include "settings_window/warnings_pane.h"
#include "settings_window/words.h"

namespace {

// The folder of a player: it holds the settings file or a player's program.
__declspec(noinline) bool holds_player(const wchar_t* folder) {
    wchar_t settings[MAX_PATH + 24];
    wsprintfW(settings, L"%s\\krelvashimon.ini", folder);
    return GetFileAttributesW(settings) != INVALID_FILE_ATTRIBUTES || holds_program(folder);
}

__declspec(noinline) void use_folder(HWND dialog, window_state& state, const wchar_t* folder) {
    wchar_t file[MAX_PATH + 32];
    wsprintfW(file, L"%s%skrelvashimon.ini", folder, folder[lstrlenW(folder) - 1] == L'\\' ? L"" : L"\\");
    utf8_from_wide(file, state.file);
    SetDlgItemTextW(dialog, IDC_PLAYER_FOLDER, folder);
    load(dialog, state);
    show_warnings(dialog, state);
}

__declspec(noinline) void use_file(HWND dialog, window_state& state, const wchar_t* file) {
    wchar_t full[MAX_PATH];
    wchar_t* name = nullptr;
    if (!GetFullPathNameW(file, MAX_PATH, full, &name) || !name) return;
    utf8_from_wide(full, state.file);
    name[-1] = 0;
    SetDlgItemTextW(dialog, IDC_PLAYER_FOLDER, full);
    load(dialog, state);
    show_warnings(dialog, state);
}

__declspec(noinline) bool close_asks(HWND dialog, window_state& state) {
    pending p;
    collect(dialog, state, p);
    if (p.count == 0) return true;
    switch (say_in_box(dialog, MB_YESNOCANCEL | MB_ICONQUESTION, window_message::save_changes)) {
    case IDYES: return save(dialog, state, false);
    case IDNO: return true;
    default: return false;
    }
}

// Opens Explorer with the request the component would make from the
// values shown, built and sent by the component's own code.
__declspec(noinline) void try_request(HWND dialog, const window_state& state) {
    pending p;
    collect(dialog, state, p);
    launch_request request;
    if (build_launch_request(p.value_of(root_key), p.value_of(folder_key), p.value_of(show_key), p.value_of(path_key),
                             request))
        platform::shell_open(explorer_verb, explorer_file, request.parameters, request.show_command);
    else
        say_in_box(dialog, MB_ICONWARNING, window_message::path_not_passed, decimal(path_key.longest).text());
}

// WM_DPICHANGED, sent from Windows 8.1 on when the window's monitor or its
// scale changes.
constexpr UINT dpi_changed = 0x02E0;

// The title bar's and Alt+Tab's icons, each the size Windows draws it at
// the window's DPI. Windows 10 1607 and later give each window its DPI;
// older systems (and Wine, one scale for all) give their metrics at the
// system's, which is then the window's. Both calls are looked up, since
// Windows XP lacks them.
__declspec(noinline) void set_icons(HWND dialog) {
    using dpi_of_window = UINT(WINAPI*)(HWND);
    using metric_for_dpi = int(WINAPI*)(int, UINT);
    HMODULE user = GetModuleHandleW(L"user32.dll");
    auto dpi_of = reinterpret_cast<dpi_of_window>(reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")));
    auto metric = reinterpret_cast<metric_for_dpi>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetSystemMetricsForDpi")));
    UINT dpi = dpi_of && metric ? dpi_of(dialog) : 0;
    static const int sizes[2][2] = {{ICON_SMALL, SM_CXSMICON}, {ICON_BIG, SM_CXICON}};
    for (const auto& kind : sizes) {
        int size = dpi ? metric(kind[1], dpi) : GetSystemMetrics(kind[1]);
        HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, size, size, 0);
        LRESULT before = SendMessageW(dialog, WM_SETICON, static_cast<WPARAM>(kind[0]), reinterpret_cast<LPARAM>(icon));
        if (before) DestroyIcon(reinterpret_cast<HICON>(before));
    }
}

// The dialog's own: the form's state, and the file named on the command
// line (null without one).
struct settings_dialog {
    window_state state;
    const wchar_t* file_argument;
};

INT_PTR handle_message(HWND dialog, settings_dialog& kept, UINT message, WPARAM w) {
    window_state& state = kept.state;
    switch (message) {
    case WM_INITDIALOG: {
        set_icons(dialog);
        name_controls(dialog);
        announce_warnings(dialog);
        limit_fields(dialog);
        // The mark Windows users know for "this asks for administrator
        // rights"; before Vista the button has none.
        SendDlgItemMessageW(dialog, IDC_SAVE_ADMIN, BCM_SETSHIELD, 0, TRUE);
        if (kept.file_argument) {
            use_file(dialog, state, kept.file_argument);
        } else {
            wchar_t own[MAX_PATH];
            GetModuleFileNameW(nullptr, own, MAX_PATH);
            *wcsrchr(own, L'\\') = 0;
            if (holds_player(own)) use_folder(dialog, state, own);
            else {
                load(dialog, state);
                show_warnings(dialog, state);
            }
        }
        SetFocus(GetDlgItem(dialog, IDC_LABEL));
        return FALSE;  // the focus is set
    }
    case WM_COMMAND:
        if (value_changed(LOWORD(w), HIWORD(w))) {
            show_warnings(dialog, state);
            return TRUE;
        }
        switch (LOWORD(w)) {
        case IDC_PLAYER_BROWSE:
        case IDC_PATH_BROWSE: {
            bool player = LOWORD(w) == IDC_PLAYER_BROWSE;
            wchar_t start[MAX_PATH] = L"", chosen[MAX_PATH] = L"";
            GetDlgItemTextW(dialog, player ? IDC_PLAYER_FOLDER : IDC_PATH, start, MAX_PATH);
            kvo::string8 title;
            append_words(player ? window_message::player_folder_title : window_message::explorer_folder_title, title);
            if (!pick_folder(dialog, wide_text(title.get_text()).get(), start, chosen)) return TRUE;
            if (player) use_folder(dialog, state, chosen);
            else SetDlgItemTextW(dialog, IDC_PATH, chosen);
            return TRUE;
        }
        case IDC_TRY: try_request(dialog, state); return TRUE;
        case IDC_SAVE_ADMIN: save(dialog, state, true); return TRUE;
        case IDC_MOVE_ASIDE: {
            kvo::string8 copy;
            if (settings_system::virtual_store_copy(state.file.get_text(), copy)) move_copy_aside(dialog, copy.get_text());
            load(dialog, state);
            show_warnings(dialog, state);
            return TRUE;
        }
        case IDOK:
            save(dialog, state, false);
            return TRUE;
        case IDCANCEL:
            if (close_asks(dialog, state)) EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        if (close_asks(dialog, state)) EndDialog(dialog, 0);
        return TRUE;
    case dpi_changed:
        // Per-monitor awareness (version 2) lets the dialog manager lay the
        // dialog out again at the new scale, fonts and controls: it draws
        // nothing in pixels of its own but the icons. FALSE leaves the
        // rest to the dialog manager. Wine has one scale and never sends it.
        set_icons(dialog);
        return FALSE;
    }
    return FALSE;
}

// Running out of memory ends the step at hand, never the program: the
// file is written only after every piece of the edit exists.
INT_PTR CALLBACK dialog_procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    // The dialog is handed its own with WM_INITDIALOG and keeps it; the
    // few messages before that are left to the dialog manager.
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, l);
    auto kept = reinterpret_cast<settings_dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!kept) return FALSE;
    try {
        return handle_message(dialog, *kept, message, w);
    } catch (const std::bad_alloc&) {
        say_in_box(dialog, MB_OK | MB_ICONERROR, window_message::out_of_memory);
        return TRUE;
    }
}

}  // namespace

int main(int, char**) {
    limit_dll_search();
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    // The elevated instance loads no language file: it speaks English.
    if (arguments && count >= 2 && lstrcmpW(arguments[1], L"--save") == 0) return save_from_arguments(count, arguments);
    choose_language();
    settings_dialog kept{{}, arguments && count >= 2 ? arguments[1] : nullptr};
    InitCommonControls();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SETTINGS), nullptr, dialog_procedure,
                    reinterpret_cast<LPARAM>(&kept));
    CoUninitialize();
    return exit_status::success;
}
