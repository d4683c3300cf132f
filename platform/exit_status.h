// The programs' exit statuses, which the scripts that run them read, and
// the settings window when its elevated instance ends. Each command says
// what the three mean for it (host/settings_check.h, settings_file/save.h).
#pragma once

namespace exit_status {

constexpr int success = 0;
// The command ran and found fault: with the file, the changes asked for, or
// the component.
constexpr int faults_found = 1;
// The command could not do its work: a file could not be read or written,
// the component could not be loaded.
constexpr int failed = 2;
// Nothing was done, as for a failure.
constexpr int usage_error = failed;

}  // namespace exit_status
