#include "settings_window/words.h"

#include "settings_file/messages.h"
#include "settings_file/wide_text.h"

namespace {

const char* const english_sentences[] = {
#define SETTINGS_WINDOW_MESSAGE_TEXT(id, english) english,
    SETTINGS_WINDOW_MESSAGES(SETTINGS_WINDOW_MESSAGE_TEXT)
#undef SETTINGS_WINDOW_MESSAGE_TEXT
};

}  // namespace

void append_words(window_message id, kvo::string8& out, const char* first, const char* second) {
    const char* inserts[] = {first, second};
    append_message(english_sentences[static_cast<unsigned short>(id)], inserts, 2, 0, out);
}

int say_in_box(HWND owner, UINT style, window_message id, const char* first, const char* second) {
    kvo::string8 text, caption;
    append_words(id, text, first, second);
    append_words(window_message::caption, caption);
    return MessageBoxW(owner, wide_text(text.get_text()).get(), wide_text(caption.get_text()).get(), style);
}
