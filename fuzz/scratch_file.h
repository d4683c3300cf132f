// One scratch file for a fuzzer's whole run, removed when the fuzzer exits:
// the readers under test take a path, not bytes.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

struct scratch_file {
    scratch_file() {
        char name[] = "/tmp/krelvashimon-fuzz-XXXXXX";
        close(mkstemp(name));
        path = name;
    }
    ~scratch_file() { unlink(path.c_str()); }
    scratch_file(const scratch_file&) = delete;
    scratch_file& operator=(const scratch_file&) = delete;

    // The file now holds exactly these bytes.
    void hold(const void* bytes, std::size_t length) const {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes, 1, length, out);
        std::fclose(out);
    }

    std::string path;
};
