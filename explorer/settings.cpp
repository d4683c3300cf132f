#include "explorer/settings.h"

#include "platform/platform.h"
#include "text/search.h"

void compute_settings_path(kvo::string8& path) {
    // The platform's longest path, 259 characters, in UTF-8; the buffer's
    // last byte stays zero, so a path the system cuts is still terminated.
    constexpr std::uint32_t path_characters = 259;
    char* buffer = path.open_buffer(platform::utf8_bytes(path_characters) + 1);
    platform::executable_path(buffer, path_characters);
    path.close_buffer();
    std::size_t separator = find_last(path.get_text(), platform::path_separator, not_found);
    // No separator: not_found + 1 wraps to 0 and leaves the bare file name.
    path.truncate(separator + 1);
    path.append(settings_file_name, kvo::whole_text);
}
