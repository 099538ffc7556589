// A 32-bit pixel buffer: what a top-level window, a memory bitmap or a snapshot draws into.
//
// Pixels are stored row by row from the top, one 32-bit value each as 0x00RRGGBB (the top byte
// is unused and kept 0). COLORREF values (0x00BBGGRR) convert with ToPixel and ToColorRef.
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace plat {

constexpr std::uint32_t ToPixel(COLORREF c)
{
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}
constexpr COLORREF ToColorRef(std::uint32_t px)
{
    return RGB(static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff), static_cast<int>(px & 0xff));
}

namespace detail {
// Pixel buffers of big surfaces are kept for a while when their surface goes: a view's paint
// makes and drops a frame-sized memory bitmap every time, and fresh memory from the system
// costs a page fault per 4 KB before the first pixel is written. Small surfaces are not kept.
constexpr std::size_t kKeptPixelsMin = 64 * 1024; // pixels
// A kept buffer of room for at least n pixels (and not much more), or an empty one.
std::vector<std::uint32_t> TakePixelBuffer(std::size_t n);
// Keeps the buffer (or frees it when enough are kept).
void GivePixelBuffer(std::vector<std::uint32_t>&& pixels);
} // namespace detail

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, std::uint32_t fill = 0) { Resize(width, height, fill); }
    Surface(const Surface&) = default;
    Surface(Surface&&) noexcept = default;
    Surface& operator=(const Surface&) = default;
    Surface& operator=(Surface&&) noexcept = default;
    ~Surface()
    {
        if (m_pixels.capacity() >= detail::kKeptPixelsMin)
            detail::GivePixelBuffer(std::move(m_pixels));
    }

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    bool Empty() const { return m_nWidth <= 0 || m_nHeight <= 0; }
    // Resizes and fills every pixel; negative sizes count as 0.
    void Resize(int width, int height, std::uint32_t fill = 0)
    {
        m_nWidth = width > 0 ? width : 0;
        m_nHeight = height > 0 ? height : 0;
        const std::size_t n = static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight);
        if (n >= detail::kKeptPixelsMin && m_pixels.capacity() < n) {
            std::vector<std::uint32_t> kept = detail::TakePixelBuffer(n);
            if (kept.capacity() >= n) {
                if (m_pixels.capacity() >= detail::kKeptPixelsMin)
                    detail::GivePixelBuffer(std::move(m_pixels));
                m_pixels = std::move(kept);
            }
        }
        if (fill == 0) {
            // Value-initialised: one memset (new bitmaps are black, and memory DCs make a frame's
            // worth of them at every paint).
            m_pixels.clear();
            m_pixels.resize(n);
        } else {
            m_pixels.assign(n, fill);
        }
    }
    std::uint32_t* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth); }
    const std::uint32_t* Row(int y) const
    {
        return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth);
    }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
    // Pixel at (x, y); 0 outside the buffer.
    std::uint32_t At(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
    void Set(int x, int y, std::uint32_t px)
    {
        if (Contains(x, y))
            Row(y)[x] = px;
    }
    std::vector<std::uint32_t>& Pixels() { return m_pixels; }
    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace plat
