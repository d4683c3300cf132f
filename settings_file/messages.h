// The sentences the settings file's code gives its front ends (the host
// program's check and set, and the settings window): what a finding, a
// refusal or a failure says, each sentence whole and in one place, as
// text/sentence.h writes patterns. Where a count decides the wording, the
// count is the finding's number.
//
// A front end words a finding with the sentence of its message; the
// English ones are here, other languages' come from the front end. A finding about a line of the file carries that
// line, as written, as its first insert.
#pragma once

#include <cstddef>
#include <cstdint>

#include "explorer/settings.h"
#include "text/sentence.h"
#include "text/string8.h"

// Each entry is an id and its English sentence, with %1 to %4 for the inserts in the order a
// caller passes them. The list is expanded into the message enum, message_count and messages.cpp's
// run of sentences, so an entry's place is its number in each: an entry added or moved renumbers
// all that follow, and a sentence may hold no \0, which would split it in the run and shift every
// later one. later_lines_ignored holds a form for one later line and one for several, split at
// "|"; the finding's number chooses between them.
#define SETTINGS_FILE_MESSAGES(X)                                                                                     \
    /* findings: what the component makes of the file, and where Windows reads it otherwise */                       \
    X(virtual_store_copy,                                                                                             \
      "Windows keeps another copy of this file at %1; a player whose manifest does not set "                         \
      "requestedExecutionLevel, run without administrator rights, reads that copy, not this file; the settings "      \
      "window can move the copy aside")                                                                               \
    X(second_section, "a second section [%1] is ignored; only the first, [%2], counts")                              \
    X(no_section, "no section [%1], so every key takes its default")                                                 \
    X(no_section_near, "no section [%1], so every key takes its default; did you mean [%2]?")                        \
    X(utf8_marked,                                                                                                    \
      "the file begins with a UTF-8 byte-order mark: Windows reads it as ANSI text, the mark's three bytes part of "  \
      "the first line, so a header there is lost and its keys take their defaults (Wine reads it as UTF-8); save it " \
      "as \"Unicode\" (Notepad's \"UTF-16 LE\"), or let set or the settings window convert it")                      \
    X(utf16_big_endian,                                                                                               \
      "the file is UTF-16 BE: Windows reads no such file, so every key takes its default there (Wine reads it); "     \
      "save it as \"Unicode\" (Notepad's \"UTF-16 LE\"), or let set or the settings window convert it")              \
    X(stray_last_byte,                                                                                                \
      "the file is UTF-16 text with a stray last byte (an odd number of bytes, as a command prompt's \"echo ... >>\" " \
      "leaves); set and the settings window save nothing until it is removed")                                        \
    X(header_without_bracket,                                                                                         \
      "%1: a header without \"]\"; Windows reads it as the section [%2], Wine as no header; set and the settings "    \
      "window write it as [%2]")                                                                                      \
    X(header_with_inner_bracket,                                                                                      \
      "%1: Windows ends a section's name at the first \"]\" and reads it as [%2], Wine at the last and reads another " \
      "section; set and the settings window write it as [%2]")                                                        \
    X(utf8_line_read_as_ansi,                                                                                         \
      "%1: the file is UTF-8 without a byte-order mark, which is read as ANSI text, so the component reads %2; save " \
      "the file as UTF-16 (Notepad's \"UTF-16 LE\", \"Unicode\" before Windows 10), or let set or the settings "      \
      "window convert it")                                                                                            \
    X(line_without_equals, "%1: a line without \"=\" sets nothing and is skipped")                                   \
    X(line_without_equals_comment,                                                                                    \
      "%1: a line without \"=\" sets nothing and is skipped; comments begin with \";\"")                             \
    X(line_without_equals_near, "%1: a line without \"=\" sets nothing and is skipped; did you mean %2=%3?")         \
    X(line_without_name, "=%1: a line with no key name has no effect")                                               \
    X(unknown_key, "%1: the component reads no key \"%2\"")                                                         \
    X(unknown_key_near, "%1: the component reads no key \"%2\"; did you mean %3?")                                   \
    X(later_lines_ignored,                                                                                            \
      "%1 counts; the later line of its key is ignored: %2|%1 counts; the later lines of its key are ignored: %2")    \
    X(label_marks_old_release,                                                                                        \
      "%1=%2: a \"/\" marks a settings file from an older release; the player shows a \"Configuration Error\" box "  \
      "at every menu build")                                                                                          \
    X(label_cut, "%1=%2: %3 bytes in the ANSI code page; the label is cut at %4 bytes")                              \
    X(label_in_ansi,                                                                                                  \
      "%1=%2: the player's menus hold only the characters of the ANSI code page, so the label reads \"%3\"")          \
    X(location_without_group,                                                                                         \
      "%1=%2: begins with no group keyword (%3, in lower case); the command goes to the player's general group")     \
    X(truth_neither, "%1=%2: neither 1 nor 0; the component takes it as 0 (off)")                                   \
    X(show_not_offered, "%1=%2: not %3; the window opens normal")                                                    \
    X(choice_not_offered, "%1=%2: not %3; the component takes its default")                                         \
    X(path_cut, "%1=%2: %3 characters, more than the %4 that can be passed whole; the command opens nothing")        \
    X(path_with_quote, "%1=%2: a double quote, which no Windows folder name holds; the command opens nothing")       \
    X(path_beyond_explorer,                                                                                           \
      "%1=%2: %3 characters; Explorer opens no folder whose path is longer than %4 characters, on any Windows: use "  \
      "a shorter path, a drive mapping or subst")                                                                     \
    X(path_missing, "%1=%2: no such folder; Explorer will report it")                                                \
    X(path_not_judged, "this build cannot judge Windows paths, so whether %1 exists is not checked")                 \
    /* refusals: why a value is not written (said after the key and value, by refused_value) */                      \
    X(refused_value, "%1=%2: %3")                                                                                     \
    X(refused_line_break, "a value cannot hold a line break")                                                        \
    X(refused_not_utf8, "the value is not UTF-8 text")                                                               \
    X(refused_empty, "the value is empty")                                                                           \
    X(refused_label_length, "a label holds at most %1 bytes in the system's ANSI code page; this one has %2")        \
    X(refused_path_length, "a path is passed whole only up to %1 characters; this one has %2")                       \
    X(refused_path_quote,                                                                                             \
      "a path cannot hold a double quote: no Windows folder name does, and the command would open nothing")          \
    X(refused_not_offered, "not %1")                                                                                 \
    X(refused_not_offered_lower_case, "not %1 (in lower case)")                                                      \
    X(refused_unknown_key, "%1: the component reads no such key")                                                    \
    X(refused_unknown_key_near, "%1: the component reads no such key; did you mean %2?")                             \
    X(refused_key_twice, "%1 is given twice")                                                                        \
    X(refused_nothing, "nothing to set")                                                                             \
    X(refused_stray_last_byte,                                                                                        \
      "%1 is UTF-16 text with a stray last byte (an odd number of bytes, as a command prompt's \"echo ... >>\" "      \
      "leaves); remove that byte or save the file again in a text editor")                                            \
    /* what saving does beyond the values */                                                                           \
    X(saved_from_utf8_marked,                                                                                         \
      "the file is saved as %1: Windows reads a file with a UTF-8 byte-order mark as ANSI text, the mark part of "    \
      "its first line")                                                                                               \
    X(saved_from_utf16_big_endian, "the file is saved as %1: Windows reads no UTF-16 BE file")                       \
    X(saved_beyond_ansi,                                                                                              \
      "the file is saved as %1: a value cannot be held in the ANSI code page, in which Windows reads a file without " \
      "a byte-order mark")                                                                                            \
    X(saved_from_utf8,                                                                                                \
      "the file has no byte-order mark and its text is UTF-8, which Windows read as ANSI; it is saved as %1, with "   \
      "these lines read as UTF-8:")                                                                                   \
    X(line_read_as_utf8, "  %1   (Windows read: %2)")                                                                \
    X(header_rewritten,                                                                                               \
      "the section's header is saved as [%1]: Windows and Wine read the one in the file differently")                 \
    X(saved_in_place, "the folder takes no new file, so the file was rewritten where it lies")                       \
    X(changed_while_saving, "the file changed while saving; try again")                                              \
    /* why a read, a save or a move failed: the step, then what the system said */                                   \
    X(failed_read, "cannot read %1")                                                                                  \
    X(failed_folder, "cannot write in the folder %1")                                                                \
    X(failed_open_in_place, "cannot open %1 to rewrite it in place")                                                 \
    X(failed_write_beside, "cannot write a new file beside %1")                                                      \
    X(failed_flush_beside, "cannot flush a new file beside %1 to the disk")                                          \
    X(failed_permissions_beside, "cannot give the new file beside %1 the old one's permissions")                     \
    X(failed_swap, "cannot put the new file in the place of %1")                                                     \
    X(failed_follow_link, "cannot follow the symbolic link %1")                                                      \
    X(failed_rename, "cannot rename %1")                                                                              \
    X(failed_make_room, "cannot make room in %1 for the new settings")                                               \
    X(failed_write_in_place, "cannot write the new settings into %1")                                                \
    X(failed_cut, "cannot cut %1 to the length of the new settings")                                                 \
    X(failed_flush, "cannot flush %1 to the disk")                                                                   \
    X(failure_said_by_system, "%1: %2")                                                                               \
    X(failure_explained, "%1: %2. The system said: %3")                                                               \
    X(error_access_denied, "access is denied, and administrator rights may help")                                   \
    X(error_held_open, "another program holds it open")                                                              \
    X(error_disk_full, "the disk is full")                                                                            \
    X(error_write_protected, "the disk is write-protected")                                                          \
    X(error_no_folder, "no such folder")                                                                              \
    X(error_path_too_long, "the path is too long")                                                                   \
    X(error_refused, "the system refused")                                                                            \
    X(failed_kept_as, "%1; the old file is kept as %2")                                                              \
    X(failed_put_back_too, "%1; putting the old settings back failed too (%2), and the file now holds %3")          \
    X(holds_old_and_zeros, "its old settings followed by zero bytes, not the new ones")                             \
    X(holds_new, "the new settings")                                                                                  \
    X(holds_neither, "neither its old settings nor the new ones")                                                   \
    X(holds_unknown, "what cannot be read back: perhaps neither its old settings nor the new ones")                 \
    X(read_only, "%1 is read-only")                                                                                   \
    X(too_large, "%1 is larger than 1 MiB, which no settings file is")                                              \
    X(not_a_regular_file, "%1 is not a regular file (a folder, a device or a pipe)")                                \
    X(cannot_compare, "cannot see whether another program changed the file: %1")                                    \
    X(no_virtual_store, "there is no VirtualStore here")                                                             \
    X(no_free_name, "%1: every name up to \"(moved aside 99)\" is taken")                                            \
    /* the names of encodings */                                                                                       \
    X(encoding_ansi, "ANSI")                                                                                          \
    X(encoding_utf8_plain, "UTF-8 without a byte-order mark")                                                        \
    X(encoding_utf8_marked, "UTF-8 with a byte-order mark")                                                          \
    X(encoding_utf16le, "Unicode (UTF-16 LE)")                                                                       \
    X(encoding_utf16be, "Unicode (UTF-16 BE)")                                                                       \
    /* joining the words of a list: "a, b or c" */                                                                     \
    X(list_two, "%1 or %2")                                                                                           \
    X(list_more, "%1, %2")

// Ids count from zero in list order; with std::uint16_t as the underlying type, a list of more
// than 65,536 entries would not compile.
enum class message : std::uint16_t {
// Each entry becomes only its id and a comma; the English text is dropped here and kept only in
// messages.cpp's run of sentences.
#define SETTINGS_FILE_MESSAGE_ID(id, english) id,
    // The comma left after the last id is allowed in an enum.
    SETTINGS_FILE_MESSAGES(SETTINGS_FILE_MESSAGE_ID)
#undef SETTINGS_FILE_MESSAGE_ID
};
// Each entry expands to "+1", so with three entries this reads 0 +1 +1 +1 = 3: one more than the
// last id, the size of a table with one place per message.
constexpr std::size_t message_count = 0
#define SETTINGS_FILE_MESSAGE_ONE(id, english) +1
    SETTINGS_FILE_MESSAGES(SETTINGS_FILE_MESSAGE_ONE)
#undef SETTINGS_FILE_MESSAGE_ONE
    ;

// The English sentence of a message.
const char* english(message id);

// What a front end shows: the message, the key it concerns (null when it
// concerns none), its inserts and the count that picks a plural form.
// Inserts point at text that lives as long as the finding is handled.
struct finding {
    // label_cut and path_cut use %4, the most any sentence here does; append_finding passes all
    // four slots, so the slots a finding leaves unset stay null from the inserts' initializer.
    static constexpr std::size_t most_inserts = 4;

    // Picks the sentence in the spoken language. It has no initializer, so a finding declared
    // without braces leaves it unset, while finding{} gives the first id, virtual_store_copy.
    message id;
    // append_finding does not read it: a sentence names a key only through an insert, and the
    // finding only points at the key.
    const setting_key* key = nullptr;
    // Slot n fills %n+1: label_cut, for instance, takes the key, the value, its byte count and the
    // limit as slots 0 to 3. The pointers are borrowed, so their text must outlive the handling of
    // the finding.
    const char* inserts[most_inserts] = {};
    // Only chooses between plural forms, as between later_lines_ignored's form for one later line
    // and its form for several; put_message and append_choice_list pass 0, so their sentences take
    // whatever form the rule gives 0.
    std::uint32_t number = 0;
};

// The language the sentences are said in. English unless a front end
// chooses another before it says anything; the host program's check and
// set stay English, since scripts read them.
struct language {
    // Returns the unfilled pattern for an id; the English record uses english(), which indexes the
    // run of sentences. Another language's patterns need the same %n inserts as the English ones,
    // since callers fill inserts by position: for list_two, English gives "%1 or %2".
    const char* (*sentence)(message id);
    // A choice's word (key_choice::word) in this language.
    const char* (*word)(const char* english_word);
    // The rule append_message hands to append_sentence with the number to pick a form; English
    // uses plural_rule::one_other.
    plural_rule plurals;
};
// Copies all three members into the one spoken record that messages.cpp keeps for the whole
// program, so the choice holds for every later sentence, word and plural form, from any caller,
// until the next call; english() stays English either way.
void speak(const language& chosen);
// The unfilled pattern in the spoken language; put_message, append_finding and append_choice_list
// all take their patterns from here.
const char* sentence(message id);
// Looks a choice's English word up in the spoken language; in English the argument comes back as
// the same pointer.
const char* word(const char* english_word);

// append_sentence in the spoken language: the form its plural rule picks.
void append_message(const char* pattern, const char* const* inserts, std::size_t insert_count, std::uint32_t number,
                    kvo::string8& out);

// The sentence of id with its inserts, in place of what out held.
void put_message(kvo::string8& out, message id, const char* first = nullptr, const char* second = nullptr,
                 const char* third = nullptr);

// A finding in the spoken language, appended to out.
void append_finding(const finding& found, kvo::string8& out);

// "a, b or c": the choices' values (words when wording is set) as a list.
void append_choice_list(const setting_key& key, bool wording, kvo::string8& out);
