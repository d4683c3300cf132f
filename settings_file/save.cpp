/*
 * Saves a batch of setting changes as one edit. save_settings checks the changes with
 * changes_refused, then reads the file and rejects bytes that file_refused finds unsafe to edit.
 * It then edits the bytes with set_values and hands them to replace_file. compare_with is passed
 * inside file_before, so replace_file can re-read the file before writing and again just before
 * the swap. If another program changed the file meanwhile, the whole read-edit-replace path runs
 * once more.
 */
#include "settings_file/save.h"

#include <cstring>

#include "settings_file/system.h"
#include "settings_file/values.h"

namespace {

using settings_system::comparison;
using settings_system::read_status;

// Whether the file at path still holds what was read (read through
// read_file, as it was then); when it cannot be read, reason says why.
comparison compare_with(const char* path, const settings_system::file_before& before, kvo::string8& reason) {
    growable<std::uint8_t> now;
    kvo::string8 why;
    read_status status = settings_system::read_file(path, now, why);
    // Only a read that fails outright is unreadable; missing, too_large and not_a_file are judged
    // below as contents that differ or match.
    if (status == read_status::failed) {
        put_message(reason, message::cannot_compare, why.get_text());
        return comparison::unreadable;
    }
    // A file that existed must read back with the same length and bytes, and a missing file is
    // unchanged only if it was missing before. memcmp is skipped at length zero, so it is never
    // handed an empty buffer's pointer.
    bool same = before.existed ? status == read_status::read && now.size() == before.bytes->size() &&
                                     (now.size() == 0 ||
                                      std::memcmp(now.data(), before.bytes->data(), now.size()) == 0)
                               : status == read_status::missing;
    return same ? comparison::unchanged : comparison::changed;
}

}  // namespace

bool changes_refused(const setting_change* changes, std::size_t count, setting_change* named, kvo::string8& reason) {
    // Values are judged against the system's ANSI code page, the same one set_values encodes with.
    value_refusal refused(settings_system::ansi_code_page());
    for (std::size_t i = 0; i < count; ++i) {
        const setting_key* key = known_key(changes[i].key);
        if (!key) {
            // The message names the nearest known key when there is one, else just the unknown
            // key.
            const setting_key* nearest = nearest_known_key(changes[i].key);
            put_message(reason, nearest ? message::refused_unknown_key_near : message::refused_unknown_key, changes[i].key,
                nearest ? nearest->name : nullptr);
            return true;
        }
        // Earlier entries in named hold each key's own name, so one key given twice, even in
        // different letter case, is caught here.
        for (std::size_t j = 0; j < i; ++j)
            if (named[j].key == key->name) {
                put_message(reason, message::refused_key_twice, key->name);
                return true;
            }
        if (refused(*key, changes[i].value)) {
            kvo::string8 why;
            append_finding(refused.why(), why);
            put_message(reason, message::refused_value, key->name, changes[i].value, why.get_text());
            return true;
        }
        // named is filled only after every check on this change passes; after a refusal its later
        // entries are left unset.
        named[i] = setting_change{key->name, changes[i].value};
    }
    return false;
}

bool file_refused(const char* path, const growable<std::uint8_t>& bytes, kvo::string8& reason) {
    if (!stray_last_byte(bytes.data(), bytes.size())) return false;
    put_message(reason, message::refused_stray_last_byte, path);
    return true;
}

void save_settings(const char* path, const setting_change* changes, std::size_t count, save_report& report,
                   void (*before_writing)(const save_report&, void* context), void* context) {
    growable<setting_change> named;
    named.resize(count);
    // named is sized before this check, so a count of zero resizes to an empty buffer and is then
    // refused.
    if (count == 0) {
        report.status = save_refused;
        put_message(report.reason, message::refused_nothing);
        return;
    }
    if (changes_refused(changes, count, named.data(), report.reason)) {
        report.status = save_refused;
        return;
    }
    // Should another program change the file between the read and the
    // swap, the edit is made again on what it wrote, once.
    for (int attempt = 0;; ++attempt) {
        growable<std::uint8_t> bytes;
        // Reset each attempt, since the file may have been created or removed in between.
        report.created = false;
        switch (settings_system::read_file(path, bytes, report.reason)) {
        case settings_system::read_status::read: break;
        case settings_system::read_status::missing: report.created = true; break;
        // A file over largest_file is refused rather than failed.
        case settings_system::read_status::too_large: report.status = save_refused; return;
        case settings_system::read_status::not_a_file:
        case settings_system::read_status::failed: report.status = save_failed; return;
        }
        if (file_refused(path, bytes, report.reason)) {
            report.status = save_refused;
            return;
        }
        growable<std::uint8_t> edited;
        const code_page& ansi = settings_system::ansi_code_page();
        report.encodings = set_values(bytes.data(), bytes.size(), named.data(), count, ansi, edited);
        if (report.encodings.decoded_as_utf8)
            lines_read_as_utf8(bytes.data(), bytes.size(), ansi, report.decoded_lines);
        // Called on every attempt, so a retried edit is reported again before it is written.
        if (before_writing) before_writing(report, context);
        // existed mirrors created; bytes points at this attempt's buffer, which outlives the
        // replace_file call.
        settings_system::file_before before{!report.created, &bytes, compare_with};
        settings_system::replace_outcome outcome;
        settings_system::replace_file(path, edited.data(), edited.size(), &before, outcome);
        switch (outcome.status) {
        case settings_system::replace_status::replaced: report.status = save_done; return;
        case settings_system::replace_status::replaced_in_place:
            report.status = save_done;
            report.in_place = true;
            return;
        case settings_system::replace_status::changed_meanwhile:
            if (attempt == 0) continue;
            report.status = save_failed;
            put_message(report.reason, message::changed_while_saving);
            return;
        case settings_system::replace_status::failed:
            report.status = save_failed;
            // outcome's reason replaces whatever reason the read and edit left.
            report.for_want_of_rights = outcome.for_want_of_rights;
            report.file_left_changed = outcome.file_left_changed;
            report.reason.assign(outcome.reason.get_text(), kvo::whole_text);
            return;
        }
    }
}
