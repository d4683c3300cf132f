// The settings file "krelvashimon.ini" beside the host executable: the one
// table of its keys (name, default, read size, kind, limits and choices).
// Values are read afresh at every use; the file is never written.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "text/string8.h"

constexpr char settings_file_name[] = "krelvashimon.ini";
constexpr char settings_section[] = "krelvashimon";

// What a key's value is: how the component reads it, and so what the
// programs that write the file accept and how the settings window shows it.
enum class value_kind : std::uint8_t {
    text,    // free text: at most `longest` bytes in the ANSI code page
    path,    // a folder, :MyComputer or :Desktop: at most `longest` characters
    choice,  // one of `choices`
    truth,   // on for "1", off for anything else; written as 1 or 0
};

// A value the writing programs offer: as the file spells it, and the word
// the settings window shows for it.
struct key_choice {
    const char* value;
    const char* word;
};

struct setting_key {
    const char* name;
    const char* fallback;
    std::uint32_t read_size;  // bytes the component reads, terminator included
    value_kind kind;
    std::uint32_t longest;  // text: bytes in the ANSI code page; path: characters (UTF-16 units)
    const key_choice* choices;  // choice and truth: in the player's menu order; null otherwise
    std::uint8_t choice_count;
    bool any_letter_case;  // a choice matches whatever its letter case
};

inline constexpr key_choice location_choices[] = {
    {"file", "File"}, {"edit", "Edit"}, {"view", "View"}, {"playback", "Playback"}, {"help", "Help"}};
inline constexpr key_choice truth_choices[] = {{"1", "on"}, {"0", "off"}};
inline constexpr key_choice show_choices[] = {{"normal", "Normal"}, {"maximize", "Maximized"}, {"minimize", "Minimized"}};

// The component cuts a label at 254 bytes of the player's 8-bit text; a
// path passes whole up to 1023 characters.
inline constexpr setting_key menu_key{"menu", "Explorer", 255, value_kind::text, 254, nullptr, 0, false};
inline constexpr setting_key location_key{"location", "view", 255, value_kind::choice, 0, location_choices, 5, false};
inline constexpr setting_key path_key{"path", "C:\\", 1024, value_kind::path, 1023, nullptr, 0, false};
inline constexpr setting_key root_key{"root", "1", 1024, value_kind::truth, 0, truth_choices, 2, false};
inline constexpr setting_key folder_key{"folder", "1", 1024, value_kind::truth, 0, truth_choices, 2, false};
inline constexpr setting_key show_key{"show", "normal", 1024, value_kind::choice, 0, show_choices, 3, true};

// Every key the component reads, in the order the settings window shows
// them: the one list that the writing programs, the check and the window
// go through.
inline constexpr const setting_key* setting_keys[] = {&menu_key, &location_key, &path_key, &root_key, &folder_key, &show_key};

// Directory of the host executable, separator kept, + settings_file_name,
// in UTF-8; the bare file name when the directory cannot be found.
void compute_settings_path(kvo::string8& path);

// Reads key as the player's 8-bit text, with its own read size, into
// buffer, which holds at least that. Inline, so that the component holds
// only the names and defaults it reads, not the rest of the table.
inline void read_setting(const kvo::string8& settings_path, const setting_key& key, char* buffer) {
    platform::read_setting(settings_section, key.name, key.fallback, buffer, key.read_size, settings_path.get_text());
}
// Reads key as written, in UTF-8: read_units counts characters (UTF-16
// units), terminator included, and buffer holds
// platform::utf8_bytes(read_units). Returns the value's length in units.
inline std::uint32_t read_setting_text(const kvo::string8& settings_path, const setting_key& key, char* buffer,
                                       std::uint32_t read_units) {
    return platform::read_setting_text(settings_section, key.name, key.fallback, buffer, read_units,
                                       settings_path.get_text());
}
