/*
 * Saves and restores the registered persistent variables as a stream of records, each a 16-byte
 * id, a 4-byte little-endian size, then that many bytes of the variable's own data. write_records
 * serialises each variable into one reused byte_buffer through buffer_writer, so the size is known
 * before the record is written. read_records matches ids against persistent_variable_list and
 * skips unclaimed records. A claimed record is read through a bounded_reader limited to its size,
 * so a variable cannot read into the next record. Bytes a load leaves unread are skipped, and a
 * stream that overran ends the read with an exception.
 */
#include "frame/records.h"

#include <cstring>

#include "text/storage.h"

persistent_variable* persistent_variable_list = nullptr;

void byte_buffer::set_size(std::uint32_t n) {
    // Capacity doubles from its current value, or from 1, until it reaches n: with capacity 0 and
    // n 5 it goes 1, 2, 4, 8. The guard throws before a doubling from 2^31 would wrap to 0.
    std::uint32_t target_capacity = capacity ? capacity : 1;
    while (target_capacity < n) {
        if (target_capacity >= 0x80000000u) throw allocation_failure();
        target_capacity *= 2;
    }
    // Capacity never shrinks, so resetting the size to 0 keeps the memory for reuse.
    if (target_capacity > capacity) set_capacity(target_capacity);
    size = n;
}

void byte_buffer::set_capacity(std::uint32_t n) {
    if (n == capacity) return;
    data = static_cast<std::uint8_t*>(raw_realloc(data, n));
    capacity = n;
}

void buffer_writer::write(const void* source, std::uint32_t count, abort_token&) {
    std::uint32_t old_size = target->size;
    // Rejects a total above 32 bits: an old size of 0xFFFFFFF0 plus a count of 0x20 throws instead
    // of wrapping.
    if (count > 0xFFFFFFFFu - old_size) throw allocation_failure();
    target->set_size(old_size + count);
    if (count > 0) std::memcpy(target->data + old_size, source, count);
}

std::uint32_t bounded_reader::read(void* destination, std::uint32_t count, abort_token& abort) {
    // Never asks past the record's end: with 3 bytes remaining, a request for 10 asks for 3.
    std::uint32_t asked = count < remaining ? count : remaining;
    std::uint32_t delivered = inner.read(destination, asked, abort);
    // A stream that reports more bytes than it could have written has lost
    // its place: nothing after it belongs to this record or the next.
    if (delivered > asked) {
        overran = true;
        remaining = 0;
        throw quelmodrin_io::exception_io_data_truncation();
    }
    remaining -= delivered;
    return delivered;
}

void bounded_reader::read_exact(void* destination, std::uint32_t count, abort_token& abort) {
    stream_in& self = *this;
    // A short read means the record or the stream ended first.
    if (self.read(destination, count, abort) != count)
        throw quelmodrin_io::exception_io_data_truncation();
}

std::uint64_t bounded_reader::skip(std::uint64_t count, abort_token& abort) {
    if (count == 0) return 0;
    stream_in& self = *this;
    std::uint8_t scratch[256];
    std::uint64_t total = 0;
    for (;;) {
        // Reads in chunks of at most 256 bytes: a count of 600 takes 256, 256, then 88. A short
        // chunk ends the loop with the total so far.
        std::uint32_t chunk = count < sizeof scratch ? static_cast<std::uint32_t>(count)
                                                     : static_cast<std::uint32_t>(sizeof scratch);
        std::uint32_t delivered = self.read(scratch, chunk, abort);
        total += delivered;
        count -= delivered;
        if (delivered < chunk || count == 0) return total;
    }
}

void bounded_reader::skip_exact(std::uint64_t count, abort_token& abort) {
    stream_in& self = *this;
    if (self.skip(count, abort) != count) throw quelmodrin_io::exception_io_data_truncation();
}

namespace {

// Byte order is fixed whatever the host's order: 0x01020304 is stored as 04 03 02 01.
void store_le32(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t load_le32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return value;
}

persistent_variable* variable_claiming(const std::uint8_t (&identifier)[16]) {
    for (persistent_variable* v = persistent_variable_list; v; v = v->next) {
        if (std::memcmp(&v->id, identifier, sizeof identifier) == 0) return v;
    }
    return nullptr;
}

}  // namespace

void write_records(stream_out& out, abort_token& abort) {
    byte_buffer buffer;
    buffer_writer writer(buffer);
    for (persistent_variable* v = persistent_variable_list; v; v = v->next) {
        // The size is reset for each variable while the capacity stays, so later variables reuse
        // the memory.
        buffer.set_size(0);
        v->save(writer, abort);
        out.write(&v->id, sizeof v->id, abort);
        std::uint8_t size_field[4];
        store_le32(size_field, buffer.size);
        out.write(size_field, sizeof size_field, abort);
        if (buffer.size > 0) out.write(buffer.data, buffer.size, abort);
    }
    buffer.size = 0;
}

void read_records(stream_in& in, abort_token& abort) {
    for (;;) {
        std::uint8_t identifier[16];
        // A short id read, including 0 bytes at the end of the stream, ends reading quietly.
        // Getting more bytes than asked means the stream is corrupt.
        std::uint32_t got = in.read(identifier, sizeof identifier, abort);
        if (got > sizeof identifier) throw quelmodrin_io::exception_io_data_truncation();
        if (got != sizeof identifier) return;
        std::uint8_t size_field[4];
        in.read_exact(size_field, sizeof size_field, abort);
        std::uint32_t size = load_le32(size_field);

        persistent_variable* owner = variable_claiming(identifier);
        if (owner == nullptr) {
            // The size alone says how far to skip; a skip that comes up short throws.
            in.skip_exact(size, abort);
            continue;
        }
        bounded_reader record(in, size);
        try {
            owner->load(record, size, abort);
        } catch (const quelmodrin_io::exception_io_data&) {
            // A variable's own format error: keep what it loaded, move on.
        }
        // A stream that overran the record has no next record to move on to,
        // whether or not the variable let the error through.
        if (record.overran) throw quelmodrin_io::exception_io_data_truncation();
        // The unread tail is skipped so the next id is read from where it starts.
        if (record.remaining > 0) {
            stream_in& record_stream = record;
            record_stream.skip_exact(record.remaining, abort);
        }
    }
}
