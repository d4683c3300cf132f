// The file-system calls that the POSIX settings writer makes, all through
// one table, as SQLite's OS layer does: a test replaces an entry to see
// that call fail (the save fault sweep) and puts the standard one back. The
// programs themselves never change it.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace settings_system {

struct posix_file_calls {
    int (*stat)(const char* path, struct stat* status);
    int (*lstat)(const char* path, struct stat* status);
    int (*fstat)(int file, struct stat* status);
    int (*open)(const char* path, int flags);  // never creates a file
    ssize_t (*read)(int file, void* buffer, size_t count);
    ssize_t (*pread)(int file, void* buffer, size_t count, off_t offset);
    ssize_t (*pwrite)(int file, const void* buffer, size_t count, off_t offset);
    int (*close)(int file);
    int (*fsync)(int file);
    int (*ftruncate)(int file, off_t length);
    int (*posix_fallocate)(int file, off_t offset, off_t length);  // returns the error, as the system's does
    int (*fchmod)(int file, mode_t mode);
    int (*fchown)(int file, uid_t owner, gid_t group);
    int (*mkstemp)(char* name);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    char* (*realpath)(const char* path, char* resolved);
    DIR* (*opendir)(const char* path);
    dirent* (*readdir)(DIR* listing);
    int (*closedir)(DIR* listing);
    int (*fstatat)(int folder, const char* name, struct stat* status, int flags);
    int (*unlinkat)(int folder, const char* name, int flags);
};

// What the writer calls; standard_file_calls until a test changes it.
extern posix_file_calls file_calls;
extern const posix_file_calls standard_file_calls;

}  // namespace settings_system
