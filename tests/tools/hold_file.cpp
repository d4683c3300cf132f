// Holds a file open, as a running program may, until it is ended:
// `hold_file FILE` shares it with nobody; `hold_file FILE --share-read-write`
// lets others read and write it but not delete or rename it. Prints "held"
// once the file is open.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && std::strcmp(argv[2], "--share-read-write") == 0)) return 2;
    DWORD share = argc == 3 ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    HANDLE file = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::printf("held\n");
    std::fflush(nullptr);
    Sleep(INFINITE);
    return 0;
}
