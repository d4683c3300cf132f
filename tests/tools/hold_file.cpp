// Holds a file open, as a running program may, until it is ended:
// `hold_file FILE` shares it with nobody; `hold_file FILE --share-read-write`
// lets others read and write it but not delete or rename it;
// `hold_file FILE --read-only` reads it only, and lets others read and write
// it but not delete or rename it (so another program may still open it for
// writing, as long as it lets others read). Prints "held" once the file is
// open.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool share_read_write = argc == 3 && std::strcmp(argv[2], "--share-read-write") == 0;
    bool read_only = argc == 3 && std::strcmp(argv[2], "--read-only") == 0;
    if (argc != 2 && !share_read_write && !read_only) return 2;
    DWORD access = read_only ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    DWORD share = share_read_write || read_only ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    HANDLE file = CreateFileA(argv[1], access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::printf("held\n");
    std::fflush(nullptr);
    Sleep(INFINITE);
    return 0;
}
