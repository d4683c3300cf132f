/*
 * Checks the raw reallocation helper, the growable char_array and the length helpers.
 * allocation_probe counts allocations made while it lives. Armed with 1 (or through fail_at), it
 * makes an allocation throw bad_alloc, which is how the exhaustion cases are driven. Every test
 * releases its raw block with a zero-size call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/test_support.h"
#include "text/storage.h"

namespace {

TEST(raw_realloc, null_block_to_zero_allocates_nothing) {
    allocation_probe probe;
    EXPECT_EQ(raw_realloc(nullptr, 0), nullptr);
    // The probe sees no call, so a zero-size request on a null block returns null without reaching
    // the allocator.
    EXPECT_EQ(probe.calls(), 0);
}

TEST(raw_realloc, block_to_zero_frees_it) {
    void* block = raw_realloc(nullptr, 8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(raw_realloc(block, 0), nullptr);  // LeakSanitizer checks the free
}

TEST(raw_realloc, growth_keeps_content) {
    char* block = static_cast<char*>(raw_realloc(nullptr, 4));
    std::memcpy(block, "abc", 4);
    block = static_cast<char*>(raw_realloc(block, 4096));
    EXPECT_STREQ(block, "abc");
    raw_realloc(block, 0);
}

TEST(raw_realloc, exhaustion_raises_bad_alloc_with_the_host_message_and_keeps_the_block) {
    char* block = static_cast<char*>(raw_realloc(nullptr, 4));
    std::memcpy(block, "abc", 4);
    allocation_probe probe(1);
    try {
        // On failure the old block stays valid with its bytes intact. The caller still owns it and
        // must release it, as the last line does.
        raw_realloc(block, 64);
        FAIL() << "no exception";
    } catch (const std::bad_alloc& error) {
        EXPECT_STREQ(error.what(), "bad allocation");
    }
    EXPECT_STREQ(block, "abc");
    raw_realloc(block, 0);
}

TEST(char_array, starts_empty_without_storage) {
    char_array array;
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
}

// Size and capacity both count the terminating NUL and are fitted exactly in both directions.
// "abcdef" (7) followed by "ab" leaves a capacity of 3, not 7.
TEST(char_array, assign_text_sizes_exactly) {
    struct row {
        const char* first;
        const char* second;
        std::size_t first_size, second_size;
    } rows[] = {
        {"abc", "", 4, 1},
        {"abc", "abcdef", 4, 7},
        {"abcdef", "ab", 7, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.first) + " then " + r.second);
        char_array array;
        array.assign_text(r.first);
        EXPECT_EQ(array.size(), r.first_size);
        EXPECT_EQ(array.capacity(), r.first_size);
        EXPECT_STREQ(array.data(), r.first);
        array.assign_text(r.second);
        EXPECT_EQ(array.size(), r.second_size);
        EXPECT_EQ(array.capacity(), r.second_size);
        EXPECT_STREQ(array.data(), r.second);
    }
}

TEST(char_array, set_capacity_to_the_current_capacity_reallocates_nothing) {
    char_array array;
    array.set_capacity(8);
    allocation_probe probe;
    array.set_capacity(8);
    // Neither a repeated capacity of 8 nor a resize within it may reach the allocator.
    array.resize(8, 8);
    EXPECT_EQ(probe.calls(), 0);
}

TEST(char_array, failed_growth_keeps_block_size_and_capacity) {
    char_array array;
    array.assign_text("abc");
    const char* block = array.data();
    allocation_probe probe(1);
    // The failed resize must leave the pointer and the size and capacity of 4 ("abc" plus NUL)
    // untouched.
    EXPECT_THROW(array.resize(100, 100), std::bad_alloc);
    EXPECT_EQ(array.data(), block);
    EXPECT_EQ(array.size(), 4u);
    EXPECT_EQ(array.capacity(), 4u);
    probe.fail_at(1);
    // The second armed failure checks the same guarantee through assign_text, which must keep the
    // old text.
    EXPECT_THROW(array.assign_text("a longer text than before"), std::bad_alloc);
    EXPECT_STREQ(array.data(), "abc");
}

TEST(bounded_length, counts_up_to_the_first_nul_or_the_maximum) {
    struct row {
        const char* text;
        std::size_t max, expected;
    } rows[] = {
        {"abc", 2, 2}, {"abc", ~std::size_t(0), 3}, {nullptr, 5, 0}, {"a\0bc", 5, 1}, {"abc", 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "max " << r.max);
        EXPECT_EQ(bounded_length(r.text, r.max), r.expected);
    }
}

TEST(empty_text, is_one_nul_byte) {
    // string8 hands out this same address whenever it is empty.
    EXPECT_EQ(empty_text[0], 0);
    EXPECT_EQ(text_length(empty_text), 0u);
}

}  // namespace
