/*
 * Saves the form's changes to the settings file, either in this process through save_settings or
 * through an elevated copy of this program started with "runas" and arguments "--save FILE
 * KEY=VALUE...", whose exit code becomes the save status. save first collects the differences,
 * then writes, then reports any failure in a box. On success it reloads the form from the file and
 * offers to move a VirtualStore copy aside. state.needs_rights, set here, decides whether the Save
 * as administrator button shows.
 */
#include "settings_window/saving.h"

#include <shellapi.h>

#include "platform/wide_text.h"
#include "settings_file/save.h"
#include "settings_file/system.h"
#include "settings_window/elevated_save.h"
#include "settings_window/form.h"
#include "settings_window/ids.h"
#include "settings_window/warnings_pane.h"
#include "settings_window/words.h"

namespace {

// One argument in quotes, as the command line's parser takes it apart: a
// quote is escaped, and so is each backslash that comes before a quote or
// the closing one.
void append_quoted(kvo::string8& line, const char* argument) {
    line.append("\"", kvo::whole_text);
    // Backslashes are counted rather than copied, because how many to write depends on what
    // follows them.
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
void save_as_administrator(HWND dialog, const char* file, const pending& p, save_report& report) {
    wchar_t program[MAX_PATH];
    // Starts this same program, whose main routes "--save" to save_from_arguments.
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    kvo::string8 arguments;
    arguments.assign("--save ", kvo::whole_text);
    append_quoted(arguments, file);
    // Each change becomes one quoted KEY=VALUE argument, so spaces or quotes in a value keep it a
    // single argument.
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
    // Keeps the process handle so the code can wait for the instance and read its exit code.
    run.fMask = SEE_MASK_NOCLOSEPROCESS;
    run.hwnd = dialog;
    run.lpVerb = L"runas";
    run.lpFile = program;
    run.lpParameters = parameters.get();
    run.nShow = SW_HIDE;
    if (!ShellExecuteExW(&run) || !run.hProcess) {
        DWORD error = GetLastError();
        report.reason.assign("", kvo::whole_text);
        // ERROR_CANCELLED is what the shell reports when the user declines the rights prompt.
        if (error == ERROR_CANCELLED) {
            append_words(window_message::prompt_cancelled, report.reason);
        } else {
            kvo::string8 message;
            settings_system::describe_error(error, message);
            append_words(window_message::elevated_not_started, report.reason, message.get_text());
        }
        report.status = save_failed;
        return;
    }
    WaitForSingleObject(run.hProcess, INFINITE);
    // Starts as save_failed, so an exit code that cannot be read counts as a failure.
    DWORD status = save_failed;
    GetExitCodeProcess(run.hProcess, &status);
    CloseHandle(run.hProcess);
    // Any exit code other than save_done or save_refused is taken as save_failed.
    report.status = status == save_done ? save_done : status == save_refused ? save_refused : save_failed;
    if (report.status != save_done) {
        report.reason.assign("", kvo::whole_text);
        append_words(status == save_refused ? window_message::elevated_refused : window_message::elevated_failed,
                     report.reason);
    }
}

}  // namespace

void move_copy_aside(HWND dialog, const char* copy) {
    kvo::string8 moved, reason;
    // On success, moved holds the copy's new name; on failure, reason holds the cause.
    if (settings_system::move_aside(copy, moved, reason))
        say_in_box(dialog, MB_OK, window_message::copy_moved, moved.get_text());
    else
        say_in_box(dialog, MB_ICONWARNING, window_message::copy_not_moved, reason.get_text());
}

// True when the file holds what the window shows afterwards.
__declspec(noinline) bool save(HWND dialog, window_state& state, bool as_administrator) {
    // With no player folder or file named, there is nothing to write to.
    if (!state.file.get_length()) {
        say_in_box(dialog, MB_ICONINFORMATION, window_message::choose_player_folder_first);
        return false;
    }
    pending p;
    collect(dialog, state, p);
    // No differences means the file already holds what the window shows, which counts as success.
    if (p.count == 0) return true;
    save_report report;
    if (as_administrator)
        save_as_administrator(dialog, state.file.get_text(), p, report);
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
        if (report.file_left_changed)
            say_in_box(dialog, MB_ICONWARNING, window_message::reason_alone, report.reason.get_text());
        else
            say_in_box(dialog, MB_ICONWARNING, window_message::nothing_saved, report.reason.get_text());
        show_warnings(dialog, state);
        return false;
    }
    // A successful save clears the need for rights, so the warnings pane stops reporting a failed
    // save.
    state.needs_rights = false;
    ShowWindow(GetDlgItem(dialog, IDC_SAVE_ADMIN), SW_HIDE);
    if (report.in_place)
        say_in_box(dialog, MB_ICONINFORMATION, window_message::saved_in_place);
    // Reloading makes state.loaded match the file, so a later collect finds no pending changes.
    load(dialog, state);
    kvo::string8 copy;
    if (settings_system::virtual_store_copy(state.file.get_text(), copy) &&
        say_in_box(dialog, MB_YESNO | MB_ICONQUESTION, window_message::move_copy_aside_now) == IDYES) {
        move_copy_aside(dialog, copy.get_text());
        // Moving the copy aside can change what reading the file returns, so the form is loaded
        // again.
        load(dialog, state);
    }
    // Warnings are rebuilt last, after every reload.
    show_warnings(dialog, state);
    return true;
}
