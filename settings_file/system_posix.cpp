// The settings writer's needs on POSIX systems: a temporary file in the same
// folder, fsync, then rename(2), which replaces the old name in one step.
// There is no VirtualStore here, and the ANSI code page is the reader's,
// 1252.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>

#include "settings_file/in_place.h"
#include "settings_file/posix_file_calls.h"
#include "settings_file/system.h"
#include "text/code_page_1252.h"
#include "text/utf16_length.h"

namespace settings_system {

// Code page 1252, as the native reader decodes a file.
class reader_code_page final : public code_page {
public:
    void decode(const std::uint8_t* bytes, std::size_t length, growable<std::uint16_t>& out) const override {
        for (std::size_t i = 0; i < length; ++i) out.push(code_page_1252_unit(bytes[i]));
    }
    bool encode(const std::uint16_t* units, std::size_t length, growable<std::uint8_t>& out) const override {
        for (std::size_t i = 0; i < length; ++i) {
            unsigned char byte = code_page_1252_byte(units[i]);
            if (code_page_1252_unit(byte) != units[i]) return false;
            out.push(byte);
        }
        return true;
    }
    // A byte for each UTF-16 unit.
    std::size_t lossy_length(const char* utf8) const override {
        std::uint32_t units = utf16_length(utf8);
        return units == not_utf8 ? 0 : units;
    }
    bool is_utf8() const override { return false; }
};

const reader_code_page reader_page;

const code_page& ansi_code_page() { return reader_page; }

const posix_file_calls standard_file_calls = {
    ::stat,
    ::lstat,
    ::fstat,
    [](const char* path, int flags) { return ::open(path, flags); },
    ::read,
    ::pread,
    ::pwrite,
    ::close,
    ::fsync,
    ::ftruncate,
    ::posix_fallocate,
    ::fchmod,
    ::fchown,
    ::mkstemp,
    ::rename,
    ::unlink,
    ::realpath,
    ::opendir,
    ::readdir,
    ::closedir,
    ::fstatat,
    ::unlinkat,
};
posix_file_calls file_calls = standard_file_calls;

namespace {

void folder_of(const char* path, kvo::string8& folder) {
    const char* slash = std::strrchr(path, '/');
    if (slash)
        folder.assign(path, static_cast<std::size_t>(slash - path + (slash == path ? 1 : 0)));
    else
        folder.assign(".", kvo::whole_text);
}

// "<the step>: <the system's message> (error <code>)".
void explain(kvo::string8& reason, message step, const char* path, unsigned long error) {
    kvo::string8 system_said, done;
    describe_error(error, system_said);
    put_message(done, step, path);
    put_message(reason, message::failure_said_by_system, done.get_text(), system_said.get_text());
}

}  // namespace

read_status read_file(const char* path, growable<std::uint8_t>& bytes, kvo::string8& reason) {
    struct stat status;
    if (file_calls.stat(path, &status) != 0) {
        if (errno == ENOENT) return read_status::missing;
        explain(reason, message::failed_read, path, errno);
        return read_status::failed;
    }
    if (!S_ISREG(status.st_mode)) return not_a_regular_file(path, reason);
    // O_NONBLOCK: should the name be swapped for a pipe meanwhile, the open
    // still returns at once.
    int file = file_calls.open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) {
        explain(reason, message::failed_read, path, errno);
        return read_status::failed;
    }
    if (file_calls.fstat(file, &status) != 0) {
        explain(reason, message::failed_read, path, errno);
        file_calls.close(file);
        return read_status::failed;
    }
    if (!S_ISREG(status.st_mode)) {
        file_calls.close(file);
        return not_a_regular_file(path, reason);
    }
    if (static_cast<std::uint64_t>(status.st_size) > largest_file) {
        file_calls.close(file);
        return too_large(path, reason);
    }
    bytes.clear();
    std::uint8_t chunk[4096];
    ssize_t got = 0;
    while (bytes.size() <= largest_file && (got = file_calls.read(file, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<std::size_t>(got));
    int error = errno;
    file_calls.close(file);
    if (bytes.size() > largest_file) return too_large(path, reason);
    if (got < 0) {
        explain(reason, message::failed_read, path, error);
        return read_status::failed;
    }
    return read_status::read;
}

namespace {

bool write_all(int file, const std::uint8_t* bytes, std::size_t length) {
    for (std::size_t done = 0; done < length;) {
        ssize_t put = file_calls.pwrite(file, bytes + done, length - done, static_cast<off_t>(done));
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// New files left beside the target by a save that crashed: a minute old at
// least, so that another writer's is never taken from under it.
void remove_stale_temporaries(const char* target) {
    kvo::string8 folder;
    folder_of(target, folder);
    const char* slash = std::strrchr(target, '/');
    kvo::string8 prefix;
    prefix.assign(slash ? slash + 1 : target, kvo::whole_text);
    prefix.append(".new-", kvo::whole_text);
    DIR* listing = file_calls.opendir(folder.get_text());
    if (!listing) return;
    time_t now = time(nullptr);
    while (dirent* entry = file_calls.readdir(listing)) {
        if (std::strncmp(entry->d_name, prefix.get_text(), prefix.get_length()) != 0) continue;
        struct stat status;
        if (file_calls.fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && now - status.st_mtime >= 60)
            file_calls.unlinkat(dirfd(listing), entry->d_name, 0);
    }
    file_calls.closedir(listing);
}

// The file as settings_file/in_place.h rewrites it.
struct open_file {
    int descriptor;
    unsigned long error = 0;

    bool failed(int code) {
        error = static_cast<unsigned long>(code);
        return false;
    }
    bool reserve(std::size_t length) {
        int refused = file_calls.posix_fallocate(descriptor, 0, static_cast<off_t>(length));
        // A file system that cannot reserve space says so; the file is then grown.
        if (refused == EOPNOTSUPP || refused == EINVAL) return set_length(length);
        return refused == 0 || failed(refused);
    }
    bool set_length(std::size_t length) {
        return file_calls.ftruncate(descriptor, static_cast<off_t>(length)) == 0 || failed(errno);
    }
    bool write(const std::uint8_t* bytes, std::size_t length) {
        return write_all(descriptor, bytes, length) || failed(errno);
    }
    bool flush() { return file_calls.fsync(descriptor) == 0 || failed(errno); }
    bool read(growable<std::uint8_t>& bytes) {
        bytes.clear();
        std::uint8_t chunk[4096];
        for (;;) {
            ssize_t got = file_calls.pread(descriptor, chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
            if (got < 0) return failed(errno);
            if (got == 0 || bytes.size() > largest_file) return true;
            bytes.append(chunk, static_cast<std::size_t>(got));
        }
    }
};

bool for_want_of_rights(int error) { return error == EACCES || error == EPERM; }

// A failed save: why, and whether rights were wanting.
void fail(replace_outcome& outcome, message step, const char* path, int error) {
    outcome.for_want_of_rights = for_want_of_rights(error);
    explain(outcome.reason, step, path, static_cast<unsigned long>(error));
}

// The folder takes no new file (folder_error says why), or the new one
// could not be given the old one's owner, but the file itself may be
// written: it is rewritten where it lies, which keeps its owner and mode.
void rewrite_where_it_lies(const char* path, const char* target, const std::uint8_t* bytes, std::size_t length,
                           const file_before* before, int folder_error, replace_outcome& outcome) {
    open_file file{file_calls.open(target, O_RDWR | O_CLOEXEC | O_NOFOLLOW)};
    if (file.descriptor < 0) {
        int error = errno;
        kvo::string8 folder;
        folder_of(target, folder);
        if (for_want_of_rights(error) && folder_error)
            fail(outcome, message::failed_folder, folder.get_text(), folder_error);
        else
            fail(outcome, message::failed_open_in_place, path, error);
        return;
    }
    struct stat status;
    // Read again through the descriptor that writes, so that what is
    // compared is what is written over.
    growable<std::uint8_t> now;
    if (file_calls.fstat(file.descriptor, &status) != 0) {
        fail(outcome, message::failed_open_in_place, path, errno);
    } else if (!S_ISREG(status.st_mode)) {
        not_a_regular_file(path, outcome.reason);
    } else if (!file.read(now)) {
        fail(outcome, message::failed_read, path, static_cast<int>(file.error));
    } else if (before && !(before->existed && now.size() == before->bytes->size() &&
                           (now.size() == 0 || std::memcmp(now.data(), before->bytes->data(), now.size()) == 0))) {
        outcome.status = replace_status::changed_meanwhile;
    } else {
        in_place_result result;
        rewrite_in_place(file, now.data(), now.size(), bytes, length, result);
        if (result.failed == in_place_step::none) {
            outcome.status = replace_status::replaced_in_place;
        } else {
            outcome.for_want_of_rights = for_want_of_rights(static_cast<int>(result.error));
            outcome.file_left_changed = left_changed(result);
            describe_in_place_failure(path, result, explain, describe_error, outcome.reason);
        }
    }
    // Once flushed, the bytes are on the disk whatever close reports.
    file_calls.close(file.descriptor);
}

// The file a save writes, in target: path itself or, through a symbolic
// link, the file it names, so that the link is kept. False, with the reason
// in outcome, when the link cannot be followed.
bool follow_link(const char* path, kvo::string8& target, replace_outcome& outcome) {
    target.assign(path, kvo::whole_text);
    struct stat status;
    if (file_calls.lstat(path, &status) != 0) {
        if (errno == ENOENT) return true;
        fail(outcome, message::failed_read, path, errno);
        return false;
    }
    if (!S_ISLNK(status.st_mode)) return true;
    char* real = file_calls.realpath(path, nullptr);
    // A link that names no file is replaced by the file itself, as it
    // always was.
    if (!real && errno != ENOENT) {
        fail(outcome, message::failed_follow_link, path, errno);
        return false;
    }
    if (real) target.assign(real, kvo::whole_text);
    std::free(real);
    return true;
}

enum class new_file { written, owner_not_kept, failed };

// Writes the new bytes into the new file, gives it the old file's mode
// (old_file null: the mode a new file gets) and owner, flushes it to the
// disk and closes it; the reason for a failure in outcome.
new_file write_new_file(int file, const char* path, const std::uint8_t* bytes, std::size_t length,
                        const struct stat* old_file, replace_outcome& outcome) {
    mode_t mask = umask(0);
    umask(mask);
    new_file made = new_file::failed;
    if (!write_all(file, bytes, length))
        fail(outcome, message::failed_write_beside, path, errno);
    else if (file_calls.fchmod(file, old_file ? old_file->st_mode & 07777 : 0666 & ~mask) != 0)
        fail(outcome, message::failed_permissions_beside, path, errno);
    // The old file's owner, where it was another's: should it not be kept,
    // the file is rewritten in place, which keeps it.
    else if (old_file && (old_file->st_uid != geteuid() || old_file->st_gid != getegid()) &&
             file_calls.fchown(file, old_file->st_uid, old_file->st_gid) != 0)
        made = new_file::owner_not_kept;
    else if (file_calls.fsync(file) != 0)
        fail(outcome, message::failed_flush_beside, path, errno);
    else
        made = new_file::written;
    // close releases the descriptor even when it reports an error.
    if (file_calls.close(file) != 0 && made == new_file::written) {
        made = new_file::failed;
        fail(outcome, message::failed_write_beside, path, errno);
    }
    return made;
}

}  // namespace

void replace_file(const char* path, const std::uint8_t* bytes, std::size_t length, const file_before* before,
                  replace_outcome& outcome) {
    outcome.status = replace_status::failed;
    outcome.for_want_of_rights = false;
    outcome.file_left_changed = false;
    kvo::string8 resolved;
    if (!follow_link(path, resolved, outcome)) return;
    const char* target = resolved.get_text();
    struct stat status;
    bool exists = file_calls.stat(target, &status) == 0;
    // Only a missing file may be made anew: one that cannot be looked at
    // would lose its mode and owner.
    if (!exists && errno != ENOENT) return fail(outcome, message::failed_read, path, errno);
    // A read-only file stays as it is, even where the folder would let a
    // rename replace it.
    if (exists && !(status.st_mode & S_IWUSR)) {
        put_message(outcome.reason, message::read_only, path);
        return;
    }
    remove_stale_temporaries(target);
    // Compared before any new file is made, so that a change made while the
    // edit was prepared leaves nothing to remove, and again just before the
    // swap.
    if (!still_as_read(target, before, outcome)) return;
    static constexpr char suffix[] = ".new-XXXXXX";
    growable<char> temporary;
    temporary.append(target, std::strlen(target));
    temporary.append(suffix, sizeof suffix);
    int file = file_calls.mkstemp(temporary.data());
    if (file < 0) {
        int error = errno;
        if (exists && for_want_of_rights(error))
            return rewrite_where_it_lies(path, target, bytes, length, before, error, outcome);
        kvo::string8 folder;
        folder_of(target, folder);
        return fail(outcome, message::failed_folder, folder.get_text(), error);
    }
    new_file made = write_new_file(file, path, bytes, length, exists ? &status : nullptr, outcome);
    if (made == new_file::written && still_as_read(target, before, outcome)) {
        if (file_calls.rename(temporary.data(), target) == 0) {
            outcome.status = replace_status::replaced;
            return;
        }
        fail(outcome, message::failed_swap, path, errno);
    }
    file_calls.unlink(temporary.data());
    if (made == new_file::owner_not_kept) rewrite_where_it_lies(path, target, bytes, length, before, 0, outcome);
}

bool virtual_store_copy(const char*, kvo::string8&) { return false; }

bool move_aside(const char*, kvo::string8&, kvo::string8& reason) {
    put_message(reason, message::no_virtual_store);
    return false;
}

void describe_error(unsigned long code, kvo::string8& out) {
    char number[24];
    std::snprintf(number, sizeof number, " (error %lu)", code);
    out.assign(std::strerror(static_cast<int>(code)), kvo::whole_text);
    out.append(number, kvo::whole_text);
}

folder_answer folder_exists(const char*) { return folder_answer::cannot_judge; }

}  // namespace settings_system
