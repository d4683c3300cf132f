// Starts the command line held in the environment variable
// KRELVASHIMON_COMMAND_LINE exactly as written, as cmd.exe would pass it,
// waits for it and exits with its exit status (125 when it cannot start).
// Wine quotes a Unix argument that holds a space, which an installer's
// "/D=C:\Program Files\..." must not be.
#include <windows.h>

#include <cstdio>

int main() {
    static wchar_t command_line[32768];
    if (!GetEnvironmentVariableW(L"KRELVASHIMON_COMMAND_LINE", command_line, 32768)) {
        std::printf("run_command_line: KRELVASHIMON_COMMAND_LINE is not set\n");
        return 125;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("run_command_line: cannot start it (error %lu)\n", GetLastError());
        return 125;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 125;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
