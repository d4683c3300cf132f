// The Windows writer's reading and rewriting of a file that is already
// open, for the elevated save, which opens its file once and never looks
// its name up again.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "settings_file/system.h"
#include "text/growable.h"
#include "text/string8.h"

namespace settings_system {

// As read_file, from the start of an open file; path names it in reasons.
read_status read_open_file(HANDLE file, const char* path, growable<std::uint8_t>& bytes, kvo::string8& reason);

// Rewrites an open file where it lies (settings_file/in_place.h): file is
// open for reading and writing and stays open, old_bytes is what it holds
// now, path names it in reasons. outcome.status is replaced_in_place or
// failed; on failure the old bytes are put back, and where they could not
// be, outcome.file_left_changed is set and the reason says what the file
// holds.
void rewrite_open_file(HANDLE file, const char* path, const std::uint8_t* old_bytes, std::size_t old_length,
                       const std::uint8_t* bytes, std::size_t length, replace_outcome& outcome);

}  // namespace settings_system
