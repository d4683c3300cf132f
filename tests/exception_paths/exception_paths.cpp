// One exception path per run: `exception_paths ROW` takes the path named ROW
// and prints what ran (cleanups, catches, filters) and how many blocks were
// freed. The program is built twice for 32-bit Windows, once unwinding
// through the module's own __CxxFrameHandler3 and once through msvcrt's, and
// the two must print the same and exit the same for every row.
//
// Each try block, and each __try, lives in a function of its own: try
// blocks nested in one function crash with either handler under this
// compiler and Wine.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr DWORD foreign_code = 0xE0424242;  // no C++ exception's code
int frees = 0;

void say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(nullptr);
}

// A heap block whose cleanup frees it and counts the free.
class block {
public:
    block() : memory_(std::malloc(16)) {}
    ~block() {
        std::free(memory_);
        ++frees;
        say("cleanup");
    }
    block(const block&) = delete;
    block& operator=(const block&) = delete;

private:
    void* memory_;
};

// Calls the compiler cannot see through, so that every call may raise.
__declspec(noinline) void raise_cpp(int value) { throw value; }
__declspec(noinline) void raise_foreign() { RaiseException(foreign_code, 0, 0, nullptr); }
int* volatile nowhere = nullptr;
__declspec(noinline) void fault() { *nowhere = 1; }
// Through a pointer the compiler cannot follow, so it must assume the call
// may raise, as any call into a host may.
void (*volatile faulting_call)() = fault;
void call_faulting() { faulting_call(); }
void (*volatile nothing_call)() = [] {};
void call_nothing() { nothing_call(); }
__declspec(noinline) void touch(block&) {}

// ---- bodies with cleanups and catches ----

void cpp_through_cleanup() {
    block b;
    raise_cpp(1);
}

void foreign_through_cleanup() {
    block b;
    raise_foreign();
}

void thrown_inside_catch() {
    try {
        block b;
        raise_cpp(1);
    } catch (int) {
        say("catch 1");
        block c;
        raise_cpp(2);
    }
}

void rethrown_from_catch_all() {
    try {
        block b;
        raise_cpp(3);
    } catch (...) {
        say("catch (...)");
        throw;
    }
}

struct throwing_cleanup {
    ~throwing_cleanup() noexcept(false) {
        say("cleanup that throws");
        raise_cpp(5);
    }
};

void destructor_throws_during_unwind() {
    throwing_cleanup t;
    block b;
    raise_cpp(4);
}

void deep(int level) {
    block b;
    if (level == 500)
        raise_cpp(500);
    else
        deep(level + 1);
    touch(b);
}

void deep_500() { deep(1); }

template <void (*raise)()>
void catch_all_waits() {
    try {
        block b;
        raise();
    } catch (...) {
        say("catch (...)");
    }
}

void foreign_raised_inside_catch() {
    try {
        raise_cpp(6);
    } catch (int) {
        say("catch 6");
        block c;
        raise_foreign();
    }
}

// The fault is the function's own instruction, which the compiler takes for
// one that cannot raise: the frame's state still names the ended scope.
void fault_after_scope_ended() {
    {
        block b;
        call_nothing();
    }
    *nowhere = 1;
}

// ---- the callers: a C++ catch, or a structured handler ----

void catch_int(void (*body)()) {
    try {
        body();
        say("returned");
    } catch (int value) {
        std::printf("caught int %d\n", value);
        std::fflush(nullptr);
    }
}

DWORD filter(DWORD code) {
    std::printf("__except filter: %#lx\n", static_cast<unsigned long>(code));
    std::fflush(nullptr);
    return EXCEPTION_EXECUTE_HANDLER;
}

void under_except(void (*body)()) {
    __try {
        body();
        say("returned");
    } __except (filter(GetExceptionCode())) {
        say("__except handler");
    }
}

struct row {
    const char* name;
    void (*caller)(void (*)());
    void (*body)();
};

const row rows[] = {
    {"cpp_through_cleanup", catch_int, cpp_through_cleanup},
    {"thrown_inside_catch", catch_int, thrown_inside_catch},
    {"rethrown_from_catch_all", catch_int, rethrown_from_catch_all},
    {"destructor_throws_during_unwind", catch_int, destructor_throws_during_unwind},
    {"deep_500", catch_int, deep_500},
    {"foreign_through_cleanup_to_except", under_except, foreign_through_cleanup},
    {"foreign_where_catch_all_waits", under_except, catch_all_waits<raise_foreign>},
    {"access_violation_where_catch_all_waits", under_except, catch_all_waits<call_faulting>},
    {"foreign_raised_inside_catch", under_except, foreign_raised_inside_catch},
    {"cpp_caught_by_except", under_except, cpp_through_cleanup},
    {"fault_after_scope_ended", under_except, fault_after_scope_ended},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        for (const row& r : rows) std::printf("%s\n", r.name);
        return 0;
    }
    for (const row& r : rows) {
        if (argc != 2 || std::strcmp(argv[1], r.name) != 0) continue;
        r.caller(r.body);
        std::printf("frees: %d\n", frees);
        return 0;
    }
    std::printf("usage: exception_paths list | ROW\n");
    return 2;
}
