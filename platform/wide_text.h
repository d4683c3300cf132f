// Text between UTF-8 and the UTF-16 of Windows' wide calls, for the Windows
// programs: the host program, the settings writer and the settings window.
// The component keeps its own bounded conversions.
//
// Invariants: get() is always a terminated string; text that does not
// convert gives an empty one. Running out of memory raises std::bad_alloc.
#pragma once

#include <windows.h>

#include <cwchar>

#include "text/growable.h"
#include "text/string8.h"

class wide_text {
public:
    wide_text() { units_.resize(1); }
    explicit wide_text(const char* text) {
        int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
        units_.resize(units > 0 ? static_cast<std::size_t>(units) : 1);
        if (units > 0) MultiByteToWideChar(CP_UTF8, 0, text, -1, units_.data(), units);
    }
    const wchar_t* get() const { return units_.data(); }
    wchar_t* data() { return units_.data(); }
    // Appends UTF-16 text before the terminator.
    void append(const wchar_t* text) { units_.insert(units_.size() - 1, text, std::wcslen(text)); }

private:
    growable<wchar_t> units_;
};

// UTF-16 text as UTF-8 in out; empty when it does not convert.
inline void utf8_from_wide(const wchar_t* wide, kvo::string8& out) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        out.assign("", kvo::whole_text);
        return;
    }
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.open_buffer(static_cast<std::size_t>(bytes)), bytes, nullptr, nullptr);
    out.close_buffer();
}
