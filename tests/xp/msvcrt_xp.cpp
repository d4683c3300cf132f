// Test only: a stand-in for Windows XP's msvcrt.dll. It exports only
// functions that XP's msvcrt.dll has (msvcrt_xp.def), forwarded to msvcrt.dll,
// and a __CxxFrameHandler that, like XP's, refuses a function descriptor of
// a newer format than its own: a module whose errors would end the process
// on XP ends it here too, with a line that says why.
#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned xp_descriptor_magic = 0x19930521;

}  // namespace

extern "C" void refuse_descriptor(unsigned magic) {
    std::printf("FAIL msvcrt_xp: __CxxFrameHandler refuses a function descriptor with magic 0x%08X, newer than "
                "Windows XP's 0x%08X\n",
                magic, xp_descriptor_magic);
    std::fflush(nullptr);
    std::abort();
}

// The descriptor arrives in eax, the exception handler's four arguments on
// the stack; an accepted call goes on to msvcrt's handler untouched.
extern "C" __attribute__((naked)) void xp_frame_handler() {
    __asm__(
        "cmpl $0x19930521, (%eax)\n\t"
        "ja 1f\n\t"
        "jmp *__imp____CxxFrameHandler\n"
        "1:\n\t"
        "pushl (%eax)\n\t"
        "calll _refuse_descriptor");
}
