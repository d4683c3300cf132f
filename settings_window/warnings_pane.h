// The warnings pane: why a value would not be saved, what saving would
// change beyond the values, and the findings about the file as it would be
// saved; and the button that moves a VirtualStore copy aside while there
// is one.
#pragma once

#include <windows.h>

#include "settings_window/form.h"

// Marks the warnings as a region that screen readers read out when it
// changes (Windows 8 and later; earlier ones let it be).
void announce_warnings(HWND dialog);

void show_warnings(HWND dialog, const window_state& state);
