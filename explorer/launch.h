// What the settings make of the command, apart from any service: the
// main-menu group a "location" names, and the request that opens Explorer
// from "root", "folder", "show" and "path".
#pragma once

#include <cstdint>

#include "explorer/settings.h"
#include "platform/platform.h"

enum class menu_group { file, edit, playback, view, help, general };

// The group whose keyword the value begins with (letter case counts); the
// general group for anything else.
menu_group group_for_location(const char* location);

// Show commands handed to the shell.
constexpr int show_normal = 1;
constexpr int show_maximized = 3;
constexpr int show_minimized = 6;

// The shell's parsing name of My Computer.
constexpr char my_computer[] = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

// Explorer's target holds any "path" the value read can deliver, so a long
// folder is passed whole; a value longer than that is refused rather than
// cut into another folder's name. Lengths count characters (UTF-16 units,
// as on the platform); the text is UTF-8.
constexpr std::uint32_t value_read_size = path_key.read_size;
static_assert(root_key.read_size <= value_read_size && folder_key.read_size <= value_read_size &&
                  show_key.read_size <= value_read_size,
              "every value of a run fits a buffer of value_read_size");
constexpr std::uint32_t longest_path = value_read_size - 1;
// One character more than passes, to tell a value that the read would have
// cut from one that fits.
constexpr std::uint32_t path_read_units = value_read_size + 1;
static_assert(path_read_units <= platform::longest_text_read, "the platform reads a path of that length");
// The longest switches before the target: a space, "/e," and "/root,",
// and the quote that opens a quoted target.
constexpr std::size_t switches_length = 1 + 3 + 6 + 1;
// The closing quote after the target.
constexpr std::size_t parameters_capacity = switches_length + platform::utf8_bytes(path_read_units) + 1;

// What run_command asks the shell: this verb on this file, with the
// request's parameters and show command.
constexpr char explorer_verb[] = "open";
constexpr char explorer_file[] = "Explorer.exe";

// The request is built in one buffer: "path" is read straight into the
// target's place, after room for the longest switches, and the parameters
// are then laid out around it, so a run needs no second copy of a path.
struct launch_request {
    char parameters[parameters_capacity];
    int show_command;

    char* path_slot() { return parameters + switches_length; }
};

// No Windows name holds a double quote, and Explorer would take one for the
// end of a quoted field: a path that holds one names no folder.
bool path_names_no_folder(const char* path);
// "root" and "folder": on only for "1" (letter case ignored).
bool switch_on(const char* value);
// "show": the window state the shell opens Explorer in.
int show_command_for(const char* value);
// Explorer's parameters from the path of path_units characters at
// request.path_slot(): a space, "/e," for the folder tree, "/root," for a
// rooted window, then the target that the path names, in double quotes
// when it holds a comma or an equals sign (Explorer splits its command line
// there). Returns false when the path is too long to pass whole, or holds a
// double quote, which no folder's name does.
bool build_parameters(bool folder_switch, bool root_switch, std::uint32_t path_units, launch_request& request);
// All four values at once (path in UTF-8): the same rules as run_command
// applies. A path that is not UTF-8 does not fit either.
bool build_launch_request(const char* root, const char* folder, const char* show, const char* path,
                          launch_request& request);
