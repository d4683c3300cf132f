// 32-bit only. The compiler's functions unwind and catch through
// __CxxFrameHandler3, which msvcrt.dll exports only from Windows Vista on;
// Windows XP's msvcrt.dll has __CxxFrameHandler, which reads the same
// function descriptor minus its last field (the flags word). This handler
// is the module's own: it copies the descriptor to the stack, marks the
// copy with the older format's magic number and hands it to msvcrt's
// __CxxFrameHandler. Every Windows runs this one path.
//
// The handler receives the descriptor in eax and the four arguments of a
// system exception handler on the stack. The copy stays alive for as long
// as msvcrt's handler runs, which covers every catch block it calls; after
// a catch the stack is reset past it.

extern "C" __attribute__((naked)) void __CxxFrameHandler3() {
    __asm__(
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
