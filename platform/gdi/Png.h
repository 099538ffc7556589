// PNG files of surfaces, through libpng.
#pragma once

#include "platform/gdi/Surface.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace plat {

// Writes the surface as an 8-bit RGB PNG; false (with one debug-output line) when the file cannot
// be written or the surface is empty.
bool WritePng(const Surface& surface, const std::filesystem::path& path);
// Reads a PNG of any colour type; transparency is dropped (pixels keep their colour). nullopt,
// with one debug-output line, for a missing or malformed file.
std::optional<Surface> ReadPng(const std::filesystem::path& path);
// The same, keeping each pixel's opacity in *pAlpha (row by row, 0 clear to 255 opaque).
std::optional<Surface> ReadPng(const std::filesystem::path& path, std::vector<std::uint8_t>* pAlpha);

} // namespace plat
