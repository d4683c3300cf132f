/*
 * Gives each message in the spoken language: all English sentences lie in one character array, a
 * language record picks sentences, choice words and the plural rule, and the helpers fill a
 * pattern's inserts through append_sentence.
 */
#include "settings_file/messages.h"

namespace {

// One run of terminated sentences, not a table of pointers: the settings
// window is small, and each pointer would cost it a relocation too.
constexpr char english_sentences[] =
#define SETTINGS_FILE_MESSAGE_TEXT(id, english) english "\0"
    SETTINGS_FILE_MESSAGES(SETTINGS_FILE_MESSAGE_TEXT)
#undef SETTINGS_FILE_MESSAGE_TEXT
    ;

const char* english_word(const char* word) { return word; }

language spoken{english, english_word, plural_rule::one_other};

}  // namespace

// Ids count up from zero in list order, the order in which the sentences were joined, so an id is
// its sentence's position in the run.
const char* english(message id) { return nth_text(english_sentences, static_cast<std::size_t>(id)); }

void speak(const language& chosen) { spoken = chosen; }

const char* sentence(message id) { return spoken.sentence(id); }

const char* word(const char* english_word) { return spoken.word(english_word); }

void append_message(const char* pattern, const char* const* inserts, std::size_t insert_count, std::uint32_t number,
                    kvo::string8& out) {
    append_sentence(pattern, inserts, insert_count, number, spoken.plurals, out);
}

void put_message(kvo::string8& out, message id, const char* first, const char* second, const char* third) {
    const char* inserts[] = {first, second, third};
    kvo::string8 words;
    // The sentence is built in a separate string and only then put into out, so an insert may
    // point into out's own text and still read its old words.
    append_message(sentence(id), inserts, 3, 0, words);
    out.assign(words.get_text(), kvo::whole_text);
}

void append_finding(const finding& found, kvo::string8& out) {
    append_message(sentence(found.id), found.inserts, finding::most_inserts, found.number, out);
}

void append_choice_list(const setting_key& key, bool wording, kvo::string8& out) {
    // Built from the end: "c", then "b or c", then "a, b or c".
    kvo::string8 list;
    for (std::size_t i = key.choice_count; i-- > 0;) {
        const char* item = wording ? word(key.choices[i].word) : key.choices[i].value;
        if (i + 1 == key.choice_count) {
            list.assign(item, kvo::whole_text);
            continue;
        }
        kvo::string8 longer;
        const char* parts[] = {item, list.get_text()};
        // The last two choices join with list_two, each earlier one with list_more before what is
        // built so far; longer is needed because parts points into list. One choice is appended
        // bare, and none appends nothing, since the loop never runs.
        append_message(sentence(i + 2 == key.choice_count ? message::list_two : message::list_more), parts, 2, 0,
                       longer);
        list.assign(longer.get_text(), kvo::whole_text);
    }
    out.append(list.get_text(), kvo::whole_text);
}
