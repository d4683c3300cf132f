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

// The processor feature that says the fast-fail interrupt exists (Windows 8
// on), and the code it takes for a failed cookie check.
constexpr DWORD fast_fail_available = 23;
constexpr unsigned fast_fail_stack_cookie_check = 2;

// A cookie that the loader or the start-up has set. On 32-bit, a cookie with
// an empty high half could be forged by a string copy, so it counts as unset.
bool cookie_is_set(std::uintptr_t cookie) {
#if defined(_M_IX86)
    return cookie != default_cookie && (cookie & 0xFFFF0000) != 0;
#else
    return cookie != default_cookie && cookie != 0;
#endif
}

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
    // The fast-fail interrupt ends the process without running a single
    // handler and leaves a crash report; systems without it (XP to 7) are
    // ended from here.
    if (IsProcessorFeaturePresent(fast_fail_available)) __fastfail(fast_fail_stack_cookie_check);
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

std::uintptr_t finished_stack_cookie(std::uintptr_t cookie) {
#if defined(_M_X64)
    cookie &= 0x0000FFFFFFFFFFFF;  // as the platform's own: the top two bytes stay zero
#endif
    if (cookie == default_cookie) return default_cookie + 1;
#if defined(_M_IX86)
    if ((cookie & 0xFFFF0000) == 0) cookie |= (cookie | 0x4711) << 16;
#else
    if (cookie == 0) return default_cookie + 1;
#endif
    return cookie;
}

// From sources that every Windows since XP has: the clock, the process and
// thread, the tick and performance counters, and where the stack lies.
__attribute__((no_stack_protector)) void initialize_stack_cookie() {
    if (cookie_is_set(__security_cookie)) return;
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
#endif
    __security_cookie = finished_stack_cookie(cookie);
}

}  // namespace windows_runtime
