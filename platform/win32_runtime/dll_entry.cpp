// The library's entry: the stack cookie and the static constructors when it
// is loaded, the exit list when it is unloaded (or the process ends), and
// nothing else.
#include <windows.h>

#include "platform/win32_runtime/runtime.h"
#include "platform/win32_runtime/security.h"

extern "C" __attribute__((no_stack_protector)) BOOL WINAPI krelvashimon_dll_entry(HINSTANCE, DWORD reason,
                                                                                  LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        windows_runtime::initialize_stack_cookie();
        windows_runtime::run_static_constructors();
    }
    if (reason == DLL_PROCESS_DETACH) windows_runtime::run_exit_handlers();
    return TRUE;
}
