/*
 * Loads a picture file into a Surface of 0x00RRGGBB pixels. ReadImageFile looks at the first two
 * bytes and passes the path on, to ReadBmp for "BM" and to ReadPng for anything else. ReadBmp
 * takes the whole file into memory and checks header, palette and pixel data against its size
 * before decoding, so the pixel loop has only palette indices left to check.
 */
#include "platform/gdi/ImageFile.h"

#include "platform/base/debug.h"
#include "platform/gdi/Png.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace plat {
namespace {

std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // The top byte is widened first, as 128 or more shifted by 24 does not fit an int. The caller
    // ensures that at + 3 is inside b.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

std::optional<Surface> Fail(const std::filesystem::path& path, const wchar_t* why)
{
    TRACE(L"ReadBmp: %S: %s\n", path.c_str(), why);
    return std::nullopt;
}

} // namespace

std::optional<Surface> ReadBmp(const std::filesystem::path& path)
{
    const auto data = ReadAll(path);
    if (!data)
        return Fail(path, L"cannot open");
    const auto& b = *data;
    // 54 bytes are the 14-byte file header and a 40-byte info header, so the fixed offsets read
    // below exist.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return Fail(path, L"not a BMP file");
    const std::uint32_t offBits = U32(b, 10), headerSize = U32(b, 14);
    const std::int32_t width = static_cast<std::int32_t>(U32(b, 18)), rawHeight = static_cast<std::int32_t>(U32(b, 22));
    const int bpp = U16(b, 28);
    const std::uint32_t compression = U32(b, 30);
    std::uint32_t colours = U32(b, 46);
    // The lower limit on rawHeight also keeps its negation below from overflowing.
    if (headerSize < 40 || width <= 0 || rawHeight == 0 || width > 32768 || rawHeight > 32768 || rawHeight < -32768)
        return Fail(path, L"bad dimensions");
    if (compression != 0 && !(compression == 3 && bpp == 32))
        return Fail(path, L"compressed BMP files are not supported");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return Fail(path, L"unsupported bits per pixel");
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    // A count of zero means a full palette: 16 colours at 4 bits.
    if (bpp <= 8 && colours == 0)
        colours = 1u << bpp;
    const std::size_t paletteAt = 14 + headerSize;
    // colours is limited first, so colours * 4 cannot overflow.
    if (bpp <= 8 && (colours > 256 || paletteAt + colours * 4 > b.size()))
        return Fail(path, L"bad palette");
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, giving 151 / 32 = 4 words,
    // 16 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    // offBits is tested first, as the subtraction would otherwise wrap.
    if (offBits > b.size() || stride * static_cast<std::size_t>(height) > b.size() - offBits)
        return Fail(path, L"truncated pixel data");

    Surface s(width, height);
    for (int y = 0; y < height; ++y) {
        // A positive height means the file's last row is the top one.
        const std::uint8_t* row = b.data() + offBits + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        std::uint32_t* out = s.Row(y);
        for (int x = 0; x < width; ++x) {
            if (bpp >= 24) {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bpp / 8);
                out[x] = (static_cast<std::uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
                continue;
            }
            const int bit = x * bpp;
            // The leftmost pixel is in the high bits: at 4 bits, x = 1 gives bit 4 and shift 0,
            // the low nibble.
            const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
            // An index past the palette turns black instead of reading beyond the table.
            if (index >= colours) {
                out[x] = 0;
                continue;
            }
            const std::uint8_t* q = b.data() + paletteAt + index * 4;
            out[x] = (static_cast<std::uint32_t>(q[2]) << 16) | (q[1] << 8) | q[0];
        }
    }
    return s;
}

std::optional<Surface> ReadImageFile(const std::filesystem::path& path) { return ReadImageFile(path, nullptr); }

std::optional<Surface> ReadImageFile(const std::filesystem::path& path, std::vector<std::uint8_t>* pAlpha)
{
    std::ifstream in(path, std::ios::binary);
    char magic[2] = {0, 0};
    if (!in.read(magic, 2)) {
        TRACE(L"ReadImageFile: cannot read %S\n", path.c_str());
        return std::nullopt;
    }
    if (magic[0] == 'B' && magic[1] == 'M') {
        std::optional<Surface> bmp = ReadBmp(path);
        // On failure *pAlpha is left as it was.
        if (bmp && pAlpha)
            pAlpha->assign(bmp->Pixels().size(), 255);
        return bmp;
    }
    return ReadPng(path, pAlpha);
}

} // namespace plat
