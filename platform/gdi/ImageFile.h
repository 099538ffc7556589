// Picture files of bitmaps: PNG (through libpng) and uncompressed Windows BMP.
#pragma once

#include "platform/gdi/Surface.h"

#include <filesystem>
#include <optional>

namespace plat {

// A BMP file of 1, 4, 8, 24 or 32 bits per pixel without compression; nullopt, with one
// debug-output line, for a missing, malformed or unsupported file.
std::optional<Surface> ReadBmp(const std::filesystem::path& path);
// PNG or BMP, told apart by the file's first bytes.
std::optional<Surface> ReadImageFile(const std::filesystem::path& path);

} // namespace plat
