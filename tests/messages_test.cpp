// Sentences with numbered inserts and plural forms, as every front end
// words a finding.
#include <gtest/gtest.h>

#include <string>

#include "settings_file/messages.h"

namespace {

// A plural rule with three forms: 1 gives form 0, 2 to 4 give form 1, everything else including 0
// gives form 2. For example 3 gives 1 and 7 gives 2.
std::size_t three_forms(std::uint32_t count) { return count == 1 ? 0 : count < 5 ? 1 : 2; }

// An insert left out of the braces is nullptr. append_message replaces %n with inserts[n-1],
// writes %% as %, and picks the |-separated form that plural_form chooses for number.
struct message_row {
    const char* name;
    const char* pattern;
    const char* inserts[3];
    std::uint32_t number;
    std::size_t (*plural_form)(std::uint32_t);
    const char* expected;
};

const message_row message_rows[] = {
    {"no inserts", "no warnings", {}, 0, english_plural_form, "no warnings"},
    {"inserts in their order", "%1=%2: %3", {"menu", "x", "why"}, 0, english_plural_form, "menu=x: why"},
    {"inserts in another order", "%2 before %1", {"one", "two"}, 0, english_plural_form, "two before one"},
    {"an insert used twice", "[%1] and [%1]", {"a"}, 0, english_plural_form, "[a] and [a]"},
    {"a missing insert is left out", "[%1][%3]", {"a"}, 0, english_plural_form, "[a][]"},
    {"a percent sign", "100%% of %1", {"it"}, 0, english_plural_form, "100% of it"},
    {"a percent sign before no digit", "50% off", {}, 0, english_plural_form, "50% off"},
    {"an insert is not read again", "%1", {"%2 | %%"}, 0, english_plural_form, "%2 | %%"},
    {"one", "%1 warning|%1 warnings", {"1"}, 1, english_plural_form, "1 warning"},
    {"other", "%1 warning|%1 warnings", {"2"}, 2, english_plural_form, "2 warnings"},
    {"none is other", "%1 warning|%1 warnings", {"0"}, 0, english_plural_form, "0 warnings"},
    {"a third form", "a|b|c", {}, 7, three_forms, "c"},
    {"a second form of three", "a|b|c", {}, 3, three_forms, "b"},
    {"fewer forms than the rule counts: the last", "a|b", {}, 7, three_forms, "b"},
};

TEST(messages, inserts_and_plural_forms) {
    for (const message_row& row : message_rows) {
        kvo::string8 out;
        // The output starts as "> ", so the comparison also shows that append_message appends
        // instead of replacing.
        out.assign("> ", kvo::whole_text);
        // Three inserts are always passed. The rows show that nullptr ones come out as empty text
        // and that form indexes past the last form use the last one.
        append_message(row.pattern, row.inserts, 3, row.number, out, row.plural_form);
        EXPECT_EQ(std::string("> ") + row.expected, out.get_text()) << row.name;
    }
}

TEST(messages, every_message_has_text_and_no_insert_beyond_nine) {
    // Assumes message ids run from 0 without gaps up to list_more.
    for (std::size_t id = 0; id <= static_cast<std::size_t>(message::list_more); ++id) {
        const char* text = english(static_cast<message>(id));
        ASSERT_NE(text, nullptr) << id;
        EXPECT_NE(*text, 0) << id;
        for (const char* c = text; *c; ++c)
            if (*c == '%') {
                // Each % must be followed by % or a digit from 1 to 4. The ++c steps over that
                // character, so the second % of a %% is not checked again as the start of an
                // insert.
                EXPECT_TRUE(c[1] == '%' || (c[1] >= '1' && c[1] <= '4')) << text;
                ++c;
            }
    }
}

// With wording true the table's displayed words are listed, otherwise the raw values; either way
// they are joined with commas and "or".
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
