// What the host program needs of the operating system beyond the
// component's own seam: where a settings file lies, whether it can be read,
// and output that shows names in any script. Paths and text are UTF-8. One
// implementation per platform.
#pragma once

#include "text/string8.h"

namespace host_platform {

// The path made absolute against the current directory.
void absolute_path(const char* path, kvo::string8& out);

// Null when path names a file that can be read; otherwise why it cannot,
// as a short phrase ("no such file", "it is a directory", ...).
const char* unreadable_reason(const char* path);

// Formatted text (UTF-8) on standard output, shown readably in a console
// as well as written as it is to a file or a pipe.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One line on standard error, in the same way: the pieces in turn, then a
// line end.
void error_line(const char* first, const char* second = "", const char* third = "", const char* fourth = "");

}  // namespace host_platform
