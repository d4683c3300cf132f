/*
 * Builds translated sentences: plural_form picks a form index for a count under a plural rule, and
 * append_sentence copies that form from a '|'-separated pattern with %1..%9 replaced by inserts
 * and %% by one percent. nth_text walks NUL-separated lists, and decimal writes a number's digits
 * into its own buffer.
 */
#include "text/sentence.h"

#include <cstring>

std::size_t plural_form(plural_rule rule, std::uint32_t count) {
    std::uint32_t last = count % 10, last_two = count % 100;
    // Russian and Polish: 2-4, 22-24... (not 12-14) take the second form.
    bool few = last >= 2 && last <= 4 && (last_two < 12 || last_two > 14);
    switch (rule) {
    case plural_rule::one_other: return count == 1 ? 0 : 1;
    case plural_rule::one_below_two: return count < 2 ? 0 : 1;
    // For example 21 gives 0, 22 gives 1, and 11 and 12 give 2.
    case plural_rule::one_few_many: return last == 1 && last_two != 11 ? 0 : few ? 1 : 2;
    case plural_rule::one_few_many_polish: return count == 1 ? 0 : few ? 1 : 2;
    case plural_rule::other: break;
    }
    return 0;
}

bool plural_rule_named(const char* name, plural_rule& rule) {
    constexpr char names[] = "one-other\0one-below-two\0one-few-many\0one-few-many-polish\0other\0";
    // Index i stands for enum value i, so the list keeps the enum's order; an unknown name leaves
    // rule unchanged.
    for (std::uint8_t i = 0; i <= static_cast<std::uint8_t>(plural_rule::other); ++i)
        if (std::strcmp(nth_text(names, i), name) == 0) {
            rule = static_cast<plural_rule>(i);
            return true;
        }
    return false;
}

void append_sentence(const char* pattern, const char* const* inserts, std::size_t insert_count, std::uint32_t number,
                     plural_rule rule, kvo::string8& out) {
    // The form: the text between the chosen number of "|" and the next.
    for (std::size_t skip = plural_form(rule, number); skip > 0; --skip) {
        const char* bar = pattern;
        while (*bar && *bar != '|') ++bar;
        if (!*bar) break;  // fewer forms than the rule counts: the last one
        pattern = bar + 1;
    }
    const char* run = pattern;
    for (const char* c = pattern;; ++c) {
        bool insert = *c == '%' && c[1] >= '1' && c[1] <= '9';
        bool percent = *c == '%' && c[1] == '%';
        // A '%' before anything but 1-9 or '%' is copied as plain text.
        if (*c && *c != '|' && !insert && !percent) continue;
        out.append(run, static_cast<std::size_t>(c - run));
        if (!*c || *c == '|') return;
        if (percent) {
            out.append("%", 1);
        } else {
            std::size_t index = static_cast<std::size_t>(c[1] - '1');
            // An index past insert_count or a null insert adds nothing.
            if (index < insert_count && inserts[index]) out.append(inserts[index], kvo::whole_text);
        }
        ++c;
        run = c + 1;
    }
}

const char* nth_text(const char* run, std::size_t n) {
    for (; n > 0; --n) run += std::strlen(run) + 1;
    return run;
}

decimal::decimal(std::uint32_t value) {
    // Digits go leftward from the terminator: 305 stores 5, 0, 3, with start_ at the 3; the
    // do-while writes one 0 for zero.
    char* at = digits_ + sizeof digits_ - 1;
    *at = 0;
    do {
        *--at = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    start_ = static_cast<std::size_t>(at - digits_);
}
