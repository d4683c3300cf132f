#include "settings_window/language.h"

#include <windows.h>

#include <cstring>
#include <new>

#include "platform/wide_text.h"
#include "settings_file/messages.h"

// SETTINGS_WINDOW_LANGUAGES, made from languages/*.txt at build time.
#include "language_files.h"

namespace {

// The string table's numbering, as cmake/language_resources.py writes it.
constexpr UINT first_file_message = 256;
constexpr UINT first_window_message = 1024;
constexpr UINT first_word = 1536;
constexpr UINT plural_rule_string = 1792;

constexpr char english_window_sentences[] =
#define SETTINGS_WINDOW_MESSAGE_TEXT(id, english) english "\0"
    SETTINGS_WINDOW_MESSAGES(SETTINGS_WINDOW_MESSAGE_TEXT)
#undef SETTINGS_WINDOW_MESSAGE_TEXT
    ;

// The languages there are files for, by primary language, and their
// files' names, in the same order; each file says whom it serves (Brazilian
// Portuguese every Portuguese, Simplified Chinese every Chinese).
constexpr std::uint8_t primary_languages[] = {
#define SETTINGS_WINDOW_LANGUAGE_PRIMARY(primary, tag) primary,
    SETTINGS_WINDOW_LANGUAGES(SETTINGS_WINDOW_LANGUAGE_PRIMARY)
#undef SETTINGS_WINDOW_LANGUAGE_PRIMARY
};
constexpr wchar_t language_tags[] =
#define SETTINGS_WINDOW_LANGUAGE_TAG(primary, tag) tag L"\0"
    SETTINGS_WINDOW_LANGUAGES(SETTINGS_WINDOW_LANGUAGE_TAG)
#undef SETTINGS_WINDOW_LANGUAGE_TAG
    ;

HMODULE strings = nullptr;
// The language's texts as they are first asked for: the file's messages,
// then the window's. Made only when a language is chosen.
struct language_texts {
    kvo::string8 text[message_count + window_message_count];
};
language_texts* texts = nullptr;
wchar_t loaded_units[1024];

// The language file's text id, UTF-8, into out; false where it has none.
bool load_text(UINT id, kvo::string8& out) {
    if (!strings || LoadStringW(strings, id, loaded_units, sizeof loaded_units / sizeof loaded_units[0]) <= 0)
        return false;
    utf8_from_wide(loaded_units, out);
    return out.get_length() > 0;
}

// The language's text, loaded once; null where it has none (English then).
const char* translated(std::size_t index, UINT id) {
    if (!texts) return nullptr;
    kvo::string8& text = texts->text[index];
    if (!text.get_length() && !load_text(id, text)) return nullptr;
    return text.get_text();
}

const char* file_sentence(message id) {
    std::size_t index = static_cast<std::size_t>(id);
    const char* text = translated(index, first_file_message + static_cast<UINT>(index));
    return text ? text : english(id);
}

// Words are "ENGLISH<TAB>WORD"; they are few and asked for seldom.
kvo::string8 found_word;
const char* choice_word(const char* english_word) {
    kvo::string8 entry;
    for (UINT id = first_word; load_text(id, entry); ++id) {
        const char* text = entry.get_text();
        const char* tab = text;
        while (*tab && *tab != '\t') ++tab;
        std::size_t length = static_cast<std::size_t>(tab - text);
        if (*tab && std::strlen(english_word) == length && std::strncmp(text, english_word, length) == 0) {
            found_word.assign(tab + 1, kvo::whole_text);
            return found_word.get_text();
        }
    }
    return english_word;
}

language chosen{file_sentence, choice_word, plural_rule::one_other};

HMODULE open_language_file(const wchar_t* tag) {
    wchar_t path[MAX_PATH];
    DWORD units = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (units == 0 || units >= MAX_PATH) return nullptr;
    wchar_t* name = path + units;
    while (name > path && name[-1] != L'\\') --name;
    if (static_cast<std::size_t>(name - path) + 10 + static_cast<std::size_t>(lstrlenW(tag)) + 4 >= MAX_PATH)
        return nullptr;
    wsprintfW(name, L"languages\\%s.dll", tag);
    return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

}  // namespace

void choose_language() {
    LANGID user = GetUserDefaultUILanguage();
    const wchar_t* tag = language_tags;
    std::size_t i = 0;
    while (i < sizeof primary_languages && primary_languages[i] != PRIMARYLANGID(user)) {
        tag += lstrlenW(tag) + 1;
        ++i;
    }
    if (i == sizeof primary_languages) return;
    strings = open_language_file(tag);
    kvo::string8 rule_name;
    void* room = nullptr;
    // Not one of ours, damaged, or no room for its texts: English throughout.
    if (load_text(plural_rule_string, rule_name) && plural_rule_named(rule_name.get_text(), chosen.plurals))
        room = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(language_texts));
    if (!room) {
        if (strings) FreeLibrary(strings);
        strings = nullptr;
        return;
    }
    texts = new (room) language_texts;
    speak(chosen);
}

const char* window_sentence(window_message id) {
    std::size_t index = static_cast<std::size_t>(id);
    const char* text = translated(message_count + index, first_window_message + static_cast<UINT>(index));
    return text ? text : nth_text(english_window_sentences, index);
}
