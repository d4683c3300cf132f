// An 8-bit code page as the profile functions use it: bytes decoded into
// UTF-16 units, and units encoded only exactly, so that decoding gives the
// same units back. Each system gives its own; code that must not call the
// system is handed one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/growable.h"
#include "text/string8.h"

class code_page {
public:
    virtual void decode(const std::uint8_t* bytes, std::size_t length, growable<std::uint16_t>& out) const = 0;
    // False when a unit has no exact form; what was appended is then of no use.
    virtual bool encode(const std::uint16_t* units, std::size_t length, growable<std::uint8_t>& out) const = 0;
    // The bytes the code page's own conversion gives for UTF-8 text, as the
    // ANSI profile functions give it: a character the code page lacks
    // becomes one "?" or a look-alike, and a code page of two-byte
    // characters (Chinese, Japanese, Korean) or UTF-8 takes more than one.
    virtual std::size_t lossy_length(const char* utf8) const = 0;
    // UTF-8 itself (65001: Windows 10's "Beta: Use Unicode UTF-8"), so that
    // UTF-8 without a byte-order mark reads as written.
    virtual bool is_utf8() const = 0;

    // Terminated text of the code page in UTF-8, in place of what out held.
    void to_utf8(const char* text, kvo::string8& out) const;

protected:
    ~code_page() = default;
};
