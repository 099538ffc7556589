#include "platform/gdi/Png.h"

#include "platform/base/debug.h"

#include <png.h>

#include <cstring>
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
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        TRACE(L"WritePng: cannot write %S: %S\n", path.c_str(), image.message);
        png_image_free(&image);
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
