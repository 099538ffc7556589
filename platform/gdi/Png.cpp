#include "platform/gdi/Png.h"

#include "platform/base/debug.h"
#include "platform/base/files.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace plat {

bool WritePng(const Surface& surface, const std::filesystem::path& path)
{
    if (surface.Empty()) {
        TRACE(L"WritePng: empty surface, nothing written to %S\n", path.c_str());
        return false;
    }
    std::vector<png_byte> rgb(static_cast<std::size_t>(surface.Width()) * static_cast<std::size_t>(surface.Height()) * 3);
    std::size_t i = 0;
    for (std::uint32_t px : surface.Pixels()) {
        rgb[i++] = static_cast<png_byte>((px >> 16) & 0xff);
        rgb[i++] = static_cast<png_byte>((px >> 8) & 0xff);
        rgb[i++] = static_cast<png_byte>(px & 0xff);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.Width());
    image.height = static_cast<png_uint_32>(surface.Height());
    image.format = PNG_FORMAT_RGB;
    // Made in memory, then written whole through a new temporary file and a rename: a link
    // planted at the temporary's name is never written through.
    png_alloc_size_t nSize = 0;
    if (!png_image_write_to_memory(&image, nullptr, &nSize, 0, rgb.data(), 0, nullptr)) {
        TRACE(L"WritePng: cannot write %S: %S\n", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    std::string bytes(nSize, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &nSize, 0, rgb.data(), 0, nullptr)) {
        TRACE(L"WritePng: cannot write %S: %S\n", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    bytes.resize(nSize);
    if (!WriteFileBytes(FromNativePath(std::filesystem::absolute(path).string()), bytes)) {
        TRACE(L"WritePng: cannot write %S: %S\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<Surface> ReadPng(const std::filesystem::path& path) { return ReadPng(path, nullptr); }

std::optional<Surface> ReadPng(const std::filesystem::path& path, std::vector<std::uint8_t>* pAlpha)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        TRACE(L"ReadPng: cannot read %S: %S\n", path.c_str(), image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    // Deflate expands its input at most 1032-fold and a pixel takes at least one bit, so a file
    // holds at most 8 × 1032 pixels per byte; a header claiming more describes pixels that are
    // not there, and they would be set aside whole before their absence shows.
    std::error_code ec;
    const std::uintmax_t nFileBytes = std::filesystem::file_size(path, ec);
    if (ec || static_cast<std::uintmax_t>(image.width) * image.height > nFileBytes * 8 * 1032) {
        TRACE(L"ReadPng: malformed %S: %u x %u pixels cannot be in its %ju bytes\n", path.c_str(), image.width,
              image.height, ec ? std::uintmax_t{0} : nFileBytes);
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        TRACE(L"ReadPng: malformed %S: %S\n", path.c_str(), image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    Surface surface(static_cast<int>(image.width), static_cast<int>(image.height));
    if (pAlpha)
        pAlpha->assign(surface.Pixels().size(), 255);
    std::size_t i = 0, n = 0;
    for (std::uint32_t& px : surface.Pixels()) {
        px = (static_cast<std::uint32_t>(rgb[i]) << 16) | (static_cast<std::uint32_t>(rgb[i + 1]) << 8) | rgb[i + 2];
        if (pAlpha)
            (*pAlpha)[n++] = rgb[i + 3];
        i += 4;
    }
    return surface;
}

} // namespace plat
