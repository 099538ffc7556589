// A glyph's coverage blended into the surface gives, pixel for pixel, the colour rounded from
// text colour * a + background * (255 - a) over 255, wherever the clip lets it through; pixels
// with no coverage or outside the clip stay as they were. Several glyphs go through one painter,
// as a string does, over a background that is partly one colour and partly not.
#include "platform/gdi/Painter.h"
#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::uint32_t PlainBlend(std::uint32_t s, std::uint32_t d, std::uint32_t a)
{
    if (a == 0)
        return d;
    if (a == 255)
        return s;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        out |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

struct BlendCase {
    const char* name;
    std::vector<RECT> clip; // surface rectangles, joined
};

// A 40 x 30 surface: a flat background with a band of varying colours through it.
plat::Surface Background()
{
    plat::Surface s(40, 30, 0x00102030u);
    for (int y = 12; y < 18; ++y)
        for (int x = 0; x < 40; ++x)
            s.Row(y)[x] = static_cast<std::uint32_t>((x * 37 + y * 11) & 0xff) << 8 | static_cast<std::uint32_t>(x * 5);
    return s;
}

// Coverage with every kind of byte: clear, full and all the shades between, in runs and alone.
std::vector<std::uint8_t> Mask(int w, int h, int seed)
{
    std::vector<std::uint8_t> m(static_cast<std::size_t>(w * h));
    for (int i = 0; i < w * h; ++i) {
        const int k = (i * 7 + seed) % 23;
        m[static_cast<std::size_t>(i)] = k < 6 ? 0 : k < 10 ? 255 : static_cast<std::uint8_t>((i * 53 + seed * 17) % 254 + 1);
    }
    return m;
}

TEST(GlyphBlend, CoverageBlendsExactlyInsideTheClip)
{
    const BlendCase cases[] = {
        {"whole surface", {RECT{0, 0, 40, 30}}},
        {"one rectangle cutting the glyphs", {RECT{5, 4, 27, 21}}},
        {"two rectangles side by side", {RECT{2, 0, 11, 30}, RECT{15, 6, 33, 25}}},
        {"nothing visible", {}},
    };
    struct Glyph {
        int x, y, w, h;
        std::uint32_t px;
    };
    const Glyph glyphs[] = {
        {1, 2, 9, 13, 0x00FFFFFFu}, {8, 9, 13, 11, 0x00FFFFFFu}, {20, 10, 11, 14, 0x00FF4000u},
        {-3, 20, 8, 12, 0x00FF4000u}, {30, -4, 12, 9, 0x0000C0FFu},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Region clip;
        for (const RECT& rc : c.clip)
            clip = plat::Region::Combine(clip, plat::Region(rc), plat::Region::Op::Or);
        plat::Surface got = Background();
        plat::Surface want = Background();
        plat::Painter painter(got, clip);
        int seed = 0;
        for (const Glyph& g : glyphs) {
            const std::vector<std::uint8_t> mask = Mask(g.w, g.h, ++seed);
            painter.BlendMask(mask.data(), g.w, g.w, g.h, g.x, g.y, g.px);
            for (int j = 0; j < g.h; ++j)
                for (int i = 0; i < g.w; ++i) {
                    const int x = g.x + i, y = g.y + j;
                    if (want.Contains(x, y) && clip.Contains(x, y))
                        want.Row(y)[x] = PlainBlend(g.px, want.Row(y)[x], mask[static_cast<std::size_t>(j * g.w + i)]);
                }
        }
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(got.Row(y)[x], want.Row(y)[x]) << "at " << x << "," << y;
    }
}

// Painters on one thread share what they keep of their blends: a string's painter that goes on
// after many other texts in other colours were drawn in between still blends its own colour.
TEST(GlyphBlend, APainterGoingOnAfterOtherTextsBlendsItsOwnColour)
{
    const plat::Region clip(RECT{0, 0, 40, 30});
    plat::Surface got = Background(), want = Background();
    plat::Painter painter(got, clip);
    const std::vector<std::uint8_t> mask = Mask(10, 10, 3);
    const auto blendBoth = [&](int x) {
        painter.BlendMask(mask.data(), 10, 10, 10, x, 1, 0x00FFFFFFu);
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i)
                want.Row(1 + j)[x + i] = PlainBlend(0x00FFFFFFu, want.Row(1 + j)[x + i], mask[static_cast<std::size_t>(j * 10 + i)]);
    };
    blendBoth(0);
    for (std::uint32_t k = 0; k < 20; ++k) {
        plat::Surface other = Background();
        plat::Painter between(other, clip);
        between.BlendMask(mask.data(), 10, 10, 10, 15, 1, 0x00FFFF00u - k * 0x0101u);
    }
    blendBoth(20);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(got.Row(y)[x], want.Row(y)[x]) << "at " << x << "," << y;
}

} // namespace
