// A player built by the platform's compiler, driving krelvashimon.dll through
// its export and tables exactly as the real one would: every slot of every
// table, the factory list walked by its nodes' fields, errors crossing both
// ways, and unloading and loading again.
//
// ShellExecuteW and MessageBoxA are replaced in the DLL's own import table,
// so nothing is launched or shown; realloc and free are replaced there too,
// to count the component's blocks and to make an allocation fail on demand.
// The settings file lies beside this program and is read by the real
// profile functions. A copy of this program and the DLL in a folder whose
// name the ANSI code page cannot hold checks the settings file found there.
//
//   abi_host            all checks; prints one line per failure and a summary
//   abi_host menu       the label request with the real warning box
//   abi_host run        the command with the real shell request
//   abi_host window     a player's main window whose menus the component
//                       fills (player_window.cpp), with the real requests
//   abi_host overrun [--in-emulated-vm]
//                       krelvashimon_overrun.dll's stack buffer overrun, in
//                       a process of its own, which must end at once
//
// Exit status: 0 when every check passed, 1 otherwise, 2 when the library
// cannot be loaded.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <new>

#include "platform/win32_runtime/security.h"
#include "tests/support/import_table.h"
#include "tests/abi_host/counted_object.h"
#include "tests/abi_host/player_interfaces.h"
#include "tests/abi_host/player_window.h"

namespace {

// The class and group identifiers are compared byte for byte through same(), never read field by
// field. The group_* values are the answers parent_group must give for the settings in check_menu
// and check_unicode_settings.
constexpr guid mainmenu_commands_class{0x35077B8C, 0x6E70, 0x47BA, {0xB9, 0xDD, 0xD5, 0x15, 0x00, 0xE1, 0x2F, 0x2E}};
constexpr guid componentversion_class{0x10BB3EBD, 0xDDF7, 0x4975, {0xA3, 0xCC, 0x23, 0x08, 0x48, 0x29, 0x45, 0x3E}};
constexpr guid command_id_expected{0x908174BA, 0xF4A5, 0x4DC2, {0xA6, 0x8E, 0xFE, 0x85, 0x3F, 0x18, 0xDA, 0x28}};
constexpr guid group_file{0x8F487F1F, 0x419F, 0x47A7, {0x8E, 0xCF, 0xEC, 0x44, 0xAF, 0x44, 0x49, 0xA3}};
constexpr guid group_edit{0x8CDA6B10, 0x0613, 0x4CFD, {0x87, 0x30, 0x3B, 0x9C, 0xBF, 0x4C, 0x6A, 0x39}};
constexpr guid group_playback{0x53FA5B8A, 0xFCBC, 0x4296, {0xB9, 0x68, 0x45, 0xBA, 0xE6, 0x88, 0x88, 0x45}};
constexpr guid group_view{0xF8BE5604, 0x165F, 0x4BB9, {0xB6, 0xA9, 0x15, 0xE5, 0x5E, 0x0E, 0x0D, 0x3A}};
constexpr guid group_help{0x25DC3DB7, 0x996A, 0x4F48, {0xAF, 0x53, 0x71, 0x20, 0x32, 0xEF, 0xA0, 0x4F}};
constexpr guid group_fallback{0x15D22753, 0x9D30, 0x4929, {0xAA, 0x14, 0x51, 0x24, 0x01, 0x6F, 0x7E, 0x68}};
// What command_id must give for an index past the single command, and one of the classes a query
// must refuse.
constexpr guid null_guid{};

// The box's message is compared with strcmp, so this text must match the component's to the byte,
// spelling included.
constexpr char warning_text[] =
    "You appear to have an old krelvashimon.ini file.\nPlease see the INI that came with this version "
    "and update your's accordingly.";
// Only this prefix of report_about's text is compared; check_version also requires a further
// newline after it and no newline at the very end.
constexpr char about_start[] = "krelvashimon\nFor: quelmodrin v0.9.3.1\n\nContributors:\n";

// Compares all bytes of the two identifiers, so identifiers differing in a single bit count as
// different, as the near-miss query in check_binding needs.
bool same(const guid& a, const guid& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- checks ----

int checks = 0;
// Any failure makes main, and the unicode-folder child, exit with status 1.
int failures = 0;
// Printed in each FAIL line; every group of checks sets it first, so a failure is reported under
// the case that was running.
const char* current_case = "";

// Every evaluation adds to checks, even a passing one; the message and its arguments are evaluated
// only on failure. The do/while(0) wrapper makes the macro a single statement, so it can stand
// unbraced under an if and before an else, as in check_cookie_start_up.
#define CHECK(condition, ...)                                              \
    do {                                                                   \
        ++checks;                                                          \
        if (!(condition)) {                                                \
            ++failures;                                                    \
            std::printf("FAIL [%s] line %d: ", current_case, __LINE__);    \
            std::printf(__VA_ARGS__);                                      \
            std::printf("\n");                                             \
        }                                                                  \
    } while (0)

// ---- the player's own objects ----

// An error of the player's own, raised through the component's frames.
struct host_error {
    // passes_host_error compares this text with strcmp, so each raise point uses its own words.
    const char* where;
};

// True when operation lets the player's own error from where reach it.
template <class operation_type>
bool passes_host_error(const char* where, operation_type operation) {
    // Returns true only for a host_error whose where matches; it returns false when nothing is
    // raised or another raise point's host_error arrives. Exceptions of any other type leave this
    // function uncaught.
    try {
        operation();
    } catch (const host_error& e) {
        return std::strcmp(e.where, where) == 0;
    }
    return false;
}

// A fixed 512-byte string the component writes into. assigns and other_calls are counted apart so
// a check can require exactly one assign and no other call; with raise_on_assign set, assign
// raises before writing, so the earlier text stays.
class receiver final : public string_base {
public:
    // The earlier text, "held" in most cases, shows whether the component wrote anything at all.
    // It is copied unbounded, so it must be shorter than 512 bytes.
    explicit receiver(const char* earlier = "held before") { std::strcpy(text, earlier); }
    // Adds at the current end, bounded both by max and by the buffer through put.
    void append(const char* more, std::size_t max) override {
        ++other_calls;
        put(std::strlen(text), more, max);
    }
    const char* get_text() override { return text; }
    void assign(const char* value, std::size_t max) override {
        ++assigns;
        if (raise_on_assign) throw host_error{"receiver assign"};
        put(0, value, max);
    }
    // Only shortens: a length at or past the current end leaves the text as it is.
    void truncate(std::size_t length) override {
        ++other_calls;
        if (length < std::strlen(text)) text[length] = 0;
    }
    std::size_t get_length() override { return std::strlen(text); }
    // The requested size is ignored: the whole buffer is cleared and handed out, so a writer must
    // stay within 511 characters and the terminator.
    char* open_buffer(std::size_t) override {
        ++other_calls;
        std::memset(text, 0, sizeof text);
        return text;
    }
    void close_buffer() override { ++other_calls; }

    char text[512];
    int assigns = 0;
    int other_calls = 0;
    bool raise_on_assign = false;

private:
    // Copies at most max characters, stopping at the value's end or one byte short of the buffer,
    // and always terminates. A null value writes an empty string at at. Example: at 510 and value
    // "abc" copy only 'a', because at+n reaches 511 after one character; text[511] becomes 0.
    void put(std::size_t at, const char* value, std::size_t max) {
        std::size_t n = 0;
        while (value && n < max && value[n] && at + n < sizeof text - 1) ++n;
        std::memcpy(text + at, value, n);
        text[at + n] = 0;
    }
};

// The host table handed to the component. A call to any of the four unused slots counts as
// unexpected, which check_run requires to stay 0; host_check counts each question, then raises or
// returns answer as the case set them.
class player_api final : public host_api {
public:
    void unused_0() override { ++unexpected; }
    void unused_1() override { ++unexpected; }
    void unused_2() override { ++unexpected; }
    void unused_3() override { ++unexpected; }
    bool host_check() override {
        ++asked;
        if (raise) throw host_error{"host_check"};
        return answer;
    }
    bool answer = true;
    bool raise = false;
    int asked = 0;
    int unexpected = 0;
};

// Streams over memory that log every call.
class memory_stream final : public stream_in, public stream_out {
public:
    // The bytes are not owned and must outlive the stream. length may be shorter than the buffer,
    // as in check_records, so the bytes past it are never offered.
    memory_stream(const std::uint8_t* bytes, std::size_t length) : data(bytes), size(length) {}
    // A raise_on_read of k counts down only while above 0 and raises when it reaches 0, so exactly
    // the k-th call raises and only once; the raising call is not counted in reads. Otherwise it
    // copies what is left, at most count. Example: raise_on_read 2 lets the first read through and
    // raises on the second.
    std::uint32_t read(void* destination, std::uint32_t count, abort_token& abort) override {
        note("read", count, abort);
        if (raise_on_read > 0 && --raise_on_read == 0) throw host_error{"stream read"};
        std::size_t left = size - position;
        std::uint32_t got = count < left ? count : static_cast<std::uint32_t>(left);
        std::memcpy(destination, data + position, got);
        position += got;
        ++reads;
        return over_report_from > 0 && reads >= over_report_from ? got + 3 : got;
    }
    // Raises "stream ends" when fewer than count bytes remain, without moving; this is the error
    // check_records expects to reach the player.
    void read_exact(void* destination, std::uint32_t count, abort_token& abort) override {
        note("read_exact", count, abort);
        if (count > size - position) throw host_error{"stream ends"};
        std::memcpy(destination, data + position, count);
        position += count;
    }
    // Always reports that nothing was skipped and never moves, whatever count.
    std::uint64_t skip(std::uint64_t count, abort_token& abort) override {
        note("skip", count, abort);
        return 0;
    }
    // Same bound as read_exact: short of count bytes it raises "stream ends" without moving.
    void skip_exact(std::uint64_t count, abort_token& abort) override {
        note("skip_exact", count, abort);
        if (count > size - position) throw host_error{"stream ends"};
        position += static_cast<std::size_t>(count);
    }
    // Raises on the k-th write as read does. Bytes are kept only while they fit in the 64-byte
    // buffer, but written_size counts them all, so a check can see a longer write by its size.
    void write(const void* source, std::uint32_t count, abort_token& abort) override {
        note("write", count, abort);
        if (raise_on_write > 0 && --raise_on_write == 0) throw host_error{"stream write"};
        if (written_size + count <= sizeof written) std::memcpy(written + written_size, source, count);
        written_size += count;
    }

    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    // Space-separated entries such as "read(16)"; checks compare the whole log with one expected
    // string.
    char log[256] = "";
    // The last abort token passed to any call, so a check can tell it was handed along.
    abort_token* abort_seen = nullptr;
    int raise_on_read = 0;   // k: the k-th read raises
    int over_report_from = 0;  // k: from the k-th read on, each reports 3 bytes more than it gave
    int reads = 0;
    int raise_on_write = 0;  // k: the k-th write raises
    std::uint8_t written[64] = {};
    std::size_t written_size = 0;

private:
    // Appends "name(count)", with a space before all but the first. One byte is kept free beyond
    // the space given to _snprintf, which does not terminate a truncated result; since the log
    // starts all zero, its last byte stays 0 even when full. The count is printed as 32-bit
    // unsigned.
    void note(const char* operation, std::uint64_t count, abort_token& abort) {
        std::size_t used = std::strlen(log);
        _snprintf(log + used, sizeof log - used - 1, "%s%s(%u)", used ? " " : "", operation,
                  static_cast<unsigned>(count));
        abort_seen = &abort;
    }
};

// ---- the DLL's imports, replaced ----

// The request as the shell got it, and its parameters in UTF-8 too.
struct shell_request {
    // Reset with memset before each case. For owner and directory only whether they were null is
    // kept. The wide parameters are also converted to UTF-8 so FAIL lines can print them with %s;
    // 2047 units at 3 bytes at most plus the terminator make 6142, within 8192.
    int calls;
    wchar_t verb[32], file[32], wide_parameters[2048];
    char parameters[8192];
    int show;
    bool owner, directory;
} shell;

// Only what the replaced MessageBoxA received; cases reset calls before the call they check.
struct warning_box {
    int calls;
    char caption[64], message[256];
    UINT style;
    bool owner;
} box;

// The component's heap, seen through its own imports.
struct heap_watch {
    void* live[64];
    int live_count;
    int allocations;     // successful realloc calls with a count above 0
    int fail_countdown;  // 0: none; k: the k-th allocation from now fails
    void* freed[8];      // frees while recording, in order
    int freed_count;
    bool record_frees;
} heap;

// Removes by moving the last entry into the hole, so the order of live changes;
// check_unload_and_reload reads live[0] and live[1] only after resetting the count and allocating
// two fresh blocks.
void forget(void* block) {
    for (int i = 0; i < heap.live_count; ++i)
        if (heap.live[i] == block) {
            heap.live[i] = heap.live[--heap.live_count];
            return;
        }
}

// Only a request above zero bytes consumes the countdown, so a countdown of 1 fails the very next
// real allocation. A failed call returns null without reaching realloc, leaving the old block live
// and recorded. On success the old block is forgotten and the result recorded, even at the same
// address.
void* __cdecl counting_realloc(void* block, std::size_t count) {
    if (count > 0 && heap.fail_countdown > 0 && --heap.fail_countdown == 0) return nullptr;
    void* result = std::realloc(block, count);
    if (result == nullptr) return nullptr;
    if (block) forget(block);
    if (heap.live_count < 64) heap.live[heap.live_count++] = result;
    ++heap.allocations;
    return result;
}

// Null is ignored. While record_frees is set, the first 8 frees are kept in order for
// check_unload_and_reload.
void __cdecl counting_free(void* block) {
    if (!block) return;
    forget(block);
    if (heap.record_frees && heap.freed_count < 8) heap.freed[heap.freed_count++] = block;
    std::free(block);
}

// Keeps at most size-1 units and always terminates; size must be at least 1. A null argument is
// stored as "(null)" so a FAIL line shows it.
void copy_wide(wchar_t* to, std::size_t size, const wchar_t* from) {
    if (!from) from = L"(null)";
    std::size_t i = 0;
    for (; from[i] && i + 1 < size; ++i) to[i] = from[i];
    to[i] = 0;
}

// Stands in for ShellExecuteW in the component's import table: records the request and launches
// nothing.
HINSTANCE WINAPI recorded_shell_execute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                        LPCWSTR directory, INT show) {
    ++shell.calls;
    shell.owner = owner != nullptr;
    shell.directory = directory != nullptr;
    copy_wide(shell.verb, 32, verb);
    copy_wide(shell.file, 32, file);
    copy_wide(shell.wide_parameters, 2048, parameters);
    WideCharToMultiByte(CP_UTF8, 0, shell.wide_parameters, -1, shell.parameters, sizeof shell.parameters, nullptr,
                        nullptr);
    shell.show = show;
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(2));  // "not found": must not matter
}

// Stands in for MessageBoxA and answers IDOK as if the button were pressed. _snprintf gets one
// byte less than each field, whose last byte, never written, keeps the zero of the global's start.
int WINAPI recorded_message_box(HWND owner, LPCSTR message, LPCSTR caption, UINT style) {
    ++box.calls;
    box.owner = owner != nullptr;
    _snprintf(box.caption, sizeof box.caption - 1, "%s", caption ? caption : "(null)");
    _snprintf(box.message, sizeof box.message - 1, "%s", message ? message : "(null)");
    box.style = style;
    return IDOK;
}

// Set only around a call in check_errors_passing_through.
bool profile_read_raises = false;
// Stands in for GetPrivateProfileStringA: while the flag is set it raises the player's own error
// through the component's frames; otherwise it passes every argument to the real function.
DWORD WINAPI raising_profile_read(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, DWORD size,
                                  LPCSTR file) {
    if (profile_read_raises) throw host_error{"profile read"};
    return GetPrivateProfileStringA(section, key, fallback, buffer, size, file);
}

// ---- the settings file beside this program ----

char settings_file[MAX_PATH];

// Null deletes the file, so the component reads no settings file at all. Otherwise the content is
// written in binary mode, so "\r\n" appears only where the string has it.
void settings(const char* content) {
    if (!content) {
        DeleteFileA(settings_file);
        return;
    }
    FILE* file = std::fopen(settings_file, "wb");
    std::fputs(content, file);
    std::fclose(file);
}

// ---- the loaded component ----

struct component {
    // Plain pointers into the loaded module; after FreeLibrary they must not be used, which is why
    // check_unload_and_reload replaces the whole struct.
    HMODULE module = nullptr;
    get_interface_function get_interface = nullptr;
    component_client* client = nullptr;
    service_factory_base* command_node = nullptr;
    service_factory_base* version_node = nullptr;
    mainmenu_commands* commands = nullptr;
    componentversion* version = nullptr;
};

// One table for every instance and case, so answer, raise and the counters persist across cases
// until a case sets them.
player_api api;

// Loads the library, replaces its imports, binds it and takes its services.
// A library that cannot be loaded or bound counts as a failed check, so
// that the cases skipped for it never pass unseen.
bool load(const wchar_t* library, component& c, bool replace_imports) {
    // On each early return current_case stays "load", so later FAIL lines name the load; it is
    // restored only once the module is bound.
    const char* earlier_case = current_case;
    current_case = "load";
    c.module = LoadLibraryW(library);
    CHECK(c.module, "cannot load %ls (error %lu)", library, GetLastError());
    if (!c.module) return false;
    c.get_interface = reinterpret_cast<get_interface_function>(
        reinterpret_cast<void*>(GetProcAddress(c.module, "quelmodrin_get_interface")));
    CHECK(c.get_interface, "%ls has no export quelmodrin_get_interface", library);
    if (!c.get_interface) return false;
    if (replace_imports) {
        current_case = "imports";
        CHECK(replace_import(c.module, "shell32.dll", "ShellExecuteW", reinterpret_cast<void*>(recorded_shell_execute)),
              "ShellExecuteW import");
        CHECK(replace_import(c.module, "user32.dll", "MessageBoxA", reinterpret_cast<void*>(recorded_message_box)),
              "MessageBoxA import");
        // From whichever C library the DLL takes them: msvcrt.dll, or the
        // stand-in for Windows XP's.
        CHECK(replace_import(c.module, nullptr, "realloc", reinterpret_cast<void*>(counting_realloc)),
              "realloc import");
        CHECK(replace_import(c.module, nullptr, "free", reinterpret_cast<void*>(counting_free)), "free import");
        CHECK(replace_import(c.module, "kernel32.dll", "GetPrivateProfileStringA",
                             reinterpret_cast<void*>(raising_profile_read)),
              "GetPrivateProfileStringA import");
    }
    current_case = "load";
    c.client = c.get_interface(&api, c.module);
    CHECK(c.client, "%ls returned no client", library);
    if (!c.client) return false;
    c.command_node = c.client->first_factory();
    // The version service is taken from the second node, so load relies on the list order that
    // check_binding then verifies.
    c.version_node = c.command_node ? c.command_node->next : nullptr;
    CHECK(c.command_node && c.version_node, "%ls lists fewer than two factories", library);
    if (!c.command_node || !c.version_node) return false;
    current_case = earlier_case;
    // One holder is reused for both services: each create_service replaces what it held.
    service_ref holder;
    c.command_node->create_service(&holder);
    c.commands = static_cast<mainmenu_commands*>(holder.get());
    c.version_node->create_service(&holder);
    c.version = static_cast<componentversion*>(holder.get());
    return true;
}

// ---- the cases ----

// The stack cookie that the image's load configuration names, as it stands
// once the library is loaded.
std::uintptr_t loaded_stack_cookie(HMODULE module) {
    auto base = reinterpret_cast<BYTE*>(module);
    auto nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    IMAGE_DATA_DIRECTORY directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG];
    if (directory.VirtualAddress == 0) return 0;
    constexpr std::size_t cookie_field = sizeof(void*) == 4 ? 60 : 88;
    std::uintptr_t cookie_address;
    std::memcpy(&cookie_address, base + directory.VirtualAddress + cookie_field, sizeof cookie_address);
    return cookie_address ? *reinterpret_cast<const std::uintptr_t*>(cookie_address) : 0;
}

// The value a module's stack cookie holds until something sets it.
#if defined(_M_IX86)
constexpr std::uintptr_t unset_cookie = 0xBB40E64E;
#else
constexpr std::uintptr_t unset_cookie = 0x00002B992DDFA232;
#endif

// This program starts with the same run-time as the DLL. Wine's loader, like
// that of Windows 8 and later, sets a cookie before the module starts, so
// the module's own start-up (all that XP has) is run here by hand: it must
// replace the unset value and, on 32-bit, one whose high half is empty (a
// string copy could forge it), and keep one that is already set. The
// program's own cookie is put back before anything returns through a
// checked frame.
void check_cookie_start_up() {
    // Each row is a cookie value put in place before the start-up, and whether the start-up must
    // replace it. The high-half row must be replaced only on 32-bit; on 64-bit that value counts
    // as already set and must be kept.
    const bool x86 = sizeof(void*) == 4;
    struct {
        const char* name;
        std::uintptr_t start;
        bool replaced;
    } rows[] = {
        {"stack cookie start-up: the unset value", unset_cookie, true},
        {"stack cookie start-up: zero", 0, true},
        {"stack cookie start-up: a high half of zero", 0x0000BEEF, x86},
        {"stack cookie start-up: a cookie already set", static_cast<std::uintptr_t>(0x3A5C9E71), false},
    };
    for (const auto& row : rows) {
        current_case = row.name;
        // The program's own cookie is saved and put back before the CHECKs run.
        const std::uintptr_t own = __security_cookie;
        __security_cookie = row.start;
        windows_runtime::initialize_stack_cookie();
        const std::uintptr_t first = __security_cookie;
        // A second start-up must leave the cookie the first one gave, as a start-up meeting a
        // cookie already set must.
        windows_runtime::initialize_stack_cookie();
        const std::uintptr_t again = __security_cookie;
        __security_cookie = own;
        CHECK((first != row.start) == row.replaced, "started from %#llx, left %#llx",
              static_cast<unsigned long long>(row.start), static_cast<unsigned long long>(first));
        CHECK(first != unset_cookie && first != 0, "left the unset cookie");
        CHECK(!x86 || (first & 0xFFFF0000) != 0, "left a high half of zero: %#lx", static_cast<unsigned long>(first));
        // On 64-bit the top two bytes of the started cookie must be zero.
        CHECK(x86 || (static_cast<unsigned long long>(first) >> 48) == 0,
              "the top two bytes of a 64-bit cookie are not zero");
        CHECK(again == first, "a cookie already set was replaced");
    }

    // Gathered values as the start-up finishes them: never the unset value,
    // on 32-bit never an empty high half (filled from the low half, as the
    // platform's own start-up does).
    struct {
        std::uintptr_t gathered;
        std::uintptr_t x86_cookie;
    } finish_rows[] = {
        {unset_cookie, unset_cookie + 1},
        {0, 0x47110000},
        {0x1234, 0x57351234},
        {0x0000FFFF, 0xFFFFFFFF},
        {0x12345678, 0x12345678},
    };
    for (const auto& row : finish_rows) {
        current_case = "stack cookie: a gathered value finished";
        std::uintptr_t cookie = windows_runtime::finished_stack_cookie(row.gathered);
        // CHECK expands to one statement, so the unbraced if and else pair correctly.
        if (x86)
            CHECK(cookie == row.x86_cookie, "%#lx gave %#lx, want %#lx", static_cast<unsigned long>(row.gathered),
                  static_cast<unsigned long>(cookie), static_cast<unsigned long>(row.x86_cookie));
        else
            CHECK(cookie != unset_cookie && cookie != 0 && (static_cast<unsigned long long>(cookie) >> 48) == 0,
                  "%#llx gave %#llx", static_cast<unsigned long long>(row.gathered),
                  static_cast<unsigned long long>(cookie));
    }
}

void check_binding(component& c) {
    current_case = "stack cookie";
    std::uintptr_t cookie = loaded_stack_cookie(c.module);
    CHECK(cookie != 0 && cookie != unset_cookie, "the stack cookie was not set at load (low half %#lx)",
          static_cast<unsigned long>(cookie));

    current_case = "export and client table";
    // A second call of the export must return the very same client object.
    CHECK(c.get_interface(&api, c.module) == c.client, "the export returned another object the second time");
    CHECK(c.client->client_version() == 71, "client_version %u", c.client->client_version());
    CHECK(!c.client->client_flag(), "client_flag");

    current_case = "factory list";
    CHECK(same(*c.command_node->class_guid, mainmenu_commands_class), "the head serves mainmenu_commands");
    CHECK(same(*c.version_node->class_guid, componentversion_class), "the second serves componentversion");
    CHECK(c.version_node->next == nullptr, "the second node is the last");
    CHECK(c.client->first_factory() == c.command_node, "the list never changes");
    // Byte distance from a node to an address inside or after it.
    auto offset = [](const void* field, const void* node) {
        return static_cast<const char*>(field) - static_cast<const char*>(node);
    };

    current_case = "create_service";
    counted_object earlier;
    // The holder starts with another object, which create_service must release down to 0
    // references. A second call must give the same service, placed three pointers past its node's
    // start.
    for (service_factory_base* node : {c.command_node, c.version_node}) {
        service_ref holder(&earlier);
        node->create_service(&holder);
        CHECK(earlier.references == 0, "the holder's earlier object kept %d references", earlier.references);
        service_base* first = holder.get();
        node->create_service(&holder);
        CHECK(holder.get() == first, "the same service on every call");
        CHECK(offset(first, node) == static_cast<long>(3 * sizeof(void*)), "the service follows the node's fields");
    }

    current_case = "service_base slots";
    service_base* services[] = {c.commands, c.version};
    const guid* own[] = {&mainmenu_commands_class, &componentversion_class};
    for (int i = 0; i < 2; ++i) {
        // Each add_ref and release must return 1 on every call.
        for (int k = 0; k < 3; ++k) {
            CHECK(services[i]->add_ref() == 1, "add_ref returns 1");
            CHECK(services[i]->release() == 1, "release returns 1");
        }
        counted_object held;
        service_ref holder(&held);
        // Flips the top bit of the last byte, so a query that compared only a prefix of the
        // identifier would wrongly hit.
        guid near_miss = *own[i];
        near_miss.data4[7] ^= 0x80;
        // Each miss, whether the other service's class, the null identifier or the near miss, must
        // return false and leave the holder with its object and that object's single reference.
        for (const guid* miss : {own[1 - i], &null_guid, static_cast<const guid*>(&near_miss)}) {
            CHECK(!services[i]->query(&holder, miss) && holder.get() == &held && held.references == 1,
                  "a query for another class misses and leaves the holder alone");
        }
        // A hit must put the service in the holder and release the object it held to 0 references.
        CHECK(services[i]->query(&holder, own[i]) && holder.get() == services[i] && held.references == 0,
              "the own class hits and releases what the holder held");
    }
}

void check_records(component& c) {
    abort_token abort;
    current_case = "write_settings";
    memory_stream out(nullptr, 0);
    c.client->write_settings(&out, &abort);
    // The component must make no stream call at all when writing its settings.
    CHECK(out.log[0] == 0, "writing emits nothing, got %s", out.log);

    current_case = "read_settings";
    // Two records: 16 filler identifier bytes, a 4-byte length of 3 and 3 bytes; then 16 more, a
    // length of 0. The stream offers 43 of the 48 bytes, exactly those two records, so the last
    // read(16) in the expected log finds nothing left and ends the reading.
    std::uint8_t records[16 + 4 + 3 + 16 + 4 + 5];
    std::memset(records, 0xAB, sizeof records);
    std::memcpy(records + 16, "\x03\0\0\0", 4);
    std::memcpy(records + 16 + 4 + 3 + 16, "\x00\0\0\0", 4);
    memory_stream in(records, sizeof records - 5);
    c.client->read_settings(&in, &abort);
    CHECK(std::strcmp(in.log, "read(16) read_exact(4) skip_exact(3) read(16) read_exact(4) skip_exact(0) read(16)") == 0,
          "calls: %s", in.log);
    CHECK(in.abort_seen == &abort, "the abort token is passed along");

    current_case = "read_settings: the stream's error passes through";
    // 18 bytes hold an identifier and only 2 of the length's 4 bytes, so read_exact(4) raises
    // "stream ends", which must reach the player with no block left allocated.
    memory_stream cut(records, 18);
    int live = heap.live_count;
    CHECK(passes_host_error("stream ends", [&] { c.client->read_settings(&cut, &abort); }),
          "the stream's own error did not reach the player");
    CHECK(heap.live_count == live, "%d blocks left behind", heap.live_count - live);
}

void check_version(component& c) {
    current_case = "version reports";
    receiver before;
    // Before set_location the file name must be empty, given by exactly one assign.
    c.version->report_file_name(before);
    CHECK(std::strcmp(before.text, "") == 0 && before.assigns == 1 && before.other_calls == 0,
          "file name before set_location: [%s]", before.text);
    // The first argument is the full path, the second the file name that report_file_name must
    // give back.
    c.client->set_location("C:\\Player\\components\\krelvashimon.dll", "krelvashimon.dll");
    struct {
        void (componentversion::*report)(string_base&);
        const char* want;
    } rows[] = {
        {&componentversion::report_file_name, "krelvashimon.dll"},
        {&componentversion::report_name, "krelvashimon"},
        {&componentversion::report_version, KRELVASHIMON_VERSION},
    };
    for (const auto& row : rows) {
        receiver r;
        (c.version->*row.report)(r);
        CHECK(std::strcmp(r.text, row.want) == 0 && r.assigns == 1 && r.other_calls == 0, "[%s], want [%s]", r.text,
              row.want);
    }
    receiver about;
    c.version->report_about(about);
    std::size_t start = sizeof about_start - 1;
    // The prefix comparison runs first, so the text is non-empty before strlen(...)-1 indexes it;
    // after the prefix at least one newline must follow, and the text must not end with one.
    CHECK(std::strncmp(about.text, about_start, start) == 0 && std::strchr(about.text + start, '\n') &&
              about.text[std::strlen(about.text) - 1] != '\n',
          "about: [%s]", about.text);

    current_case = "version reports: the receiver's error passes through";
    receiver raising;
    raising.raise_on_assign = true;
    CHECK(passes_host_error("receiver assign", [&] { c.version->report_name(raising); }),
          "the receiver's error did not reach the player");
}

void check_menu(component& c) {
    // Each row is a settings file, or null for none, and the label, warning and group it must
    // give. The rows record the expected readings: "playback now" still gives the playback group,
    // while "View" and an empty location give the fallback group.
    struct menu_case {
        const char* name;
        const char* settings;
        const char* label;
        bool warns;
        const guid* group;
    } cases[] = {
        {"menu: no settings file", nullptr, "Explorer", false, &group_view},
        {"menu: label and group", "[krelvashimon]\nmenu=Open music\nlocation=playback now\n", "Open music", false,
         &group_playback},
        {"menu: outdated label", "[krelvashimon]\nmenu=Tools/Explorer\nlocation=help\n", "Tools/Explorer", true,
         &group_help},
        {"menu: slash first", "[krelvashimon]\nmenu=/x\nlocation=file\n", "/x", true, &group_file},
        {"menu: quoted, blanks, case", "[KRELVASHIMON]\n  Menu = \" Spaced \" \nLOCATION=View\n", " Spaced ", false,
         &group_fallback},
        {"menu: empty location", "[krelvashimon]\nlocation=\n", "Explorer", false, &group_fallback},
    };
    mainmenu_commands* m = c.commands;
    current_case = "command slots";
    CHECK(m->command_count() == 1, "command_count");
    CHECK(m->sort_priority() == 0x80000000u, "sort_priority");
    CHECK(same(m->command_id(0), command_id_expected), "command_id(0)");
    CHECK(same(m->command_id(1), null_guid), "command_id(1) is null");
    receiver description("held");
    CHECK(m->command_description(0, description) && std::strcmp(description.text, "Opens an Explorer window.") == 0,
          "description: [%s]", description.text);
    receiver untouched("held");
    CHECK(!m->command_description(1, untouched) && std::strcmp(untouched.text, "held") == 0, "description(1)");
    // All bits set, so a display call that leaves the flags unwritten is caught: they must come
    // back 0.
    std::uint32_t flags = 0xFFFFFFFFu;
    // Index 1 names no command: display must return true without writing the receiver, changing
    // the flags from all bits set to 0 and showing no box.
    box.calls = 0;
    CHECK(m->command_display(1, untouched, flags) && flags == 0 && std::strcmp(untouched.text, "held") == 0 &&
              untouched.assigns == 0 && box.calls == 0,
          "display(1)");

    for (const menu_case& row : cases) {
        current_case = row.name;
        settings(row.settings);
        box.calls = 0;
        receiver label("held");
        m->command_name(0, label);
        CHECK(std::strcmp(label.text, row.label) == 0 && label.assigns == 1, "label [%s], want [%s]", label.text,
              row.label);
        receiver shown("held");
        flags = 0xFFFFFFFFu;
        CHECK(m->command_display(0, shown, flags) && flags == 0 && std::strcmp(shown.text, row.label) == 0,
              "display label [%s]", shown.text);
        // A warned label must show exactly two boxes across the two calls, command_name and
        // command_display together; any other row none.
        CHECK(box.calls == (row.warns ? 2 : 0), "%d warning boxes", box.calls);
        if (row.warns)
            CHECK(std::strcmp(box.caption, "Configuration Error") == 0 && box.style == 0x30 && !box.owner &&
                      std::strcmp(box.message, warning_text) == 0,
                  "box [%s] style %#x [%s]", box.caption, box.style, box.message);
        CHECK(same(m->parent_group(), *row.group), "parent_group");
    }
    // Removes the last row's file so later checks start without one.
    settings(nullptr);
}

void check_run(component& c) {
    // Static because the 1024-character path and its settings text are too large to sit
    // comfortably on the stack.
    static char path_259[300], path_1023[1100], path_1024[1100];
    static char ini_259[400], ini_1023[1200], ini_1024[1200], want_259[400], want_1023[1200];
    struct {
        char* path;
        char* ini;
        char* want;
        std::size_t length;
    } long_paths[] = {{path_259, ini_259, want_259, 259}, {path_1023, ini_1023, want_1023, 1023},
                      {path_1024, ini_1024, nullptr, 1024}};
    // Each path is "C:\" followed by 'p' up to exactly length characters: 259 gives 3 + 256. The
    // 1024 row has no expected parameters, since that path must be refused.
    for (auto& p : long_paths) {
        std::strcpy(p.path, "C:\\");
        std::memset(p.path + 3, 'p', p.length - 3);
        p.path[p.length] = 0;
        std::sprintf(p.ini, "[krelvashimon]\npath=%s\n", p.path);
        if (p.want) std::sprintf(p.want, " /e,/root,%s", p.path);
    }
    struct run_case {
        const char* name;
        const char* settings;
        const char* parameters;  // null: nothing launched
        int show;
    } cases[] = {
        {"run: defaults", nullptr, " /e,/root,C:\\", 1},
        {"run: my computer", "[krelvashimon]\npath=:mycomputer\nshow=Minimize\n",
         " /e,/root,::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", 6},
        {"run: desktop", "[krelvashimon]\npath=:Desktop\nshow=MAXIMIZE\n",
         " /e,/select,::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", 3},
        {"run: folder with spaces, switches off", "[krelvashimon]\nroot=0\nfolder=\npath=D:\\My Music\nshow=max\n",
         " D:\\My Music", 1},
        {"run: a comma and an equals sign, the target in quotes", "[krelvashimon]\npath=D:\\Bach, J.S.=1\n",
         " /e,/root,\"D:\\Bach, J.S.=1\"", 1},
        {"run: a double quote starts nothing", "[krelvashimon]\npath=D:\\\"Music\"\n", nullptr, 0},
        {"run: path of 259", ini_259, want_259, 1},
        {"run: path of 1023", ini_1023, want_1023, 1},
        {"run: path of 1024 is refused", ini_1024, nullptr, 0},
    };
    for (const run_case& row : cases) {
        current_case = row.name;
        settings(row.settings);
        std::memset(&shell, 0, sizeof shell);
        counted_object callback;
        service_ref held(&callback);
        // The callback is held by the player's holder, so after run_command it must have exactly
        // that one reference: the component may neither keep nor drop one.
        c.commands->run_command(0, held);
        CHECK(callback.references == 1, "the callback holds %d references, want the player's 1", callback.references);
        // A refused case only requires that nothing was launched.
        if (!row.parameters) {
            CHECK(shell.calls == 0, "launched although refused");
            continue;
        }
        CHECK(shell.calls == 1, "%d shell requests", shell.calls);
        CHECK(wcscmp(shell.verb, L"open") == 0 && wcscmp(shell.file, L"Explorer.exe") == 0 && !shell.owner &&
                  !shell.directory,
              "verb [%ls] file [%ls]", shell.verb, shell.file);
        CHECK(std::strcmp(shell.parameters, row.parameters) == 0, "parameters [%s], want [%s]", shell.parameters,
              row.parameters);
        CHECK(shell.show == row.show, "show %d, want %d", shell.show, row.show);
    }
    settings(nullptr);

    // Each row gives the command's index, whether services are available, the player's answer and
    // whether its check raises, then how many launches and questions must follow. With services
    // off the command launches without asking; index 1 neither asks nor launches.
    struct gate_case {
        const char* name;
        std::uint32_t index;
        bool services, answer, raise;
        int launched, asked;
    } gates[] = {
        {"gate: index 1", 1, true, true, false, 0, 0},
        {"gate: services off", 0, false, false, false, 1, 0},
        {"gate: the player says no", 0, true, false, false, 0, 1},
        {"gate: the player says yes", 0, true, true, false, 1, 1},
        {"gate: the player's check raises", 0, true, true, true, 0, 1},
    };
    for (const gate_case& row : gates) {
        current_case = row.name;
        c.client->set_services_available(row.services);
        api.answer = row.answer;
        api.raise = row.raise;
        api.asked = 0;
        std::memset(&shell, 0, sizeof shell);
        counted_object callback;
        bool raised = false;
        {
            service_ref held(&callback);
            raised = passes_host_error("host_check", [&] { c.commands->run_command(row.index, held); });
            CHECK(callback.references == 1, "the callback holds %d references, want the player's 1",
                  callback.references);
        }
        CHECK(raised == row.raise, "the check's error %s", raised ? "reached the player" : "was lost");
        CHECK(shell.calls == row.launched, "launched %d times", shell.calls);
        CHECK(api.asked == row.asked, "the player was asked %d times", api.asked);
        // Runs once more with an empty callback, with the gate as set; nothing is checked beyond
        // its not raising.
        if (!row.raise) c.commands->run_command(row.index, service_ref());
    }
    // Leaves the player not raising and services off, which the launch cases of the second
    // check_run, after reloading, rely on.
    api.raise = false;
    c.client->set_services_available(false);
    current_case = "host table";
    CHECK(api.unexpected == 0, "the component called a slot other than host_check");
}

// ---- folder names in any script ----

// The settings file as UTF-16 with its mark, as Notepad's "Unicode" saves it.
void unicode_settings(const wchar_t* content) {
    FILE* file = std::fopen(settings_file, "wb");
    std::fwrite("\xff\xfe", 1, 2, file);
    std::fwrite(content, sizeof(wchar_t), wcslen(content), file);
    std::fclose(file);
}

// text repeated until it is count characters long (UTF-16 units).
const wchar_t* repeated(wchar_t* to, const wchar_t* start, const wchar_t* unit, std::size_t count) {
    wcscpy(to, start);
    while (wcslen(to) + wcslen(unit) <= count) wcscat(to, unit);
    return to;
}

// The label, the group and the request from settings files in UTF-16 and
// in the code page; the request's parameters are compared unit for unit.
// The label is the player's 8-bit text: whatever the file, it must be what
// the platform's ANSI reader gives.
void check_unicode_settings(component& c) {
    static wchar_t path_1023[1100], path_1024[1100], emoji_1023[1100], emoji_1024[1100];
    static wchar_t file_1023[1200], file_1024[1200], file_emoji_1023[1200], file_emoji_1024[1200];
    static wchar_t want_1023[1200], want_emoji_1023[1200];
    repeated(path_1023, L"C:\\", L"ж", 1023);
    repeated(path_1024, L"C:\\", L"ж", 1024);
    repeated(emoji_1023, L"C:\\", L"ж", 1021);
    wcscat(emoji_1023, L"🎵");
    repeated(emoji_1024, L"C:\\", L"ж", 1022);
    wcscat(emoji_1024, L"🎵");
    struct {
        wchar_t* file;
        const wchar_t* path;
        wchar_t* want;
    } long_paths[] = {{file_1023, path_1023, want_1023},
                      {file_1024, path_1024, nullptr},
                      {file_emoji_1023, emoji_1023, want_emoji_1023},
                      {file_emoji_1024, emoji_1024, nullptr}};
    for (auto& p : long_paths) {
        // 1199 of 1200 units: the buffers are static and start zeroed, so even a truncated print
        // stays terminated.
        _snwprintf(p.file, 1199, L"[krelvashimon]\r\npath=%ls\r\n", p.path);
        if (p.want) _snwprintf(p.want, 1199, L" /e,/root,%ls", p.path);
    }

    struct unicode_case {
        const char* name;
        const wchar_t* unicode_file;  // saved as UTF-16, or else
        const char* ansi_file;        // saved byte for byte
        const wchar_t* parameters;    // null: nothing launched
        const guid* group;
    } cases[] = {
        {"unicode: Cyrillic, Japanese and an emoji",
         L"[krelvashimon]\r\npath=C:\\Музыка 音楽 🎵\r\nmenu=Музыка ♫\r\nlocation=playback\r\n", nullptr,
         L" /e,/root,C:\\Музыка 音楽 🎵", &group_playback},
        {"unicode: a look-alike letter reaches Explorer as itself", L"[krelvashimon]\r\npath=C:\\Ābc\r\nmenu=Ābc\r\n",
         nullptr, L" /e,/root,C:\\Ābc", &group_view},
        {"unicode: :MyComputer", L"[krelvashimon]\r\npath=:mycomputer\r\nroot=0\r\n", nullptr,
         L" /e,::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", &group_view},
        {"unicode: :Desktop", L"[krelvashimon]\r\npath=:DESKTOP\r\nlocation=Ёфайл\r\n", nullptr,
         L" /e,/select,::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", &group_fallback},
        {"unicode: 1023 Cyrillic characters pass whole", file_1023, nullptr, want_1023, &group_view},
        {"unicode: 1024 Cyrillic characters start nothing", file_1024, nullptr, nullptr, &group_view},
        {"unicode: 1021 characters and an emoji are 1023 units", file_emoji_1023, nullptr, want_emoji_1023,
         &group_view},
        {"unicode: 1022 characters and an emoji are 1024 units", file_emoji_1024, nullptr, nullptr, &group_view},
        {"ANSI file: code page text", nullptr,
         "[krelvashimon]\r\npath=D:\\Musique \xe9t\xe9 \x80\r\nmenu=Caf\xe9 \x80\r\nlocation=edit\r\n",
         L" /e,/root,D:\\Musique été €", &group_edit},
        {"UTF-8 with its mark", nullptr, "\xef\xbb\xbf[krelvashimon]\npath=D:\\\xd0\x9c\xd1\x83\xd0\xb7\n",
         L" /e,/root,D:\\Муз", &group_view},
        {"UTF-8 without a mark is read as ANSI", nullptr, "[krelvashimon]\npath=D:\\\xd0\x9c\xd1\x83\xd0\xb7\n",
         L" /e,/root,D:\\ÐœÑƒÐ·", &group_view},
    };
    // Each case runs the command with an empty callback and compares the parameters unit for unit,
    // or requires no launch.
    for (const unicode_case& row : cases) {
        current_case = row.name;
        if (row.unicode_file)
            unicode_settings(row.unicode_file);
        else
            settings(row.ansi_file);
        std::memset(&shell, 0, sizeof shell);
        c.commands->run_command(0, service_ref());
        if (row.parameters) {
            CHECK(shell.calls == 1 && wcscmp(shell.wide_parameters, row.parameters) == 0,
                  "%d requests, parameters [%s] (%u units)", shell.calls, shell.parameters,
                  unsigned(wcslen(shell.wide_parameters)));
        } else {
            CHECK(shell.calls == 0, "launched [%s] although too long", shell.parameters);
        }
        receiver label;
        c.commands->command_name(0, label);
        char ansi_label[256];
        // The expected label is whatever the ANSI profile reader itself gives for this file, with
        // the same default, so the check follows the code page of the machine running it.
        GetPrivateProfileStringA("krelvashimon", "menu", "Explorer", ansi_label, 255, settings_file);
        CHECK(std::strcmp(label.text, ansi_label) == 0, "label [%s], the ANSI reader gives [%s]", label.text,
              ansi_label);
        CHECK(same(c.commands->parent_group(), *row.group), "parent_group");
    }
    settings(nullptr);
}

// A player installed in a folder whose name the ANSI code page cannot hold:
// this program and the DLL are copied there, and the copy checks that the
// component finds the settings file beside it.
wchar_t unicode_folder[MAX_PATH];
// Its characters lie beyond the ANSI code page, so only wide paths reach the folder.
constexpr wchar_t unicode_folder_name[] = L"\\Плеер ♫ 音楽";
// The content starts with U+FEFF, which write_wide_file writes as a unit like any other, so the
// file begins with the UTF-16 mark.
constexpr wchar_t unicode_folder_settings[] =
    L"\xfeff[krelvashimon]\r\npath=C:\\Музыка 音楽 🎵\r\nmenu=Ābc ♫\r\nshow=maximize\r\n";

// True only when every byte of content was written; no terminator is written.
bool write_wide_file(const wchar_t* name, const wchar_t* content) {
    HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool whole = WriteFile(file, content, static_cast<DWORD>(wcslen(content) * sizeof(wchar_t)), &written, nullptr) &&
                 written == wcslen(content) * sizeof(wchar_t);
    CloseHandle(file);
    return whole;
}

void check_player_in_unicode_folder(const wchar_t* here) {
    current_case = "player in a folder the code page cannot hold";
    static wchar_t program[MAX_PATH], copy[MAX_PATH], library[MAX_PATH], library_copy[MAX_PATH],
        settings_copy[MAX_PATH], command[MAX_PATH + 32];
    // The copy, the DLL's copy and the settings file all lie in this folder, built from the wide
    // path so its characters survive.
    _snwprintf(unicode_folder, MAX_PATH - 1, L"%ls%ls", here, unicode_folder_name);
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    _snwprintf(copy, MAX_PATH - 1, L"%ls\\abi_host.exe", unicode_folder);
    _snwprintf(library, MAX_PATH - 1, L"%ls\\krelvashimon.dll", here);
    _snwprintf(library_copy, MAX_PATH - 1, L"%ls\\krelvashimon.dll", unicode_folder);
    _snwprintf(settings_copy, MAX_PATH - 1, L"%ls\\krelvashimon.ini", unicode_folder);
    CreateDirectoryW(unicode_folder, nullptr);
    bool ready = CopyFileW(program, copy, FALSE) && CopyFileW(library, library_copy, FALSE) &&
                 write_wide_file(settings_copy, unicode_folder_settings);
    // The error printed is that of whichever step failed first, since the && stops there.
    CHECK(ready, "cannot set up the folder (error %lu)", GetLastError());
    if (ready) {
        _snwprintf(command, MAX_PATH + 31, L"\"%ls\" unicode-folder-child", copy);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // Flushes this process's output before the child, which shares the console, prints its own
        // FAIL lines.
        std::fflush(nullptr);
        bool started = CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
        CHECK(started, "cannot start the copy (error %lu)", GetLastError());
        if (started) {
            WaitForSingleObject(process.hProcess, INFINITE);
            // Starts at 1 so a status that cannot be read counts as a failure.
            DWORD status = 1;
            GetExitCodeProcess(process.hProcess, &status);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            CHECK(status == 0, "the copy's checks failed (exit status %lu)", status);
        }
    }
    // Clean-up runs whether or not the copy ran; the folder is removed only once it is empty.
    for (const wchar_t* file : {copy, library_copy, settings_copy}) DeleteFileW(file);
    RemoveDirectoryW(unicode_folder);
}

// The copy's side: prints a FAIL line for each failed check.
int unicode_folder_child() {
    static wchar_t library[MAX_PATH];
    GetModuleFileNameW(nullptr, library, MAX_PATH);
    // The module path always contains a backslash, which this relies on.
    wcscpy(wcsrchr(library, L'\\') + 1, L"krelvashimon.dll");
    component c;
    c.module = LoadLibraryW(library);
    if (!c.module) {
        std::printf("FAIL [player in a folder the code page cannot hold] cannot load the DLL (error %lu)\n",
                    GetLastError());
        return 1;
    }
    bool imports = replace_import(c.module, "shell32.dll", "ShellExecuteW",
                                  reinterpret_cast<void*>(recorded_shell_execute));
    auto get_interface = reinterpret_cast<get_interface_function>(
        reinterpret_cast<void*>(GetProcAddress(c.module, "quelmodrin_get_interface")));
    component_client* client = get_interface ? get_interface(&api, c.module) : nullptr;
    if (!imports || !client || !client->first_factory()) {
        std::printf("FAIL [player in a folder the code page cannot hold] cannot bind the DLL\n");
        return 1;
    }
    current_case = "player in a folder the code page cannot hold";
    service_ref holder;
    client->first_factory()->create_service(&holder);
    auto* commands = static_cast<mainmenu_commands*>(holder.get());
    commands->run_command(0, service_ref());
    CHECK(shell.calls == 1 && wcscmp(shell.wide_parameters, L" /e,/root,C:\\Музыка 音楽 🎵") == 0 && shell.show == 3,
          "%d requests, parameters [%s], show %d: the settings file beside the player was not read", shell.calls,
          shell.parameters, shell.show);
    receiver label;
    commands->command_name(0, label);
    CHECK(std::strcmp(label.text, "Abc ?") == 0, "label [%s], want the ANSI text [Abc ?]", label.text);
    return failures ? 1 : 0;
}

// The component's allocation failures reach the player as the platform's
// std::bad_alloc; each leaves the promised state and nothing behind.
void check_allocation_failures(component& c) {
    // Runs the operation twice with the very next allocation failing: the first time it must be
    // caught as std::bad_alloc, the second as std::exception, each with "bad allocation"; the
    // number of live blocks must not change. Any other exception leaves the lambda.
    auto raises_bad_alloc = [](auto operation) {
        int live = heap.live_count;
        bool as_bad_alloc = false, as_exception = false;
        heap.fail_countdown = 1;
        try {
            operation();
        } catch (const std::bad_alloc& e) {
            as_bad_alloc = std::strcmp(e.what(), "bad allocation") == 0;
        }
        heap.fail_countdown = 1;
        try {
            operation();
        } catch (const std::exception& e) {
            as_exception = std::strcmp(e.what(), "bad allocation") == 0;
        }
        heap.fail_countdown = 0;
        CHECK(as_bad_alloc, "not caught as std::bad_alloc with \"bad allocation\"");
        CHECK(as_exception, "not caught as std::exception with \"bad allocation\"");
        CHECK(heap.live_count == live, "%d blocks left behind", heap.live_count - live);
    };

    current_case = "out of memory: set_location";
    // Sets a known name first, so the failing call must leave "first.dll" in place.
    c.client->set_location("C:\\first", "first.dll");
    raises_bad_alloc([&] { c.client->set_location("C:\\second folder", "second-name.dll"); });
    receiver name;
    c.version->report_file_name(name);
    CHECK(std::strcmp(name.text, "first.dll") == 0, "the name is [%s], want the earlier one", name.text);

    current_case = "out of memory: the name's copy";
    // Lets one allocation through and fails the second; the name must still be the earlier one.
    heap.fail_countdown = 2;
    try {
        c.client->set_location("C:\\third folder", "third-name.dll");
    } catch (const std::bad_alloc&) {
    }
    heap.fail_countdown = 0;
    receiver kept;
    c.version->report_file_name(kept);
    CHECK(std::strcmp(kept.text, "first.dll") == 0, "the name is [%s], want the earlier one", kept.text);

    current_case = "out of memory: command_name";
    box.calls = 0;
    receiver label("held");
    raises_bad_alloc([&] { c.commands->command_name(0, label); });
    // A failed label must leave the receiver unwritten and show no box.
    CHECK(std::strcmp(label.text, "held") == 0 && label.assigns == 0 && box.calls == 0,
          "the receiver was written or a box shown");

    current_case = "out of memory: the label's fit";
    int live = heap.live_count;
    // The label's first allocation succeeds and the second fails; whatever the first took must be
    // freed.
    heap.fail_countdown = 2;
    bool caught = false;
    try {
        c.commands->command_name(0, label);
    } catch (const std::bad_alloc&) {
        caught = true;
    }
    heap.fail_countdown = 0;
    CHECK(caught && heap.live_count == live, "caught %d, %d blocks left behind", caught, heap.live_count - live);

    current_case = "out of memory: parent_group";
    raises_bad_alloc([&] { c.commands->parent_group(); });

    // No settings file remains from earlier checks, so the label and group must be those of
    // check_menu's row without a file.
    current_case = "out of memory: then everything works";
    c.client->set_location("C:\\fourth", "fourth.dll");
    receiver after;
    c.version->report_file_name(after);
    CHECK(std::strcmp(after.text, "fourth.dll") == 0, "name [%s]", after.text);
    receiver label_after;
    c.commands->command_name(0, label_after);
    CHECK(std::strcmp(label_after.text, "Explorer") == 0, "label [%s]", label_after.text);
    CHECK(same(c.commands->parent_group(), group_view), "parent_group");
}

// The player's own errors pass through the component, whose cleanups run.
void check_errors_passing_through(component& c) {
    current_case = "the receiver raises in command_name";
    int live = heap.live_count;
    receiver raising;
    raising.raise_on_assign = true;
    box.calls = 0;
    // A label that check_menu warns about: the box must still not show when the player's receiver
    // raises.
    settings("[krelvashimon]\nmenu=Tools/Explorer\n");
    CHECK(passes_host_error("receiver assign", [&] { c.commands->command_name(0, raising); }),
          "the receiver's error did not reach the player");
    CHECK(heap.live_count == live, "the temporary label was not freed (%d blocks)", heap.live_count - live);
    CHECK(box.calls == 0, "a box was shown for a label the player never took");

    std::uint32_t flags = 7;
    // The same raising receiver through command_display must pass the error along and leave no
    // block.
    bool caught = passes_host_error("receiver assign", [&] { c.commands->command_display(0, raising, flags); });
    CHECK(caught && heap.live_count == live, "command_display: caught %d, %d blocks left", caught,
          heap.live_count - live);
    settings(nullptr);

    struct {
        const char* name;
        void (*operation)(component&);
    } reads[] = {{"the settings read raises in command_name",
                  [](component& c) {
                      receiver label;
                      c.commands->command_name(0, label);
                  }},
                 {"the settings read raises in parent_group", [](component& c) { c.commands->parent_group(); }}};
    for (const auto& row : reads) {
        current_case = row.name;
        // On only around the call, so later reads of the settings file go to the real function.
        profile_read_raises = true;
        caught = passes_host_error("profile read", [&] { row.operation(c); });
        profile_read_raises = false;
        CHECK(caught, "the error did not reach the player");
        CHECK(heap.live_count == live, "the temporary string was not freed (%d blocks)", heap.live_count - live);
    }
}

void check_allocation_counts(component& c) {
    // Each row is an operation and how many allocations it must make; every block it takes must be
    // freed before it returns.
    struct row {
        const char* name;
        int allocations;
        void (*operation)(component&);
    } rows[] = {
        {"allocations: run_command", 0, [](component& c) { c.commands->run_command(0, service_ref()); }},
        {"allocations: command_name", 2,
         [](component& c) {
             receiver r;
             c.commands->command_name(0, r);
         }},
        {"allocations: parent_group", 2, [](component& c) { c.commands->parent_group(); }},
        {"allocations: query and create_service", 0,
         [](component& c) {
             service_ref holder;
             c.commands->query(&holder, &mainmenu_commands_class);
             c.command_node->create_service(&holder);
         }},
    };
    for (const row& r : rows) {
        current_case = r.name;
        int before = heap.allocations, live = heap.live_count;
        r.operation(c);
        CHECK(heap.allocations - before == r.allocations, "%d allocations, want %d", heap.allocations - before,
              r.allocations);
        CHECK(heap.live_count == live, "%d blocks left behind", heap.live_count - live);
    }
}

// Reads the records from in, catching the error as the given class; the
// error's message, or null when nothing was caught.
template <class error>
const char* read_catching_as(component& c, memory_stream& in) {
    abort_token abort;
    try {
        c.client->read_settings(&in, &abort);
    } catch (const error& e) {
        return e.what();
    }
    return nullptr;
}

// The record stream of the test twin that registers one variable: what it
// writes, its errors crossing into the player as the platform's exceptions,
// and its buffer freed whatever the player's stream raises.
void check_probe_records(const wchar_t* probe_library) {
    component probe;
    // load has already counted the failure, so these checks are simply skipped.
    if (!load(probe_library, probe, true)) return;
    // The identifier that the write must emit first and that the read must recognize as the
    // probe's record.
    constexpr std::uint8_t probe_id[16] = {0x2E, 0x5C, 0x1D, 0x6B, 0x4A, 0x1F, 0x3B, 0x4C,
                                           0x9E, 0x21, 0x70, 0x5A, 0x33, 0x8C, 0x0D, 0x47};
    abort_token abort;

    current_case = "probe: write_settings";
    int live = heap.live_count;
    memory_stream out(nullptr, 0);
    probe.client->write_settings(&out, &abort);
    // Identifier, length and value as three writes: 16 + 4 + 5 = 25 bytes, the length being 5 for
    // "probe".
    CHECK(std::strcmp(out.log, "write(16) write(4) write(5)") == 0, "calls: %s", out.log);
    CHECK(out.written_size == 25 && std::memcmp(out.written, probe_id, 16) == 0 &&
              std::memcmp(out.written + 16, "\x05\0\0\0probe", 9) == 0,
          "record bytes");
    CHECK(heap.live_count == live, "the buffer was not freed (%d blocks)", heap.live_count - live);

    // Each of the three writes raises in turn; each time the error must reach the player and the
    // buffer must be freed.
    for (int failing_write = 1; failing_write <= 3; ++failing_write) {
        current_case = "probe: the player's stream raises while writing";
        memory_stream raising(nullptr, 0);
        raising.raise_on_write = failing_write;
        CHECK(passes_host_error("stream write", [&] { probe.client->write_settings(&raising, &abort); }),
              "write %d: the stream's error did not reach the player", failing_write);
        CHECK(heap.live_count == live, "write %d: the buffer was not freed", failing_write);
    }

    // A claimed record of 100 bytes of which only 10 arrive: the variable
    // reads 4, the frame's pass over the other 96 comes up short.
    static std::uint8_t cut_record[16 + 4 + 10];
    std::memcpy(cut_record, probe_id, 16);
    std::memcpy(cut_record + 16, "\x64\0\0\0", 4);
    std::memset(cut_record + 20, 'x', 10);
    struct {
        const char* name;
        const char* (*read_catching)(component&, memory_stream&);
    } rows[] = {{"probe: truncation as exception_io_data_truncation",
                 read_catching_as<quelmodrin_io::exception_io_data_truncation>},
                {"probe: truncation as exception_io_data", read_catching_as<quelmodrin_io::exception_io_data>},
                {"probe: truncation as exception_io", read_catching_as<quelmodrin_io::exception_io>},
                {"probe: truncation as std::exception", read_catching_as<std::exception>}};
    // The same cut record must be caught, with the same message, by each of the four handlers in
    // turn, and must stop after the same four calls.
    for (const auto& row : rows) {
        current_case = row.name;
        memory_stream in(cut_record, sizeof cut_record);
        const char* message = row.read_catching(probe, in);
        CHECK(message && std::strcmp(message, "Unsupported format or corrupted file") == 0, "caught with [%s]",
              message ? message : "(nothing)");
        CHECK(std::strcmp(in.log, "read(16) read_exact(4) read(4) read(96)") == 0, "calls: %s", in.log);
    }

    current_case = "probe: a whole record, then one nobody claims";
    // 49 bytes: the probe's identifier with a length of 6 and "abcdef", then an identifier of 16
    // 0x11 bytes with a length of 3 and "xyz". The expected log shows the value read as 4 and then
    // 2 bytes, the unclaimed record skipped, and a last read(16) finding nothing.
    static std::uint8_t records[16 + 4 + 6 + 16 + 4 + 3];
    std::memcpy(records, probe_id, 16);
    std::memcpy(records + 16, "\x06\0\0\0abcdef", 10);
    std::memset(records + 26, 0x11, 16);
    std::memcpy(records + 42, "\x03\0\0\0xyz", 7);
    memory_stream whole(records, sizeof records);
    probe.client->read_settings(&whole, &abort);
    CHECK(std::strcmp(whole.log, "read(16) read_exact(4) read(4) read(2) read(16) read_exact(4) skip_exact(3) read(16)") == 0,
          "calls: %s", whole.log);

    // A player's stream that reports more bytes than it was asked for, first
    // inside the claimed record, then for the record's identifier: the error
    // is a truncated record's, and nothing past that read is asked for.
    struct {
        const char* name;
        int over_report_from;
        const char* calls;
    } overrun_rows[] = {{"probe: the stream reports more than the variable asked", 2,
                         "read(16) read_exact(4) read(4)"},
                        {"probe: the stream reports more than the identifier's size", 1, "read(16)"}};
    for (const auto& row : overrun_rows) {
        current_case = row.name;
        memory_stream in(records, sizeof records);
        // From 2: the identifier's read is honest and the first read inside the record
        // over-reports; from 1 the identifier's read already does.
        in.over_report_from = row.over_report_from;
        const char* message = read_catching_as<quelmodrin_io::exception_io_data_truncation>(probe, in);
        CHECK(message && std::strcmp(message, "Unsupported format or corrupted file") == 0, "caught with [%s]",
              message ? message : "(nothing)");
        CHECK(std::strcmp(in.log, row.calls) == 0, "calls: %s", in.log);
        CHECK(heap.live_count == live, "%d blocks left behind", heap.live_count - live);
    }

    current_case = "probe: the player's stream raises inside the variable's load";
    memory_stream raising(records, sizeof records);
    // The second read, the first inside the probe's record, raises.
    raising.raise_on_read = 2;
    CHECK(passes_host_error("stream read", [&] { probe.client->read_settings(&raising, &abort); }),
          "the stream's error did not reach the player");
    CHECK(heap.live_count == live, "%d blocks left behind", heap.live_count - live);
    // Unloads the probe; its pointers are not used after this.
    FreeLibrary(probe.module);
}

// Unloading frees the path, then the name, then the settings path; loading
// again starts afresh.
bool check_unload_and_reload(component& c, const wchar_t* library) {
    current_case = "unload";
    // Forgets every earlier block, so the two texts set_location allocates next are live[0] and
    // live[1], path first.
    heap.live_count = 0;
    c.client->set_location("C:\\Player\\components\\path.dll", "name-text.dll");
    CHECK(heap.live_count == 2, "%d blocks for the two texts", heap.live_count);
    void* path_block = heap.live_count == 2 ? heap.live[0] : nullptr;
    void* name_block = heap.live_count == 2 ? heap.live[1] : nullptr;
    heap.freed_count = 0;
    heap.record_frees = true;
    CHECK(FreeLibrary(c.module), "FreeLibrary failed");
    heap.record_frees = false;
    // Three frees during FreeLibrary, in the order the comment above gives; the third must be
    // neither text.
    CHECK(heap.freed_count == 3, "%d frees at unload, want 3", heap.freed_count);
    CHECK(heap.freed_count == 3 && heap.freed[0] == path_block && heap.freed[1] == name_block &&
              heap.freed[2] != path_block && heap.freed[2] != name_block,
          "freed out of order: the path, the name, then the settings path");
    CHECK(heap.live_count == 0, "%d blocks left after unloading", heap.live_count);

    current_case = "load again";
    component again;
    // A failed load returns false with c's pointers already dangling; main runs no further checks
    // on c then.
    if (!load(library, again, true)) return false;
    receiver name;
    again.version->report_file_name(name);
    // A fresh instance must remember no file name.
    CHECK(std::strcmp(name.text, "") == 0, "the new instance remembers [%s]", name.text);
    CHECK(again.client->client_version() == 71 && same(*again.command_node->class_guid, mainmenu_commands_class) &&
              again.version_node->next == nullptr,
          "the list after loading again");
    std::memset(&shell, 0, sizeof shell);
    again.commands->run_command(0, service_ref());
    CHECK(shell.calls == 1 && std::strcmp(shell.parameters, " /e,/root,C:\\") == 0, "run after loading again: [%s]",
          shell.parameters);
    // The caller's component now names the new instance.
    c = again;
    return true;
}

// The real shell and the real box, for a person or a screen test to see.
int run_for_real(const wchar_t* library, const char* command) {
    component c;
    if (!load(library, c, false)) return 2;
    if (std::strcmp(command, "menu") == 0) {
        receiver label;
        std::uint32_t flags = 0;
        c.commands->command_display(0, label, flags);
        std::printf("label: %s\n", label.text);
        return 0;
    }
    if (std::strcmp(command, "window") == 0) return run_player_window(c.client);
    c.commands->run_command(0, service_ref());
    std::printf("run: requested\n");
    return 0;
}

// The twin with a stack buffer overrun: the call must end the process
// (status 0xC0000409) rather than return.
// The overrun twin beside the host.
const char* overrun_library(const char* here) {
    static char library[MAX_PATH];
    _snprintf(library, sizeof library - 1, "%s\\krelvashimon_overrun.dll", here);
    return library;
}

// Run in the child: the overrun is expected to end the process, so returning from it is the
// failure reported here.
int overrun_stack(const char* here) {
    const char* library = overrun_library(here);
    HMODULE module = LoadLibraryA(library);
    if (!module) {
        std::printf("FAIL cannot load %s (error %lu)\n", library, GetLastError());
        return 2;
    }
    using overrun_function = int (*)(const char*);
    auto overrun = reinterpret_cast<overrun_function>(
        reinterpret_cast<void*>(GetProcAddress(module, "krelvashimon_overrun_stack")));
    if (!overrun) {
        std::printf("FAIL %s has no export krelvashimon_overrun_stack\n", library);
        return 2;
    }
    std::printf("overrun: 48 bytes into a 16-byte buffer\n");
    // Flushed first, so the line is out before the process ends at once.
    std::fflush(nullptr);
    int length = overrun("forty-eight bytes, three times what fits in it..");
    std::printf("FAIL the overrun of %d bytes returned\n", length);
    return 1;
}

// Runs the overrun in a process of its own, as its debugger, and reports how
// that ended. Being its debugger shows more than the exit status: the
// process must stop at the module's fast-fail interrupt ("int 0x29", CD 29)
// before any handler of its own could run.
//
// The fast fail arrives as a last-chance STATUS_STACK_BUFFER_OVERRUN, never
// offered to the program's handlers, and the process ends with that status.
// qemu's emulation of a long-mode kernel reports the refused interrupt with
// the wrong error code, so Wine in the project's VM takes it for an access
// violation; with in_emulated_vm that first-chance access violation is
// accepted when the faulting instruction is the module's own int 0x29, and
// the debugger ends the process there as the processor would have.
struct debugged_overrun {
    // The DLL's file identity, taken before the child starts, lets its load event be recognised;
    // module_start and module_end then bound its image in the child.
    HANDLE process = nullptr;
    BY_HANDLE_FILE_INFORMATION overrun_file{};
    std::uintptr_t module_start = 0, module_end = 0;
};

// Volume serial and file index identify a file whatever path reached it, so a load reported under
// another name still matches. A null handle gives false.
bool same_file(HANDLE file, const BY_HANDLE_FILE_INFORMATION& want) {
    BY_HANDLE_FILE_INFORMATION got{};
    return file && GetFileInformationByHandle(file, &got) && got.dwVolumeSerialNumber == want.dwVolumeSerialNumber &&
           got.nFileIndexHigh == want.nFileIndexHigh && got.nFileIndexLow == want.nFileIndexLow;
}

// Reads the DOS and NT headers from the child's memory to learn the image's size; the range is
// from the base to base plus SizeOfImage.
void note_module(debugged_overrun& run, const LOAD_DLL_DEBUG_INFO& dll) {
    if (!same_file(dll.hFile, run.overrun_file)) return;
    IMAGE_DOS_HEADER dos{};
    IMAGE_NT_HEADERS nt{};
    auto base = reinterpret_cast<std::uintptr_t>(dll.lpBaseOfDll);
    if (ReadProcessMemory(run.process, dll.lpBaseOfDll, &dos, sizeof dos, nullptr) &&
        ReadProcessMemory(run.process, reinterpret_cast<void*>(base + dos.e_lfanew), &nt, sizeof nt, nullptr)) {
        run.module_start = base;
        run.module_end = base + nt.OptionalHeader.SizeOfImage;
    }
}

// True when ADDRESS lies in the overrun module and holds "int 0x29".
bool is_modules_fast_fail(const debugged_overrun& run, void* address) {
    // Both bytes must lie inside the module's image and are read from the child's memory.
    auto at = reinterpret_cast<std::uintptr_t>(address);
    unsigned char code[2] = {};
    return at >= run.module_start && at + sizeof code <= run.module_end &&
           ReadProcessMemory(run.process, address, code, sizeof code, nullptr) && code[0] == 0xCD && code[1] == 0x29;
}

int overrun_in_child_process(const char* here, bool in_emulated_vm) {
    constexpr DWORD stack_buffer_overrun = 0xC0000409;
    const char* library = overrun_library(here);
    debugged_overrun run;
    // Opened with no access and every sharing mode, only to read its identity, so it blocks no
    // one.
    HANDLE library_file = CreateFileA(library, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    bool known = library_file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(library_file, &run.overrun_file);
    if (library_file != INVALID_HANDLE_VALUE) CloseHandle(library_file);
    if (!known) {
        std::printf("FAIL cannot open %s (error %lu)\n", library, GetLastError());
        return 2;
    }

    static char command[MAX_PATH + 32];
    command[0] = '"';
    GetModuleFileNameA(nullptr, command + 1, MAX_PATH);
    std::strcat(command, "\" overrun-child");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // With DEBUG_ONLY_THIS_PROCESS, every debug event of the child, and of it alone, comes to this
    // loop.
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("FAIL cannot start %s (error %lu)\n", command, GetLastError());
        return 2;
    }
    run.process = process.hProcess;

    enum class ending { none, fast_fail, fast_fail_reported_as_access_violation, other_exception };
    ending seen = ending::none;
    DWORD other_code = 0, exit_status = 0;
    void* other_address = nullptr;
    bool initial_breakpoint_passed = false;
    for (bool running = true; running;) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, INFINITE)) {
            std::printf("FAIL lost the overrun's process as its debugger (error %lu)\n", GetLastError());
            TerminateProcess(process.hProcess, 1);
            return 1;
        }
        DWORD reply = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            // The file handles in load events belong to the debugger and are closed here.
            if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            note_module(run, event.u.LoadDll);
            if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT: {
            const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
            bool first_chance = event.u.Exception.dwFirstChance != 0;
            // The first breakpoint is the loader's initial breakpoint in a debugged process; it is
            // passed once and continued.
            if (!initial_breakpoint_passed && record.ExceptionCode == EXCEPTION_BREAKPOINT) {
                initial_breakpoint_passed = true;
                break;
            }
            // Once an ending is decided, any further exception is passed back unhandled.
            if (seen != ending::none) {
                reply = DBG_EXCEPTION_NOT_HANDLED;
                break;
            }
            // A last-chance overrun at the module's own int 0x29 is the expected ending; passed
            // back unhandled, the process ends with that status.
            if (record.ExceptionCode == stack_buffer_overrun && !first_chance &&
                is_modules_fast_fail(run, record.ExceptionAddress)) {
                seen = ending::fast_fail;
                reply = DBG_EXCEPTION_NOT_HANDLED;
            } else if (in_emulated_vm && record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && first_chance &&
                       is_modules_fast_fail(run, record.ExceptionAddress)) {
                seen = ending::fast_fail_reported_as_access_violation;
                // Ends the process with the overrun's status, so the exit check below passes as it
                // would on real hardware.
                TerminateProcess(process.hProcess, stack_buffer_overrun);
            } else {
                seen = ending::other_exception;
                other_code = record.ExceptionCode;
                other_address = record.ExceptionAddress;
                TerminateProcess(process.hProcess, 1);
            }
            break;
        }
        case EXIT_PROCESS_DEBUG_EVENT:
            exit_status = event.u.ExitProcess.dwExitCode;
            running = false;
            break;
        default:
            break;
        }
        // Every event is continued; only an exception's reply differs from DBG_CONTINUE.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, reply);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    // An unexpected exception, no ending seen, or a wrong exit status each fail, in that order;
    // only then is the run a success.
    if (seen == ending::other_exception) {
        std::printf("FAIL the overrun raised 0x%08lX at %p, not the module's fast fail\n", other_code, other_address);
        return 1;
    }
    if (seen == ending::none) {
        std::printf("FAIL the overrun's process ended with status 0x%08lX and no fast fail\n", exit_status);
        return 1;
    }
    if (exit_status != stack_buffer_overrun) {
        std::printf("FAIL the overrun ended its process with status 0x%08lX, want 0x%08lX\n", exit_status,
                    stack_buffer_overrun);
        return 1;
    }
    if (seen == ending::fast_fail_reported_as_access_violation)
        std::printf("summary: overrun: in the emulated VM the fast fail came as an access violation at the module's "
                    "int 0x29; accepted there, and ended before any handler ran\n");
    std::printf("summary: overrun: the process ended at once with status 0x%08lX (stack buffer overrun)\n", exit_status);
    return 0;
}

}  // namespace

// Finds this program's folder in both ANSI and wide form, puts the settings file beside it, and
// runs any subcommand before the checks. The full run starts the stack-cookie checks before
// loading the DLL, runs menu and run checks again on the reloaded instance, and checks the probe
// last.
int main(int argc, char** argv) {
    static char here[MAX_PATH];
    static wchar_t library[MAX_PATH], probe_library[MAX_PATH];
    GetModuleFileNameA(nullptr, here, sizeof here);
    *std::strrchr(here, '\\') = 0;
    static wchar_t wide_here[MAX_PATH];
    GetModuleFileNameW(nullptr, wide_here, MAX_PATH);
    *wcsrchr(wide_here, L'\\') = 0;
    _snprintf(settings_file, sizeof settings_file - 1, "%s\\krelvashimon.ini", here);
    // Beside the host, or where the player loads components from, as an
    // installed copy lies.
    _snwprintf(library, MAX_PATH - 1, L"%ls\\krelvashimon.dll", wide_here);
    if (GetFileAttributesW(library) == INVALID_FILE_ATTRIBUTES)
        _snwprintf(library, MAX_PATH - 1, L"%ls\\components\\krelvashimon.dll", wide_here);
    _snwprintf(probe_library, MAX_PATH - 1, L"%ls\\krelvashimon_probe.dll", wide_here);
    if (argc > 1 && std::strcmp(argv[1], "overrun") == 0)
        return overrun_in_child_process(here, argc > 2 && std::strcmp(argv[2], "--in-emulated-vm") == 0);
    if (argc > 1 && std::strcmp(argv[1], "overrun-child") == 0) return overrun_stack(here);
    if (argc > 1 && std::strcmp(argv[1], "unicode-folder-child") == 0) return unicode_folder_child();
    if (argc > 1) return run_for_real(library, argv[1]);

    // Deletes any settings file left from an earlier run, so the first cases see none.
    settings(nullptr);
    check_cookie_start_up();
    component c;
    if (!load(library, c, true)) return 2;
    check_binding(c);
    check_records(c);
    check_version(c);
    check_menu(c);
    check_run(c);
    check_unicode_settings(c);
    check_player_in_unicode_folder(wide_here);
    check_allocation_failures(c);
    check_errors_passing_through(c);
    check_allocation_counts(c);
    if (check_unload_and_reload(c, library)) {
        check_menu(c);
        check_run(c);
    }
    check_probe_records(probe_library);
    // Leaves no settings file behind.
    settings(nullptr);

    std::printf("summary: abi host (%d-bit): %d checks, %d failed\n", static_cast<int>(8 * sizeof(void*)), checks, failures);
    return failures ? 1 : 0;
}
