// Whether a DLL in the current folder loads by its name after the DLL
// search is limited as the shipped programs limit it (platform/
// dll_search.h): exit 0 when it loads, 1 when it does not.
//
//   dll_search_check unlimited|limited NAME.dll
#include <windows.h>

#include <cstring>

#include "platform/dll_search.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    if (std::strcmp(argv[1], "limited") == 0)
        limit_dll_search();
    else if (std::strcmp(argv[1], "unlimited") != 0)
        return 2;
    return LoadLibraryA(argv[2]) ? 0 : 1;
}
