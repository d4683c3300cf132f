/*
 * Lets the user choose a folder and puts its path in a caller's buffer of MAX_PATH units.
 * pick_folder first creates the COM file-open dialog object only to see whether it exists, then
 * either runs pick_with_vista_dialog or falls back to SHBrowseForFolderW. The newer path asks for
 * file-system folders only, opens at start when one is given, and refuses a path too long for the
 * buffer.
 */
#include "settings_window/folder_picker.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "settings_file/messages.h"
#include "settings_window/words.h"

namespace {

constexpr CLSID file_open_dialog_class = {0xDC1C5A9C, 0xE88A, 0x4DDE, {0xA5, 0xA1, 0x60, 0xF8, 0x2A, 0x20, 0xAE, 0xF7}};
constexpr IID file_open_dialog_interface = {0xD57C7288, 0xD4AD, 0x4768, {0xBE, 0x02, 0x9D, 0x96, 0x95, 0x32, 0xD9, 0x60}};
constexpr IID shell_item_interface = {0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE}};

// Returns true only when a path shorter than MAX_PATH units was copied into chosen; a cancelled
// Show or a failed GetResult or GetDisplayName leaves picked false and chosen untouched.
bool pick_with_vista_dialog(HWND owner, const wchar_t* title, const wchar_t* start, wchar_t* chosen) {
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(file_open_dialog_class, nullptr, CLSCTX_INPROC_SERVER, file_open_dialog_interface,
                                reinterpret_cast<void**>(&dialog))))
        return false;
    bool picked = false;
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // Keeps the dialog's existing options and adds folder picking and file-system-only, so that
    // SIGDN_FILESYSPATH below yields a real path.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
    dialog->SetTitle(title);
    IShellItem* folder = nullptr;
    using parse_function = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);
    // Looked up at run time rather than linked, so the program still loads where shell32 lacks
    // this export; without it the dialog opens at its own default folder.
    auto parse = reinterpret_cast<parse_function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"shell32.dll"), "SHCreateItemFromParsingName")));
    if (start[0] && parse && SUCCEEDED(parse(start, nullptr, shell_item_interface, reinterpret_cast<void**>(&folder)))) {
        dialog->SetFolder(folder);
        folder->Release();
    }
    IShellItem* result = nullptr;
    if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&result))) {
        PWSTR path = nullptr;
        if (SUCCEEDED(result->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
            // Cut, the path would name another folder: a longer one is refused.
            picked = lstrlenW(path) < MAX_PATH;
            // With MAX_PATH of 260, a path of 259 units fits with its terminator; one of 260 or
            // more is refused, and the box names 259 as the limit.
            if (picked)
                lstrcpynW(chosen, path, MAX_PATH);
            else
                say_in_box(owner, MB_OK | MB_ICONWARNING, window_message::path_beyond_explorer,
                           decimal(MAX_PATH - 1).text());
            // The string comes from COM's task allocator, so it is freed with CoTaskMemFree on
            // both branches.
            CoTaskMemFree(path);
        }
        result->Release();
    }
    dialog->Release();
    return picked;
}

}  // namespace

// The probe only tests that the dialog class can be created; it is released at once and
// pick_with_vista_dialog creates its own instance.
__declspec(noinline) bool pick_folder(HWND owner, const wchar_t* title, const wchar_t* start, wchar_t* chosen) {
    IFileOpenDialog* probe = nullptr;
    if (SUCCEEDED(CoCreateInstance(file_open_dialog_class, nullptr, CLSCTX_INPROC_SERVER, file_open_dialog_interface,
                                   reinterpret_cast<void**>(&probe)))) {
        probe->Release();
        return pick_with_vista_dialog(owner, title, start, chosen);
    }
    // Fallback browse dialog, limited to file-system folders; start is not passed to it.
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
    if (!list) return false;
    // False when the chosen item has no file-system path; the item list is freed either way.
    bool picked = SHGetPathFromIDListW(list, chosen) != FALSE;
    CoTaskMemFree(list);
    return picked;
}
