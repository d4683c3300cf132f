// Linked only into krelvashimon_overrun.dll, a test twin of the component
// with one more export that writes past the end of a buffer on its stack, as
// a fault in the component would. Its stack cookie no longer matches when it
// returns, so the process must end there and then.
#include <cstring>

#include "frame/export.h"

KV_EXPORT int krelvashimon_overrun_stack(const char* text) {
    char buffer[16];
    std::size_t length = std::strlen(text);
    std::memcpy(buffer, text, length + 1);
    return static_cast<int>(std::strlen(buffer));
}
