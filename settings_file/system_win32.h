// The Windows writer's reading of a file that is already open, for the
// elevated save, which opens its file once and never looks its name up
// again.
#pragma once

#include <windows.h>

#include <cstdint>

#include "settings_file/growable.h"
#include "settings_file/system.h"
#include "text/string8.h"

namespace settings_system {

// As read_file, from the start of an open file; path names it in reasons.
read_status read_open_file(HANDLE file, const char* path, growable<std::uint8_t>& bytes, kvo::string8& reason);

}  // namespace settings_system
