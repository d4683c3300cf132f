// The stack cookie and the control-flow guard's entry points, which code
// compiled with stack protection and the guard refers to, and which the
// load configuration points the system at.
//
// Invariants:
//  - initialize_stack_cookie runs first when the module starts, before any
//    function that checks the cookie; it leaves a cookie that a newer
//    system's loader has already set as it is, unless (on 32-bit) its high
//    half is empty;
//  - the cookie it leaves is never the unset value, on 32-bit never has an
//    empty high half, and on 64-bit never has its top two bytes set;
//  - a function whose cookie no longer matches ends the process at once
//    (status 0xC0000409), without unwinding or returning: by the fast-fail
//    interrupt where the processor has it, else by TerminateProcess;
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
// A freshly gathered value made into a cookie, as the platform's start-up
// does it.
std::uintptr_t finished_stack_cookie(std::uintptr_t cookie);

}  // namespace windows_runtime
