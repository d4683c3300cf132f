// The six keys the component reads, and what the programs that write the
// settings file accept for each: the same rule for `krelvashimon-host set`
// and the settings window, so that nothing either writes surprises the
// component.
//
//   menu      the label, 1 to 254 characters (UTF-16 units);
//   location  file, edit, playback, view or help, in lower case;
//   root      0 or 1;
//   folder    0 or 1;
//   show      normal, maximize or minimize (letter case ignored);
//   path      1 to 1023 characters (UTF-16 units): a folder, :MyComputer
//             or :Desktop.
// Every value is UTF-8 without a line break.
#pragma once

#include <cstddef>

#include "explorer/settings.h"
#include "text/string8.h"

extern const setting_key* const known_keys[6];

// The key of that name (ASCII letter case ignored), or null.
const setting_key* known_key(const char* name);
// The known key a misspelt name most likely meant, or null when none is close.
const setting_key* nearest_known_key(const char* name);
// Levenshtein distance, ASCII letter case ignored; names over 64 bytes are
// never close to ours.
std::size_t distance_ignoring_case(const char* a, const char* b);

constexpr std::size_t longest_label = 254;  // bytes in the ANSI code page
constexpr std::size_t longest_path_value = 1023;

// Why value cannot be written under key, as one sentence without the key
// ("a label holds at most 254 bytes in the system's ANSI code page; this
// one has 300"); empty when it can.
void refusal(const setting_key& key, const char* value, kvo::string8& reason);

// The values a key offers, for menus and messages ("normal, maximize or
// minimize"); null for free text (menu, path).
const char* const* offered_values(const setting_key& key);
