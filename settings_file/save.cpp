#include "settings_file/save.h"

#include "settings_file/system.h"
#include "settings_file/values.h"

bool changes_refused(const setting_change* changes, std::size_t count, setting_change* named, kvo::string8& reason) {
    for (std::size_t i = 0; i < count; ++i) {
        const setting_key* key = known_key(changes[i].key);
        if (!key) {
            reason.assign(changes[i].key, kvo::whole_text);
            reason.append(": the component reads no such key", kvo::whole_text);
            if (const setting_key* nearest = nearest_known_key(changes[i].key)) {
                reason.append("; did you mean ", kvo::whole_text);
                reason.append(nearest->name, kvo::whole_text);
                reason.append("?", kvo::whole_text);
            }
            return true;
        }
        for (std::size_t j = 0; j < i; ++j)
            if (named[j].key == key->name) {
                reason.assign(key->name, kvo::whole_text);
                reason.append(" is given twice", kvo::whole_text);
                return true;
            }
        kvo::string8 why;
        refusal(*key, changes[i].value, why);
        if (why.get_length() > 0) {
            reason.assign(key->name, kvo::whole_text);
            reason.append("=", kvo::whole_text);
            reason.append(changes[i].value, kvo::whole_text);
            reason.append(": ", kvo::whole_text);
            reason.append(why.get_text(), kvo::whole_text);
            return true;
        }
        named[i] = setting_change{key->name, changes[i].value};
    }
    return false;
}

bool file_refused(const char* path, const growable<std::uint8_t>& bytes, kvo::string8& reason) {
    if (!stray_last_byte(bytes.data(), bytes.size())) return false;
    reason.assign(path, kvo::whole_text);
    reason.append(" is UTF-16 text with a stray last byte (an odd number of bytes, as a command prompt's "
                  "\"echo ... >>\" leaves); remove that byte or save the file again in a text editor",
                  kvo::whole_text);
    return true;
}

void save_settings(const char* path, const setting_change* changes, std::size_t count, save_report& report,
                   void (*before_writing)(const save_report&)) {
    growable<setting_change> named;
    named.resize(count);
    if (count == 0) {
        report.status = save_refused;
        report.reason.assign("nothing to set", kvo::whole_text);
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
        report.created = false;
        switch (settings_system::read_file(path, bytes, report.reason)) {
        case settings_system::read_status::read: break;
        case settings_system::read_status::missing: report.created = true; break;
        case settings_system::read_status::too_large: report.status = save_refused; return;
        case settings_system::read_status::not_a_file:
        case settings_system::read_status::failed: report.status = save_failed; return;
        }
        if (file_refused(path, bytes, report.reason)) {
            report.status = save_refused;
            return;
        }
        growable<std::uint8_t> edited;
        report.encodings = set_values(bytes.data(), bytes.size(), named.data(), count, edited);
        if (report.encodings.decoded_as_utf8) lines_read_as_utf8(bytes.data(), bytes.size(), report.decoded_lines);
        if (before_writing) before_writing(report);
        settings_system::file_before before{!report.created, &bytes};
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
            report.reason.assign("the file changed while saving; try again", kvo::whole_text);
            return;
        case settings_system::replace_status::failed:
            report.status = save_failed;
            report.for_want_of_rights = outcome.for_want_of_rights;
            report.file_left_changed = outcome.file_left_changed;
            report.reason.assign(outcome.reason.get_text(), kvo::whole_text);
            return;
        }
    }
}
