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

#include "explorer/launch.h"
#include "platform/code_page_1252.h"
#include "settings_file/document.h"
#include "settings_file/posix_file_calls.h"
#include "settings_file/system.h"

void units_from_ansi(const std::uint8_t* bytes, std::size_t length, growable<std::uint16_t>& out) {
    for (std::size_t i = 0; i < length; ++i) out.push(code_page_1252_unit(bytes[i]));
}

bool ansi_from_units(const std::uint16_t* units, std::size_t length, growable<std::uint8_t>& out) {
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char byte = code_page_1252_byte(units[i]);
        if (code_page_1252_unit(byte) != units[i]) return false;
        out.push(byte);
    }
    return true;
}

// Code page 1252: a byte for each UTF-16 unit.
std::size_t ansi_bytes(const char* utf8) {
    std::uint32_t units = utf16_length(utf8);
    return units == not_utf8 ? 0 : units;
}

namespace settings_system {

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
    ::access,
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

// "<what><path>: <the system's message> (error <code>)".
void explain(kvo::string8& reason, const char* what, const char* path, int error) {
    kvo::string8 message;
    describe_error(static_cast<unsigned long>(error), message);
    reason.assign(what, kvo::whole_text);
    reason.append(path, kvo::whole_text);
    reason.append(": ", kvo::whole_text);
    reason.append(message.get_text(), kvo::whole_text);
}

}  // namespace

read_status read_file(const char* path, growable<std::uint8_t>& bytes, kvo::string8& reason) {
    struct stat status;
    if (file_calls.stat(path, &status) != 0) {
        if (errno == ENOENT) return read_status::missing;
        explain(reason, "cannot read ", path, errno);
        return read_status::failed;
    }
    if (!S_ISREG(status.st_mode)) return not_a_regular_file(path, reason);
    // O_NONBLOCK: should the name be swapped for a pipe meanwhile, the open
    // still returns at once.
    int file = file_calls.open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) {
        explain(reason, "cannot read ", path, errno);
        return read_status::failed;
    }
    if (file_calls.fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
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
        explain(reason, "cannot read ", path, error);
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
        if (file_calls.fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            now - status.st_mtime >= 60)
            file_calls.unlinkat(dirfd(listing), entry->d_name, 0);
    }
    file_calls.closedir(listing);
}

// The folder takes no new file (or the new one could not be given the old
// one's owner), but the file itself may be written: it is made long enough
// first, so that a full disk fails before a byte changes.
bool rewrite_in_place(const char* target, const std::uint8_t* bytes, std::size_t length, int& error) {
    int file = file_calls.open(target, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0) {
        error = errno;
        return false;
    }
    struct stat status;
    bool done = file_calls.fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    if (!done) errno = EINVAL;
    if (done && static_cast<off_t>(length) > status.st_size) {
        int refused = file_calls.posix_fallocate(file, 0, static_cast<off_t>(length));
        // A file system that cannot reserve space says so; it is then grown.
        if (refused == EOPNOTSUPP || refused == EINVAL) refused = file_calls.ftruncate(file, static_cast<off_t>(length)) ? errno : 0;
        if (refused) {
            errno = refused;
            done = false;
        }
    }
    done = done && write_all(file, bytes, length) && file_calls.ftruncate(file, static_cast<off_t>(length)) == 0 && file_calls.fsync(file) == 0;
    error = errno;
    file_calls.close(file);
    return done;
}

bool for_want_of_rights(int error) { return error == EACCES || error == EPERM; }

}  // namespace

void replace_file(const char* path, const std::uint8_t* bytes, std::size_t length, const file_before* before,
                  replace_outcome& outcome) {
    outcome.status = replace_status::failed;
    outcome.for_want_of_rights = false;
    // Through a symbolic link, the file it names is saved and the link kept.
    kvo::string8 resolved;
    resolved.assign(path, kvo::whole_text);
    struct stat status;
    if (file_calls.lstat(path, &status) == 0 && S_ISLNK(status.st_mode)) {
        if (char* real = file_calls.realpath(path, nullptr)) {
            resolved.assign(real, kvo::whole_text);
            std::free(real);
        }
    }
    const char* target = resolved.get_text();
    bool exists = file_calls.stat(target, &status) == 0;
    // A read-only file stays as it is, even where the folder would let a
    // rename replace it.
    if (exists && !(status.st_mode & S_IWUSR)) {
        outcome.reason.assign(path, kvo::whole_text);
        outcome.reason.append(" is read-only", kvo::whole_text);
        return;
    }
    remove_stale_temporaries(target);
    static constexpr char suffix[] = ".new-XXXXXX";
    growable<char> temporary;
    temporary.append(target, std::strlen(target));
    temporary.append(suffix, sizeof suffix);
    int file = file_calls.mkstemp(temporary.data());
    int error = errno;
    bool in_place = file < 0 && exists && for_want_of_rights(error) && file_calls.access(target, W_OK) == 0;
    if (file < 0 && !in_place) {
        kvo::string8 folder;
        folder_of(target, folder);
        outcome.for_want_of_rights = for_want_of_rights(error);
        explain(outcome.reason, "cannot write in the folder ", folder.get_text(), error);
        return;
    }
    bool written = !in_place;
    if (written) {
        mode_t mask = umask(0);
        umask(mask);
        written = write_all(file, bytes, length) && file_calls.fchmod(file, exists ? status.st_mode & 07777 : 0666 & ~mask) == 0;
        error = errno;
        // The old file's owner, where it was another's: should it not be
        // kept, the file is rewritten in place, which keeps it.
        if (written && exists && (status.st_uid != geteuid() || status.st_gid != getegid()) &&
            file_calls.fchown(file, status.st_uid, status.st_gid) != 0) {
            written = false;
            in_place = true;
        }
        if (written && file_calls.fsync(file) != 0) {
            written = false;
            error = errno;
        }
        if (file_calls.close(file) != 0 && written) {
            written = false;
            error = errno;
        }
        if (!written) file_calls.unlink(temporary.data());
    }
    if ((written || in_place) && before && !unchanged_since(target, *before)) {
        if (written) file_calls.unlink(temporary.data());
        outcome.status = replace_status::changed_meanwhile;
        return;
    }
    if (in_place) {
        if (rewrite_in_place(target, bytes, length, error)) {
            outcome.status = replace_status::replaced_in_place;
            return;
        }
    } else if (written && file_calls.rename(temporary.data(), target) == 0) {
        outcome.status = replace_status::replaced;
        return;
    } else if (written) {
        error = errno;
        file_calls.unlink(temporary.data());
    }
    outcome.for_want_of_rights = for_want_of_rights(error);
    explain(outcome.reason, "cannot write ", path, error);
}

bool virtual_store_copy(const char*, kvo::string8&) { return false; }

bool move_aside(const char*, kvo::string8&, kvo::string8& reason) {
    reason.assign("there is no VirtualStore here", kvo::whole_text);
    return false;
}

void describe_error(unsigned long code, kvo::string8& out) {
    char number[24];
    std::snprintf(number, sizeof number, " (error %lu)", code);
    out.assign(std::strerror(static_cast<int>(code)), kvo::whole_text);
    out.append(number, kvo::whole_text);
}

}  // namespace settings_system
