/*
 * Tests the command set built on mainmenu_commands_explorer: where its settings file is placed,
 * the label and menu group read from that file, its fixed answers, and the launch request built
 * from the path, switch and show values. The command_set fixture gives each test its own temporary
 * directory as the executable's place and a platform_recorder that captures warnings and shell
 * requests. The command set is created only in SetUp, after the executable path is set, because
 * the settings path is fixed at construction. Tests write krelvashimon.ini through settings() and
 * then call label(), group() or run_command, which read the file again on every request.
 * build_launch_request is also called directly to probe its length limit and UTF-8 checks, and a
 * last test runs the native warning with no host hook.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "explorer/commands.h"
#include "frame/client.h"
#include "host/host_receiver.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace {

// Final, so that the test may destroy it as its own concrete type.
class command_set_object final : public service_impl_single_t<mainmenu_commands_explorer> {};

// Adds the section header the keys are read under, so each row gives only its key lines.
std::string settings_with(const std::string& lines) { return "[krelvashimon]\n" + lines; }

// A command set whose settings file lies in a directory of the test's own,
// with the platform calls recorded.
class command_set : public testing::Test {
protected:
    void SetUp() override {
        // Set before emplace, because the settings path is derived from the executable only when
        // the command set is constructed.
        platform.executable = dir.path() + "/player";
        commands.emplace();
    }
    void TearDown() override {
        // Clears the process-wide host and services flag that a test may set through
        // quelmodrin_get_interface, so the next test starts with neither.
        host_api = nullptr;
        services_available = false;
    }
    void settings(const std::string& content) { dir.write("krelvashimon.ini", content); }
    // Makes one full label request with a fresh receiver; the settings are reread on each call, so
    // two calls on a slash label warn twice.
    std::string label(std::uint32_t index = 0) {
        host_receiver out;
        commands->command_name(index, out);
        return out.text();
    }
    guid group() { return commands->parent_group(); }

    temp_directory dir;
    platform_recorder platform;
    // Optional, so that construction can wait until SetUp has set the executable path.
    std::optional<command_set_object> commands;
};

TEST_F(command_set, settings_path_lies_beside_the_executable) {
    struct row {
        const char* executable;
        bool fails;
        const char* expected;
    } rows[] = {
        {"/apps/player/player", false, "/apps/player/krelvashimon.ini"},
        {"/player", false, "/krelvashimon.ini"},
        {"player", false, "krelvashimon.ini"},
        {"", false, "krelvashimon.ini"},
        {"/ignored", true, "krelvashimon.ini"},
        {"/dir/", false, "/dir/krelvashimon.ini"},
    };
    // The executable's file name is replaced by krelvashimon.ini. A path with no slash, an empty
    // path or a failing executable lookup leaves the bare file name, and a trailing slash keeps
    // the whole path as the directory.
    for (const row& r : rows) {
        platform.executable = r.executable;
        platform.executable_fails = r.fails;
        // A new object per row, because the path is computed only at construction.
        command_set_object fresh;
        EXPECT_STREQ(fresh.settings_path.get_text(), r.expected) << r.executable;
    }
}

TEST_F(command_set, an_executable_path_past_259_characters_is_cut_before_the_directory_is_taken) {
    // 1 + 200 + 1 + 100 + 7 is 309 characters. Cutting at 259 keeps the a directory, its slash and
    // 57 b's, so the last slash left is the one after the a's, and that directory is the one
    // taken.
    std::string deep = "/" + std::string(200, 'a') + "/" + std::string(100, 'b') + "/player";
    platform.executable = deep;
    command_set_object fresh;
    EXPECT_EQ(std::string(fresh.settings_path.get_text()), "/" + std::string(200, 'a') + "/krelvashimon.ini");
}

TEST_F(command_set, fixed_answers) {
    EXPECT_EQ(commands->command_count(), 1u);
    EXPECT_EQ(commands->sort_priority(), 0x80000000u);
    // Index 1 lies past the single command, so its id is null_guid and its description request
    // fails without touching the receiver.
    EXPECT_TRUE(guid_equal(commands->command_id(0), explorer_ids::command));
    EXPECT_TRUE(guid_equal(commands->command_id(1), null_guid));
    host_receiver description;
    description.assign("earlier", kvo::whole_text);
    EXPECT_FALSE(commands->command_description(1, description));
    EXPECT_EQ(description.text(), "earlier");
    EXPECT_TRUE(commands->command_description(0, description));
    EXPECT_EQ(description.text(), "Opens an Explorer window.");
}

TEST_F(command_set, label_and_outdated_settings_warning) {
    struct row {
        const char* name;
        const char* file;
        std::string expected;
        bool warns;
    } rows[] = {
        {"no file", nullptr, "Explorer", false},
        {"plain label", "menu=Open folder\n", "Open folder", false},
        {"slash first", "menu=/Explorer\n", "/Explorer", true},
        {"slash inside", "menu=Tools/Explorer\n", "Tools/Explorer", true},
        {"slash last", "menu=Explorer/\n", "Explorer/", true},
        {"backslash is fine", "menu=Tools\\Explorer\n", "Tools\\Explorer", false},
        {"empty label", "menu=\n", "", false},
    };
    // A forward slash anywhere in the menu value warns and a backslash does not. The label comes
    // back unchanged either way, and with no file it is the default.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.file) settings(settings_with(r.file));
        platform.warnings.clear();
        EXPECT_EQ(label(), r.expected);
        EXPECT_EQ(label(), r.expected);
        // Two requests per row, and each request on a slash label warns once, hence 2.
        EXPECT_EQ(platform.warnings.size(), r.warns ? 2u : 0u);
    }
    // The recorder keeps a warning as caption, message and style joined by '|'.
    std::string expected_warning = std::string("Configuration Error|") +
                                   "You appear to have an old krelvashimon.ini file.\nPlease see the INI that came "
                                   "with this version and update your's accordingly.|48";
    settings(settings_with("menu=a/b\n"));
    platform.warnings.clear();
    label();
    ASSERT_EQ(platform.warnings.size(), 1u);
    EXPECT_EQ(platform.warnings[0], expected_warning);
}

TEST_F(command_set, label_is_cut_to_254_characters) {
    // 300 characters in the file come back as their first 254.
    settings(settings_with("menu=" + std::string(300, 'm') + "\n"));
    EXPECT_EQ(label(), std::string(254, 'm'));
}

// command_display makes a full label request, so the slash label warns once. For index 1 it still
// returns true and clears the flags, but neither labels nor warns.
TEST_F(command_set, display_sets_flags_and_performs_a_full_label_request) {
    settings(settings_with("menu=Old/Label\n"));
    host_receiver out;
    std::uint32_t flags = 0xFFFFFFFF;
    EXPECT_TRUE(commands->command_display(0, out, flags));
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(out.text(), "Old/Label");
    EXPECT_EQ(platform.warnings.size(), 1u);

    host_receiver untouched;
    untouched.assign("kept", kvo::whole_text);
    flags = 0xFFFFFFFF;
    EXPECT_TRUE(commands->command_display(1, untouched, flags));
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(untouched.text(), "kept");
    // The one counted assign is the test's own, so command_display wrote nothing for index 1.
    EXPECT_EQ(untouched.assign_calls, 1);
    EXPECT_EQ(platform.warnings.size(), 1u);
}

TEST_F(command_set, group_from_the_location_prefix) {
    struct row {
        const char* file;
        guid expected;
    } rows[] = {
        {nullptr, explorer_ids::group_view},
        {"location=file\n", explorer_ids::group_file},
        {"location=edit\n", explorer_ids::group_edit},
        {"location=playback and more\n", explorer_ids::group_playback},
        {"location=viewer\n", explorer_ids::group_view},
        {"location=help\n", explorer_ids::group_help},
        {"location=View\n", explorer_ids::group_fallback},
        {"location=HELP\n", explorer_ids::group_fallback},
        {"location=\n", explorer_ids::group_fallback},
        {"location= preview\n", explorer_ids::group_fallback},
        {"location=tools\n", explorer_ids::group_fallback},
    };
    // The group is chosen by a case-sensitive prefix of the location value: 'playback and more'
    // and 'viewer' match by their start. Capitals, an empty value, a leading space or an unknown
    // word give group_fallback, and a missing file gives group_view.
    for (const row& r : rows) {
        if (r.file) settings(settings_with(r.file));
        EXPECT_TRUE(guid_equal(group(), r.expected)) << (r.file ? r.file : "no file");
    }
}

TEST_F(command_set, an_edited_file_takes_effect_at_the_next_request) {
    settings(settings_with("menu=First\nlocation=help\n"));
    EXPECT_EQ(label(), "First");
    EXPECT_TRUE(guid_equal(group(), explorer_ids::group_help));
    settings(settings_with("menu=Second\nlocation=file\n"));
    EXPECT_EQ(label(), "Second");
    EXPECT_TRUE(guid_equal(group(), explorer_ids::group_file));
}

// The target that the ':mycomputer' and ':desktop' path values both lead to.
constexpr char my_computer_target[] = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

TEST_F(command_set, launch_parameters_and_window_state) {
    struct row {
        const char* name;
        const char* file;
        std::string parameters;
        int show;
    } rows[] = {
        {"no file", nullptr, " /e,/root,C:\\", 1},
        {"every key at its default", "", " /e,/root,C:\\", 1},
        {"my computer, mixed case", "path=:mYcOmPuTeR\n", std::string(" /e,/root,") + my_computer_target, 1},
        {"desktop drops root", "path=:Desktop\nroot=1\nfolder=1\n",
         std::string(" /e,/select,") + my_computer_target, 1},
        {"desktop without folder", "path=:DESKTOP\nfolder=0\n", std::string(" /select,") + my_computer_target, 1},
        {"both switches off", "root=0\nfolder=no\npath=D:\\Music\n", " D:\\Music", 1},
        {"spaces reach Explorer unquoted", "root=0\nfolder=0\npath=D:\\My Music\\Live Sets\n",
         " D:\\My Music\\Live Sets", 1},
        {"empty switches are off", "root=\nfolder=\n", " C:\\", 1},
        {"a 1 with another digit is off", "root=11\nfolder=01\n", " C:\\", 1},
        {"maximize", "show=maximize\n", " /e,/root,C:\\", 3},
        {"minimize in capitals", "show=MINIMIZE\n", " /e,/root,C:\\", 6},
        {"maximize with a capital", "show=Maximize\n", " /e,/root,C:\\", 3},
        {"first letters only", "show=max\n", " /e,/root,C:\\", 1},
        {"maximize and more", "show=maximized\n", " /e,/root,C:\\", 1},
        {"empty show", "show=\n", " /e,/root,C:\\", 1},
        {"empty path", "path=\n", " /e,/root,", 1},
        {"a comma: the target in quotes", "path=D:\\Music\\Bach, J.S.\n", " /e,/root,\"D:\\Music\\Bach, J.S.\"", 1},
        {"an equals sign: the target in quotes", "path=D:\\Mix=1\n", " /e,/root,\"D:\\Mix=1\"", 1},
        {"a comma, both switches off", "root=0\nfolder=0\npath=D:\\a,b\n", " \"D:\\a,b\"", 1},
        {"a space alone: no quotes", "path=D:\\My Music\n", " /e,/root,D:\\My Music", 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.file) settings(settings_with(r.file));
        platform.shell_requests.clear();
        // An empty holder: no callback is handed over.
        commands->run_command(0, service_ref());
        ASSERT_EQ(platform.shell_requests.size(), 1u);
        const shell_request& request = platform.shell_requests[0];
        EXPECT_EQ(request.verb, "open");
        EXPECT_EQ(request.file, "Explorer.exe");
        EXPECT_EQ(request.parameters, r.parameters);
        EXPECT_EQ(request.show, r.show);
    }
}

// No folder's name holds a double quote, and Explorer would end a quoted
// field there: such a path starts nothing.
TEST_F(command_set, a_path_with_a_double_quote_starts_nothing) {
    // A double quote anywhere stops the launch, also after a comma that would otherwise have the
    // target quoted.
    for (const char* path : {"D:\\\"Music\"", "D:\\a\"b", "D:\\a,\"b"}) {
        SCOPED_TRACE(path);
        settings(settings_with(std::string("path=") + path + "\n"));
        platform.shell_requests.clear();
        commands->run_command(0, service_ref());
        EXPECT_EQ(platform.shell_requests.size(), 0u);
    }
}

TEST_F(command_set, long_paths_are_passed_whole_or_not_at_all) {
    struct row {
        std::size_t length;
        bool launched;
        char fill;
    } rows[] = {{259, true, 'p'}, {260, true, 'p'}, {1023, true, 'p'}, {1024, false, 'p'}, {5000, false, 'p'},
                {1023, true, ','}, {1024, false, ','}};
    // Up to 1023 characters the path is launched whole, and from 1024 nothing is launched, so a
    // path is never cut. The quotes a comma adds still fit: 10 + 1 + 1023 + 1 characters plus the
    // terminator is within parameters_capacity.
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.length << " characters of '" << r.fill << "'");
        // length - 3 fill characters after 'D:\' make the path exactly length characters.
        std::string path = "D:\\" + std::string(r.length - 3, r.fill);
        settings(settings_with("path=" + path + "\n"));
        platform.shell_requests.clear();
        commands->run_command(0, service_ref());
        ASSERT_EQ(platform.shell_requests.size(), r.launched ? 1u : 0u);
        if (r.launched) {
            std::string target = r.fill == ',' ? "\"" + path + "\"" : path;
            EXPECT_EQ(platform.shell_requests[0].parameters, " /e,/root," + target);
            EXPECT_LE(platform.shell_requests[0].parameters.size() + 1, parameters_capacity);
        }
    }
}

// A path's length counts characters (UTF-16 units), whatever their script.
TEST_F(command_set, unicode_paths_pass_whole_up_to_1023_characters) {
    // Builds count two-byte characters, each of them one UTF-16 unit.
    auto cyrillic = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += "\xd0\xb6";
        return text;
    };
    const std::string emoji = "\xf0\x9f\x8e\xb5";  // two units
    // 'C:\' is 3 units, so 1020 more characters make 1023 and launch, while 1021 make 1024 and do
    // not. The emoji counts as two units, so 1018 characters and the emoji also make 1023.
    struct row {
        const char* name;
        std::string path;
        bool launched;
    } rows[] = {
        {"names in three scripts", "C:\\\xd0\x9c\xd1\x83\xd0\xb7\xd1\x8b\xd0\xba\xd0\xb0 \xe9\x9f\xb3\xe6\xa5\xbd " + emoji,
         true},
        {"1023 Cyrillic characters", "C:\\" + cyrillic(1020), true},
        {"1024 Cyrillic characters", "C:\\" + cyrillic(1021), false},
        {"1021 characters and an emoji", "C:\\" + cyrillic(1018) + emoji, true},
        {"1022 characters and an emoji", "C:\\" + cyrillic(1019) + emoji, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        settings("\xef\xbb\xbf" + settings_with("path=" + r.path + "\n"));
        platform.shell_requests.clear();
        commands->run_command(0, service_ref());
        ASSERT_EQ(platform.shell_requests.size(), r.launched ? 1u : 0u);
        if (r.launched) EXPECT_EQ(platform.shell_requests[0].parameters, " /e,/root," + r.path);
    }
}

TEST_F(command_set, callback_is_released_once_on_every_path) {
    struct row {
        const char* name;
        std::uint32_t index;
        bool services;
        scripted_host::answer answer;
        bool launched;
        int checks;
        bool raises;
    } rows[] = {
        {"index 1", 1, true, scripted_host::yes, false, 0, false},
        {"services off: no check", 0, false, scripted_host::no, true, 0, false},
        {"host allows", 0, true, scripted_host::yes, true, 1, false},
        {"host refuses", 0, true, scripted_host::no, false, 1, false},
        {"host check raises", 0, true, scripted_host::raise, false, 1, true},
    };
    // For index 1 nothing is checked or launched. With services off the host is not asked, a
    // refusal blocks the launch, and a raising check lets host_stream_error through. In every case
    // the one reference gained is dropped once.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_host host(r.answer);
        quelmodrin_get_interface(&host, nullptr)->set_services_available(r.services);
        platform.shell_requests.clear();
        counting_service callback;
        bool raised = false;
        try {
            commands->run_command(r.index, service_ref(&callback));
        } catch (const host_stream_error&) {
            raised = true;
        }
        EXPECT_EQ(raised, r.raises);
        // The one reference handed over is dropped, also while an error passes.
        EXPECT_EQ(callback.add_refs, 1u);
        EXPECT_EQ(callback.releases, 1u);
        EXPECT_EQ(platform.shell_requests.size(), r.launched ? 1u : 0u);
        EXPECT_EQ(host.checks, r.checks);
        // A second call with an empty holder must pass without any release; rows that raised skip
        // it.
        if (!r.raises) commands->run_command(r.index, service_ref());  // an empty holder releases nothing
    }
}

TEST_F(command_set, build_launch_request_never_exceeds_its_buffer) {
    launch_request request;
    std::string longest(1023, 'x');  // the longest path the settings read can deliver whole
    // With both switches at "1", the parameters are ' /e,/root,' (10 characters) plus the path,
    // 1033 for the longest path. One character more refuses the whole request.
    ASSERT_TRUE(build_launch_request("1", "1", "normal", longest.c_str(), request));
    EXPECT_EQ(std::string(request.parameters), " /e,/root," + longest);
    std::string too_long(1024, 'x');
    EXPECT_FALSE(build_launch_request("1", "1", "normal", too_long.c_str(), request));
}

std::string repeated(const std::string& piece, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += piece;
    return out;
}

// Paths that are not UTF-8 never reach the shell, however few characters
// their lead bytes promise; well-formed ones at the limits pass whole.
TEST_F(command_set, build_launch_request_refuses_what_is_not_utf8) {
    const std::string emoji = "\xF0\x9F\x8E\xB5";  // U+1F3B5, two units
    const std::string cyrillic = "\xD0\x9C";       // U+041C
    struct row {
        const char* name;
        std::string path;
        bool passes;
    } rows[] = {
        {"D and 4000 continuation bytes", "D" + std::string(4000, '\x80'), false},
        {"4000 continuation bytes", std::string(4000, '\xBF'), false},
        {"a lead with no continuation", "D:\\\xD0", false},
        {"a lead cut by ASCII", "D:\\\xE3\x81x", false},
        {"overlong slash", "D:\xC0\xAF", false},
        {"overlong three-byte form", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a byte no sequence starts with", "D:\\\xFF", false},
        {"1023 Cyrillic letters", repeated(cyrillic, 1023), true},
        {"1024 Cyrillic letters", repeated(cyrillic, 1024), false},
        {"1021 letters and an emoji: 1023 units", std::string(1021, 'a') + emoji, true},
        {"1022 letters and an emoji: 1024 units", std::string(1022, 'a') + emoji, false},
        {"1023 three-byte characters", repeated("\xE6\x97\xA5", 1023), true},
    };
    // Broken or cut sequences, overlong forms, surrogates, values past U+10FFFF and stray bytes
    // are refused at any length. The limit counts UTF-16 units, so 1023 three-byte characters pass
    // while 1022 letters and a two-unit emoji do not.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        launch_request request;
        // The 'Z' fill reveals a missing terminator or leftover bytes: a passing row must read
        // back exactly.
        std::memset(request.parameters, 'Z', sizeof request.parameters);
        EXPECT_EQ(build_launch_request("1", "1", "normal", r.path.c_str(), request), r.passes);
        if (r.passes) EXPECT_EQ(std::string(request.parameters), " /e,/root," + r.path);
    }
}

}  // namespace

namespace {

// Without a host's hook the warning goes to standard error; with no
// terminal to answer it, the call must return instead of waiting.
TEST(native_warning, without_a_terminal_returns_at_once) {
    // Saves and clears the hooks so warning_box falls back to standard error, and restores them
    // afterwards so later tests keep the earlier hooks.
    native_platform_hooks saved = *krelvashimon_native_hooks();
    *krelvashimon_native_hooks() = native_platform_hooks{};
    // Standard input is pointed at /dev/null for the call; the original descriptor is kept in
    // saved_stdin and put back after it.
    int saved_stdin = dup(0);
    int no_terminal = open("/dev/null", O_RDONLY);
    dup2(no_terminal, 0);
    testing::internal::CaptureStderr();
    platform::warning_box(warning_caption, warning_message, warning_style);
    std::string shown = testing::internal::GetCapturedStderr();
    dup2(saved_stdin, 0);
    close(saved_stdin);
    close(no_terminal);
    *krelvashimon_native_hooks() = saved;
    // Only the bracketed caption and the first line of the message are checked.
    EXPECT_NE(shown.find("[Configuration Error]"), std::string::npos);
    EXPECT_NE(shown.find("You appear to have an old krelvashimon.ini file."), std::string::npos);
}

}  // namespace
