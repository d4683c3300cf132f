// Sentences with numbered inserts and plural forms, as every front end
// words a finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "settings_file/messages.h"

namespace {

// A language whose sentences are marked, with the given plural rule; it is
// spoken while the object lives.
class spoken_language {
public:
    // Speaks a language that changes only list_two, to "%1 oder %2", and the word "Normal". Every
    // other message and word stays the English one.
    explicit spoken_language(plural_rule rule) {
        speak(language{[](message id) { return id == message::list_two ? "%1 oder %2" : english(id); },
                       [](const char* word) { return std::strcmp(word, "Normal") == 0 ? "Normal (de)" : word; },
                       rule});
    }
    // Speaks English again with words unchanged and the one_other rule, so each row and test
    // starts from the same language.
    ~spoken_language() { speak(language{english, [](const char* word) { return word; }, plural_rule::one_other}); }
};

struct message_row {
    const char* name;
    const char* pattern;
    // Up to three inserts. Rows that give fewer leave the rest null, and the "[%1][%3]" row
    // expects such an insert to come out as nothing.
    const char* inserts[3];
    std::uint32_t number;
    plural_rule rule;
    const char* expected;
};

// Under one_other, 1 picks the first form and 0 the second. Under one_few_many, 7 picks the third
// form and 3 the second. Where a pattern has only two forms, 7 falls to the last.
const message_row message_rows[] = {
    {"no inserts", "no warnings", {}, 0, plural_rule::one_other, "no warnings"},
    {"inserts in their order", "%1=%2: %3", {"menu", "x", "why"}, 0, plural_rule::one_other, "menu=x: why"},
    {"inserts in another order", "%2 before %1", {"one", "two"}, 0, plural_rule::one_other, "two before one"},
    {"an insert used twice", "[%1] and [%1]", {"a"}, 0, plural_rule::one_other, "[a] and [a]"},
    {"a missing insert is left out", "[%1][%3]", {"a"}, 0, plural_rule::one_other, "[a][]"},
    {"a percent sign", "100%% of %1", {"it"}, 0, plural_rule::one_other, "100% of it"},
    {"a percent sign before no digit", "50% off", {}, 0, plural_rule::one_other, "50% off"},
    {"an insert is not read again", "%1", {"%2 | %%"}, 0, plural_rule::one_other, "%2 | %%"},
    {"one", "%1 warning|%1 warnings", {"1"}, 1, plural_rule::one_other, "1 warning"},
    {"other", "%1 warning|%1 warnings", {"2"}, 2, plural_rule::one_other, "2 warnings"},
    {"none is other", "%1 warning|%1 warnings", {"0"}, 0, plural_rule::one_other, "0 warnings"},
    {"a third form", "a|b|c", {}, 7, plural_rule::one_few_many, "c"},
    {"a second form of three", "a|b|c", {}, 3, plural_rule::one_few_many, "b"},
    {"fewer forms than the rule counts: the last", "a|b", {}, 7, plural_rule::one_few_many, "b"},
    {"one form only", "a", {}, 7, plural_rule::other, "a"},
};

TEST(messages, inserts_and_plural_forms) {
    for (const message_row& row : message_rows) {
        // A new language per row, so the plural rule follows the row. Its destructor speaks
        // English again before the next row.
        spoken_language spoken(row.rule);
        kvo::string8 out;
        // The "> " already in out shows that append_message adds to the text rather than replacing
        // it.
        out.assign("> ", kvo::whole_text);
        append_message(row.pattern, row.inserts, 3, row.number, out);
        EXPECT_EQ(std::string("> ") + row.expected, out.get_text()) << row.name;
    }
}

// Each row checks the form a count picks and that the row's name parses back to the same rule.
// Under one_few_many, 21 takes form 0, 24 form 1, and 11, 12 and 111 form 2. Under the Polish
// rule, 21 takes form 2 and 22 form 1.
TEST(messages, plural_rules_pick_each_languages_form) {
    struct row {
        const char* name;
        plural_rule rule;
        std::uint32_t count;
        std::size_t form;
    } const rows[] = {
        {"one-other", plural_rule::one_other, 1, 0},          {"one-other", plural_rule::one_other, 0, 1},
        {"one-other", plural_rule::one_other, 21, 1},         {"one-below-two", plural_rule::one_below_two, 0, 0},
        {"one-below-two", plural_rule::one_below_two, 1, 0},  {"one-below-two", plural_rule::one_below_two, 2, 1},
        {"one-few-many", plural_rule::one_few_many, 1, 0},    {"one-few-many", plural_rule::one_few_many, 21, 0},
        {"one-few-many", plural_rule::one_few_many, 11, 2},   {"one-few-many", plural_rule::one_few_many, 3, 1},
        {"one-few-many", plural_rule::one_few_many, 24, 1},   {"one-few-many", plural_rule::one_few_many, 12, 2},
        {"one-few-many", plural_rule::one_few_many, 5, 2},    {"one-few-many", plural_rule::one_few_many, 111, 2},
        {"one-few-many-polish", plural_rule::one_few_many_polish, 1, 0},
        {"one-few-many-polish", plural_rule::one_few_many_polish, 21, 2},
        {"one-few-many-polish", plural_rule::one_few_many_polish, 22, 1},
        {"one-few-many-polish", plural_rule::one_few_many_polish, 13, 2},
        {"one-few-many-polish", plural_rule::one_few_many_polish, 0, 2},
        {"other", plural_rule::other, 1, 0},                  {"other", plural_rule::other, 5, 0},
    };
    for (const row& r : rows) {
        EXPECT_EQ(r.form, plural_form(r.rule, r.count)) << r.name << " for " << r.count;
        plural_rule named = plural_rule::other;
        ASSERT_TRUE(plural_rule_named(r.name, named)) << r.name;
        EXPECT_EQ(r.rule, named) << r.name;
    }
    // A name that is no rule, or an empty one, fails and leaves the given rule as it was.
    plural_rule unchanged = plural_rule::one_below_two;
    EXPECT_FALSE(plural_rule_named("one", unchanged));
    EXPECT_FALSE(plural_rule_named("", unchanged));
    EXPECT_EQ(plural_rule::one_below_two, unchanged);
}

TEST(messages, a_spoken_language_words_findings_and_lists) {
    spoken_language spoken(plural_rule::one_few_many);
    kvo::string8 out;
    // The sentence comes out in English because the spoken language changes only list_two. The
    // first line given is the one that counts, and the second is the one ignored.
    finding found{message::later_lines_ignored, &menu_key, {"menu=a", "menu=b"}, 3};
    append_finding(found, out);
    EXPECT_STREQ("menu=a counts; the later lines of its key are ignored: menu=b", out.get_text());
    out.assign("", kvo::whole_text);
    // With wording, each choice goes through the language's words, turning Normal into "Normal
    // (de)", and the last two are joined by its list_two, "oder".
    append_choice_list(show_key, true, out);
    EXPECT_STREQ("Normal (de), Maximized oder Minimized", out.get_text());
}

// Each sentence says every insert from %1 up to its highest, none left out
// (one missing from the English is lost in every language, whose sentences
// carry the English one's), and no more than a finding carries.
TEST(messages, every_message_has_text_and_its_inserts_from_one_without_a_gap) {
    for (std::size_t id = 0; id < message_count; ++id) {
        const char* text = english(static_cast<message>(id));
        EXPECT_NE(*text, 0) << id;
        // Indexed by insert digit, 1 to 9; index 0 stays unused.
        bool used[10] = {};
        std::size_t highest = 0;
        for (const char* c = text; *c; ++c)
            if (*c == '%') {
                // Steps onto the character after %; a second % is a literal percent sign and is
                // skipped.
                ++c;
                if (*c == '%') continue;
                // ASSERT stops the test at a % not followed by a digit. This also keeps a trailing
                // % from stepping the loop past the terminating NUL.
                ASSERT_TRUE(*c >= '1' && *c <= '9') << "a percent sign before no insert: " << text;
                std::size_t number = static_cast<std::size_t>(*c - '0');
                used[number] = true;
                highest = std::max(highest, number);
            }
        EXPECT_LE(highest, finding::most_inserts) << text;
        // Every insert below the highest must be used: a pattern with %1 and %3 but no %2 fails
        // for 2.
        for (std::size_t number = 1; number < highest; ++number)
            EXPECT_TRUE(used[number]) << "%" << number << " is missing: " << text;
    }
}

// Without wording, choices come out as stored, such as "1 or 0" for root. With wording, they come
// out as the words shown to the user, such as "Normal, Maximized or Minimized".
TEST(messages, choice_lists_from_the_table) {
    struct row {
        const setting_key* key;
        bool wording;
        const char* expected;
    } const rows[] = {
        {&location_key, false, "file, edit, view, playback or help"},
        {&show_key, true, "Normal, Maximized or Minimized"},
        {&root_key, false, "1 or 0"},
    };
    for (const row& r : rows) {
        kvo::string8 out;
        append_choice_list(*r.key, r.wording, out);
        EXPECT_STREQ(r.expected, out.get_text()) << r.key->name;
    }
}

}  // namespace
