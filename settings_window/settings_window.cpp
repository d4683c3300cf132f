// krelvashimon-settings.exe: the component's settings without a text
// editor. One control per key the component reads, warnings as the settings
// check words them, a Try button that opens Explorer with the request the
// component would make, and Save through the shared writer, which never
// loses a line of the file.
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
#include <shlobj.h>
#include <shobjidl.h>

#include <cstring>
#include <new>

#include "explorer/launch.h"
#include "explorer/settings.h"
#include "host/host_platform.h"
#include "host/settings_check.h"
#include "platform/platform.h"
#include "settings_file/save.h"
#include "settings_file/system.h"
#include "settings_file/values.h"
#include "settings_file/wide_text.h"
#include "settings_window/elevated_save.h"
#include "settings_window/ids.h"
#include "text/search.h"

namespace {

// ---- text between the window's UTF-16 and the shared code's UTF-8 ----

class utf8 {
public:
    explicit utf8(const wchar_t* wide) { utf8_from_wide(wide, text_); }
    const char* get() const { return text_.get_text(); }

private:
    kvo::string8 text_;
};

void control_text(HWND dialog, int id, kvo::string8& out) {
    HWND control = GetDlgItem(dialog, id);
    int units = GetWindowTextLengthW(control) + 1;
    growable<wchar_t> text;
    text.resize(static_cast<std::size_t>(units));
    GetWindowTextW(control, text.data(), units);
    out.assign(utf8(text.data()).get(), kvo::whole_text);
}

void set_control_text(HWND dialog, int id, const char* text) { SetDlgItemTextW(dialog, id, wide_text(text).get()); }

// ---- the choices each list offers, with the component's default marked ----

struct choice {
    const char* value;
    const wchar_t* shown;
};
const choice location_choices[] = {{"file", L"File"},
                                   {"edit", L"Edit"},
                                   {"view", L"View (default)"},
                                   {"playback", L"Playback"},
                                   {"help", L"Help"}};
const choice show_choices[] = {{"normal", L"Normal (default)"}, {"maximize", L"Maximized"}, {"minimize", L"Minimized"}};

// ---- the window's state ----

struct window_state {
    kvo::string8 file;  // the settings file, UTF-8; empty until a player folder is known
    // Each key's value as the file gives it (the default where it gives none).
    kvo::string8 loaded[6];
    kvo::string8 location_other, show_other;  // a value outside the lists, kept as an extra entry
    bool needs_rights = false;
};

window_state state;
const setting_key* const keys[6] = {&menu_key, &location_key, &path_key, &root_key, &folder_key, &show_key};

void fill_list(HWND dialog, int id, const choice* choices, std::size_t count, const char* value, kvo::string8& other) {
    HWND list = GetDlgItem(dialog, id);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    int selected = -1;
    for (std::size_t i = 0; i < count; ++i) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choices[i].shown));
        bool same = id == IDC_SHOW ? equals_ignoring_case(value, choices[i].value) : std::strcmp(value, choices[i].value) == 0;
        if (same) selected = static_cast<int>(i);
    }
    other.assign("", kvo::whole_text);
    if (selected < 0) {
        // What the file holds stays selectable, so that opening the window
        // changes nothing.
        other.assign(value, kvo::whole_text);
        kvo::string8 shown;
        shown.assign(value, kvo::whole_text);
        shown.append(" (as in the file)", kvo::whole_text);
        selected = static_cast<int>(SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide_text(shown.get_text()).get())));
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

const char* list_value(HWND dialog, int id, const choice* choices, std::size_t count, const kvo::string8& other) {
    LRESULT selected = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
    if (selected >= 0 && static_cast<std::size_t>(selected) < count) return choices[selected].value;
    return other.get_text();
}

// The value a control holds now, as it would be written.
void current_value(HWND dialog, std::size_t key, kvo::string8& out) {
    switch (key) {
    case 0: control_text(dialog, IDC_LABEL, out); return;
    case 1: out.assign(list_value(dialog, IDC_LOCATION, location_choices, 5, state.location_other), kvo::whole_text); return;
    case 2: control_text(dialog, IDC_PATH, out); return;
    case 3:
    case 4: {
        bool on = IsDlgButtonChecked(dialog, key == 3 ? IDC_ROOT : IDC_FOLDER) == BST_CHECKED;
        // Untouched, a value the component reads as off stays as written.
        bool was_on = std::strcmp(state.loaded[key].get_text(), "1") == 0;
        out.assign(on == was_on ? state.loaded[key].get_text() : on ? "1" : "0", kvo::whole_text);
        return;
    }
    default: {
        // "Maximize" in the file is what the list calls maximize: opening
        // the window changes nothing.
        const char* value = list_value(dialog, IDC_SHOW, show_choices, 3, state.show_other);
        if (equals_ignoring_case(value, state.loaded[5].get_text())) value = state.loaded[5].get_text();
        out.assign(value, kvo::whole_text);
        return;
    }
    }
}

// The keys whose controls differ from the file.
struct pending {
    kvo::string8 values[6];
    setting_change changes[6];
    std::size_t count = 0;
};

void collect(HWND dialog, pending& p) {
    p.count = 0;
    for (std::size_t k = 0; k < 6; ++k) {
        current_value(dialog, k, p.values[k]);
        if (std::strcmp(p.values[k].get_text(), state.loaded[k].get_text()) != 0)
            p.changes[p.count++] = setting_change{keys[k]->name, p.values[k].get_text()};
    }
}

__declspec(noinline) void load(HWND dialog) {
    set_control_text(dialog, IDC_FILE, state.file.get_length() ? state.file.get_text() : "Choose the player's folder.");
    for (std::size_t k = 0; k < 6; ++k) {
        if (!state.file.get_length()) {
            state.loaded[k].assign(keys[k]->fallback, kvo::whole_text);
            continue;
        }
        char* value = state.loaded[k].open_buffer(platform::utf8_bytes(platform::longest_text_read));
        platform::read_setting_text(settings_section, keys[k]->name, keys[k]->fallback, value,
                                    platform::longest_text_read, state.file.get_text());
        state.loaded[k].close_buffer();
    }
    set_control_text(dialog, IDC_LABEL, state.loaded[0].get_text());
    fill_list(dialog, IDC_LOCATION, location_choices, 5, state.loaded[1].get_text(), state.location_other);
    set_control_text(dialog, IDC_PATH, state.loaded[2].get_text());
    CheckDlgButton(dialog, IDC_ROOT, std::strcmp(state.loaded[3].get_text(), "1") == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_FOLDER, std::strcmp(state.loaded[4].get_text(), "1") == 0 ? BST_CHECKED : BST_UNCHECKED);
    fill_list(dialog, IDC_SHOW, show_choices, 3, state.loaded[5].get_text(), state.show_other);
}

void append_line(kvo::string8& shown, const char* line) {
    shown.append(line, kvo::whole_text);
    shown.append("\r\n", kvo::whole_text);
}

// What saving would change beyond the values: the encoding, the lines that
// then read otherwise, the header.
void describe_edit(const edit_result& result, const growable<std::uint8_t>& bytes, kvo::string8& shown) {
    if (result.after != result.before && bytes.size() > 0) {
        kvo::string8 conversion;
        describe_conversion(result, conversion);
        shown.append("On saving, ", kvo::whole_text);
        append_line(shown, conversion.get_text());
    }
    if (result.decoded_as_utf8) {
        kvo::string8 lines;
        lines_read_as_utf8(bytes.data(), bytes.size(), lines);
        append_line(shown, "The file has no byte-order mark and its text is UTF-8, which Windows read as ANSI; "
                           "saving reads these lines as UTF-8:");
        for (const char* line = lines.get_text(); *line;) {
            const char* end = std::strchr(line, '\n');
            shown.append(line, static_cast<std::size_t>(end - line));
            shown.append("\r\n", kvo::whole_text);
            line = end + 1;
        }
    }
    if (result.header_rewritten)
        append_line(shown, "On saving, the section's header becomes [krelvashimon]: Windows and Wine read the one "
                           "in the file differently.");
}

// The warnings the settings check gives for the file as it would be saved,
// and the button that moves a VirtualStore copy aside while there is one:
// the check runs on a copy with the pending changes made.
__declspec(noinline) void show_warnings(HWND dialog) {
    pending p;
    collect(dialog, p);
    kvo::string8 shown;
    for (std::size_t i = 0; i < p.count; ++i) {
        kvo::string8 why;
        refusal(*known_key(p.changes[i].key), p.changes[i].value, why);
        if (!why.get_length()) continue;
        shown.append("cannot save ", kvo::whole_text);
        shown.append(p.changes[i].key, kvo::whole_text);
        shown.append(": ", kvo::whole_text);
        shown.append(why.get_text(), kvo::whole_text);
        shown.append("\r\n", kvo::whole_text);
    }
    growable<std::uint8_t> bytes, edited;
    kvo::string8 reason, report;
    auto read = state.file.get_length() ? settings_system::read_file(state.file.get_text(), bytes, reason)
                                        : settings_system::read_status::missing;
    if (read != settings_system::read_status::read && read != settings_system::read_status::missing) {
        // Warnings about a file that cannot be read would be about nothing.
        append_line(shown, reason.get_text());
    } else if (file_refused(state.file.get_text(), bytes, reason)) {
        append_line(shown, reason.get_text());
    } else {
        if (p.count > 0) describe_edit(set_values(bytes.data(), bytes.size(), p.changes, p.count, edited), bytes, shown);
        else edited.append(bytes.data(), bytes.size());
        wchar_t folder[MAX_PATH], name[MAX_PATH + 40];
        DWORD units = GetTempPathW(MAX_PATH, folder);
        bool checked = false;
        if (units > 0 && units < MAX_PATH) {
            wsprintfW(name, L"%skrelvashimon-settings-%lu.ini", folder, GetCurrentProcessId());
            utf8 copy(name);
            settings_system::replace_outcome outcome;
            settings_system::replace_file(copy.get(), edited.data(), edited.size(), nullptr, outcome);
            checked = outcome.status == settings_system::replace_status::replaced;
            if (checked) {
                host_platform::capture_output(&report);
                check_settings(copy.get());
                host_platform::capture_output(nullptr);
                DeleteFileW(name);
            } else {
                reason.assign(outcome.reason.get_text(), kvo::whole_text);
            }
        } else {
            reason.assign("the folder for temporary files (TEMP) has no usable path", kvo::whole_text);
        }
        if (!checked) {
            shown.append("The warnings cannot be shown: their copy of the file cannot be written: ", kvo::whole_text);
            append_line(shown, reason.get_text());
        }
    }
    for (const char* line = report.get_text(); *line;) {
        const char* end = std::strchr(line, '\n');
        std::size_t length = end ? static_cast<std::size_t>(end - line) : std::strlen(line);
        if (length > 9 && std::strncmp(line, "warning: ", 9) == 0) {
            shown.append(line + 9, length - 9);
            shown.append("\r\n", kvo::whole_text);
        }
        line = end ? end + 1 : line + length;
    }
    kvo::string8 store;
    bool has_copy = state.file.get_length() && settings_system::virtual_store_copy(state.file.get_text(), store);
    ShowWindow(GetDlgItem(dialog, IDC_MOVE_ASIDE), has_copy ? SW_SHOW : SW_HIDE);
    if (has_copy) {
        shown.append("Windows keeps another copy of this file at ", kvo::whole_text);
        shown.append(store.get_text(), kvo::whole_text);
        shown.append("; ", kvo::whole_text);
        shown.append(settings_system::virtual_store_reader, kvo::whole_text);
        shown.append(" reads that copy, while this window and other programs read this file. After saving, move the "
                     "copy aside.\r\n",
                     kvo::whole_text);
    }
    if (state.needs_rights)
        shown.append("The last save failed. Where the folder needs administrator rights, use Save as administrator.\r\n",
                     kvo::whole_text);
    set_control_text(dialog, IDC_WARNINGS, shown.get_length() ? shown.get_text() : "No warnings.");
}

// ---- choosing a folder: the Vista dialog where there is one, else XP's ----

constexpr CLSID file_open_dialog_class = {0xDC1C5A9C, 0xE88A, 0x4DDE, {0xA5, 0xA1, 0x60, 0xF8, 0x2A, 0x20, 0xAE, 0xF7}};
constexpr IID file_open_dialog_interface = {0xD57C7288, 0xD4AD, 0x4768, {0xBE, 0x02, 0x9D, 0x96, 0x95, 0x32, 0xD9, 0x60}};
constexpr IID shell_item_interface = {0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE}};

bool pick_with_vista_dialog(HWND owner, const wchar_t* title, const wchar_t* start, wchar_t* chosen) {
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(file_open_dialog_class, nullptr, CLSCTX_INPROC_SERVER, file_open_dialog_interface,
                                reinterpret_cast<void**>(&dialog))))
        return false;
    bool picked = false;
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
    dialog->SetTitle(title);
    IShellItem* folder = nullptr;
    using parse_function = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);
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
            if (picked)
                lstrcpynW(chosen, path, MAX_PATH);
            else
                MessageBoxW(owner,
                            L"This folder's path is longer than 259 characters. Explorer opens no such folder, on "
                            L"any Windows: choose a folder with a shorter path, or reach it through a drive mapping "
                            L"or subst.",
                            L"krelvashimon settings", MB_OK | MB_ICONWARNING);
            CoTaskMemFree(path);
        }
        result->Release();
    }
    dialog->Release();
    return picked;
}

__declspec(noinline) bool pick_folder(HWND owner, const wchar_t* title, const wchar_t* start, wchar_t* chosen) {
    IFileOpenDialog* probe = nullptr;
    if (SUCCEEDED(CoCreateInstance(file_open_dialog_class, nullptr, CLSCTX_INPROC_SERVER, file_open_dialog_interface,
                                   reinterpret_cast<void**>(&probe)))) {
        probe->Release();
        return pick_with_vista_dialog(owner, title, start, chosen);
    }
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
    if (!list) return false;
    bool picked = SHGetPathFromIDListW(list, chosen) != FALSE;
    CoTaskMemFree(list);
    return picked;
}

// ---- saving ----

void report_box(HWND dialog, const char* first, const char* second, UINT style) {
    kvo::string8 text;
    text.assign(first, kvo::whole_text);
    text.append(second, kvo::whole_text);
    MessageBoxW(dialog, wide_text(text.get_text()).get(), L"krelvashimon settings", style);
}

// One argument in quotes, as the command line's parser takes it apart: a
// quote is escaped, and so is each backslash that comes before a quote or
// the closing one.
void append_quoted(kvo::string8& line, const char* argument) {
    line.append("\"", kvo::whole_text);
    std::size_t backslashes = 0;
    for (const char* c = argument;; ++c) {
        if (*c == '\\') {
            ++backslashes;
            continue;
        }
        bool before_quote = *c == '"' || *c == 0;
        for (std::size_t i = 0; i < (before_quote ? 2 * backslashes : backslashes); ++i) line.append("\\", 1);
        backslashes = 0;
        if (*c == 0) break;
        if (*c == '"') line.append("\\", 1);
        line.append(c, 1);
    }
    line.append("\"", kvo::whole_text);
}

// Saves through a second instance with administrator rights.
void save_as_administrator(HWND dialog, const pending& p, save_report& report) {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    kvo::string8 arguments;
    arguments.assign("--save ", kvo::whole_text);
    append_quoted(arguments, state.file.get_text());
    for (std::size_t i = 0; i < p.count; ++i) {
        kvo::string8 pair;
        pair.assign(p.changes[i].key, kvo::whole_text);
        pair.append("=", kvo::whole_text);
        pair.append(p.changes[i].value, kvo::whole_text);
        arguments.append(" ", kvo::whole_text);
        append_quoted(arguments, pair.get_text());
    }
    wide_text parameters(arguments.get_text());
    SHELLEXECUTEINFOW run = {};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_NOCLOSEPROCESS;
    run.hwnd = dialog;
    run.lpVerb = L"runas";
    run.lpFile = program;
    run.lpParameters = parameters.get();
    run.nShow = SW_HIDE;
    if (!ShellExecuteExW(&run) || !run.hProcess) {
        DWORD error = GetLastError();
        if (error == ERROR_CANCELLED) {
            report.reason.assign("the administrator prompt was cancelled", kvo::whole_text);
        } else {
            kvo::string8 message;
            settings_system::describe_error(error, message);
            report.reason.assign("the second instance, with administrator rights, did not start: ", kvo::whole_text);
            report.reason.append(message.get_text(), kvo::whole_text);
        }
        report.status = save_failed;
        return;
    }
    WaitForSingleObject(run.hProcess, INFINITE);
    DWORD status = save_failed;
    GetExitCodeProcess(run.hProcess, &status);
    CloseHandle(run.hProcess);
    report.status = status == save_done ? save_done : status == save_refused ? save_refused : save_failed;
    if (report.status != save_done)
        report.reason.assign(status == save_refused ? "the second instance, with administrator rights, refused to save "
                                                      "(its box said why)"
                                                    : "the second instance, with administrator rights, could not save "
                                                      "(its box said why)",
                             kvo::whole_text);
}

void move_copy_aside(HWND dialog, const char* copy) {
    kvo::string8 moved, reason;
    if (settings_system::move_aside(copy, moved, reason))
        report_box(dialog, "The copy is now ", moved.get_text(), MB_OK);
    else
        report_box(dialog, "The copy was not moved aside: ", reason.get_text(), MB_ICONWARNING);
}

// True when the file holds what the window shows afterwards.
__declspec(noinline) bool save(HWND dialog, bool as_administrator) {
    if (!state.file.get_length()) {
        report_box(dialog, "Choose the player's folder first.", "", MB_ICONINFORMATION);
        return false;
    }
    pending p;
    collect(dialog, p);
    if (p.count == 0) return true;
    save_report report;
    if (as_administrator)
        save_as_administrator(dialog, p, report);
    else
        save_settings(state.file.get_text(), p.changes, p.count, report);
    if (report.status != save_done) {
        // Administrator rights help only where access was denied; after a
        // try with them, the button stays for another. The elevated
        // instance saves only the settings file beside it.
        state.needs_rights = (report.for_want_of_rights || (as_administrator && state.needs_rights)) &&
                             saved_by_elevated_instance(state.file.get_text());
        ShowWindow(GetDlgItem(dialog, IDC_SAVE_ADMIN), state.needs_rights ? SW_SHOW : SW_HIDE);
        // A file left changed is said by the reason alone, whole.
        report_box(dialog, report.file_left_changed ? "" : "Nothing was saved: ", report.reason.get_text(),
                   MB_ICONWARNING);
        show_warnings(dialog);
        return false;
    }
    state.needs_rights = false;
    ShowWindow(GetDlgItem(dialog, IDC_SAVE_ADMIN), SW_HIDE);
    if (report.in_place)
        report_box(dialog, "Saved in place: the folder takes no new file, so the file was rewritten where it lies.", "",
                   MB_ICONINFORMATION);
    load(dialog);
    kvo::string8 copy;
    if (settings_system::virtual_store_copy(state.file.get_text(), copy) &&
        MessageBoxW(dialog,
                    L"Windows keeps an older copy of this file in VirtualStore, which a player whose manifest does "
                    L"not set requestedExecutionLevel reads instead when run without administrator rights. Move that "
                    L"copy aside now? (It is renamed, not deleted.)",
                    L"krelvashimon settings", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        move_copy_aside(dialog, copy.get_text());
        load(dialog);
    }
    show_warnings(dialog);
    return true;
}

// ---- the player's folder ----

// The folder of a player: it holds the settings file or a player's program.
__declspec(noinline) bool holds_player(const wchar_t* folder) {
    wchar_t settings[MAX_PATH + 24];
    wsprintfW(settings, L"%s\\krelvashimon.ini", folder);
    return GetFileAttributesW(settings) != INVALID_FILE_ATTRIBUTES || holds_program(folder);
}

__declspec(noinline) void use_folder(HWND dialog, const wchar_t* folder) {
    wchar_t file[MAX_PATH + 32];
    wsprintfW(file, L"%s%skrelvashimon.ini", folder, folder[lstrlenW(folder) - 1] == L'\\' ? L"" : L"\\");
    state.file.assign(utf8(file).get(), kvo::whole_text);
    SetDlgItemTextW(dialog, IDC_PLAYER_FOLDER, folder);
    load(dialog);
    show_warnings(dialog);
}

__declspec(noinline) void use_file(HWND dialog, const wchar_t* file) {
    wchar_t full[MAX_PATH];
    wchar_t* name = nullptr;
    if (!GetFullPathNameW(file, MAX_PATH, full, &name) || !name) return;
    state.file.assign(utf8(full).get(), kvo::whole_text);
    name[-1] = 0;
    SetDlgItemTextW(dialog, IDC_PLAYER_FOLDER, full);
    load(dialog);
    show_warnings(dialog);
}

__declspec(noinline) bool close_asks(HWND dialog) {
    pending p;
    collect(dialog, p);
    if (p.count == 0) return true;
    switch (MessageBoxW(dialog, L"Save changes?", L"krelvashimon settings", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return save(dialog, false);
    case IDNO: return true;
    default: return false;
    }
}

// Opens Explorer with the request the component would make from the
// values shown, built and sent by the component's own code.
__declspec(noinline) void try_request(HWND dialog) {
    pending p;
    collect(dialog, p);
    launch_request request;
    if (build_launch_request(p.values[3].get_text(), p.values[4].get_text(), p.values[5].get_text(),
                             p.values[2].get_text(), request))
        platform::shell_open(explorer_verb, explorer_file, request.parameters, request.show_command);
    else
        report_box(dialog, "Explorer cannot be asked for this folder: ", "the path is longer than 1023 characters.",
                   MB_ICONWARNING);
}

const wchar_t* first_argument = nullptr;

INT_PTR handle_message(HWND dialog, UINT message, WPARAM w) {
    switch (message) {
    case WM_INITDIALOG: {
        SendDlgItemMessageW(dialog, IDC_LABEL, EM_LIMITTEXT, longest_label, 0);
        SendDlgItemMessageW(dialog, IDC_PATH, EM_LIMITTEXT, longest_path_value, 0);
        // The mark Windows users know for "this asks for administrator
        // rights"; before Vista the button has none.
        SendDlgItemMessageW(dialog, IDC_SAVE_ADMIN, BCM_SETSHIELD, 0, TRUE);
        if (first_argument) {
            use_file(dialog, first_argument);
        } else {
            wchar_t own[MAX_PATH];
            GetModuleFileNameW(nullptr, own, MAX_PATH);
            *wcsrchr(own, L'\\') = 0;
            if (holds_player(own)) use_folder(dialog, own);
            else {
                load(dialog);
                show_warnings(dialog);
            }
        }
        SetFocus(GetDlgItem(dialog, IDC_LABEL));
        return FALSE;  // the focus is set
    }
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case IDC_LABEL:
        case IDC_PATH:
            if (HIWORD(w) == EN_CHANGE) show_warnings(dialog);
            return TRUE;
        case IDC_LOCATION:
        case IDC_SHOW:
            if (HIWORD(w) == CBN_SELCHANGE) show_warnings(dialog);
            return TRUE;
        case IDC_ROOT:
        case IDC_FOLDER: show_warnings(dialog); return TRUE;
        case IDC_PLAYER_BROWSE:
        case IDC_PATH_BROWSE: {
            bool player = LOWORD(w) == IDC_PLAYER_BROWSE;
            wchar_t start[MAX_PATH] = L"", chosen[MAX_PATH] = L"";
            GetDlgItemTextW(dialog, player ? IDC_PLAYER_FOLDER : IDC_PATH, start, MAX_PATH);
            if (!pick_folder(dialog, player ? L"The player's folder" : L"The folder Explorer opens", start, chosen))
                return TRUE;
            if (player) use_folder(dialog, chosen);
            else SetDlgItemTextW(dialog, IDC_PATH, chosen);
            return TRUE;
        }
        case IDC_TRY: try_request(dialog); return TRUE;
        case IDC_SAVE_ADMIN: save(dialog, true); return TRUE;
        case IDC_MOVE_ASIDE: {
            kvo::string8 copy;
            if (settings_system::virtual_store_copy(state.file.get_text(), copy)) move_copy_aside(dialog, copy.get_text());
            load(dialog);
            show_warnings(dialog);
            return TRUE;
        }
        case IDOK:
            save(dialog, false);
            return TRUE;
        case IDCANCEL:
            if (close_asks(dialog)) EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        if (close_asks(dialog)) EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

// Running out of memory ends the step at hand, never the program: the
// file is written only after every piece of the edit exists.
INT_PTR CALLBACK dialog_procedure(HWND dialog, UINT message, WPARAM w, LPARAM) {
    try {
        return handle_message(dialog, message, w);
    } catch (const std::bad_alloc&) {
        MessageBoxW(dialog, L"Out of memory: nothing was saved.", L"krelvashimon settings", MB_OK | MB_ICONERROR);
        return TRUE;
    }
}

}  // namespace

int main(int, char**) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments && count >= 2 && lstrcmpW(arguments[1], L"--save") == 0) return save_from_arguments(count, arguments);
    if (arguments && count >= 2) first_argument = arguments[1];
    InitCommonControls();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SETTINGS), nullptr, dialog_procedure, 0);
    CoUninitialize();
    return 0;
}
