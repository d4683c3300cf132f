// Rewriting a file in place (settings_file/in_place.h) over a file in
// memory whose calls fail on demand: a failed step puts the old bytes back,
// and where putting them back fails too, the result says what the file
// holds, and the message says so.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "settings_file/in_place.h"

namespace {

using settings_system::in_place_step;
using settings_system::left_holding;

// A file in memory. A call named in failing ("write 2": the second write)
// fails with error 5; a failing write first puts the first half of its
// bytes, and a failing reserve first makes the room, where they do part
// of their work.
struct memory_file {
    // The whole file's bytes; every write starts at offset 0.
    std::string bytes;
    // Calls to fail, each named by the call and its count, such as "write 2".
    std::set<std::string> failing;
    bool failures_do_part = false;
    unsigned long error = 0;
    // How many times each call has been made, counted whether it failed or not.
    std::map<std::string, int> calls;

    // Counts the call before checking, so "write 2" is the second write whatever became of the
    // first. The error 5 is kept for the caller to read.
    bool fails(const std::string& call) {
        if (!failing.count(call + " " + std::to_string(++calls[call]))) return false;
        error = 5;
        return true;
    }
    // Overwrites from the start and pads with NUL bytes where needed, never shrinking: "abcdef"
    // put with "XY" becomes "XYcdef".
    void put(const std::uint8_t* from, std::size_t length) {
        if (bytes.size() < length) bytes.resize(length, '\0');
        bytes.replace(0, length, reinterpret_cast<const char*>(from), length);
    }
    // Only ever grows the file: a length at or below its size changes nothing. With
    // failures_do_part, a failing reserve still makes the room, leaving NUL bytes after the old
    // text.
    bool reserve(std::size_t length) {
        bool failed = fails("reserve");
        if ((!failed || failures_do_part) && length > bytes.size()) bytes.resize(length, '\0');
        return !failed;
    }
    // The only call here that can shrink the file.
    bool set_length(std::size_t length) {
        if (fails("set_length")) return false;
        bytes.resize(length, '\0');
        return true;
    }
    // With failures_do_part, a failing write puts length / 2 bytes first: 17 of the 34-byte longer
    // text.
    bool write(const std::uint8_t* from, std::size_t length) {
        bool failed = fails("write");
        if (!failed || failures_do_part) put(from, failed ? length / 2 : length);
        return !failed;
    }
    bool flush() { return !fails("flush"); }
    // Appends to out rather than replacing what it holds.
    bool read(growable<std::uint8_t>& out) {
        if (fails("read")) return false;
        out.append(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        return true;
    }
};

// Writes the message for the failed step followed by ": error N", which is how the rows' expected
// messages end.
void explain(kvo::string8& reason, message step, const char* path, unsigned long error) {
    put_message(reason, step, path);
    reason.append((": error " + std::to_string(error)).c_str(), kvo::whole_text);
}

// Gives the "error N" that the rows show in parentheses when putting the old bytes back fails.
void describe_error(unsigned long code, kvo::string8& out) {
    out.assign(("error " + std::to_string(code)).c_str(), kvo::whole_text);
}

TEST(in_place, a_failed_step_puts_the_old_bytes_back_or_says_what_the_file_holds) {
    // old_text is 23 bytes, longer 34 and shorter 21, so room is 11 NUL bytes: the tail left
    // behind when a lengthened file cannot be cut back.
    const std::string old_text = "menu=Old\r\nshow=normal\r\n";
    const std::string longer = "menu=A longer label\r\nshow=normal\r\n";
    const std::string shorter = "menu=O\r\nshow=normal\r\n";
    const std::string room(longer.size() - old_text.size(), '\0');
    // In the half-written row, the file is first lengthened to 34 bytes. Write 1 puts 17 bytes,
    // "menu=A longer lab", over the old text. Write 2 puts back only 11 of the 23 old bytes,
    // "menu=Old\r\ns", which leaves "er lab" from the new text, then "rmal\r\n" from the old, then
    // the 11 NUL bytes.
    struct row {
        const char* name;
        std::string new_text;
        std::set<std::string> failing;
        bool failures_do_part;
        in_place_step failed;
        bool put_back;
        std::string after;  // the file's bytes afterwards
        const char* message;
    } rows[] = {
        {"no failure", longer, {}, false, in_place_step::none, true, longer, ""},
        {"no room: nothing changed", longer, {"reserve 1"}, false, in_place_step::lengthen, true, old_text,
         "cannot make room in f.ini for the new settings: error 5"},
        {"no room after some was made: given back", longer, {"reserve 1"}, true, in_place_step::lengthen, true,
         old_text, "cannot make room in f.ini for the new settings: error 5"},
        {"a write that fails halfway: the old bytes written back", longer, {"write 1"}, true, in_place_step::write,
         true, old_text, "cannot write the new settings into f.ini: error 5"},
        {"the cut to a shorter length fails: the old bytes written back", shorter, {"set_length 1"}, false,
         in_place_step::shorten, true, old_text, "cannot cut f.ini to the length of the new settings: error 5"},
        {"the flush fails: the old bytes written back", shorter, {"flush 1"}, false, in_place_step::flush, true,
         old_text, "cannot flush f.ini to the disk: error 5"},
        {"the flush fails twice: the old bytes are back all the same", longer, {"flush 1", "flush 2"}, false,
         in_place_step::flush, true, old_text, "cannot flush f.ini to the disk: error 5"},
        {"no room given back", longer, {"reserve 1", "set_length 1"}, true, in_place_step::lengthen, false,
         old_text + room,
         "cannot make room in f.ini for the new settings: error 5; putting the old settings back failed too "
         "(error 5), and the file now holds its old settings followed by zero bytes, not the new ones"},
        {"nothing written, nothing written back, no room given back", longer, {"write 1", "write 2"}, false,
         in_place_step::write, false, old_text + room,
         "cannot write the new settings into f.ini: error 5; putting the old settings back failed too (error 5), "
         "and the file now holds its old settings followed by zero bytes, not the new ones"},
        {"half written, half written back", longer, {"write 1", "write 2"}, true, in_place_step::write, false,
         "menu=Old\r\ns" "er lab" "rmal\r\n" + room,
         "putting the old settings back failed too (error 5), and the file now holds neither its old settings nor "
         "the new ones"},
        {"all written, then the flush and the writing back fail", shorter, {"flush 1", "write 2"}, false,
         in_place_step::flush, false, shorter,
         "cannot flush f.ini to the disk: error 5; putting the old settings back failed too (error 5), and the file "
         "now holds the new settings"},
        {"nothing can be read back", longer, {"write 1", "write 2", "read 1"}, true, in_place_step::write, false, "",
         "and the file now holds what cannot be read back: perhaps neither its old settings nor the new ones"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row gets a fresh file holding old_text, with its own call counts.
        memory_file file;
        file.bytes = old_text;
        file.failing = r.failing;
        file.failures_do_part = r.failures_do_part;
        settings_system::in_place_result result;
        auto bytes = [](const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); };
        settings_system::rewrite_in_place(file, bytes(old_text), old_text.size(), bytes(r.new_text),
                                          r.new_text.size(), result);
        EXPECT_EQ(result.failed, r.failed);
        EXPECT_EQ(result.put_back, r.put_back);
        // left_changed must be true exactly when a step failed and the old bytes did not go back.
        EXPECT_EQ(settings_system::left_changed(result), r.failed != in_place_step::none && !r.put_back);
        // An empty after skips the byte check; the row whose file cannot be read back uses this.
        if (r.after.size() > 0) EXPECT_EQ(file.bytes, r.after);
        // A run without a failure has no message to check.
        if (r.failed == in_place_step::none) continue;
        kvo::string8 reason;
        settings_system::describe_in_place_failure("f.ini", result, explain, describe_error, reason);
        // Searches for the expected text instead of comparing whole, so a row may check just part
        // of a longer message, as the last row does.
        EXPECT_NE(std::string(reason.get_text()).find(r.message), std::string::npos) << reason.get_text();
    }
}

}  // namespace
