// krelvashimon-host.exe, the host program as the player's users get it: the
// player itself loads the component, so this build checks the settings
// file the component reads, through the platform's own reader, and sets
// keys in it through the shared writer.
//
//   krelvashimon-host check [FILE]
//   krelvashimon-host set KEY=VALUE... [--file FILE]
//
// FILE defaults to krelvashimon.ini beside this program, where the player's
// executable would be. Arguments are taken from the wide command line, so
// that names and values may be written in any script. Exit status: see
// host/settings_check.h and host/set_command.h; 2 on a usage error.
#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "host/host_platform.h"
#include "host/set_command.h"
#include "host/settings_check.h"
#include "platform/dll_search.h"
#include "platform/exit_status.h"
#include "text/growable.h"

namespace {

int usage() {
    host_platform::error_line("usage: krelvashimon-host check [FILE]");
    host_platform::error_line("       krelvashimon-host set KEY=VALUE... [--file FILE]");
    return exit_status::usage_error;
}

// The program's arguments in UTF-8, after its own name; false when the
// command line cannot be read.
bool utf8_arguments(growable<char>& text, growable<const char*>& arguments) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return false;
    growable<std::size_t> starts;
    bool converted = true;
    for (int i = 1; i < count && converted; ++i) {
        int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        if (bytes <= 0) converted = false;
        starts.push(text.size());
        text.resize(text.size() + (bytes > 0 ? static_cast<std::size_t>(bytes) : 0));
        if (converted) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data() + starts[starts.size() - 1], bytes, nullptr, nullptr);
    }
    LocalFree(wide);
    for (std::size_t i = 0; i < starts.size(); ++i) arguments.push(text.data() + starts[i]);
    return converted;
}

}  // namespace

int main(int, char**) {
    limit_dll_search();
    growable<char> text;
    growable<const char*> arguments;
    if (!utf8_arguments(text, arguments)) {
        host_platform::error_line("krelvashimon-host: the command line cannot be read");
        return exit_status::failed;
    }
    std::size_t count = arguments.size();
    if (count >= 1 && std::strcmp(arguments[0], "check") == 0 && count <= 2)
        return check_settings(count == 2 ? arguments[1] : nullptr);
    if (count >= 1 && std::strcmp(arguments[0], "set") == 0)
        return run_set_command(static_cast<int>(count - 1), arguments.data() + 1);
    return usage();
}
