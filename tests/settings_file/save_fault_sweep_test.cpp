// The save fault sweep (save_fault_sweep.h) on the POSIX writer: its
// table of file-system calls replaced by one whose every entry may fail.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "settings_file/posix_file_calls.h"
#include "tests/settings_file/save_fault_sweep.h"

namespace {

using save_fault_sweep::plan;
using settings_system::standard_file_calls;

// Asks the sweep's plan whether this call is to fail. If it is, errno is set to the plan's code
// (EIO or ENOSPC in these tests) so the writer sees the same error the system would give, and most
// entries then return their failure value without calling the real function.
bool fails(const char* call) {
    if (!save_fault_sweep::this_call_fails(call)) return false;
    errno = static_cast<int>(plan.error);
    return true;
}

// Ends a call that fails after doing its work, as close does: the
// descriptor is released whatever it reports.
template <class Result>
Result after_all_failed(Result failure) {
    errno = static_cast<int>(plan.error);
    return failure;
}

const settings_system::posix_file_calls failing_calls = {
    [](const char* path, struct stat* status) { return fails("stat") ? -1 : standard_file_calls.stat(path, status); },
    [](const char* path, struct stat* status) { return fails("lstat") ? -1 : standard_file_calls.lstat(path, status); },
    [](int file, struct stat* status) { return fails("fstat") ? -1 : standard_file_calls.fstat(file, status); },
    [](const char* path, int flags) { return fails("open") ? -1 : standard_file_calls.open(path, flags); },
    [](int file, void* buffer, size_t count) -> ssize_t {
        return fails("read") ? -1 : standard_file_calls.read(file, buffer, count);
    },
    [](int file, void* buffer, size_t count, off_t offset) -> ssize_t {
        return fails("pread") ? -1 : standard_file_calls.pread(file, buffer, count, offset);
    },
    [](int file, const void* buffer, size_t count, off_t offset) -> ssize_t {
        // The write is counted before anything reaches the disk. With write_lands_halfway, a
        // failing pwrite of 100 bytes first writes the first 50 at the same offset and still
        // reports -1.
        if (!fails("pwrite")) return standard_file_calls.pwrite(file, buffer, count, offset);
        if (plan.write_lands_halfway) standard_file_calls.pwrite(file, buffer, count / 2, offset);
        // errno is set again here because the real half write may have changed it.
        return after_all_failed(ssize_t(-1));
    },
    [](int file) {
        // The real close always runs, so the descriptor is released even when failure is reported.
        // Across the many runs of a sweep, no descriptors pile up, and the writer must not close
        // it a second time.
        if (!fails("close")) return standard_file_calls.close(file);
        standard_file_calls.close(file);
        return after_all_failed(-1);
    },
    [](int file) { return fails("fsync") ? -1 : standard_file_calls.fsync(file); },
    [](int file, off_t length) { return fails("ftruncate") ? -1 : standard_file_calls.ftruncate(file, length); },
    [](int file, off_t offset, off_t length) {
        // posix_fallocate reports its error as its return value, not through errno. fails has just
        // put the plan's code in errno, so returning errno gives that code.
        return fails("posix_fallocate") ? errno : standard_file_calls.posix_fallocate(file, offset, length);
    },
    [](int file, mode_t mode) { return fails("fchmod") ? -1 : standard_file_calls.fchmod(file, mode); },
    [](int file, uid_t owner, gid_t group) {
        return fails("fchown") ? -1 : standard_file_calls.fchown(file, owner, group);
    },
    [](char* name) {
        // mkstemp is counted as a call before the folder rule applies, so its own failure is
        // injected too.
        if (fails("mkstemp")) return -1;
        // If the state's folder takes no new file, the real call never runs and EACCES is
        // reported. That pushes the writer into rewriting in place. It is also the moment when an
        // other_program::as_folder_refuses_new_file state appends its section.
        if (!plan.folder_takes_no_new_file) return standard_file_calls.mkstemp(name);
        save_fault_sweep::detail::another_program_acts(
            save_fault_sweep::detail::other_program::as_folder_refuses_new_file);
        errno = EACCES;
        return -1;
    },
    [](const char* from, const char* to) { return fails("rename") ? -1 : standard_file_calls.rename(from, to); },
    [](const char* path) { return fails("unlink") ? -1 : standard_file_calls.unlink(path); },
    [](const char* path, char* resolved) -> char* {
        return fails("realpath") ? nullptr : standard_file_calls.realpath(path, resolved);
    },
    [](const char* path) -> DIR* { return fails("opendir") ? nullptr : standard_file_calls.opendir(path); },
    [](DIR* listing) -> dirent* { return fails("readdir") ? nullptr : standard_file_calls.readdir(listing); },
    [](DIR* listing) {
        // Like close: the listing is freed whatever the result.
        if (!fails("closedir")) return standard_file_calls.closedir(listing);
        standard_file_calls.closedir(listing);
        return after_all_failed(-1);
    },
    [](int folder, const char* name, struct stat* status, int flags) {
        return fails("fstatat") ? -1 : standard_file_calls.fstatat(folder, name, status, flags);
    },
    [](int folder, const char* name, int flags) {
        return fails("unlinkat") ? -1 : standard_file_calls.unlinkat(folder, name, flags);
    },
};

// The steps of a save, as its messages name them, that each call serves.
const save_fault_sweep::call_steps steps_of_calls[] = {
    {"stat", {"cannot read ", "cannot see whether another program changed the file: cannot read "}},
    {"lstat", {"cannot read "}},
    {"fstat", {"cannot read ", "cannot see whether another program changed the file: cannot read ",
               "to rewrite it in place"}},
    {"open", {"cannot read ", "cannot see whether another program changed the file: cannot read ",
              "to rewrite it in place"}},
    {"read", {"cannot read ", "cannot see whether another program changed the file: cannot read "}},
    {"pread", {"cannot read "}},
    {"pwrite", {"cannot write a new file beside ", "cannot write the new settings into "}},
    {"close", {"cannot write a new file beside "}},
    {"fsync", {"cannot flush a new file beside ", "cannot flush "}},
    {"ftruncate", {"cannot make room in ", "cannot cut "}},
    {"posix_fallocate", {"cannot make room in "}},
    {"fchmod", {"cannot give the new file beside "}},
    {"mkstemp", {"cannot write in the folder "}},
    {"rename", {"cannot put the new file in the place of "}},
    {"realpath", {"cannot follow the symbolic link "}},
};

// The rewrite reads the file through its descriptor first, two pread calls;
// the third reads it back.
const save_fault_sweep::put_back_calls put_back_calls{"pwrite", "fsync", {"pread", 3}};

}  // namespace

namespace save_fault_sweep {

// bytes is cleared first, so a missing file gives false with bytes left empty. The file is read in
// 512-byte chunks until fread returns 0. This goes through stdio, not the replaced call table.
bool read_whole(const char* path, growable<std::uint8_t>& bytes) {
    bytes.clear();
    std::FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    std::uint8_t chunk[512];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, got);
    std::fclose(in);
    return true;
}

// A file that is already absent is ignored, as set_up needs before a new file state.
void remove_file(const char* path) { std::remove(path); }

// The folder is listed with opendir, readdir and unlinkat directly, not through the replaced
// table. ".", ".." and the settings file itself are skipped; every other entry is added to the
// list, for example "a, b", and then removed.
void clear_beside(const char* folder, const char* name, kvo::string8& entries) {
    entries.assign("", kvo::whole_text);
    DIR* listing = opendir(folder);
    if (!listing) return;
    while (dirent* entry = readdir(listing)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..") || !std::strcmp(entry->d_name, name))
            continue;
        if (entries.get_length() > 0) entries.append(", ", kvo::whole_text);
        entries.append(entry->d_name, kvo::whole_text);
        unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
}

}  // namespace save_fault_sweep

namespace {

TEST(save_fault_sweep, every_failed_call_leaves_the_old_file_or_the_new_one) {
    char pattern[] = "/tmp/save_fault_sweep_XXXXXX";
    // If the folder cannot be made, the test returns before the call table is replaced.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = std::string(pattern) + "/";
    const save_fault_sweep::error_kind errors[] = {{"an I/O error", EIO, true}, {"a full disk", ENOSPC, false}};
    save_fault_sweep::totals counted;
    // The failing table stays in place for the whole sweep. It is put back before the
    // expectations, so later tests use the real calls.
    settings_system::file_calls = failing_calls;
    save_fault_sweep::run(folder.c_str(), "krelvashimon.ini", errors, steps_of_calls, counted);
    settings_system::file_calls = standard_file_calls;
    std::printf("summary: save fault sweep (native build): %ld injection points, %ld kept the file\n", counted.injection_points,
                counted.kept);
    // Without this check, an empty sweep would pass the next expectation as 0 == 0.
    EXPECT_GT(counted.injection_points, 0);
    // Every injected failure must end in one of the two allowed outcomes.
    EXPECT_EQ(counted.kept, counted.injection_points);
    // rmdir succeeds only on an empty folder. This confirms that remove_file and clear_beside left
    // nothing behind.
    EXPECT_EQ(rmdir(pattern), 0);
}

TEST(save_fault_sweep, a_rewrite_in_place_that_cannot_put_the_old_bytes_back_says_what_the_file_holds) {
    char pattern[] = "/tmp/save_fault_sweep_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = std::string(pattern) + "/";
    save_fault_sweep::row_totals counted;
    settings_system::file_calls = failing_calls;
    // The error has write_lands_halfway set to false, but each row sets its own value, so only the
    // code EIO carries over.
    save_fault_sweep::run_put_back_failures(folder.c_str(), "krelvashimon.ini", {"an I/O error", EIO, false},
                                            put_back_calls, counted);
    settings_system::file_calls = standard_file_calls;
    // Each row counts as expected only if the save failed and the file's bytes, the
    // file_left_changed flag and the message all match the row, with nothing left beside the file.
    EXPECT_EQ(counted.as_expected, counted.rows);
    EXPECT_EQ(rmdir(pattern), 0);
}

}  // namespace
