// What the host program needs of the operating system beyond the
// component's own seam: where a settings file lies, whether it can be read,
// its bytes, whether a folder exists, the ANSI code page, and output that
// shows names in any script. Paths and text are UTF-8. One implementation
// per platform.
#pragma once

#include "text/string8.h"

namespace host_platform {

// The path made absolute against the current directory.
void absolute_path(const char* path, kvo::string8& out);

// Null when path names a file that can be read; otherwise why it cannot,
// as a short phrase ("no such file", "it is a directory", ...).
const char* unreadable_reason(const char* path);

enum class folder_answer { exists, missing, cannot_judge };
// Whether path names an existing folder; a build that cannot judge the
// component's (Windows) paths answers cannot_judge.
folder_answer folder_exists(const char* path);

// Text of the system's ANSI code page in UTF-8.
void ansi_to_utf8(const char* ansi, kvo::string8& out);
// True when that code page is UTF-8 itself (65001: Windows 10's "Beta: Use
// Unicode UTF-8"), so that UTF-8 without a mark reads as written.
bool ansi_is_utf8();

// Formatted text (UTF-8) on standard output, shown readably in a console
// as well as written as it is to a file or a pipe.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While sink is set, print appends to it instead of writing (the settings
// window reads the check's report this way); null writes again.
void capture_output(kvo::string8* sink);

// One line on standard error, in the same way: the pieces in turn, then a
// line end.
void error_line(const char* first, const char* second = "", const char* third = "", const char* fourth = "");

}  // namespace host_platform
