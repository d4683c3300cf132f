#include "settings_file/values.h"

#include <cstring>

#include "explorer/launch.h"
#include "settings_file/document.h"
#include "text/search.h"
#include "text/utf16_length.h"

const setting_key* const known_keys[6] = {&menu_key, &location_key, &path_key, &root_key, &folder_key, &show_key};

namespace {

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

const char* const location_values[] = {"file", "edit", "playback", "view", "help", nullptr};
const char* const switch_values[] = {"1", "0", nullptr};
const char* const show_values[] = {"normal", "maximize", "minimize", nullptr};

void set_reason(kvo::string8& reason, const char* first, const char* second = "", const char* third = "") {
    reason.assign(first, kvo::whole_text);
    reason.append(second, kvo::whole_text);
    reason.append(third, kvo::whole_text);
}

// A count in decimal digits.
const char* decimal(unsigned value, char (&digits)[12]) {
    char* at = digits + sizeof digits - 1;
    *at = 0;
    do {
        *--at = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    return at;
}

void list_of(const char* const* values, kvo::string8& out) {
    out.assign("", kvo::whole_text);
    for (std::size_t i = 0; values[i]; ++i) {
        if (i > 0) out.append(values[i + 1] ? ", " : " or ", kvo::whole_text);
        out.append(values[i], kvo::whole_text);
    }
}

}  // namespace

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
        std::memcpy(previous, current, sizeof current);
    }
    return previous[b_length];
}

const setting_key* known_key(const char* name) {
    for (const setting_key* key : known_keys)
        if (equals_ignoring_case(name, key->name)) return key;
    return nullptr;
}

const setting_key* nearest_known_key(const char* name) {
    const setting_key* nearest = nullptr;
    std::size_t best = 3;
    for (const setting_key* key : known_keys) {
        std::size_t distance = distance_ignoring_case(name, key->name);
        if (distance < best && distance < std::strlen(key->name)) {
            best = distance;
            nearest = key;
        }
    }
    return nearest;
}

const char* const* offered_values(const setting_key& key) {
    if (&key == &location_key) return location_values;
    if (&key == &root_key || &key == &folder_key) return switch_values;
    if (&key == &show_key) return show_values;
    return nullptr;
}

void refusal(const setting_key& key, const char* value, kvo::string8& reason) {
    reason.assign("", kvo::whole_text);
    if (std::strchr(value, '\r') || std::strchr(value, '\n')) {
        set_reason(reason, "a value cannot hold a line break");
        return;
    }
    std::uint32_t units = utf16_length(value);
    if (units == not_utf8) {
        set_reason(reason, "the value is not UTF-8 text");
        return;
    }
    if (units == 0) {
        set_reason(reason, "the value is empty");
        return;
    }
    char digits[12];
    // The component reads the label into a buffer of bytes in the ANSI code
    // page; a longer one is cut, perhaps inside a character.
    std::size_t label_bytes = &key == &menu_key ? ansi_bytes(value) : 0;
    if (label_bytes > longest_label) {
        set_reason(reason, "a label holds at most 254 bytes in the system's ANSI code page; this one has ",
                   decimal(static_cast<std::uint32_t>(label_bytes), digits));
        return;
    }
    if (&key == &path_key && units > longest_path_value) {
        set_reason(reason, "a path is passed whole only up to 1023 characters; this one has ", decimal(units, digits));
        return;
    }
    if (&key == &path_key && path_names_no_folder(value)) {
        set_reason(reason, "a path cannot hold a double quote: no Windows folder name does, and the command would "
                           "open nothing");
        return;
    }
    const char* const* values = offered_values(key);
    if (!values) return;
    bool any_case = &key == &show_key;
    for (std::size_t i = 0; values[i]; ++i)
        if (any_case ? equals_ignoring_case(value, values[i]) : std::strcmp(value, values[i]) == 0) return;
    kvo::string8 list;
    list_of(values, list);
    set_reason(reason, "not ", list.get_text(), &key == &location_key ? " (in lower case)" : "");
}
