// What the component makes of a settings file, key by key, and every
// mistake in it that the component would pass over in silence, as findings
// (settings_file/messages.h) rather than words: the host program's check
// prints them, the settings window shows them. The file is read through the
// same reader the component uses on this platform and is never written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "explorer/settings.h"
#include "settings_file/messages.h"
#include "text/growable.h"
#include "text/string8.h"

// One key's value in effect.
struct setting_in_effect {
    kvo::string8 value;    // as the component reads it: the player's 8-bit text
    kvo::string8 written;  // as written, in UTF-8
    std::uint32_t written_units = 0;  // characters (UTF-16 units) of written
    bool from_file = false;  // the file gives the key a value; else the default counts
};

// Every key of the file as the component reads it.
class settings_in_effect {
public:
    explicit settings_in_effect(const char* file);
    const setting_in_effect& of(const setting_key& key) const;

private:
    setting_in_effect values_[sizeof setting_keys / sizeof setting_keys[0]];
};

// Told each finding in turn, while its inserts live.
class finding_sink {
public:
    // A note says what could not be judged; it is no warning.
    virtual void warning(const finding& found) = 0;
    virtual void note(const finding& found) = 0;

protected:
    ~finding_sink() = default;
};

// The findings about file (the path, UTF-8) whose bytes, as
// settings_system::read_file gave them (empty for a missing file), are
// bytes.
void find_problems(const char* file, const growable<std::uint8_t>& bytes, const settings_in_effect& settings,
                   finding_sink& sink);
