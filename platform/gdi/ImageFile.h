// Picture files of bitmaps: PNG (through libpng) and uncompressed Windows BMP.
#pragma once

#include "platform/gdi/Surface.h"

#include <filesystem>
#include <cstdint>
#include <optional>
#include <vector>

namespace plat {

// A BMP file of 1, 4, 8, 24 or 32 bits per pixel without compression; nullopt, with one
// debug-output line, for a missing, malformed or unsupported file.
std::optional<Surface> ReadBmp(const std::filesystem::path& path);
// PNG or BMP, told apart by the file's first bytes.
std::optional<Surface> ReadImageFile(const std::filesystem::path& path);
// The same with each pixel's opacity in *pAlpha (0 clear to 255 opaque): a PNG's alpha channel;
// a BMP is opaque.
std::optional<Surface> ReadImageFile(const std::filesystem::path& path, std::vector<std::uint8_t>* pAlpha);

} // namespace plat
