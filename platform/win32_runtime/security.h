// The stack cookie and the control-flow guard's entry points, which code
// compiled with stack protection and the guard refers to, and which the
// load configuration points the system at.
//
// Invariants:
//  - initialize_stack_cookie runs first when the module starts, before any
//    function that checks the cookie; it leaves a cookie that a newer
//    system's loader has already set as it is;
//  - a function whose cookie no longer matches ends the process at once
//    (status 0xC0000409), without unwinding or returning;
//  - the guard's pointers call nothing by default; a system that enforces
//    the guard replaces them when it loads the module.
#pragma once

#include <cstdint>

extern "C" {
extern std::uintptr_t __security_cookie;
extern void (*const __guard_check_icall_fptr)();
#if defined(_M_X64)
extern void (*const __guard_dispatch_icall_fptr)();
#endif
}

namespace windows_runtime {

void initialize_stack_cookie();

}  // namespace windows_runtime
