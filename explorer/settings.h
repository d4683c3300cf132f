// The settings file "krelvashimon.ini" beside the host executable: its keys,
// their defaults and read sizes.
// Values are read afresh at every use; the file is never written.
#pragma once

#include <cstdint>

#include "text/string8.h"

constexpr char settings_file_name[] = "krelvashimon.ini";
constexpr char settings_section[] = "krelvashimon";

struct setting_key {
    const char* name;
    const char* fallback;
    std::uint32_t read_size;  // bytes, terminator included
};

constexpr setting_key menu_key{"menu", "Explorer", 255};
constexpr setting_key location_key{"location", "view", 255};
constexpr setting_key root_key{"root", "1", 1024};
constexpr setting_key folder_key{"folder", "1", 1024};
constexpr setting_key show_key{"show", "normal", 1024};
constexpr setting_key path_key{"path", "C:\\", 1024};

// Directory of the host executable, separator kept, + settings_file_name,
// in UTF-8; the bare file name when the directory cannot be found.
void compute_settings_path(kvo::string8& path);

// Reads key as the player's 8-bit text, with its own read size, into
// buffer, which holds at least that.
void read_setting(const kvo::string8& settings_path, const setting_key& key, char* buffer);
// Reads key as written, in UTF-8: read_units counts characters (UTF-16
// units), terminator included, and buffer holds
// platform::utf8_bytes(read_units). Returns the value's length in units.
std::uint32_t read_setting_text(const kvo::string8& settings_path, const setting_key& key, char* buffer,
                                std::uint32_t read_units);
