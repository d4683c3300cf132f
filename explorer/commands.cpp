/*
 * Provides the one main-menu command that opens Explorer: its label and menu group are read afresh
 * from the settings file at each call, and running it reads root, folder, show and path into one
 * launch_request and hands that to the shell. query answers only for mainmenu_commands' class
 * guid. command_display reuses command_name, so display text and name always agree. run_command
 * launches nothing when the index is not 0, when host_check_gate refuses, or when build_parameters
 * refuses the path.
 */
#include "explorer/commands.h"

#include "frame/client.h"
#include "platform/platform.h"
#include "text/search.h"

bool mainmenu_commands_explorer::query(service_ref* holder, const guid* requested) {
    return query_own_class(this, mainmenu_commands::class_guid, holder, requested);
}

// With a single command, any index but 0 gets the null guid, no name, no description (false) and
// no launch.
std::uint32_t mainmenu_commands_explorer::command_count() { return 1; }

guid mainmenu_commands_explorer::command_id(std::uint32_t index) {
    return index == 0 ? explorer_ids::command : null_guid;
}

void mainmenu_commands_explorer::command_name(std::uint32_t index, kvo::string_base& out) {
    if (index != 0) return;
    kvo::string8 label;
    // The 256-byte buffer covers menu_key's read size of 255, terminator included.
    read_setting(settings_path, menu_key, label.open_buffer(256));
    label.close_buffer();
    out.assign(label.get_text(), kvo::whole_text);
    // "/" marks a settings file from an older release; the label still counts.
    if (contains(out.get_text(), "/")) platform::warning_box(warning_caption, warning_message, warning_style);
}

bool mainmenu_commands_explorer::command_description(std::uint32_t index, kvo::string_base& out) {
    if (index != 0) return false;
    out.assign(command_description_text, kvo::whole_text);
    return true;
}

guid mainmenu_commands_explorer::parent_group() {
    kvo::string8 location;
    read_setting(settings_path, location_key, location.open_buffer(256));
    location.close_buffer();
    // The location is matched by its leading keyword, so "view" and "viewer" both give group_view;
    // menu_group::general and anything unmatched end at group_fallback.
    switch (group_for_location(location.get_text())) {
    case menu_group::file: return explorer_ids::group_file;
    case menu_group::edit: return explorer_ids::group_edit;
    case menu_group::playback: return explorer_ids::group_playback;
    case menu_group::view: return explorer_ids::group_view;
    case menu_group::help: return explorer_ids::group_help;
    case menu_group::general: break;
    }
    return explorer_ids::group_fallback;
}

std::uint32_t mainmenu_commands_explorer::sort_priority() { return command_sort_priority; }

bool mainmenu_commands_explorer::command_display(std::uint32_t index, kvo::string_base& out,
                                                 std::uint32_t& flags) {
    // Flags are always cleared and the result is always true, even for an index other than 0,
    // where command_name leaves out untouched.
    flags = 0;
    mainmenu_commands& self = *this;
    self.command_name(index, out);
    return true;
}

// One buffer serves every read and then holds the request, which keeps the
// frame small enough to need no stack probe: "root", "folder" and "show"
// are read into it in turn, "path" straight into the target's place.
void mainmenu_commands_explorer::run_command(std::uint32_t index, service_ref callback) {
    (void)callback;  // owned by this call: dropped on return, whatever passes through
    if (index != 0) return;
    if (!host_check_gate()) return;
    launch_request request;
    // The three short values are read into the parameters buffer itself, and each is used up by
    // switch_on or show_command_for before the next read overwrites it; path is read last because
    // the path slot lies inside that same buffer, so any later read would overwrite it.
    char* value = request.parameters;
    static_assert(sizeof request.parameters >= value_read_size, "a value fits the request's buffer");
    read_setting(settings_path, root_key, value);
    bool root_switch = switch_on(value);
    read_setting(settings_path, folder_key, value);
    bool folder_switch = switch_on(value);
    read_setting(settings_path, show_key, value);
    request.show_command = show_command_for(value);
    // path_read_units is 1025, one more than value_read_size, so a value the read had to cut comes
    // back as 1024 units, which is above longest_path (1023) and is refused by build_parameters.
    std::uint32_t path_units = read_setting_text(settings_path, path_key, request.path_slot(), path_read_units);
    if (!build_parameters(folder_switch, root_switch, path_units, request)) return;
    // The shell is asked to "open" Explorer.exe with the finished parameters and the show command
    // read above.
    platform::shell_open(explorer_verb, explorer_file, request.parameters, request.show_command);
}
