// The settings writer's needs on POSIX systems: a temporary file in the same
// folder, fsync, then rename(2), which replaces the old name in one step.
// There is no VirtualStore here, and the ANSI code page is the reader's,
// 1252.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

#include "explorer/launch.h"
#include "platform/code_page_1252.h"
#include "settings_file/document.h"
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

namespace {

void folder_of(const char* path, kvo::string8& folder) {
    const char* slash = std::strrchr(path, '/');
    if (slash)
        folder.assign(path, static_cast<std::size_t>(slash - path + (slash == path ? 1 : 0)));
    else
        folder.assign(".", kvo::whole_text);
}

void explain(kvo::string8& reason, const char* what, const char* path, int error) {
    reason.assign(what, kvo::whole_text);
    reason.append(path, kvo::whole_text);
    reason.append(": ", kvo::whole_text);
    reason.append(std::strerror(error), kvo::whole_text);
}

}  // namespace

read_status read_file(const char* path, growable<std::uint8_t>& bytes, kvo::string8& reason) {
    struct stat status;
    if (stat(path, &status) != 0) {
        if (errno == ENOENT) return read_status::missing;
        explain(reason, "cannot read ", path, errno);
        return read_status::failed;
    }
    if (!S_ISREG(status.st_mode)) return not_a_regular_file(path, reason);
    // O_NONBLOCK: should the name be swapped for a pipe meanwhile, the open
    // still returns at once.
    int file = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) {
        explain(reason, "cannot read ", path, errno);
        return read_status::failed;
    }
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        return not_a_regular_file(path, reason);
    }
    if (static_cast<std::uint64_t>(status.st_size) > largest_file) {
        close(file);
        return too_large(path, reason);
    }
    bytes.clear();
    std::uint8_t chunk[4096];
    ssize_t got = 0;
    while (bytes.size() <= largest_file && (got = read(file, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<std::size_t>(got));
    int error = errno;
    close(file);
    if (bytes.size() > largest_file) return too_large(path, reason);
    if (got < 0) {
        explain(reason, "cannot read ", path, error);
        return read_status::failed;
    }
    return read_status::read;
}

bool replace_file(const char* path, const std::uint8_t* bytes, std::size_t length, kvo::string8& reason) {
    struct stat status;
    bool exists = stat(path, &status) == 0;
    // A read-only file stays as it is, even where the folder would let a
    // rename replace it.
    if (exists && !(status.st_mode & S_IWUSR)) {
        reason.assign(path, kvo::whole_text);
        reason.append(" is read-only", kvo::whole_text);
        return false;
    }
    static constexpr char suffix[] = ".new-XXXXXX";
    growable<char> temporary;
    temporary.append(path, std::strlen(path));
    temporary.append(suffix, sizeof suffix);
    int file = mkstemp(temporary.data());
    if (file < 0) {
        kvo::string8 folder;
        folder_of(path, folder);
        explain(reason, "cannot write in the folder ", folder.get_text(), errno);
        return false;
    }
    bool written = true;
    for (std::size_t done = 0; written && done < length;) {
        ssize_t put = write(file, bytes + done, length - done);
        if (put <= 0) written = false;
        else done += static_cast<std::size_t>(put);
    }
    int error = errno;
    if (written && exists) fchmod(file, status.st_mode & 07777);
    if (written && fsync(file) != 0) {
        written = false;
        error = errno;
    }
    if (close(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temporary.data(), path) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temporary.data());
        explain(reason, "cannot write ", path, error);
        return false;
    }
    return true;
}

bool virtual_store_copy(const char*, kvo::string8&) { return false; }

bool move_aside(const char*, kvo::string8&) { return false; }

}  // namespace settings_system
