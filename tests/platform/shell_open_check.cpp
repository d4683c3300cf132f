// The Windows seam's shell request: a verb, file or parameters that do not
// convert whole start nothing, and the shell is called only with all three.
// The program counts the calls by replacing its own import of ShellExecuteW.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "tests/support/import_table.h"

namespace {

int shell_calls = 0;

HINSTANCE WINAPI counting_shell_execute(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT) {
    ++shell_calls;
    return reinterpret_cast<HINSTANCE>(42);
}

char long_name[300];
char long_parameters[platform::longest_text_read + 32];

}  // namespace

int main() {
    if (!replace_import(GetModuleHandleW(nullptr), "shell32.dll", "ShellExecuteW",
                        reinterpret_cast<void*>(counting_shell_execute))) {
        std::printf("FAIL: no import of ShellExecuteW to replace\n");
        return 1;
    }
    std::memset(long_name, 'v', sizeof long_name - 1);
    std::memset(long_parameters, 'x', sizeof long_parameters - 1);
    struct {
        const char* name;
        const char* verb;
        const char* file;
        const char* parameters;
        int calls;
    } rows[] = {
        {"all three convert", "open", "Explorer.exe", " /e,/root,C:\\", 1},
        {"a verb too long for its buffer", long_name, "Explorer.exe", " /e,C:\\", 0},
        {"a file too long for its buffer", "open", long_name, " /e,C:\\", 0},
        {"parameters too long to pass whole", "open", "Explorer.exe", long_parameters, 0},
    };
    int passed = 0, total = 0;
    for (const auto& row : rows) {
        ++total;
        shell_calls = 0;
        platform::shell_open(row.verb, row.file, row.parameters, 1);
        if (shell_calls == row.calls)
            ++passed;
        else
            std::printf("FAIL [%s]: %d shell calls, want %d\n", row.name, shell_calls, row.calls);
    }
    std::printf("summary: shell_open: %d of %d rows as expected\n", passed, total);
    return passed == total ? 0 : 1;
}
