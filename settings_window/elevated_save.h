// The elevated second instance behind "Save as administrator":
//
//   krelvashimon-settings --save SETTINGS_FILE KEY=VALUE...
//
// Any program may start it with any arguments and have them run with
// administrator rights, so it trusts none of them: it saves only
// krelvashimon.ini in the folder of the running program (where the
// installer put it, beside the player), and only where no one but
// administrators may change that folder; the file is opened once, checked
// through that handle and written through it. It speaks English alone, so
// that it loads no language file. Its exit status is that of
// `krelvashimon-host set`; when it does not save, a box says why.
#pragma once

#include <windows.h>

// Whether folder holds a program other than ours: a player's.
bool holds_program(const wchar_t* folder);

// Whether settings_file (UTF-8) is the one file that the elevated instance
// saves, so that the window offers "Save as administrator" for it alone.
bool saved_by_elevated_instance(const char* settings_file);

// The elevated instance: arguments as CommandLineToArgvW gives them,
// "--save" second.
int save_from_arguments(int count, wchar_t** arguments);
