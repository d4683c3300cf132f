// Rewriting a settings file where it lies, when its folder takes no new
// file: one shape for both platforms, over an open file that each
// platform's writer supplies (settings_file/system_*.cpp).
//
// The file is first made long enough, so that a full disk fails before a
// byte changes; then the new bytes are written from the start, the file is
// cut to their length and flushed. Should any of that fail, the old bytes
// are put back from memory and the file cut back to its old length. Only
// where that fails too is the file left changed, and the result says what
// it holds, read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "settings_file/messages.h"
#include "text/growable.h"
#include "text/string8.h"

namespace settings_system {

enum class in_place_step { none, lengthen, write, shorten, flush };

// What a failed rewrite left, read back, where the old bytes could not be
// put back.
enum class left_holding {
    old_bytes_and_zeros,  // the room made for the new bytes could not be given back
    new_bytes,
    neither,
    unreadable,
};

struct in_place_result {
    in_place_step failed = in_place_step::none;  // none: the file holds the new bytes
    unsigned long error = 0;
    bool put_back = true;  // when a step failed: the file holds its old bytes again
    unsigned long put_back_error = 0;
    left_holding left = left_holding::neither;  // when not put back
};

// An open file as rewrite_in_place uses it. Each call returns false on
// failure, with the system's code in error.
//   bool reserve(std::size_t length);     longer: the room the new bytes need
//   bool set_length(std::size_t length);  longer or shorter; new bytes read as zeros
//   bool write(const std::uint8_t* bytes, std::size_t length);  from the start
//   bool flush();
//   bool read(growable<std::uint8_t>& bytes);  all of it, from the start
//   unsigned long error;
template <class File>
void rewrite_in_place(File& file, const std::uint8_t* old_bytes, std::size_t old_length, const std::uint8_t* bytes,
                      std::size_t length, in_place_result& result) {
    result = in_place_result{};
    bool written_over = false;
    if (length > old_length && !file.reserve(length))
        result.failed = in_place_step::lengthen;
    else if (written_over = true, !file.write(bytes, length))
        result.failed = in_place_step::write;
    else if (length < old_length && !file.set_length(length))
        result.failed = in_place_step::shorten;
    else if (!file.flush())
        result.failed = in_place_step::flush;
    else
        return;
    result.error = file.error;
    // Nothing was written over the old bytes before the write began, so
    // that a failed lengthening only has the room given back.
    result.put_back = (!written_over || file.write(old_bytes, old_length)) &&
                      (length <= old_length || file.set_length(old_length)) && file.flush();
    if (result.put_back) return;
    result.put_back_error = file.error;
    growable<std::uint8_t> now;
    if (!file.read(now)) {
        result.left = left_holding::unreadable;
        return;
    }
    if (now.size() >= old_length && (old_length == 0 || std::memcmp(now.data(), old_bytes, old_length) == 0)) {
        std::size_t end = old_length;
        while (end < now.size() && now[end] == 0) ++end;
        // Back as it was, though the flush that followed failed.
        result.put_back = now.size() == old_length;
        result.left = left_holding::old_bytes_and_zeros;
        if (end == now.size()) return;
    }
    bool holds_new = now.size() == length && (length == 0 || std::memcmp(now.data(), bytes, length) == 0);
    result.left = holds_new ? left_holding::new_bytes : left_holding::neither;
}

// Whether the file is left otherwise than it was.
inline bool left_changed(const in_place_result& result) {
    return result.failed != in_place_step::none && !result.put_back;
}

// The platform's "<the step, path its insert>: <its message for error>".
using explain_function = void (*)(kvo::string8& reason, message step, const char* path, unsigned long error);

// Why a rewrite failed, naming the step, and, where the old bytes could not
// be put back, what the file holds now.
inline void describe_in_place_failure(const char* path, const in_place_result& result, explain_function explain,
                                      void (*describe_error)(unsigned long code, kvo::string8& out),
                                      kvo::string8& reason) {
    static const message steps[] = {message::failed_make_room, message::failed_write_in_place, message::failed_cut,
                                    message::failed_flush};
    static const message holding[] = {message::holds_old_and_zeros, message::holds_new, message::holds_neither,
                                      message::holds_unknown};
    explain(reason, steps[static_cast<int>(result.failed) - 1], path, result.error);
    if (result.put_back) return;
    kvo::string8 system_said, step;
    step.assign(reason.get_text(), kvo::whole_text);
    describe_error(result.put_back_error, system_said);
    put_message(reason, message::failed_put_back_too, step.get_text(), system_said.get_text(),
                sentence(holding[static_cast<int>(result.left)]));
}

}  // namespace settings_system
