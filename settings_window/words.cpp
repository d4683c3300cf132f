/*
 * Turns a window_message id into text: append_words fills the sentence's two inserts from first
 * and second and appends it in UTF-8, and say_in_box builds the sentence and the window's caption
 * that way, then shows both in a wide-character message box and returns the button pressed.
 */
#include "settings_window/words.h"

#include "platform/wide_text.h"
#include "settings_file/messages.h"
#include "settings_window/language.h"

void append_words(window_message id, kvo::string8& out, const char* first, const char* second) {
    const char* inserts[] = {first, second};
    append_message(window_sentence(id), inserts, 2, 0, out);
}

int say_in_box(HWND owner, UINT style, window_message id, const char* first, const char* second) {
    kvo::string8 text, caption;
    append_words(id, text, first, second);
    append_words(window_message::caption, caption);
    return MessageBoxW(owner, wide_text(text.get_text()).get(), wide_text(caption.get_text()).get(), style);
}
