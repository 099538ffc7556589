// What the fuzz targets share: a folder of their own for the files they write, removed when the
// process ends, and a check that ends the run the way a sanitizer report does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

// The folder, made on first use.
inline const std::filesystem::path& Folder()
{
    static const struct Owned {
        std::filesystem::path path;
        Owned() : path(std::filesystem::temp_directory_path() / ("trellis-fuzz-" + std::to_string(::getpid())))
        {
            std::filesystem::create_directories(path);
        }
        ~Owned()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

// Writes the bytes to a file of the folder; answers its native path.
inline std::string WriteFile(const std::string& name, const void* data, std::size_t size)
{
    const std::string path = (Folder() / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(static_cast<const char*>(data),
                                                                    static_cast<std::streamsize>(size));
    return path;
}

// A property that must hold for every input.
#define FUZZ_CHECK(cond)                                                                                          \
    do {                                                                                                          \
        if (!(cond)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: FUZZ_CHECK failed: %s\n", __FILE__, __LINE__, #cond);                    \
            std::abort();                                                                                         \
        }                                                                                                         \
    } while (0)

} // namespace fuzzsupport
