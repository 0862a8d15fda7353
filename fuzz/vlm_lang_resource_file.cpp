// libFuzzer harness of the resource-file reader: the input is written to a private file
// and read whole, as a language pack from a disc would be.
#include "tessel/stringConv.h"
#include "vlm_lang/CResourceFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        char pattern[] = "/tmp/vlm-lang-fuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0)
            close(fd);
        static std::string made = pattern;
        std::atexit([] { unlink(made.c_str()); });
        return made;
    }();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    vlm_lang::CResourceFile reader;
    try {
        reader.readAll(tessel::fromUTF8(path.c_str()));
        reader.getAuthor();
    } catch (const std::exception&) {
    }
    return 0;
}
