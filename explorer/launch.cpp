/*
 * Turns settings values into what the command needs: a menu group from a location's leading
 * keyword, switch and show-command values, and Explorer's parameter string, built in place around
 * a path that already sits at the request's path slot. build_launch_request takes all four values
 * at once, bounds the path by characters and by bytes, copies it into the slot, and then calls
 * build_parameters, the same step run_command uses after reading the path straight into the slot.
 */
#include "explorer/launch.h"

#include <cstring>

#include "text/search.h"
#include "text/utf16_length.h"

menu_group group_for_location(const char* location) {
    struct keyword_group {
        const char* keyword;
        menu_group group;
    };
    // Matching is by prefix and case-sensitive, in table order: "filed" gives file, but "File"
    // gives general.
    static const keyword_group groups[] = {
        {"file", menu_group::file}, {"edit", menu_group::edit}, {"playback", menu_group::playback},
        {"view", menu_group::view}, {"help", menu_group::help},
    };
    for (const keyword_group& candidate : groups)
        if (begins_with(location, candidate.keyword)) return candidate.group;
    return menu_group::general;
}

bool path_names_no_folder(const char* path) { return std::strchr(path, '"') != nullptr; }

// Only "1", in any letter case, is on: "true", "yes", "01" and an empty value are all off.
bool switch_on(const char* value) { return equals_ignoring_case(value, "1"); }

int show_command_for(const char* value) {
    if (equals_ignoring_case(value, "maximize")) return show_maximized;
    if (equals_ignoring_case(value, "minimize")) return show_minimized;
    // "normal", an empty value and any unknown word all give show_normal.
    return show_normal;
}

bool build_parameters(bool folder_switch, bool root_switch, std::uint32_t path_units, launch_request& request) {
    // More than 1023 units means the read was cut, so the path is refused before anything in the
    // buffer moves.
    if (path_units > longest_path) return false;
    static_assert(switches_length + platform::utf8_bytes(longest_path) + 2 <= parameters_capacity,
                  "the longest path fits, quoted, after the longest switches");
    static constexpr char select_my_computer[] = "/select,::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
    const char* path = request.path_slot();
    if (path_names_no_folder(path)) return false;
    const char* target = path;
    // Both special names are matched ignoring case. ":Desktop" selects My Computer and drops the
    // root switch; ":MyComputer" becomes the shell's parsing name.
    if (equals_ignoring_case(path, ":MyComputer")) {
        target = my_computer;
    } else if (equals_ignoring_case(path, ":Desktop")) {
        target = select_my_computer;
        root_switch = false;
    }
    // Explorer splits its command line at commas and equals signs, except
    // inside double quotes.
    bool quoted = target == path && (std::strchr(path, ',') || std::strchr(path, '='));
    // The prefix is built apart from the buffer and copied in last. The longest one, "
    // /e,/root,\"", is 11 bytes, which is exactly switches_length, the slot's offset.
    char prefix[switches_length];
    std::size_t prefix_length = 0;
    auto put = [&prefix, &prefix_length](const char* piece, std::size_t length) {
        std::memcpy(prefix + prefix_length, piece, length);
        prefix_length += length;
    };
    put(" ", 1);
    if (folder_switch) put("/e,", 3);
    if (root_switch) put("/root,", 6);
    if (quoted) put("\"", 1);
    // memmove: the path moves within the buffer, down or up by a byte.
    std::size_t target_length = std::strlen(target);
    // Example: with folder on, root off and no quotes, the prefix is " /e," (4 bytes), so the path
    // moves from offset 11 to offset 4, terminator included.
    std::memmove(request.parameters + prefix_length, target, target_length + 1);
    std::memcpy(request.parameters, prefix, prefix_length);
    // Two bytes: the closing quote and a new terminator, using the byte that parameters_capacity
    // keeps after the target.
    if (quoted) std::memcpy(request.parameters + prefix_length + target_length, "\"", 2);
    return true;
}

bool build_launch_request(const char* root, const char* folder, const char* show, const char* path,
                          launch_request& request) {
    request.show_command = show_command_for(show);
    // Bounded twice: by characters, and by bytes against the room the target
    // has, so that no count of characters can let a copy past the buffer.
    std::uint32_t units = utf16_length(path);
    // The character bound matches the one build_parameters applies; the byte bound below keeps a
    // path of multi-byte characters from overrunning the slot.
    if (units > longest_path) return false;
    std::size_t bytes = std::strlen(path);
    constexpr std::size_t target_room = parameters_capacity - switches_length - 1;  // and a closing quote
    // target_room is the capacity less the 11 switch bytes and the closing quote; a path of
    // exactly that many bytes would leave no room for the terminator.
    if (bytes >= target_room) return false;
    static_assert(platform::utf8_bytes(longest_path) + 1 <= target_room, "every path that passes fits the target's place");
    std::memcpy(request.path_slot(), path, bytes + 1);
    // folder comes before root here, matching build_parameters' parameter order rather than this
    // function's.
    return build_parameters(switch_on(folder), switch_on(root), units, request);
}
