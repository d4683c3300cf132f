#include "platform/win32_runtime/security.h"

#include <windows.h>

namespace {

// The value the compiler's run-time uses before start-up: a loader that
// finds it in the load configuration replaces it with a fresh one.
#if defined(_M_IX86)
constexpr std::uintptr_t default_cookie = 0xBB40E64E;
#else
constexpr std::uintptr_t default_cookie = 0x00002B992DDFA232;
#endif

constexpr DWORD stack_buffer_overrun = 0xC0000409;

}  // namespace

extern "C" {

std::uintptr_t __security_cookie = default_cookie;

// The compiler calls this with the frame's cookie in the first argument
// register (fastcall on 32-bit, as the compiler emits the call).
#if defined(_M_IX86)
void __fastcall __security_check_cookie(std::uintptr_t cookie)
#else
void __security_check_cookie(std::uintptr_t cookie)
#endif
{
    if (cookie == __security_cookie) return;
    TerminateProcess(GetCurrentProcess(), stack_buffer_overrun);
    __builtin_trap();
}

#if defined(_M_IX86)
static void __fastcall guard_check_nothing(std::uintptr_t) {}
#else
static void guard_check_nothing(std::uintptr_t) {}
// The guarded call's target arrives in rax; without enforcement it is
// simply jumped to.
__attribute__((naked)) static void guard_dispatch_directly() { __asm__("jmp *%rax"); }
#endif

// The system rewrites these when it enforces the guard, so they live in the
// section that the platform's loader expects them in.
#pragma section(".00cfg", read)
__declspec(allocate(".00cfg")) void (*const __guard_check_icall_fptr)() =
    reinterpret_cast<void (*)()>(&guard_check_nothing);
#if defined(_M_X64)
__declspec(allocate(".00cfg")) void (*const __guard_dispatch_icall_fptr)() = &guard_dispatch_directly;
#endif

}  // extern "C"

namespace windows_runtime {

// From sources that every Windows since XP has: the clock, the process and
// thread, the tick and performance counters, and where the stack lies.
__attribute__((no_stack_protector)) void initialize_stack_cookie() {
    if (__security_cookie != default_cookie && __security_cookie != 0) return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    std::uintptr_t cookie = now.dwLowDateTime ^ now.dwHighDateTime;
    cookie ^= GetCurrentProcessId();
    cookie ^= GetCurrentThreadId();
    cookie ^= GetTickCount();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    cookie ^= counter.LowPart ^ static_cast<std::uintptr_t>(counter.HighPart);
    cookie ^= reinterpret_cast<std::uintptr_t>(&cookie);
#if defined(_M_X64)
    cookie ^= static_cast<std::uintptr_t>(counter.QuadPart) << 32;
    cookie ^= reinterpret_cast<std::uintptr_t>(&cookie) << 16;
    cookie &= 0x0000FFFFFFFFFFFF;  // as the platform's own: the top two bytes stay zero
#endif
    if (cookie == default_cookie || cookie == 0) cookie = default_cookie + 1;
    __security_cookie = cookie;
}

}  // namespace windows_runtime
