/*
 * Implements the test doubles declared in test_support.h. One allocation probe swaps in a
 * reallocation function that counts calls in shared globals and fails a chosen one. Scripted and
 * recording streams log every call as a stream_call. The platform recorder redirects the native
 * hooks through a static current pointer. raised_error turns whatever an operation throws into a
 * class name and message.
 */
#include "tests/support/test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

namespace {
// State shared by the probe and its reallocation function, so only one probe is meaningful at a
// time.
long probe_calls = 0;
long probe_fail_at = 0;

void* probing_reallocate(void* block, std::size_t count) {
    ++probe_calls;
    // Only the single call numbered probe_fail_at fails; later calls go back to realloc.
    if (probe_fail_at != 0 && probe_calls == probe_fail_at) return nullptr;
    return std::realloc(block, count);
}
}  // namespace

allocation_probe::allocation_probe(long fail_at) {
    probe_calls = 0;
    probe_fail_at = fail_at;
    previous_ = set_reallocate_function(probing_reallocate);
}
allocation_probe::~allocation_probe() { set_reallocate_function(previous_); }
long allocation_probe::calls() const { return probe_calls; }
// The number counts from calls already made: after 5 calls, fail_at(2) fails call 7.
void allocation_probe::fail_at(long call_number) { probe_fail_at = probe_calls + call_number; }

std::ostream& operator<<(std::ostream& out, const stream_call& call) {
    return out << call.op << "(" << call.asked << ")=" << call.got;
}

std::uint32_t scripted_stream_in::read(void* destination, std::uint32_t count, abort_token&) {
    std::size_t available = bytes_.size() - position;
    // Copies min(count, available) and advances position only by the bytes really delivered; the
    // logged and returned count adds over_report.
    std::uint32_t got = count < available ? count : static_cast<std::uint32_t>(available);
    if (got) std::memcpy(destination, bytes_.data() + position, got);
    position += got;
    calls.push_back({"read", count, got + over_report});
    return got + over_report;
}

void scripted_stream_in::read_exact(void* destination, std::uint32_t count, abort_token&) {
    std::size_t available = bytes_.size() - position;
    // The log records what was available. On a short read, position moves to the end and the throw
    // happens before anything is copied.
    calls.push_back({"read_exact", count, count <= available ? count : available});
    if (count > available) {
        position = bytes_.size();
        throw host_stream_error();
    }
    std::memcpy(destination, bytes_.data() + position, count);
    position += count;
}

std::uint64_t scripted_stream_in::skip(std::uint64_t count, abort_token&) {
    std::size_t available = bytes_.size() - position;
    std::uint64_t got = count < available ? count : available;
    position += got;
    calls.push_back({"skip", count, got});
    return got;
}

void scripted_stream_in::skip_exact(std::uint64_t count, abort_token&) {
    std::size_t available = bytes_.size() - position;
    calls.push_back({"skip_exact", count, count <= available ? count : available});
    if (count > available) {
        position = bytes_.size();
        throw host_stream_error();
    }
    position += count;
}

void recording_stream_out::write(const void* source, std::uint32_t count, abort_token&) {
    // The write is counted before the failure check, so fail_on_write 2 throws on the second
    // write, and that write's bytes are not appended.
    writes.push_back(count);
    if (fail_on_write != 0 && static_cast<int>(writes.size()) == fail_on_write) throw host_stream_error();
    const std::uint8_t* from = static_cast<const std::uint8_t*>(source);
    bytes.insert(bytes.end(), from, from + count);
}

platform_recorder* platform_recorder::current = nullptr;

platform_recorder::platform_recorder() {
    // The hooks are saved before they are replaced, and the destructor restores them. The lambdas
    // capture nothing and reach this object through current, so only the latest recorder receives
    // calls.
    saved_ = *krelvashimon_native_hooks();
    current = this;
    native_platform_hooks& hooks = *krelvashimon_native_hooks();
    hooks.shell_open = [](const char* verb, const char* file, const char* parameters, int show) {
        current->shell_requests.push_back({verb, file, parameters, show});
    };
    hooks.warning_box = [](const char* caption, const char* message, std::uint32_t style) {
        current->warnings.push_back(std::string(caption) + "|" + message + "|" + std::to_string(style));
    };
    hooks.executable_path = [](char* buffer, std::uint32_t units) {
        // When told to fail, the buffer is left untouched.
        if (current->executable_fails) return;
        std::size_t length = current->executable.size();
        if (length > units) length = units;
        std::memcpy(buffer, current->executable.data(), length);
        buffer[length] = 0;
    };
}

platform_recorder::~platform_recorder() {
    *krelvashimon_native_hooks() = saved_;
    current = nullptr;
}

temp_directory::temp_directory() {
    const char* base = std::getenv("TMPDIR");
    // TMPDIR is used only when it is set and non-empty; otherwise /tmp.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/krelvashimon-test-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (!mkdtemp(name.data())) std::abort();
    path_ = name.data();
}

temp_directory::~temp_directory() {
    std::string command = "rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", path_.c_str());
}

std::string temp_directory::write(const std::string& name, const std::string& content) const {
    std::string file = path_ + "/" + name;
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    if (!stream) std::abort();
    std::fwrite(content.data(), 1, content.size(), stream);
    std::fclose(stream);
    return file;
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::string raised_error(const std::function<void()>& operation) {
    auto described = [](const char* name, const std::exception& error) {
        return std::string(name) + ": " + error.what();
    };
    // Handlers run from most derived to least, so each exception is named by the first class in
    // that order that matches it.
    try {
        operation();
    } catch (const quelmodrin_io::exception_io_data_truncation& error) {
        return described("exception_io_data_truncation", error);
    } catch (const quelmodrin_io::exception_io_data& error) {
        return described("exception_io_data", error);
    } catch (const quelmodrin_io::exception_io& error) {
        return described("exception_io", error);
    } catch (const host_stream_error& error) {
        return described("host_stream_error", error);
    } catch (const std::bad_alloc& error) {
        return described("bad_alloc", error);
    } catch (const std::exception& error) {
        return described("std::exception", error);
    } catch (...) {
        return "unknown";
    }
    return "none";
}
