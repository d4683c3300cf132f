/*
 * Tests for writing and reading the record stream that stores each registered persistent variable:
 * a 16-byte id, a 4-byte little-endian payload size, then the payload. Each test links its
 * test_variable objects into the global persistent_variable_list through a registry_scope, runs
 * write_records or read_records against a recording_stream_out or scripted_stream_in, and compares
 * the logged host calls, bytes and raised errors with a table. Every call list entry is the call's
 * name, the count asked and the count reported. The same framing is checked below write_records
 * through byte_buffer, and below read_records through bounded_reader.
 */
#include <gtest/gtest.h>

#include <functional>

#include "frame/records.h"
#include "tests/support/test_support.h"

namespace {

using call_list = std::vector<stream_call>;

// Builds one record as the tests expect to find it: 16 copies of id_byte (the same bytes id_of
// gives), the payload size low byte first, then the payload. For example record(1, "abc") is 16 +
// 4 + 3 = 23 bytes, with size bytes 03 00 00 00.
std::vector<std::uint8_t> record(std::uint8_t id_byte, std::vector<std::uint8_t> payload) {
    std::vector<std::uint8_t> out(16, id_byte);
    std::uint32_t size = static_cast<std::uint32_t>(payload.size());
    // Shifts of 0, 8, 16 and 24 put the least significant byte first.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Concatenates records (and any trailing bytes) into one stream image in the order given.
std::vector<std::uint8_t> joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Every byte of the guid is set to byte, so test_variable(5) claims exactly the records that
// record(5, ...) produces.
guid id_of(std::uint8_t byte) {
    guid id;
    std::memset(&id, byte, sizeof id);
    return id;
}

// A variable whose save and load are given by the test; registered for the
// lifetime of the object and unregistered afterwards.
class test_variable final : public persistent_variable {
public:
    // Defaults to writing nothing, so a variable whose on_save is not set produces a record with a
    // zero-size payload.
    std::function<void(stream_out&, abort_token&)> on_save = [](stream_out&, abort_token&) {};
    std::function<void(stream_in&, std::uint32_t, abort_token&)> on_load =
        [](stream_in&, std::uint32_t, abort_token&) {};
    // The size handed to each load, in call order; tests compare it to see which records reached
    // which variable.
    std::vector<std::uint32_t> loaded_sizes;

    explicit test_variable(std::uint8_t id_byte) : persistent_variable(id_of(id_byte), nullptr) {}
    void save(stream_out& out, abort_token& abort) override { on_save(out, abort); }
    // The size is recorded before on_load runs, so a load that throws still counts as one that was
    // called.
    void load(stream_in& in, std::uint32_t size, abort_token& abort) override {
        loaded_sizes.push_back(size);
        on_load(in, size, abort);
    }
};

// Registers variables in the order given (the first at the head) while alive.
class registry_scope {
public:
    // Links each variable's next to the one after it and the last to nullptr, then makes the first
    // the list head; an empty vector leaves the list empty. Any earlier list is overwritten, so
    // scopes must not overlap.
    explicit registry_scope(std::vector<persistent_variable*> variables) {
        for (std::size_t i = 0; i < variables.size(); ++i)
            variables[i]->next = i + 1 < variables.size() ? variables[i + 1] : nullptr;
        persistent_variable_list = variables.empty() ? nullptr : variables[0];
    }
    // Clears the list rather than restoring it; because the tests declare their variables before
    // the scope, the list is emptied before those variables are destroyed.
    ~registry_scope() { persistent_variable_list = nullptr; }
};

abort_token abort_flag;

// With no variable registered, write_records must make no host write at all and allocate nothing;
// allocation_probe counts allocations made while it is alive.
TEST(write_records, empty_registry_writes_and_allocates_nothing) {
    allocation_probe probe;
    recording_stream_out out;
    write_records(out, abort_flag);
    EXPECT_TRUE(out.writes.empty());
    EXPECT_EQ(probe.calls(), 0);
}

// Each record reaches the host as three writes (16-byte id, 4-byte size, payload). first's two
// writes of 5 and 6 bytes arrive as one write of 11, so a payload is gathered before its size is
// known. silent makes no payload write, and the duplicate id 0x11 is written again rather than
// merged.
TEST(write_records, one_record_per_variable_in_registry_order_with_duplicates) {
    test_variable first(0x11), silent(0x22), twin(0x11);
    first.on_save = [](stream_out& out, abort_token& abort) {
        out.write("hello", 5, abort);
        out.write(" world", 6, abort);
    };
    twin.on_save = [](stream_out& out, abort_token& abort) { out.write("x", 1, abort); };
    registry_scope scope({&first, &silent, &twin});
    recording_stream_out out;
    write_records(out, abort_flag);
    EXPECT_EQ(out.writes, (std::vector<std::uint32_t>{16, 4, 11, 16, 4, 16, 4, 1}));
    auto expected = joined({record(0x11, bytes_of("hello world")), record(0x22, {}), record(0x11, bytes_of("x"))});
    EXPECT_EQ(out.bytes, expected);
}

// A payload of 0x0102 = 258 bytes must give size bytes 02 01 00 00 at offsets 16 to 19, right
// after the 16-byte id.
TEST(write_records, size_field_is_little_endian) {
    test_variable big(0x33);
    big.on_save = [](stream_out& out, abort_token& abort) {
        std::vector<std::uint8_t> payload(0x0102, 7);
        out.write(payload.data(), static_cast<std::uint32_t>(payload.size()), abort);
    };
    registry_scope scope({&big});
    recording_stream_out out;
    write_records(out, abort_flag);
    ASSERT_GE(out.bytes.size(), 20u);
    EXPECT_EQ(out.bytes[16], 0x02);
    EXPECT_EQ(out.bytes[17], 0x01);
    EXPECT_EQ(out.bytes[18], 0);
    EXPECT_EQ(out.bytes[19], 0);
}

// Each row fails at one point and checks that the error reaches the caller as raised and what the
// host had already received. Failing the second write (the size) leaves the 16 id bytes; failing
// the third (the payload) leaves 16 + 4 = 20. When save throws, or the first allocation fails,
// nothing has been written, because the id only goes out after save has finished.
TEST(write_records, errors_pass_and_the_buffer_is_released) {
    struct row {
        const char* name;
        int fail_on_write;
        bool save_throws;
        long fail_allocation;
        std::size_t bytes_left_in_stream;
        const char* error;  // as raised, class and message unchanged
    } rows[] = {
        {"host write of the size", 2, false, 0, 16, "host_stream_error: host stream ended early"},
        {"host write of the payload", 3, false, 0, 20, "host_stream_error: host stream ended early"},
        {"save raises", 0, true, 0, 0, "exception_io_data: std::exception"},
        {"memory runs out", 0, false, 1, 0, "bad_alloc: bad allocation"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        test_variable v(0x44);
        v.on_save = [&r](stream_out& out, abort_token& abort) {
            out.write("abc", 3, abort);
            if (r.save_throws) throw quelmodrin_io::exception_io_data();
        };
        registry_scope scope({&v});
        recording_stream_out out;
        out.fail_on_write = r.fail_on_write;
        // Rows that must not fail an allocation pass 0 here.
        allocation_probe probe(r.fail_allocation);
        EXPECT_EQ(raised_error([&] { write_records(out, abort_flag); }), r.error);
        EXPECT_EQ(out.bytes.size(), r.bytes_left_in_stream);
    }
}

// set_size(0) on a fresh buffer gives capacity 1. Writing 5 bytes doubles it 1 → 2 → 4 → 8, and
// the next 9 bytes need 14, so it doubles to 16. Shrinking the size back to 0 keeps that capacity.
TEST(byte_buffer, grows_by_doubling_from_one) {
    byte_buffer buffer;
    buffer.set_size(0);
    EXPECT_EQ(buffer.capacity, 1u);
    buffer_writer writer(buffer);
    writer.write("12345", 5, abort_flag);
    EXPECT_EQ(buffer.capacity, 8u);
    EXPECT_EQ(buffer.size, 5u);
    writer.write("123456789", 9, abort_flag);
    EXPECT_EQ(buffer.capacity, 16u);
    buffer.set_size(0);
    EXPECT_EQ(buffer.capacity, 16u);
}

// A size above the 32-bit limit raises bad_alloc and leaves the buffer untouched. 2 + 0xFFFFFFFF
// does not fit in 32 bits, so that write throws and the size stays at 2.
TEST(byte_buffer, sizes_past_32_bits_raise_bad_alloc) {
    byte_buffer buffer;
    EXPECT_THROW(buffer.set_size(0x80000001u), std::bad_alloc);
    EXPECT_EQ(buffer.capacity, 0u);
    buffer_writer writer(buffer);
    writer.write("ab", 2, abort_flag);
    EXPECT_THROW(writer.write("x", 0xFFFFFFFFu, abort_flag), std::bad_alloc);
    EXPECT_EQ(buffer.size, 2u);
}

// With no variable registered every record is passed over. The id is read with a plain read, the
// size with read_exact and the payload with skip_exact. A read of the id that returns fewer than
// 16 bytes (0 at the end, 7 for the trailing bytes) ends reading without an error, and position
// shows everything was consumed.
TEST(read_records, empty_registry_call_sequences) {
    struct row {
        const char* name;
        std::vector<std::uint8_t> stream;
        call_list expected;
    } rows[] = {
        {"empty stream", {}, {{"read", 16, 0}}},
        {"records of 3 and 0 bytes",
         joined({record(1, bytes_of("abc")), record(2, {})}),
         {{"read", 16, 16}, {"read_exact", 4, 4}, {"skip_exact", 3, 3},
          {"read", 16, 16}, {"read_exact", 4, 4}, {"skip_exact", 0, 0},
          {"read", 16, 0}}},
        {"7 trailing bytes",
         joined({record(1, bytes_of("a")), std::vector<std::uint8_t>(7, 9)}),
         {{"read", 16, 16}, {"read_exact", 4, 4}, {"skip_exact", 1, 1}, {"read", 16, 7}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_stream_in in(r.stream);
        read_records(in, abort_flag);
        EXPECT_EQ(in.calls, r.expected);
        EXPECT_EQ(in.position, r.stream.size());
    }
}

// In 18 bytes the size field holds only 2 of its 4 bytes, and the second stream cuts an unclaimed
// 6-byte payload to 4. In both cases the host's own error from read_exact or skip_exact reaches
// the caller unchanged.
TEST(read_records, host_stream_errors_inside_a_record_pass_through) {
    struct row {
        const char* name;
        std::vector<std::uint8_t> stream;
    } rows[] = {
        {"inside the size field", std::vector<std::uint8_t>(18, 1)},
        {"inside an unclaimed payload", [] {
             auto r = record(1, bytes_of("abcdef"));
             r.resize(r.size() - 2);
             return r;
         }()},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_stream_in in(r.stream);
        EXPECT_THROW(read_records(in, abort_flag), host_stream_error);
    }
}

// One variable claims id 5 and loads its record as the row says: the calls
// the host's stream sees, the sizes the variable was given, and what reaches
// the caller.
TEST(read_records, a_claimed_record_is_read_within_its_bounds) {
    using load_function = std::function<void(stream_in&, std::uint32_t, abort_token&)>;
    // Used by rows where the variable reads none of its record, so the framing code itself
    // consumes the payload.
    const load_function reads_nothing = [](stream_in&, std::uint32_t, abort_token&) {};
    // How a truncation error is rendered as text, matching what raised_error produces.
    const char* const truncation = "exception_io_data_truncation: Unsupported format or corrupted file";
    struct row {
        const char* name;
        std::vector<std::uint8_t> stream;
        std::uint32_t over_report;  // bytes more than asked that the host reports on every read
        load_function load;
        call_list expected;
        std::vector<std::uint32_t> loaded;
        const char* passed_on;  // class and message as raised; "none": nothing
    } rows[] = {
        {"a record read short is skipped in 256-byte reads",
         joined({record(5, std::vector<std::uint8_t>(604, 1)), record(6, bytes_of("zz"))}), 0,
         [](stream_in& in, std::uint32_t, abort_token& abort) {
             // Reads 4 of the 604 bytes. The rest (600) is then passed over with plain reads of at
             // most 256 bytes: 256 + 256 + 88.
             char head[4];
             in.read_exact(head, 4, abort);
         },
         {{"read", 16, 16}, {"read_exact", 4, 4}, {"read", 4, 4},
          {"read", 256, 256}, {"read", 256, 256}, {"read", 88, 88},
          {"read", 16, 16}, {"read_exact", 4, 4}, {"skip_exact", 2, 2}, {"read", 16, 0}},
         {604}, "none"},
        {"a load reading past its record gets a truncation, which is dropped",
         joined({record(5, bytes_of("abc")), record(6, bytes_of("z"))}), 0,
         [](stream_in& in, std::uint32_t, abort_token& abort) {
             // Asks for 10 bytes of a 3-byte record. The reader hands over the 3 bytes that are
             // there and then raises a truncation, which the load rethrows. read_records drops it
             // and goes on to record 6.
             char data[10];
             try {
                 in.read_exact(data, 10, abort);
                 ADD_FAILURE() << "read 10 bytes of a record of 3";
             } catch (const quelmodrin_io::exception_io_data_truncation& error) {
                 EXPECT_STREQ(error.what(), "Unsupported format or corrupted file");
                 throw;
             }
         },
         {{"read", 16, 16}, {"read_exact", 4, 4}, {"read", 3, 3},
          {"read", 16, 16}, {"read_exact", 4, 4}, {"skip_exact", 1, 1}, {"read", 16, 0}},
         {3}, "none"},
        {"a record of no bytes still asks the inner stream for none", record(5, {}), 0,
         [](stream_in& in, std::uint32_t, abort_token& abort) {
             // The reader still passes a read of 0 bytes to the inner stream, as the expected call
             // list shows.
             char byte;
             EXPECT_EQ(in.read(&byte, 1, abort), 0u);
         },
         {{"read", 16, 16}, {"read_exact", 4, 4}, {"read", 0, 0}, {"read", 16, 0}}, {0}, "none"},
        {"data ending inside the record raises a truncation",
         [] {
             // Keeps 3 of the 6 payload bytes. When the framing code reads out the rest, it gets 3
             // of 6 and raises a truncation, which is not dropped because the load did not raise
             // it.
             auto r = record(5, bytes_of("abcdef"));
             r.resize(r.size() - 3);
             return r;
         }(),
         0, reads_nothing, {{"read", 16, 16}, {"read_exact", 4, 4}, {"read", 6, 3}}, {6}, truncation},
        {"an identifier reported longer than asked raises a truncation", record(1, bytes_of("abc")), 1, reads_nothing,
         {{"read", 16, 17}}, {}, truncation},
    };
    // Every row registers one variable with id 5.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        test_variable v(5);
        v.on_load = r.load;
        registry_scope scope({&v});
        scripted_stream_in in(r.stream);
        // A nonzero over_report makes the host claim more bytes than it was asked for. In the last
        // row the 17 reported for a 16-byte id is taken as a lost boundary, and reading stops
        // before any load.
        in.over_report = r.over_report;
        EXPECT_EQ(raised_error([&] { read_records(in, abort_flag); }), r.passed_on);
        EXPECT_EQ(in.calls, r.expected);
        EXPECT_EQ(v.loaded_sizes, r.loaded);
    }
}

// A lookup goes from the head and stops at the first match, so the second variable with id 7 never
// loads. The position 43 is (16 + 4 + 1) + (16 + 4 + 2).
TEST(read_records, duplicate_ids_all_go_to_the_variable_nearer_the_head) {
    test_variable head(7), shadowed(7);
    registry_scope scope({&head, &shadowed});
    scripted_stream_in in(joined({record(7, bytes_of("a")), record(7, bytes_of("bc"))}));
    read_records(in, abort_flag);
    EXPECT_EQ(head.loaded_sizes, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(shadowed.loaded_sizes.empty());
    EXPECT_EQ(in.position, 43u);
}

// Errors of class exception_io_data, including truncation, are dropped and the second record still
// loads, giving 2 sizes and position 23 + 21 = 44. Every other error reaches the caller after one
// load, with position 20, just past the first header, because the payload is never passed over.
TEST(read_records, which_load_errors_are_dropped) {
    struct row {
        const char* name;
        std::function<void()> raise;
        const char* passed_on;  // what reaches the caller, class and message unchanged; "none": dropped
    } rows[] = {
        {"exception_io_data", [] { throw quelmodrin_io::exception_io_data(); }, "none"},
        {"truncation", [] { throw quelmodrin_io::exception_io_data_truncation(); }, "none"},
        {"exception_io", [] { throw quelmodrin_io::exception_io(); }, "exception_io: std::exception"},
        {"bad_alloc", [] { throw allocation_failure(); }, "bad_alloc: bad allocation"},
        {"host error", [] { throw host_stream_error(); }, "host_stream_error: host stream ended early"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        test_variable v(5);
        v.on_load = [&r](stream_in&, std::uint32_t, abort_token&) { r.raise(); };
        registry_scope scope({&v});
        scripted_stream_in in(joined({record(5, bytes_of("abc")), record(5, bytes_of("d"))}));
        EXPECT_EQ(raised_error([&] { read_records(in, abort_flag); }), r.passed_on);
        // "none" in passed_on marks the rows whose error is dropped.
        bool dropped = std::string(r.passed_on) == "none";
        EXPECT_EQ(v.loaded_sizes.size(), dropped ? 2u : 1u);
        EXPECT_EQ(in.position, dropped ? 44u : 20u);
    }
}

// A host whose read reports more bytes than it was asked for: the record's
// boundary is lost, so the error reaches the caller as a truncated record
// would, and nothing past the call that overran is read or skipped.
TEST(read_records, a_stream_reporting_more_than_asked_raises_truncation_and_reads_no_further) {
    // In every row, the first read after over_report is set reports 3 bytes more than asked. Once
    // that happens, a truncation reaches the caller even if the load catches it, and no call
    // follows except the load's own.
    struct row {
        const char* name;
        std::function<void(stream_in&, std::uint32_t, abort_token&)> load;
        call_list expected;
    } rows[] = {
        {"the variable reads",
         [](stream_in& in, std::uint32_t, abort_token& abort) {
             char head[4];
             in.read(head, 4, abort);
         },
         {{"read", 16, 16}, {"read_exact", 4, 4}, {"read", 4, 4 + 3}}},
        {"the variable swallows the error",
         [](stream_in& in, std::uint32_t, abort_token& abort) {
             char head[4];
             try {
                 in.read(head, 4, abort);
             } catch (const quelmodrin_io::exception_io_data&) {
             }
             // After the overrun the reader asks the inner stream for 0 bytes and hands the load
             // 0, whatever the host reports.
             EXPECT_EQ(in.read(head, 4, abort), 0u);
         },
         {{"read", 16, 16}, {"read_exact", 4, 4}, {"read", 4, 4 + 3}, {"read", 0, 3}}},
        {"the frame passes over the rest", [](stream_in&, std::uint32_t, abort_token&) {},
         {{"read", 16, 16}, {"read_exact", 4, 4}, {"read", 6, 6 + 3}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        test_variable v(5);
        registry_scope scope({&v});
        scripted_stream_in in(joined({record(5, bytes_of("abcdef")), record(6, bytes_of("z"))}));
        // Honest for the header, then three bytes too many on every read.
        v.on_load = [&](stream_in& stream, std::uint32_t size, abort_token& abort) {
            // Set inside the load, so the reads of the id and size stay honest and only reads
            // within the record overrun.
            in.over_report = 3;
            r.load(stream, size, abort);
        };
        EXPECT_EQ(raised_error([&] { read_records(in, abort_flag); }),
                  "exception_io_data_truncation: Unsupported format or corrupted file");
        EXPECT_EQ(in.calls, r.expected);
        // At most the first record's 20 header bytes plus its 6 payload bytes may be consumed, so
        // the next record is never touched.
        EXPECT_LE(in.position, 20u + 6u);
    }
}

// skip goes through plain reads of at most 256 bytes and returns how many bytes it actually passed
// over: 256, then 44 of 256, giving 300 of 600. skip_exact raises a truncation when the bytes run
// out, and skip(0) afterwards returns 0.
TEST(bounded_reader, skip_reads_in_chunks_and_stops_at_the_end_of_data) {
    scripted_stream_in inner(std::vector<std::uint8_t>(300, 1));
    bounded_reader reader(inner, 1000);
    stream_in& stream = reader;
    EXPECT_EQ(stream.skip(600, abort_flag), 300u);
    EXPECT_EQ(inner.calls, (call_list{{"read", 256, 256}, {"read", 256, 44}}));

    scripted_stream_in inner2(std::vector<std::uint8_t>(300, 1));
    bounded_reader reader2(inner2, 1000);
    EXPECT_THROW(reader2.skip_exact(600, abort_flag), quelmodrin_io::exception_io_data_truncation);
    EXPECT_EQ(reader2.skip(0, abort_flag), 0u);
}

// The truncation class derives from exception_io_data, which derives from exception_io, which
// derives from std::exception; read_records relies on this when it decides which errors to drop.
TEST(stream_errors, truncation_is_caught_as_each_class_of_its_chain) {
    auto raise = [] { throw quelmodrin_io::exception_io_data_truncation(); };
    EXPECT_THROW(raise(), quelmodrin_io::exception_io_data_truncation);
    EXPECT_THROW(raise(), quelmodrin_io::exception_io_data);
    EXPECT_THROW(raise(), quelmodrin_io::exception_io);
    EXPECT_THROW(raise(), std::exception);
}

}  // namespace
