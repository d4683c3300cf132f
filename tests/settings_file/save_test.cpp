// Saving settings against another program and the file system: a change
// made meanwhile is never lost, and the saved file keeps what the old one
// had (its mode, its owner, the symbolic link it was reached through).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "settings_file/save.h"

namespace {

// A missing file yields an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class settings_save : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/settings_save_XXXXXX";
        // mkdtemp replaces the XXXXXX in pattern in place, so folder is the created directory's
        // path.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        file = folder + "/krelvashimon.ini";
    }
    // rm -rf also removes any symbolic links and leftovers a test made.
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0); }

    void save(const char* key, const char* value, save_report& report,
              void (*before_writing)(const save_report&, void*) = nullptr, void* context = nullptr) {
        setting_change change{key, value};
        save_settings(file.c_str(), &change, 1, report, before_writing, context);
    }
    save_status save(const char* key, const char* value) {
        save_report report;
        save(key, value, report);
        return report.status;
    }

    std::string folder, file;
};

// What "another program" writes while a save is under way: each time the
// save is about to write, the file gains one line of another section.
struct other_program {
    std::string file;
    int writes_left;
};
// Runs each time the save is about to write and appends one section, until writes_left reaches
// zero. The value written is the count left after this write, so two writes append x=1 and then
// x=0.
void another_program_writes(const save_report&, void* context) {
    other_program& other = *static_cast<other_program*>(context);
    if (other.writes_left == 0) return;
    --other.writes_left;
    std::ofstream(other.file, std::ios::binary | std::ios::app) << "[other]\r\nx=" << other.writes_left << "\r\n";
}

TEST_F(settings_save, a_change_made_meanwhile_is_kept) {
    struct row {
        const char* name;
        int other_writes;
        save_status status;
        std::string after;
    } rows[] = {
        {"no other writer", 0, save_done, "[krelvashimon]\r\nmenu=New\r\n"},
        {"one change meanwhile: the edit is made again on it", 1, save_done,
         "[krelvashimon]\r\nmenu=New\r\n[other]\r\nx=0\r\n"},
        {"a change at every try: refused, the other's change kept", 2, save_failed,
         "[krelvashimon]\r\nmenu=Old\r\n[other]\r\nx=1\r\n[other]\r\nx=0\r\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        write(file, "[krelvashimon]\r\nmenu=Old\r\n");
        other_program other{file, r.other_writes};
        save_report report;
        save("menu", "New", report, another_program_writes, &other);
        EXPECT_EQ(report.status, r.status);
        // In the two-writer row the save gives up: the old value stays and both of the other
        // program's sections are kept.
        if (r.status != save_done) EXPECT_STREQ(report.reason.get_text(), "the file changed while saving; try again");
        EXPECT_EQ(contents(file), r.after);
    }
}

TEST_F(settings_save, the_file_keeps_its_mode_and_a_new_one_gets_the_usual_one) {
    write(file, "[krelvashimon]\r\nmenu=Old\r\n");
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(save("menu", "New"), save_done);
    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    std::string fresh = folder + "/fresh.ini";
    setting_change change{"menu", "New"};
    save_report report;
    // With mask 022, a file created with the usual 0666 comes out 0644. The old mask is restored
    // right after the save.
    mode_t mask = umask(022);
    save_settings(fresh.c_str(), &change, 1, report);
    umask(mask);
    ASSERT_EQ(stat(fresh.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(settings_save, another_users_file_keeps_its_owner) {
    // Giving the file to user and group 65534 needs root.
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    write(file, "[krelvashimon]\r\nmenu=Old\r\n");
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(save("menu", "New"), save_done);
    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
}

TEST_F(settings_save, through_a_symbolic_link_the_file_it_names_is_saved) {
    std::string real = folder + "/real.ini";
    write(real, "[krelvashimon]\r\nmenu=Old\r\n");
    // The link's target is relative, so it resolves against the link's own folder.
    ASSERT_EQ(symlink("real.ini", file.c_str()), 0);
    ASSERT_EQ(save("menu", "New"), save_done);
    struct stat status;
    ASSERT_EQ(lstat(file.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(contents(real), "[krelvashimon]\r\nmenu=New\r\n");
}

TEST_F(settings_save, a_new_file_left_by_a_crash_is_removed_and_a_fresh_one_kept) {
    write(file, "[krelvashimon]\r\nmenu=Old\r\n");
    std::string stale = file + ".new-AbCdEf", fresh = file + ".new-GhIjKl";
    write(stale, "half");
    write(fresh, "another save's");
    // Only stale is dated two minutes back; fresh keeps the current time, and the save removes
    // stale but keeps fresh.
    struct timeval two_minutes_ago[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    ASSERT_EQ(utimes(stale.c_str(), two_minutes_ago), 0);
    ASSERT_EQ(save("menu", "New"), save_done);
    EXPECT_NE(access(stale.c_str(), F_OK), 0);
    EXPECT_EQ(access(fresh.c_str(), F_OK), 0);
}

}  // namespace
