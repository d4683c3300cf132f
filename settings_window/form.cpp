/*
 * Moves setting values between the settings window's controls and the settings file, key by key
 * through key_controls. load reads each key from the file into state.loaded, or takes the key's
 * fallback when no file is chosen, then shows it by kind: text and path in edit boxes, choices in
 * a list built by fill_list, truths as check boxes. collect later reads each control back through
 * current_value and records in pending only the keys whose value differs from state.loaded, so
 * load must run first. name_controls gives every control its sentence, inserting a field's default
 * where its label names one; a static_assert checks that pairing at compile time.
 */
#include "settings_window/form.h"

#include <cstring>

#include "platform/platform.h"
#include "platform/wide_text.h"
#include "settings_file/messages.h"
#include "settings_file/values.h"
#include "settings_window/ids.h"
#include "settings_window/words.h"

namespace {

// Converts once, at construction; get's pointer lives only as long as the object, so control_text
// copies it into out within the same expression.
class utf8 {
public:
    explicit utf8(const wchar_t* wide) { utf8_from_wide(wide, text_); }
    const char* get() const { return text_.get_text(); }

private:
    kvo::string8 text_;
};

void add_entry(HWND list, const char* text) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide_text(text).get()));
}

// A list of the key's choices, the component's default marked; what the
// file holds stays selectable, so that opening the window changes nothing.
void fill_list(HWND dialog, window_state& state, std::size_t k) {
    const setting_key& key = *key_controls[k].key;
    const char* value = state.loaded[k].get_text();
    HWND list = GetDlgItem(dialog, key_controls[k].control);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    int selected = -1;
    for (std::size_t i = 0; i < key.choice_count; ++i) {
        kvo::string8 shown;
        // The entry whose value equals the key's fallback byte for byte is shown inside the
        // choice_default sentence; the rest show their word alone. Entries are added in
        // key.choices order, so list index i is choice i.
        if (std::strcmp(key.choices[i].value, key.fallback) == 0)
            append_words(window_message::choice_default, shown, word(key.choices[i].word));
        else
            shown.assign(word(key.choices[i].word), kvo::whole_text);
        add_entry(list, shown.get_text());
        // If several choices match the value, the last one is selected.
        if (same_choice(key, value, key.choices[i].value)) selected = static_cast<int>(i);
    }
    // Cleared first, so that a value kept by an earlier load does not linger when this file's
    // value is one of the choices.
    state.other[k].assign("", kvo::whole_text);
    // Example: a key with 3 choices and a file value matching none of them gets a fourth entry at
    // index 3 quoting that value, and other[k] keeps it so current_value can write it back
    // unchanged.
    if (selected < 0) {
        state.other[k].assign(value, kvo::whole_text);
        kvo::string8 shown;
        append_words(window_message::choice_as_in_file, shown, value);
        add_entry(list, shown.get_text());
        selected = static_cast<int>(key.choice_count);
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Only the exact text 1 counts as on; 0, empty or any other text shows unchecked.
bool is_on(const char* value) { return std::strcmp(value, "1") == 0; }

// The value control k holds now, as it would be written.
void current_value(HWND dialog, const window_state& state, std::size_t k, kvo::string8& out) {
    const setting_key& key = *key_controls[k].key;
    const char* loaded = state.loaded[k].get_text();
    int control = key_controls[k].control;
    switch (key.kind) {
    case value_kind::text:
    case value_kind::path: control_text(dialog, control, out); return;
    case value_kind::truth: {
        // When the box differs from what was loaded, choices[0] is written for checked and
        // choices[1] for unchecked. Example: loaded "yes" is not "1", so it shows unchecked; left
        // so, on equals is_on(loaded) and "yes" is kept.
        bool on = IsDlgButtonChecked(dialog, control) == BST_CHECKED;
        // Untouched, a value the component reads as off stays as written.
        out.assign(on == is_on(loaded) ? loaded : on ? key.choices[0].value : key.choices[1].value, kvo::whole_text);
        return;
    }
    case value_kind::choice: {
        // CB_GETCURSEL gives a negative value when nothing is selected; that and the as-in-file
        // entry at index choice_count both take other[k], which is empty unless fill_list added
        // that entry.
        LRESULT selected = SendDlgItemMessageW(dialog, control, CB_GETCURSEL, 0, 0);
        const char* value = selected >= 0 && static_cast<std::size_t>(selected) < key.choice_count
                                ? key.choices[selected].value
                                : state.other[k].get_text();
        // "Maximize" in the file is what the list calls maximize: opening
        // the window changes nothing.
        if (same_choice(key, value, loaded)) value = loaded;
        out.assign(value, kvo::whole_text);
        return;
    }
    }
}

}  // namespace

// The +1 leaves room for the terminator GetWindowTextW writes; an empty control gives units 1 and
// an empty result.
void control_text(HWND dialog, int id, kvo::string8& out) {
    HWND control = GetDlgItem(dialog, id);
    int units = GetWindowTextLengthW(control) + 1;
    growable<wchar_t> text;
    text.resize(static_cast<std::size_t>(units));
    GetWindowTextW(control, text.data(), units);
    out.assign(utf8(text.data()).get(), kvo::whole_text);
}

// Builds the name a message uses for key's field from the text of its label control; if several
// entries share the key the last label wins, and with none the result is empty.
void field_name(HWND dialog, const setting_key& key, kvo::string8& out) {
    kvo::string8 label;
    for (std::size_t k = 0; k < key_control_count; ++k)
        if (key_controls[k].key == &key) control_text(dialog, key_controls[k].name, label);
    // The label up to its first parenthesis, "(" or a full-width one: that
    // opens the default, or in Japanese and Chinese the access key.
    const char* text = label.get_text();
    std::size_t end = 0;
    while (text[end] && text[end] != '(' && std::strncmp(text + end, "\xEF\xBC\x88", 3) != 0) ++end;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == ':')) --end;
    out.assign("", kvo::whole_text);
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] != '&') out.append(text + i, 1);
}

namespace {

// A key's default as its field's label names it: a choice's word, or the
// value.
const char* default_shown(const setting_key& key) {
    // Where no choice equals the fallback, as for text and path keys, the raw fallback is named.
    for (std::size_t i = 0; i < key.choice_count; ++i)
        if (std::strcmp(key.choices[i].value, key.fallback) == 0) return word(key.choices[i].word);
    return key.fallback;
}

// Each control that has a text, and its sentence.
struct control_words {
    std::uint8_t control;
    window_message words;
};
// The only source of control sentences; pairs_whole below requires each sentence from
// settings_file_label to cancel_button to appear here exactly once.
constexpr control_words named_controls[] = {
    {IDC_FILE_NAME, window_message::settings_file_label},
    {IDC_PLAYER_FOLDER_NAME, window_message::player_folder_label},
    {IDC_PLAYER_BROWSE, window_message::browse_for_player},
    {IDC_COMMAND_GROUP, window_message::command_group},
    {IDC_LABEL_NAME, window_message::label_label},
    {IDC_LOCATION_NAME, window_message::menu_label},
    {IDC_EXPLORER_GROUP, window_message::explorer_group},
    {IDC_PATH_NAME, window_message::folder_label},
    {IDC_PATH_BROWSE, window_message::browse_for_folder},
    {IDC_ROOT, window_message::root_box},
    {IDC_FOLDER, window_message::tree_box},
    {IDC_SHOW_NAME, window_message::window_label},
    {IDC_WARNINGS_NAME, window_message::warnings_label},
    {IDC_TRY, window_message::try_button},
    {IDC_SAVE_ADMIN, window_message::save_as_administrator_button},
    {IDC_MOVE_ASIDE, window_message::move_copy_aside_button},
    {IDOK, window_message::save_button},
    {IDCANCEL, window_message::cancel_button}};

// The field that control labels, where the label names the field's default;
// null for any other control (a check box names itself).
constexpr const key_control* labelled_field(int control) {
    // A label whose id is also its field's control is a check box naming itself, so it gets no
    // default.
    for (const auto& field : key_controls)
        if (field.name == control && field.control != field.name) return &field;
    return nullptr;
}

// What the checks below read of the English: whether a sentence has an insert.
constexpr const char* english_words[] = {
#define SETTINGS_WINDOW_MESSAGE_TEXT(id, english) english,
    SETTINGS_WINDOW_MESSAGES(SETTINGS_WINDOW_MESSAGE_TEXT)
#undef SETTINGS_WINDOW_MESSAGE_TEXT
};
// Looks for the placeholder %1 in the English sentence; used here only by the compile-time check
// in pairs_whole.
constexpr bool has_insert(window_message id) {
    for (const char* c = english_words[static_cast<std::size_t>(id)]; *c; ++c)
        if (c[0] == '%' && c[1] == '1') return true;
    return false;
}

constexpr std::size_t times_named(window_message words) {
    std::size_t times = 0;
    for (const auto& pair : named_controls) times += pair.words == words;
    return times;
}
constexpr std::size_t times_given_text(int control) {
    std::size_t times = 0;
    for (const auto& pair : named_controls) times += pair.control == control;
    return times;
}
// Every sentence of the dialog's controls (words.h's block from
// settings_file_label to cancel_button) names one control, which has no
// other; a label that names its field's default has a sentence with room
// for it, and no other sentence has an insert.
constexpr bool pairs_whole() {
    // The first loop requires each sentence id in the block to be used exactly once; the second
    // checks each table entry against its control's uniqueness and the insert rule.
    for (auto i = static_cast<std::size_t>(window_message::settings_file_label);
         i <= static_cast<std::size_t>(window_message::cancel_button); ++i)
        if (times_named(static_cast<window_message>(i)) != 1) return false;
    for (const auto& pair : named_controls)
        if (times_named(pair.words) != 1 || times_given_text(pair.control) != 1 ||
            has_insert(pair.words) != (labelled_field(pair.control) != nullptr))
            return false;
    return true;
}
// Adding a control or sentence without updating named_controls, or giving a plain sentence an
// insert, stops the build here.
static_assert(pairs_whole(), "each control with a text has a sentence of its own, with an insert where it names a default");

}  // namespace

void name_controls(HWND dialog) {
    kvo::string8 text;
    append_words(window_message::caption, text);
    SetWindowTextW(dialog, wide_text(text.get_text()).get());
    for (const auto& pair : named_controls) {
        const key_control* field = labelled_field(pair.control);
        text.assign("", kvo::whole_text);
        // A field's label gets its default as the %1 insert; other controls pass null, which
        // pairs_whole ensures their sentences never use.
        append_words(pair.words, text, field ? default_shown(*field->key) : nullptr);
        SetDlgItemTextW(dialog, pair.control, wide_text(text.get_text()).get());
    }
}

// Tells whether a notification means a field's value was edited; each kind answers only to its own
// notification, and controls outside key_controls give false.
bool value_changed(int control, int notification) {
    for (std::size_t k = 0; k < key_control_count; ++k) {
        if (key_controls[k].control != control) continue;
        switch (key_controls[k].key->kind) {
        case value_kind::text:
        case value_kind::path: return notification == EN_CHANGE;
        case value_kind::choice: return notification == CBN_SELCHANGE;
        case value_kind::truth: return notification == BN_CLICKED;
        }
    }
    return false;
}

// Keys whose longest is 0 get no limit; others cap typing at longest UTF-16 units.
void limit_fields(HWND dialog) {
    for (std::size_t k = 0; k < key_control_count; ++k)
        if (key_controls[k].key->longest)
            SendDlgItemMessageW(dialog, key_controls[k].control, EM_LIMITTEXT, key_controls[k].key->longest, 0);
}

__declspec(noinline) void load(HWND dialog, window_state& state) {
    // Without a file the file field shows a hint and every key starts at its fallback, so collect
    // finds no change until the user edits a field.
    if (state.file.get_length())
        SetDlgItemTextW(dialog, IDC_FILE, wide_text(state.file.get_text()).get());
    else {
        kvo::string8 hint;
        append_words(window_message::choose_player_folder, hint);
        SetDlgItemTextW(dialog, IDC_FILE, wide_text(hint.get_text()).get());
    }
    for (std::size_t k = 0; k < key_control_count; ++k) {
        const setting_key& key = *key_controls[k].key;
        if (!state.file.get_length()) {
            state.loaded[k].assign(key.fallback, kvo::whole_text);
        } else {
            // read_setting_text writes straight into the string's buffer, sized by utf8_bytes for
            // longest_text_read, with key.fallback given as the default; close_buffer ends that
            // direct writing.
            char* value = state.loaded[k].open_buffer(platform::utf8_bytes(platform::longest_text_read));
            platform::read_setting_text(settings_section, key.name, key.fallback, value, platform::longest_text_read,
                                        state.file.get_text());
            state.loaded[k].close_buffer();
        }
        int control = key_controls[k].control;
        switch (key.kind) {
        case value_kind::text:
        case value_kind::path: SetDlgItemTextW(dialog, control, wide_text(state.loaded[k].get_text()).get()); break;
        case value_kind::choice: fill_list(dialog, state, k); break;
        case value_kind::truth:
            CheckDlgButton(dialog, control, is_on(state.loaded[k].get_text()) ? BST_CHECKED : BST_UNCHECKED);
            break;
        }
    }
}

// Each change points into p.values, so it stays valid only while p lives and until the next
// collect; a key is listed only when its value differs byte for byte from state.loaded.
void collect(HWND dialog, const window_state& state, pending& p) {
    p.count = 0;
    for (std::size_t k = 0; k < key_control_count; ++k) {
        current_value(dialog, state, k, p.values[k]);
        if (std::strcmp(p.values[k].get_text(), state.loaded[k].get_text()) != 0)
            p.changes[p.count++] = setting_change{key_controls[k].key->name, p.values[k].get_text()};
    }
}

// The value collect read for key, or key.fallback for a key without a control.
const char* pending::value_of(const setting_key& key) const {
    for (std::size_t k = 0; k < key_control_count; ++k)
        if (key_controls[k].key == &key) return values[k].get_text();
    return key.fallback;
}
