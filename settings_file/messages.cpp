#include "settings_file/messages.h"

namespace {

const char* const english_sentences[] = {
#define SETTINGS_FILE_MESSAGE_TEXT(id, english) english,
    SETTINGS_FILE_MESSAGES(SETTINGS_FILE_MESSAGE_TEXT)
#undef SETTINGS_FILE_MESSAGE_TEXT
};

}  // namespace

const char* english(message id) { return english_sentences[static_cast<std::size_t>(id)]; }

std::size_t english_plural_form(std::uint32_t count) { return count == 1 ? 0 : 1; }

void append_message(const char* pattern, const char* const* inserts, std::size_t insert_count, std::uint32_t number,
                    kvo::string8& out, std::size_t (*plural_form)(std::uint32_t)) {
    // The form: the text between the chosen number of "|" and the next.
    for (std::size_t skip = plural_form(number); skip > 0; --skip) {
        const char* bar = pattern;
        while (*bar && *bar != '|') ++bar;
        if (!*bar) break;  // fewer forms than the rule counts: the last one
        pattern = bar + 1;
    }
    const char* run = pattern;
    for (const char* c = pattern;; ++c) {
        bool insert = *c == '%' && c[1] >= '1' && c[1] <= '9';
        bool percent = *c == '%' && c[1] == '%';
        if (*c && *c != '|' && !insert && !percent) continue;
        out.append(run, static_cast<std::size_t>(c - run));
        if (!*c || *c == '|') return;
        if (percent) {
            out.append("%", 1);
        } else {
            std::size_t index = static_cast<std::size_t>(c[1] - '1');
            if (index < insert_count && inserts[index]) out.append(inserts[index], kvo::whole_text);
        }
        ++c;
        run = c + 1;
    }
}

void put_message(kvo::string8& out, message id, const char* first, const char* second, const char* third) {
    const char* inserts[] = {first, second, third};
    kvo::string8 words;
    append_message(english(id), inserts, 3, 0, words);
    out.assign(words.get_text(), kvo::whole_text);
}

void append_english(const finding& found, kvo::string8& out) {
    append_message(english(found.id), found.inserts, finding::most_inserts, found.number, out);
}

decimal::decimal(std::uint32_t value) {
    char* at = digits_ + sizeof digits_ - 1;
    *at = 0;
    do {
        *--at = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    start_ = static_cast<std::size_t>(at - digits_);
}

void append_choice_list(const setting_key& key, bool wording, kvo::string8& out) {
    // Built from the end: "c", then "b or c", then "a, b or c".
    kvo::string8 list;
    for (std::size_t i = key.choice_count; i-- > 0;) {
        const char* item = wording ? key.choices[i].word : key.choices[i].value;
        if (i + 1 == key.choice_count) {
            list.assign(item, kvo::whole_text);
            continue;
        }
        kvo::string8 longer;
        const char* parts[] = {item, list.get_text()};
        append_message(english(i + 2 == key.choice_count ? message::list_two : message::list_more), parts, 2, 0,
                       longer);
        list.assign(longer.get_text(), kvo::whole_text);
    }
    out.append(list.get_text(), kvo::whole_text);
}
