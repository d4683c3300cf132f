// Where a shipped program's later DLL loads may come from: System32 alone
// where Windows offers that (Windows 8 on, Vista and 7 with KB2533623),
// else at least not the current folder (XP SP1 on). Called first in main,
// before anything loads a DLL by name, so that a DLL planted in the
// program's or the current folder is never loaded, elevated or not.
#pragma once

#include <windows.h>

inline void limit_dll_search() {
    using set_default_function = BOOL(WINAPI*)(DWORD);
    // Looked up: Windows XP and a Vista or 7 without the update lack it.
    auto set_default = reinterpret_cast<set_default_function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (!set_default || !set_default(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}
