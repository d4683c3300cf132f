// The warnings pane: why a value would not be saved, what saving would
// change beyond the values, and the findings about the file as it would be
// saved; and the button that moves a VirtualStore copy aside while there
// is one.
#pragma once

#include <windows.h>

void show_warnings(HWND dialog);
