// `krelvashimon-host set KEY=VALUE... [--file FILE]`: sets keys in the
// settings file (the one beside this program unless FILE is given) through
// the shared writer, and says what it did. Exit status: 0 saved, 1 refused
// (nothing written; the reason is printed), 2 the file cannot be read or
// written (the reason is printed), or a usage error.
#pragma once

// arguments: what followed "set", in UTF-8.
int run_set_command(int count, const char* const* arguments);
