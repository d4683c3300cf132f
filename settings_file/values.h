// What the programs that write the settings file accept for each key the
// component reads (explorer/settings.h's table): the same rule for
// `krelvashimon-host set` and the settings window, so that nothing either
// writes surprises the component. Every value is UTF-8 without a line
// break; a text key holds at most its `longest` bytes in the system's ANSI
// code page (the component reads it so), a path key at most its `longest`
// characters (UTF-16 units) and no double quote, a choice key one of its
// choices (in any letter case where the key says so), a truth key 1 or 0.
#pragma once

#include <cstddef>

#include "explorer/settings.h"
#include "settings_file/messages.h"
#include "text/code_page.h"

// The key of that name (ASCII letter case ignored), or null.
const setting_key* known_key(const char* name);
// The known key a misspelt name most likely meant, or null when none is close.
const setting_key* nearest_known_key(const char* name);
// Levenshtein distance, ASCII letter case ignored; names over 64 bytes are
// never close to ours.
std::size_t distance_ignoring_case(const char* a, const char* b);

// Why value cannot be written under key, without the key ("a label holds at
// most 254 bytes in the system's ANSI code page; this one has 300"): a
// refusal's message, its inserts in the holder's texts; false when it can
// be written.
class value_refusal {
public:
    // ansi: the code page a label is read in.
    explicit value_refusal(const code_page& ansi) : ansi_(ansi) {}
    bool operator()(const setting_key& key, const char* value);
    const finding& why() const { return why_; }

private:
    const code_page& ansi_;
    finding why_{};
    decimal limit_{0}, count_{0};
    kvo::string8 list_;
};

// Whether value is choice, as the key compares them: in any letter case
// where the key says so.
bool same_choice(const setting_key& key, const char* value, const char* choice);
// Whether value is one of key's choices, as the key compares them.
bool is_offered(const setting_key& key, const char* value);
