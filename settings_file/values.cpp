/*
 * Checks setting names and values before they are written. known_key finds a name among
 * setting_keys ignoring letter case, and nearest_known_key suggests the closest one by edit
 * distance. value_refusal decides whether a value is refused and keeps why in why_. Its inserts
 * point into its own limit_, count_ and list_, so a finding holds only until the next call.
 */
#include "settings_file/values.h"

#include <cstring>

#include "explorer/launch.h"
#include "text/search.h"
#include "text/utf16_length.h"

// The edit distance keeps two rows of the table. A name over 64 characters gets the largest
// size_t, so it is never near anything. For example, "colr" and "Color" are 1 apart.
std::size_t distance_ignoring_case(const char* a, const char* b) {
    constexpr std::size_t longest = 64;
    std::size_t a_length = std::strlen(a), b_length = std::strlen(b);
    if (a_length > longest || b_length > longest) return ~std::size_t(0);
    std::size_t previous[longest + 1], current[longest + 1];
    for (std::size_t j = 0; j <= b_length; ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a_length; ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b_length; ++j) {
            std::size_t substitute = previous[j - 1] + (fold(a[i - 1]) == fold(b[j - 1]) ? 0 : 1);
            std::size_t remove = previous[j] + 1, insert = current[j - 1] + 1;
            current[j] = substitute < remove ? (substitute < insert ? substitute : insert)
                                             : (remove < insert ? remove : insert);
        }
        // The row just filled becomes the previous one for the next character of a.
        std::memcpy(previous, current, sizeof current);
    }
    return previous[b_length];
}

const setting_key* known_key(const char* name) {
    for (const setting_key* key : setting_keys)
        if (equals_ignoring_case(name, key->name)) return key;
    return nullptr;
}

const setting_key* nearest_known_key(const char* name) {
    const setting_key* nearest = nullptr;
    // Only distances 0 to 2 can win. The distance must also be below the key's own length, so a
    // two-letter key is never offered for an unrelated two-letter name. On a tie, the first key in
    // setting_keys stays, because the test is strict.
    std::size_t best = 3;
    for (const setting_key* key : setting_keys) {
        std::size_t distance = distance_ignoring_case(name, key->name);
        if (distance < best && distance < std::strlen(key->name)) {
            best = distance;
            nearest = key;
        }
    }
    return nearest;
}

bool same_choice(const setting_key& key, const char* value, const char* choice) {
    return key.any_letter_case ? equals_ignoring_case(value, choice) : std::strcmp(value, choice) == 0;
}

bool is_offered(const setting_key& key, const char* value) {
    for (std::size_t i = 0; i < key.choice_count; ++i)
        if (same_choice(key, value, key.choices[i].value)) return true;
    return false;
}

// Returns true when the value is refused. why_ is cleared first, so an accepted value leaves no
// message id from an earlier call.
bool value_refusal::operator()(const setting_key& key, const char* value) {
    why_ = finding{};
    why_.key = &key;
    auto refuse = [this](message id) {
        why_.id = id;
        return true;
    };
    if (std::strchr(value, '\r') || std::strchr(value, '\n')) return refuse(message::refused_line_break);
    std::uint32_t units = utf16_length(value);
    if (units == not_utf8) return refuse(message::refused_not_utf8);
    // utf16_length counts UTF-16 units, so zero here means an empty value.
    if (units == 0) return refuse(message::refused_empty);
    auto too_long = [this, &key](std::size_t length) {
        limit_ = decimal(key.longest);
        count_ = decimal(static_cast<std::uint32_t>(length));
        why_.inserts[0] = limit_.text();
        why_.inserts[1] = count_.text();
    };
    switch (key.kind) {
    case value_kind::text: {
        // The component reads the label into a buffer of bytes in the ANSI
        // code page; a longer one is cut, perhaps inside a character.
        std::size_t bytes = ansi_.lossy_length(value);
        // A label is measured in ANSI bytes, and a path in UTF-16 units.
        if (bytes <= key.longest) return false;
        too_long(bytes);
        return refuse(message::refused_label_length);
    }
    case value_kind::path:
        if (units > key.longest) {
            too_long(units);
            return refuse(message::refused_path_length);
        }
        return path_names_no_folder(value) && refuse(message::refused_path_quote);
    case value_kind::choice:
    case value_kind::truth:
        if (is_offered(key, value)) return false;
        list_.assign("", kvo::whole_text);
        append_choice_list(key, false, list_);
        why_.inserts[0] = list_.get_text();
        // A value the component compares by its letters is offered only as
        // the file must spell it.
        return refuse(key.kind == value_kind::choice && !key.any_letter_case ? message::refused_not_offered_lower_case
                                                                            : message::refused_not_offered);
    }
    // A kind the switch does not name is accepted.
    return false;
}
