#include "settings_window/warnings_pane.h"

#include <oleacc.h>

#include <cstring>

#include "platform/wide_text.h"
#include "settings_file/findings.h"
#include "settings_file/save.h"
#include "settings_file/system.h"
#include "settings_file/values.h"
#include "settings_window/form.h"
#include "settings_window/ids.h"
#include "settings_window/words.h"

namespace {

// Active Accessibility's property service; UI Automation's LiveSetting
// property and its change event, which older headers lack.
constexpr GUID property_services_class = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID property_services_interface = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID live_setting_property = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr DWORD live_region_changed = 0x8019;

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
        append_line(shown, conversion.get_text());
    }
    if (result.decoded_as_utf8) {
        kvo::string8 lines, line;
        lines_read_as_utf8(bytes.data(), bytes.size(), settings_system::ansi_code_page(), lines);
        const char* encoding = encoding_name(result.after);
        append_message(sentence(message::saved_from_utf8), &encoding, 1, 0, line);
        append_line(shown, line.get_text());
        for (const char* at = lines.get_text(); *at;) {
            const char* end = std::strchr(at, '\n');
            shown.append(at, static_cast<std::size_t>(end - at));
            shown.append("\r\n", kvo::whole_text);
            at = end + 1;
        }
    }
    if (result.header_rewritten) {
        kvo::string8 line;
        const char* section = settings_section;
        append_message(sentence(message::header_rewritten), &section, 1, 0, line);
        append_line(shown, line.get_text());
    }
}

}  // namespace

// Outside the anonymous namespace: a polymorphic class there would carry a
// hash of the source file's path in its type name, and the program would
// differ with the folder it is built in.
namespace warnings_output {

// The warnings, a line each; notes say what this build cannot judge and
// are left out.
class shown_findings final : public finding_sink {
public:
    explicit shown_findings(kvo::string8& shown) : shown_(shown) {}
    void warning(const finding& found) override {
        append_finding(found, shown_);
        shown_.append("\r\n", kvo::whole_text);
    }
    void note(const finding&) override {}

private:
    kvo::string8& shown_;
};

}  // namespace warnings_output

namespace {

// The findings about the edited bytes: they are checked as a copy in the
// folder for temporary files, read as the component reads the file.
void show_findings(const growable<std::uint8_t>& edited, kvo::string8& shown) {
    kvo::string8 reason;
    wchar_t folder[MAX_PATH], name[MAX_PATH + 40];
    DWORD units = GetTempPathW(MAX_PATH, folder);
    if (units > 0 && units < MAX_PATH) {
        wsprintfW(name, L"%skrelvashimon-settings-%lu.ini", folder, GetCurrentProcessId());
        kvo::string8 copy;
        utf8_from_wide(name, copy);
        settings_system::replace_outcome outcome;
        settings_system::replace_file(copy.get_text(), edited.data(), edited.size(), nullptr, outcome);
        if (outcome.status == settings_system::replace_status::replaced) {
            settings_in_effect settings(copy.get_text());
            warnings_output::shown_findings findings(shown);
            find_problems(copy.get_text(), edited, settings, findings);
            DeleteFileW(name);
            return;
        }
        reason.assign(outcome.reason.get_text(), kvo::whole_text);
    } else {
        append_words(window_message::no_temporary_folder, reason);
    }
    kvo::string8 line;
    append_words(window_message::warnings_without_copy, line, reason.get_text());
    append_line(shown, line.get_text());
}

}  // namespace

__declspec(noinline) void show_warnings(HWND dialog, const window_state& state) {
    pending p;
    collect(dialog, state, p);
    kvo::string8 shown;
    const code_page& ansi = settings_system::ansi_code_page();
    value_refusal refused(ansi);
    for (std::size_t i = 0; i < p.count; ++i) {
        const setting_key& key = *known_key(p.changes[i].key);
        if (!refused(key, p.changes[i].value)) continue;
        kvo::string8 why, name, line;
        append_finding(refused.why(), why);
        field_name(dialog, key, name);
        append_words(window_message::cannot_save_field, line, name.get_text(), why.get_text());
        append_line(shown, line.get_text());
    }
    growable<std::uint8_t> bytes, edited;
    kvo::string8 reason;
    auto read = state.file.get_length() ? settings_system::read_file(state.file.get_text(), bytes, reason)
                                        : settings_system::read_status::missing;
    if (read != settings_system::read_status::read && read != settings_system::read_status::missing) {
        // Warnings about a file that cannot be read would be about nothing.
        append_line(shown, reason.get_text());
    } else if (file_refused(state.file.get_text(), bytes, reason)) {
        append_line(shown, reason.get_text());
    } else {
        if (p.count > 0)
            describe_edit(set_values(bytes.data(), bytes.size(), p.changes, p.count, ansi, edited), bytes, shown);
        else
            edited.append(bytes.data(), bytes.size());
        show_findings(edited, shown);
    }
    kvo::string8 store;
    bool has_copy = state.file.get_length() && settings_system::virtual_store_copy(state.file.get_text(), store);
    ShowWindow(GetDlgItem(dialog, IDC_MOVE_ASIDE), has_copy ? SW_SHOW : SW_HIDE);
    if (has_copy) {
        kvo::string8 line;
        const char* copy = store.get_text();
        append_message(sentence(message::virtual_store_copy), &copy, 1, 0, line);
        append_line(shown, line.get_text());
    }
    if (state.needs_rights) {
        kvo::string8 line;
        append_words(window_message::last_save_failed, line);
        append_line(shown, line.get_text());
    }
    if (!shown.get_length()) append_words(window_message::no_warnings, shown);
    kvo::string8 before;
    control_text(dialog, IDC_WARNINGS, before);
    if (std::strcmp(before.get_text(), shown.get_text()) == 0) return;
    HWND pane = GetDlgItem(dialog, IDC_WARNINGS);
    SetWindowTextW(pane, wide_text(shown.get_text()).get());
    NotifyWinEvent(live_region_changed, pane, OBJID_CLIENT, CHILDID_SELF);
}

void announce_warnings(HWND dialog) {
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(property_services_class, nullptr, CLSCTX_INPROC_SERVER, property_services_interface,
                                reinterpret_cast<void**>(&services))))
        return;
    VARIANT polite;
    polite.vt = VT_I4;
    polite.lVal = 1;  // Polite: read when the reader is done with what it says
    services->SetHwndProp(GetDlgItem(dialog, IDC_WARNINGS), static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                          live_setting_property, polite);
    services->Release();
}
