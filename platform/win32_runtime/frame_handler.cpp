// 32-bit only. The compiler's functions unwind and catch through
// __CxxFrameHandler3, which msvcrt.dll exports only from Windows Vista on;
// Windows XP's msvcrt.dll has __CxxFrameHandler, which reads the same
// function descriptor minus its last field (the flags word). This handler
// is the module's own: it copies the descriptor to the stack, marks the
// copy with the older format's magic number and hands it to msvcrt's
// __CxxFrameHandler. Every Windows runs this one path.
//
// The older format has no flags word, and with it msvcrt's handler loses
// the mark "C++ exceptions only" that the compiler sets on every function.
// This handler keeps that rule itself, as the platform's does: for any other
// exception (an access violation, a code raised by the host) and the unwind
// for it, a marked function runs no cleanup and no catch, so a cleanup never
// runs twice from a state that a finished scope has left behind.
//
// The handler receives the descriptor in eax and the four arguments of a
// system exception handler on the stack. The copy stays alive for as long
// as msvcrt's handler runs, which covers every catch block it calls; after
// a catch the stack is reset past it.

extern "C" __attribute__((naked)) void __CxxFrameHandler3() {
    __asm__(
        "cmpl $0x19930522, (%eax)\n\t"  // only descriptors of this format on carry the flags word
        "jb 1f\n\t"
        "testb $1, 32(%eax)\n\t"  // C++ exceptions only
        "jz 1f\n\t"
        "movl 4(%esp), %ecx\n\t"  // exception record
        "cmpl $0xE06D7363, (%ecx)\n\t"  // the code of every C++ exception
        "je 1f\n\t"
        "movl $1, %eax\n\t"  // ExceptionContinueSearch
        "retl\n"
        "1:\n\t"
        "pushl %ebp\n\t"
        "movl %esp, %ebp\n\t"
        "subl $32, %esp\n\t"
        "movl $0x19930521, (%esp)\n\t"  // magic number of the older format
        "movl 4(%eax), %ecx\n\t movl %ecx, 4(%esp)\n\t"    // highest state
        "movl 8(%eax), %ecx\n\t movl %ecx, 8(%esp)\n\t"    // unwind map
        "movl 12(%eax), %ecx\n\t movl %ecx, 12(%esp)\n\t"  // number of try blocks
        "movl 16(%eax), %ecx\n\t movl %ecx, 16(%esp)\n\t"  // try block map
        "movl 20(%eax), %ecx\n\t movl %ecx, 20(%esp)\n\t"  // number of IP-to-state entries
        "movl 24(%eax), %ecx\n\t movl %ecx, 24(%esp)\n\t"  // IP-to-state map
        "movl 28(%eax), %ecx\n\t movl %ecx, 28(%esp)\n\t"  // the throw list: the types it may raise
        "movl %esp, %eax\n\t"
        "pushl 20(%ebp)\n\t"  // dispatcher context
        "pushl 16(%ebp)\n\t"  // context record
        "pushl 12(%ebp)\n\t"  // establisher frame
        "pushl 8(%ebp)\n\t"   // exception record
        "calll *__imp____CxxFrameHandler\n\t"
        "movl %ebp, %esp\n\t"
        "popl %ebp\n\t"
        "retl");
}
