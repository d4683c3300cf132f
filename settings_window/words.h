// Every sentence the settings window says of its own, whole and in one
// place, with numbered inserts as settings_file/messages.h has them; what
// it says of the file itself comes from there.
#pragma once

#include <windows.h>

#include <cstddef>

#include "text/string8.h"

// Each X(id, english) row gives one sentence: id becomes an enumerator and english is its text,
// and each use of the list passes its own X that keeps only what it needs. An id's value is its
// row's position, so a row inserted mid-list renumbers every id after it. %1 and %2 are filled
// from append_words' first and second arguments. In control captions, & marks the letter Windows
// underlines as the control's access key, so two controls in one dialog should not share that
// letter. Ids must be distinct identifiers, since a repeated one will not compile as an
// enumerator.
#define SETTINGS_WINDOW_MESSAGES(X)                                                                                   \
    X(caption, "krelvashimon settings")                                                                               \
    /* the dialog's controls: a label names the field after it, its default included */                             \
    X(settings_file_label, "Settings f&ile:")                                                                         \
    X(player_folder_label, "&Player folder:")                                                                         \
    X(browse_for_player, "&Browse for the player...")                                                                 \
    X(command_group, "The command in the player's menu")                                                              \
    X(label_label, "&Label (default: %1):")                                                                           \
    X(menu_label, "M&enu (default: %1):")                                                                             \
    X(explorer_group, "What Explorer opens")                                                                          \
    X(folder_label, "&Folder (default: %1):")                                                                         \
    X(browse_for_folder, "Br&owse for the folder...")                                                                 \
    X(root_box, "Make it the &root of the folder tree (default: on)")                                                 \
    X(tree_box, "Show the folder &tree (default: on)")                                                                \
    X(window_label, "&Window (default: %1):")                                                                         \
    X(warnings_label, "W&arnings:")                                                                                   \
    X(try_button, "Tr&y")                                                                                             \
    X(save_as_administrator_button, "Save as a&dministrator")                                                         \
    X(move_copy_aside_button, "&Move the copy aside")                                                                 \
    X(save_button, "&Save")                                                                                           \
    X(cancel_button, "Cancel")                                                                                        \
    /* what the window says */                                                                                         \
    X(choose_player_folder, "Choose the player's folder.")                                                          \
    X(choose_player_folder_first, "Choose the player's folder first.")                                              \
    X(choice_default, "%1 (default)")                                                                                 \
    X(choice_as_in_file, "%1 (as in the file)")                                                                       \
    X(cannot_save_field, "%1 cannot be saved: %2")                                                                        \
    X(warnings_without_copy, "The warnings cannot be shown: their copy of the file cannot be written: %1")           \
    X(no_temporary_folder, "the folder for temporary files (TEMP) has no usable path")                               \
    X(last_save_failed,                                                                                               \
      "The last save failed. Where the folder needs administrator rights, use Save as administrator.")               \
    X(no_warnings, "No warnings.")                                                                                    \
    X(path_beyond_explorer,                                                                                           \
      "This folder's path is longer than %1 characters. Explorer opens no such folder, on any Windows: choose a "     \
      "folder with a shorter path, or reach it through a drive mapping or subst.")                                    \
    X(path_not_passed, "Explorer cannot be asked for this folder: the path is longer than %1 characters.")           \
    X(player_folder_title, "The player's folder")                                                                     \
    X(explorer_folder_title, "The folder Explorer opens")                                                             \
    X(nothing_saved, "Nothing was saved: %1")                                                                         \
    X(reason_alone, "%1")                                                                                             \
    X(saved_in_place, "Saved in place: the folder takes no new file, so the file was rewritten where it lies.")      \
    X(move_copy_aside_now,                                                                                            \
      "Windows keeps an older copy of this file in VirtualStore, which a player whose manifest does not set "         \
      "requestedExecutionLevel reads instead when run without administrator rights. Move that copy aside now? (It "   \
      "is renamed, not deleted.)")                                                                                    \
    X(copy_moved, "The copy is now %1")                                                                               \
    X(copy_not_moved, "The copy was not moved aside: %1")                                                             \
    X(save_changes, "Save changes?")                                                                                  \
    X(out_of_memory, "Out of memory: nothing was saved.")                                                            \
    X(prompt_cancelled, "the administrator prompt was cancelled")                                                    \
    X(elevated_not_started, "the second instance, with administrator rights, did not start: %1")                     \
    X(elevated_refused, "the second instance, with administrator rights, refused to save (its box said why)")       \
    X(elevated_failed, "the second instance, with administrator rights, could not save (its box said why)")         \
    /* the elevated instance */                                                                                        \
    X(elevated_nothing_saved, "Nothing was saved with administrator rights: %1")                                     \
    X(elevated_usage, "usage: krelvashimon-settings --save FILE KEY=VALUE...")                                       \
    X(elevated_not_a_setting, "each setting is KEY=VALUE")                                                          \
    X(elevated_share_or_device, "it names a share or a device")                                                     \
    X(elevated_own_path_unusable, "this program's own path is not a usable path on a drive")                       \
    X(elevated_only_own_file, "%1 alone is saved so")                                                               \
    X(elevated_folder_not_plain, "%1 cannot be opened, is a link or lies behind one")                               \
    X(elevated_file_not_plain, "%1 is a link, lies behind one or has a hard link")                                  \
    X(elevated_no_player, "%1 holds no player's program")                                                          \
    X(elevated_cannot_open, "cannot open %1: %2")                                                                   \
    X(elevated_folder_changeable, "%1 may be changed by others than administrators (%2)")

// The ids are numbered from 0 in list order: caption is 0 and settings_file_label is 1. unsigned
// short holds them as long as the list stays under 65536 rows.
enum class window_message : unsigned short {
// This X drops the English text and emits "id,", so each row becomes one enumerator. It is
// undefined at once so the name can be reused elsewhere.
#define SETTINGS_WINDOW_MESSAGE_ID(id, english) id,
    SETTINGS_WINDOW_MESSAGES(SETTINGS_WINDOW_MESSAGE_ID)
#undef SETTINGS_WINDOW_MESSAGE_ID
};
// The count is built by expanding every row to "+1" after the 0, so three rows would give 0+1+1+1
// = 3. It always equals the number of rows, one more than the last id's value, and it follows the
// list with no edit of its own when rows are added or removed.
constexpr std::size_t window_message_count = 0
#define SETTINGS_WINDOW_MESSAGE_ONE(id, english) +1
    SETTINGS_WINDOW_MESSAGES(SETTINGS_WINDOW_MESSAGE_ONE)
#undef SETTINGS_WINDOW_MESSAGE_ONE
    ;

// The sentence with its inserts (UTF-8), appended to out.
void append_words(window_message id, kvo::string8& out, const char* first = nullptr, const char* second = nullptr);

// A box with the window's caption that says the sentence; the button pressed.
int say_in_box(HWND owner, UINT style, window_message id, const char* first = nullptr, const char* second = nullptr);
