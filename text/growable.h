// A growable array of plain values (bytes, UTF-16 units), for builds
// without the standard containers.
//
// Invariants: size() <= capacity; data() is null exactly when capacity is 0;
// storage comes from raw_realloc, so running out raises std::bad_alloc and
// leaves the array as it was. Only types copied by their bytes are held.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "text/storage.h"

template <class T>
class growable {
    static_assert(std::is_trivially_copyable<T>::value, "values are moved as bytes");

public:
    growable() = default;
    ~growable() { raw_realloc(data_, 0); }
    growable(const growable&) = delete;
    growable& operator=(const growable&) = delete;

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

    void clear() { size_ = 0; }
    void push(T value) { append(&value, 1); }
    void append(const T* values, std::size_t count) { insert(size_, values, count); }

    // count values placed before position (at most size()).
    void insert(std::size_t position, const T* values, std::size_t count) {
        if (count == 0) return;
        if (count > max_count - size_) throw allocation_failure();
        reserve(size_ + count);
        std::memmove(data_ + position + count, data_ + position, (size_ - position) * sizeof(T));
        std::memcpy(data_ + position, values, count * sizeof(T));
        size_ += count;
    }

    // count values: the first ones kept, any new ones zero.
    void resize(std::size_t count) {
        if (count > size_) {
            if (count > max_count) throw allocation_failure();
            reserve(count);
            std::memset(data_ + size_, 0, (count - size_) * sizeof(T));
        }
        size_ = count;
    }

private:
    static constexpr std::size_t max_count = ~std::size_t(0) / sizeof(T) / 2;

    void reserve(std::size_t count) {
        if (count <= capacity_) return;
        std::size_t grown = capacity_ < 16 ? 16 : capacity_;
        while (grown < count) grown = grown <= max_count / 2 ? grown * 2 : max_count;
        data_ = static_cast<T*>(raw_realloc(data_, grown * sizeof(T)));
        capacity_ = grown;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
