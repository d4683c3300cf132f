#include "host/set_command.h"

#include <cstring>
#include <new>

#include "explorer/settings.h"
#include "host/host_platform.h"
#include "settings_file/save.h"
#include "settings_file/system.h"

namespace {

constexpr int usage_error = save_failed;

int usage(const char* message) {
    host_platform::error_line("krelvashimon-host: ", message);
    host_platform::error_line("usage: krelvashimon-host set KEY=VALUE... [--file FILE]");
    return usage_error;
}

bool decoding_said = false;

void say_before_writing(const save_report& report) {
    if (!report.encodings.decoded_as_utf8 || decoding_said) return;
    decoding_said = true;
    host_platform::print("the file has no byte-order mark and its text is UTF-8, which Windows read as ANSI; it is "
                         "saved as %s, with these lines read as UTF-8:\n%s",
                         encoding_name(file_encoding::utf16le), report.decoded_lines.get_text());
}

int set_keys(int count, const char* const* arguments) {
    const char* file = nullptr;
    growable<setting_change> changes;
    growable<char> names;  // each change's key, NUL-terminated, one after another
    growable<std::size_t> name_starts;
    for (int i = 0; i < count; ++i) {
        const char* argument = arguments[i];
        if (std::strcmp(argument, "--file") == 0) {
            if (i + 1 == count || file) return usage("--file takes one settings file");
            file = arguments[++i];
            continue;
        }
        const char* equals = std::strchr(argument, '=');
        if (!equals) return usage("each setting is KEY=VALUE");
        name_starts.push(names.size());
        names.append(argument, static_cast<std::size_t>(equals - argument));
        names.push(0);
        changes.push(setting_change{nullptr, equals + 1});
    }
    if (changes.size() == 0) return usage("no setting given");
    for (std::size_t i = 0; i < changes.size(); ++i) changes[i].key = names.data() + name_starts[i];

    kvo::string8 path;
    if (file)
        host_platform::absolute_path(file, path);
    else
        compute_settings_path(path);
    save_report report;
    save_settings(path.get_text(), changes.data(), changes.size(), report, say_before_writing);
    switch (report.status) {
    case save_refused:
        host_platform::error_line("krelvashimon-host: refused: ", report.reason.get_text(),
                                  "; the file is unchanged");
        return save_refused;
    case save_failed:
        // Where the old bytes could not be put back, the reason says what
        // the file holds now.
        host_platform::error_line("krelvashimon-host: cannot save: ", report.reason.get_text(),
                                  report.file_left_changed ? "" : "; the file is unchanged");
        return save_failed;
    case save_done: break;
    }
    host_platform::print("%s %s\n", report.created ? "created" : report.in_place ? "saved in place" : "saved",
                         path.get_text());
    if (report.in_place)
        host_platform::print("the folder takes no new file, so the file was rewritten where it lies\n");
    for (std::size_t i = 0; i < changes.size(); ++i)
        host_platform::print("  %s=%s\n", changes[i].key, changes[i].value);
    if (!report.created && report.encodings.after != report.encodings.before) {
        kvo::string8 conversion;
        describe_conversion(report.encodings, conversion);
        host_platform::print("%s\n", conversion.get_text());
    } else if (report.created)
        host_platform::print("written as %s\n", encoding_name(report.encodings.after));
    if (report.encodings.header_rewritten)
        host_platform::print("the section's header is now [%s]: Windows read the old one as this section and Wine did "
                             "not; now both read it alike\n",
                             settings_section);
    kvo::string8 copy;
    if (settings_system::virtual_store_copy(path.get_text(), copy))
        host_platform::print("note: Windows keeps another copy of this file at %s; %s reads that copy, not this "
                             "file, and the settings window can move it aside\n",
                             copy.get_text(), settings_system::virtual_store_reader);
    return save_done;
}

}  // namespace

int run_set_command(int count, const char* const* arguments) {
    try {
        return set_keys(count, arguments);
    } catch (const std::bad_alloc&) {
        host_platform::error_line("krelvashimon-host: out of memory; the file is unchanged");
        return save_failed;
    }
}
