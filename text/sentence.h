// Sentences made from patterns, for the programs' texts in any language: a
// pattern holds numbered inserts (%1 to %9, "%%" for a percent sign) and,
// where a count decides the wording, its forms separated by "|" in the order
// the language's plural rule numbers them (English: one|other).
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/string8.h"

// A language's plural rule, which picks the form a count takes: English's
// one-other (the first form for one), one-below-two (French, Brazilian
// Portuguese: 0 and 1 take the first), one-few-many (Russian),
// one-few-many-polish, and other (one form, as Japanese and Chinese).
enum class plural_rule : std::uint8_t { one_other, one_below_two, one_few_many, one_few_many_polish, other };
// The form (0 for the first) that count takes.
std::size_t plural_form(plural_rule rule, std::uint32_t count);
// The rule a language names as above ("one-few-many"); false for none.
bool plural_rule_named(const char* name, plural_rule& rule);

// pattern with its inserts put in (%1 is inserts[0]; a missing one is left
// out) and, where it has forms, the one that rule picks for number;
// appended to out.
void append_sentence(const char* pattern, const char* const* inserts, std::size_t insert_count, std::uint32_t number,
                     plural_rule rule, kvo::string8& out);

// The nth (from 0) of the terminated texts that follow each other in run.
const char* nth_text(const char* run, std::size_t n);

// A count in decimal digits, for an insert.
class decimal {
public:
    explicit decimal(std::uint32_t value);
    const char* text() const { return digits_ + start_; }

private:
    char digits_[12];
    std::size_t start_;  // an offset, so that a copy points at its own digits
};
