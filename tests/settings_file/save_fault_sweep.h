// The save fault sweep, shared by the native test and the Windows program:
// each file-system call that a save makes fails in turn, once with an I/O
// error and once with a full disk, over settings files in several states.
// After each run exactly one of two things must hold: the save failed, the
// file is byte-identical to before (or still absent), nothing lies beside
// it and the message names the step that failed, with the system's error;
// or the save succeeded and the file holds exactly the new bytes, with
// nothing beside it.
//
// Each platform replaces the file-system calls of its settings writer with
// ones that ask this_call_fails first, and supplies the three functions
// declared at the end.
#pragma once

#include <cstdio>
#include <cstring>

#include "settings_file/save.h"
#include "settings_file/system.h"
#include "text/growable.h"
#include "text/string8.h"

namespace save_fault_sweep {

// A call that fails from its from-th time on, every time: a disk that
// stays broken.
struct lasting_fault {
    const char* call;
    long from;
};

struct fault_plan {
    bool armed = false;             // only the save's own calls count
    long fail_at = 0;               // the number of the call that fails, from 1; 0: none
    unsigned long error = 0;        // the platform's code for it
    long calls = 0;                 // made while armed
    const char* failed_call = "";   // the name of the last one that failed
    bool write_lands_halfway = false;       // a failing write puts the first half of its bytes first
    bool folder_takes_no_new_file = false;  // a new file in the folder is refused, access denied
    lasting_fault lasting[2] = {};
    long lasting_calls[2] = {};
};

inline fault_plan plan;

// Counts the call; true when it is to fail (the platform then sets
// plan.error as its error and returns its failure).
inline bool this_call_fails(const char* call) {
    if (!plan.armed) return false;
    bool fails = ++plan.calls == plan.fail_at;
    for (int i = 0; i < 2; ++i)
        if (plan.lasting[i].call && std::strcmp(plan.lasting[i].call, call) == 0 &&
            ++plan.lasting_calls[i] >= plan.lasting[i].from)
            fails = true;
    if (fails) plan.failed_call = call;
    return fails;
}

struct error_kind {
    const char* name;
    unsigned long code;
    bool write_lands_halfway;  // a broken disk takes part of a write; a full one takes none
};

// The steps of a save, as its messages name them, that a call serves.
struct call_steps {
    const char* call;
    const char* steps[4];
};

struct totals {
    long injection_points = 0;
    long kept = 0;
};

// What a rewrite in place leaves when putting the old bytes back fails too.
enum class file_left { as_before, old_bytes_and_zeros, new_bytes, neither };

// The platform's names of the calls that rewrite a file in place, and of
// the call, with its number, that reads the file back after a failure.
struct put_back_calls {
    const char* write;
    const char* flush;
    lasting_fault read_back;
};

struct put_back_row {
    const char* name;
    lasting_fault faults[2];
    bool write_lands_halfway;
    file_left left;    // the file's bytes afterwards
    const char* says;  // the message says
};

struct row_totals {
    long rows = 0;
    long as_expected = 0;
};

// The platform's part.
// The whole file, or false when there is none.
bool read_whole(const char* path, growable<std::uint8_t>& bytes);
void remove_file(const char* path);
// The names of the entries in folder other than name, comma-separated; each
// is removed, so that the next run starts from an empty folder.
void clear_beside(const char* folder, const char* name, kvo::string8& entries);

namespace detail {

// When another program adds a section to the file, once per save: never, as
// the save is about to write, as the folder refuses the save's new file, or
// as the new file is put in the place of a missing one. The platform's
// wrappers of the two calls say when the last two come; the POSIX one says
// only the first, since rename(2) replaces a file made meanwhile all the
// same (that state is then a plain save of a new file there).
enum class other_program { never, as_edit_is_ready, as_folder_refuses_new_file, as_new_file_is_put_in_place };

struct file_state {
    const char* name;
    const char* bytes;  // null: no file
    std::size_t length;
    setting_change changes[2];
    std::size_t change_count;
    bool folder_takes_no_new_file;
    other_program writes;
};

constexpr char ansi_file[] = "; mine\r\n[krelvashimon]\r\nmenu=Old\r\nshow=normal\r\n[other]\r\nmenu=keep\r\n";
// The same text as UTF-16 LE with its mark.
constexpr char utf16_file[] =
    "\xFF\xFE;\0 \0m\0i\0n\0e\0\r\0\n\0"
    "[\0k\0r\0e\0l\0v\0a\0s\0h\0i\0m\0o\0n\0]\0\r\0\n\0"
    "m\0e\0n\0u\0=\0O\0l\0d\0\r\0\n\0";
constexpr char long_value_file[] = "[krelvashimon]\r\nmenu=A label that is longer than the new one\r\nshow=normal\r\n";
constexpr char other_section[] = "[other]\r\nx=1\r\n";

const file_state states[] = {
    {"a new file", nullptr, 0, {{"menu", "New"}, {"path", "D:\\\xD0\x9C\xD1\x83\xD0\xB7"}}, 2, false,
     other_program::never},
    {"an ANSI file", ansi_file, sizeof ansi_file - 1, {{"menu", "Music"}, {"root", "0"}}, 2, false, other_program::never},
    {"a UTF-16 file", utf16_file, sizeof utf16_file - 1, {{"path", "D:\\\xD0\x9C\xD1\x83\xD0\xB7"}}, 1, false, other_program::never},
    {"an ANSI file made UTF-16", ansi_file, sizeof ansi_file - 1, {{"path", "D:\\\xD0\x9C\xD1\x83\xD0\xB7"}}, 1, false,
     other_program::never},
    {"a file rewritten in place, longer", ansi_file, sizeof ansi_file - 1, {{"menu", "A longer label"}}, 1, true,
     other_program::never},
    {"a file rewritten in place, shorter", long_value_file, sizeof long_value_file - 1, {{"menu", "Short"}}, 1, true,
     other_program::never},
    {"a file changed meanwhile", ansi_file, sizeof ansi_file - 1, {{"menu", "Music"}}, 1, false,
     other_program::as_edit_is_ready},
    {"a file rewritten in place, changed meanwhile", ansi_file, sizeof ansi_file - 1, {{"menu", "Music"}}, 1, true,
     other_program::as_edit_is_ready},
    {"a file rewritten in place, changed as the folder refuses a new file", ansi_file, sizeof ansi_file - 1,
     {{"menu", "Music"}}, 1, true, other_program::as_folder_refuses_new_file},
    {"a new file, made by another program just before the save's is put in place", nullptr, 0, {{"menu", "New"}}, 1,
     false, other_program::as_new_file_is_put_in_place},
};

inline void write_whole(const char* path, const char* bytes, std::size_t length, const char* mode = "wb") {
    std::FILE* out = std::fopen(path, mode);
    if (!out) return;
    std::fwrite(bytes, 1, length, out);
    std::fclose(out);
}

inline bool contains(const char* text, const char* part) {
    for (std::size_t length = std::strlen(part); *text; ++text)
        if (std::strncmp(text, part, length) == 0) return true;
    return false;
}

inline bool names_a_step_of(const char* call, const char* reason, const call_steps* table, std::size_t rows) {
    for (std::size_t row = 0; row < rows; ++row) {
        if (std::strcmp(table[row].call, call) != 0) continue;
        for (const char* step : table[row].steps)
            if (step && contains(reason, step)) return true;
    }
    return false;
}

inline bool same(const growable<std::uint8_t>& bytes, const std::uint8_t* other, std::size_t length) {
    return bytes.size() == length && (length == 0 || std::memcmp(bytes.data(), other, length) == 0);
}

// The other program's change, made at the state's moment: once per save,
// through calls that are not the save's.
inline const char* other_program_file = nullptr;
inline other_program other_program_writes = other_program::never;
inline bool other_program_wrote = false;
inline void another_program_acts(other_program moment) {
    if (other_program_wrote || moment != other_program_writes) return;
    other_program_wrote = true;
    bool armed = plan.armed;
    plan.armed = false;
    write_whole(other_program_file, other_section, sizeof other_section - 1, "ab");
    plan.armed = armed;
}

// What a failed save left instead of the file as it was.
inline void describe_change(bool exists, const growable<std::uint8_t>& now, const growable<std::uint8_t>& before,
                            const growable<std::uint8_t>& new_bytes, kvo::string8& problem) {
    problem.assign("the save failed, and ", kvo::whole_text);
    std::size_t zeros = 0;
    if (now.size() > before.size() && std::memcmp(now.data(), before.data(), before.size()) == 0)
        while (before.size() + zeros < now.size() && now[before.size() + zeros] == 0) ++zeros;
    if (!exists)
        problem.append("the file is gone", kvo::whole_text);
    else if (zeros > 0 && before.size() + zeros == now.size()) {
        char count[24];
        std::sprintf(count, "%lu", static_cast<unsigned long>(zeros));
        problem.append("the file holds its old bytes followed by ", kvo::whole_text);
        problem.append(count, kvo::whole_text);
        problem.append(" zero bytes", kvo::whole_text);
    } else if (same(now, new_bytes.data(), new_bytes.size()))
        problem.append("the file holds the new bytes", kvo::whole_text);
    else
        problem.append("the file holds neither the old bytes nor the new", kvo::whole_text);
}

inline void another_program_writes(const save_report&, void*) { another_program_acts(other_program::as_edit_is_ready); }

// Whether the other program's section is in bytes: the save kept its change.
inline bool holds_other_section(const growable<std::uint8_t>& bytes) {
    std::size_t length = sizeof other_section - 1;
    for (std::size_t at = 0; at + length <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, other_section, length) == 0) return true;
    return false;
}

inline void set_up(const file_state& state, const char* path) {
    remove_file(path);
    if (state.bytes) write_whole(path, state.bytes, state.length);
    other_program_file = path;
    other_program_writes = state.writes;
    other_program_wrote = false;
}

inline void save(const file_state& state, const char* path, long fail_at, const error_kind& error,
                 save_report& report, const lasting_fault* lasting = nullptr) {
    plan = fault_plan{true, fail_at, error.code, 0, "", error.write_lands_halfway, state.folder_takes_no_new_file};
    if (lasting) plan.lasting[0] = lasting[0], plan.lasting[1] = lasting[1];
    save_settings(path, state.changes, state.change_count, report,
                  another_program_writes);
    plan.armed = false;
}

// The file's bytes as a row expects them.
inline bool left_as(file_left left, const growable<std::uint8_t>& now, const file_state& state,
                    const growable<std::uint8_t>& new_bytes) {
    auto old_bytes = reinterpret_cast<const std::uint8_t*>(state.bytes);
    bool starts_old = now.size() >= state.length && std::memcmp(now.data(), old_bytes, state.length) == 0;
    bool zeros_after = starts_old && now.size() > state.length;
    for (std::size_t i = state.length; zeros_after && i < now.size(); ++i) zeros_after = now[i] == 0;
    bool is_new = same(now, new_bytes.data(), new_bytes.size());
    switch (left) {
    case file_left::as_before: return starts_old && now.size() == state.length;
    case file_left::old_bytes_and_zeros: return zeros_after;
    case file_left::new_bytes: return is_new;
    case file_left::neither: return !starts_old && !is_new;
    }
    return false;
}

}  // namespace detail

// Runs every state with every error at every call; prints a line for each
// run after which neither outcome holds. steps: what each call that may
// fail a save serves.
template <std::size_t error_count, std::size_t step_rows>
void run(const char* folder, const char* name, const error_kind (&errors)[error_count],
         const call_steps (&steps)[step_rows], totals& counted) {
    using namespace detail;
    kvo::string8 path;
    path.assign(folder, kvo::whole_text);
    path.append(name, kvo::whole_text);
    for (const file_state& state : states) {
        // What a save without faults writes, from the file as it then is.
        set_up(state, path.get_text());
        save_report clean;
        detail::save(state, path.get_text(), 0, error_kind{}, clean);
        growable<std::uint8_t> new_bytes;
        read_whole(path.get_text(), new_bytes);
        if (clean.status != save_done || clean.in_place != state.folder_takes_no_new_file) {
            std::printf("FAIL [%s]: a save without faults %s: %s\n", state.name,
                        clean.status != save_done ? "failed" : clean.in_place ? "saved in place" : "did not save in place",
                        clean.reason.get_text());
            ++counted.injection_points;
            continue;
        }
        for (std::size_t e = 0; e < error_count; ++e) {
            for (long call = 1;; ++call) {
                set_up(state, path.get_text());
                save_report report;
                detail::save(state, path.get_text(), call, errors[e], report);
                if (plan.calls < call) break;
                ++counted.injection_points;
                growable<std::uint8_t> before, now;
                before.append(reinterpret_cast<const std::uint8_t*>(state.bytes), state.bytes ? state.length : 0);
                if (other_program_wrote) before.append(reinterpret_cast<const std::uint8_t*>(other_section),
                                                       sizeof other_section - 1);
                bool exists = read_whole(path.get_text(), now);
                kvo::string8 problem, beside, system_said;
                settings_system::describe_error(errors[e].code, system_said);
                clear_beside(folder, name, beside);
                if (report.status == save_done) {
                    if (!exists || !same(now, new_bytes.data(), new_bytes.size()))
                        problem.assign("the save reported success, but the file does not hold the new bytes",
                                       kvo::whole_text);
                    else if (other_program_wrote && !holds_other_section(now))
                        problem.assign("the save reported success, but lost the other program's change",
                                       kvo::whole_text);
                } else if (exists != (state.bytes != nullptr || other_program_wrote) ||
                           !same(now, before.data(), before.size())) {
                    describe_change(exists, now, before, new_bytes, problem);
                } else if (report.file_left_changed) {
                    problem.assign("the file is as before, but the save says it is left changed", kvo::whole_text);
                } else if (!contains(report.reason.get_text(), system_said.get_text())) {
                    problem.assign("the message does not give the system's error", kvo::whole_text);
                } else if (!names_a_step_of(plan.failed_call, report.reason.get_text(), steps, step_rows)) {
                    problem.assign("the message names no step that this call serves", kvo::whole_text);
                }
                if (beside.get_length() > 0 && problem.get_length() == 0) {
                    problem.assign("left beside it: ", kvo::whole_text);
                    problem.append(beside.get_text(), kvo::whole_text);
                }
                if (problem.get_length() == 0) {
                    ++counted.kept;
                    continue;
                }
                std::printf("FAIL [%s, %s, call %ld (%s)]: %s; the save said: %s%s\n", state.name, errors[e].name, call,
                            plan.failed_call, problem.get_text(), report.status == save_done ? "done" : "",
                            report.reason.get_text());
            }
        }
    }
    remove_file(path.get_text());
}

// A rewrite in place (the folder takes no new file) whose calls keep
// failing, so that the old bytes cannot be put back: the save fails, says
// that the file is left changed and what it holds, and it holds that.
inline void run_put_back_failures(const char* folder, const char* name, const error_kind& error,
                                  const put_back_calls& calls, row_totals& counted) {
    using namespace detail;
    const put_back_row rows[] = {
        {"nothing written, nothing written back: the room made stays", {{calls.write, 1}}, false,
         file_left::old_bytes_and_zeros,
         "and the file now holds its old settings followed by zero bytes, not the new ones"},
        {"half written, half written back", {{calls.write, 1}}, true, file_left::neither,
         "and the file now holds neither its old settings nor the new ones"},
        {"all written but not flushed, nothing written back", {{calls.flush, 1}, {calls.write, 2}}, false,
         file_left::new_bytes, "and the file now holds the new settings"},
        {"nothing flushed: the old bytes are back all the same", {{calls.flush, 1}}, false, file_left::as_before,
         "cannot flush "},
        {"nothing written back, nothing read back", {{calls.write, 1}, calls.read_back}, false,
         file_left::old_bytes_and_zeros, "and the file now holds what cannot be read back"},
    };
    kvo::string8 path;
    path.assign(folder, kvo::whole_text);
    path.append(name, kvo::whole_text);
    const file_state* state = states;
    while (std::strcmp(state->name, "a file rewritten in place, longer") != 0) ++state;
    set_up(*state, path.get_text());
    save_report clean;
    detail::save(*state, path.get_text(), 0, error, clean);
    growable<std::uint8_t> new_bytes, now;
    read_whole(path.get_text(), new_bytes);
    for (const put_back_row& row : rows) {
        ++counted.rows;
        set_up(*state, path.get_text());
        error_kind kind = error;
        kind.write_lands_halfway = row.write_lands_halfway;
        save_report report;
        detail::save(*state, path.get_text(), 0, kind, report, row.faults);
        read_whole(path.get_text(), now);
        kvo::string8 beside;
        clear_beside(folder, name, beside);
        const char* problem = nullptr;
        if (report.status != save_failed)
            problem = "the save did not fail";
        else if (!left_as(row.left, now, *state, new_bytes))
            problem = "the file does not hold what the row expects";
        else if (report.file_left_changed != (row.left != file_left::as_before))
            problem = report.file_left_changed ? "the save says the file is left changed"
                                               : "the save does not say the file is left changed";
        else if (!contains(report.reason.get_text(), row.says))
            problem = "the message does not say what the file holds";
        else if (beside.get_length() > 0)
            problem = "something is left beside the file";
        if (!problem) {
            ++counted.as_expected;
            continue;
        }
        std::printf("FAIL [%s]: %s; the save said: %s\n", row.name, problem, report.reason.get_text());
    }
    remove_file(path.get_text());
}

}  // namespace save_fault_sweep
