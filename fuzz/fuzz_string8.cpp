// string8_t under random operation sequences, checked against a model of its
// text and storage size after every step.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/string_model.h"
#include "text/string8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvo::string8 s;
    string_model model;
    std::size_t i = 0;
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    while (i < size) {
        std::uint8_t op = next();
        std::uint8_t length = next() % 80;
        std::uint8_t max_byte = next();
        // A max byte of 200 or more asks for the whole text; e.g. 250 gives whole_text, while 57
        // limits the added text to 57 characters.
        std::size_t max = max_byte >= 200 ? kvo::whole_text : max_byte;
        std::string piece;
        for (std::uint8_t k = 0; k < length; ++k) piece.push_back(static_cast<char>('a' + next() % 26));
        // With bit 0x10 set the source points into s's own text, so append and assign are checked
        // with overlapping input; the 1024 cap stops repeated self-appends from doubling without
        // end.
        bool own = (op & 0x10) && !model.text.empty() && model.text.size() < 1024;  // bounds self-doubling
        // The start within the own text; e.g. a 10-character text and max byte 57 start at offset
        // 7.
        std::size_t own_from = own ? max_byte % model.text.size() : 0;
        const char* source = own ? s.get_text() + own_from : piece.c_str();
        std::string full = own ? model.text.substr(own_from) : piece;
        std::string added = full.substr(0, max < full.size() ? max : full.size());
        switch (op % 5) {
        case 0:
            s.append(source, max);
            model.append(added);
            break;
        case 1:
            s.assign(source, max);
            model.assign(added);
            break;
        case 2:
            s.truncate(length);
            model.truncate(length);
            break;
        case 3: {
            // Between 0 and length 'W' bytes go into the opened buffer; e.g. max byte 7 and length
            // 5 write 7 % 6 = 1 byte.
            std::string written(max_byte % (length + 1u), 'W');
            std::memcpy(s.open_buffer(length), written.data(), written.size());
            s.close_buffer();
            model.buffer(length, written);
            break;
        }
        case 4:
            if (s.get_length() != model.text.size()) std::abort();
            break;
        }
        // After every step, text and storage size must match the model.
        if (model.text != s.get_text() || s.storage().size() != model.storage) std::abort();
        // An empty string must point at the shared empty_text, not at storage of its own.
        if (model.text.empty() && s.get_text() != empty_text) std::abort();
    }
    return 0;
}
