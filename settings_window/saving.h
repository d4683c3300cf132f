// Saving the form's changes: through the shared writer, or through a second
// instance with administrator rights (settings_window/elevated_save.h)
// where the folder needs them; and moving a VirtualStore copy aside.
#pragma once

#include <windows.h>

#include "settings_window/form.h"

// True when the file holds what the window shows afterwards.
bool save(HWND dialog, window_state& state, bool as_administrator);

// Renames the VirtualStore copy and says what came of it in a box.
void move_copy_aside(HWND dialog, const char* copy);
