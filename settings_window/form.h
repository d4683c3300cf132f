// The window's form: one control per key the component reads, from the
// table below, and the values they hold against the file's.
#pragma once

#include <windows.h>

#include <cstddef>

#include "explorer/settings.h"
#include "settings_file/document.h"
#include "settings_window/ids.h"
#include "text/string8.h"

// The control that shows each key; its kind follows the key's: an edit
// field for text and a path, a list for a choice, a check box for a truth.
struct key_control {
    int control;
    int name;  // the control that names it: its label, or a check box itself
    const setting_key* key;
};
inline constexpr key_control key_controls[] = {
    {IDC_LABEL, IDC_LABEL_NAME, &menu_key}, {IDC_LOCATION, IDC_LOCATION_NAME, &location_key},
    {IDC_PATH, IDC_PATH_NAME, &path_key},   {IDC_ROOT, IDC_ROOT, &root_key},
    {IDC_FOLDER, IDC_FOLDER, &folder_key},  {IDC_SHOW, IDC_SHOW_NAME, &show_key}};
constexpr std::size_t key_control_count = sizeof key_controls / sizeof key_controls[0];

// What the dialog holds beside its controls; the dialog keeps it and hands
// it to whatever reads or changes it.
struct window_state {
    kvo::string8 file;  // the settings file, UTF-8; empty until a player folder is known
    // Each key's value as the file gives it (the default where it gives none).
    kvo::string8 loaded[key_control_count];
    // A value outside a list's choices, kept as an extra entry of the list.
    kvo::string8 other[key_control_count];
    bool needs_rights = false;
};

// Gives the window and its controls their texts in the chosen language.
void name_controls(HWND dialog);

// The text of a control, UTF-8.
void control_text(HWND dialog, int id, kvo::string8& out);
// The name of key's field as the window labels it, without its access key,
// default and colon ("Label").
void field_name(HWND dialog, const setting_key& key, kvo::string8& out);

// Whether a control's notification means that a key's value changed.
bool value_changed(int control, int notification);

// Reads the file (the defaults without one) into state and the controls.
void load(HWND dialog, window_state& state);
// Sets each field's longest value.
void limit_fields(HWND dialog);

// The keys whose controls differ from the file.
struct pending {
    kvo::string8 values[key_control_count];
    setting_change changes[key_control_count];
    std::size_t count = 0;
    // The value key's control holds now, as it would be written.
    const char* value_of(const setting_key& key) const;
};
void collect(HWND dialog, const window_state& state, pending& p);
