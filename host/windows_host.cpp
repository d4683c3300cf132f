// krelvashimon-host.exe, the host program as the player's users get it: the
// player itself loads the component, so this build only checks the settings
// file the component reads, through the platform's own reader.
//
//   krelvashimon-host check [FILE]
//
// FILE defaults to krelvashimon.ini beside this program, where the player's
// executable would be; it is taken from the wide command line, so that it
// may be named in any script. Exit status: 0 when there is nothing to warn
// about, 1 with warnings, 2 when the file cannot be read or on a usage
// error.
#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "host/host_platform.h"
#include "host/settings_check.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::strcmp(argv[1], "check") != 0) {
        host_platform::error_line("usage: krelvashimon-host check [FILE]");
        return check_unusable;
    }
    static char file[4 * MAX_PATH];
    if (argc == 3) {
        int count = 0;
        wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
        if (!arguments || count != 3 ||
            WideCharToMultiByte(CP_UTF8, 0, arguments[2], -1, file, sizeof file, nullptr, nullptr) == 0) {
            host_platform::error_line("krelvashimon-host: the settings file's name cannot be read");
            return check_unusable;
        }
        LocalFree(arguments);
    }
    return check_settings(argc == 3 ? file : nullptr);
}
