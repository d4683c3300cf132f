// Choosing a folder: the Vista dialog where there is one, else XP's.
#pragma once

#include <windows.h>

// The folder chosen, in chosen (MAX_PATH units), starting from start; false
// when none was, or its path is too long for Explorer (a box says so).
bool pick_folder(HWND owner, const wchar_t* title, const wchar_t* start, wchar_t* chosen);
