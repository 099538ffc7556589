// The system's icons (IDI_*), drawn here from plain shapes at 32 x 32 pixels with smoothed edges:
// the error's red disc with a white cross, the warning's amber triangle with a dark exclamation
// mark, the information's and the question's blue discs with a white "i" and "?", and the
// application's window.
#include "platform/res/SystemIcons.h"

#include "platform/gdi/IconApi.h"

#include <cmath>
#include <numbers>

namespace plat {
namespace {

constexpr int kSize = 32;
constexpr int kSamples = 4; // per pixel and axis

struct Colour {
    double r, g, b;
};

// One layer of a picture: where it covers, in pixel coordinates (0 to 32), and its colour.
struct Layer {
    bool (*covers)(double x, double y);
    Colour colour;
};

bool Disc(double x, double y) { return std::hypot(x - 16, y - 16) <= 15; }

bool Cross(double x, double y)
{
    const double u = x - 16, v = y - 16;
    return std::abs(u) <= 7.5 && std::abs(v) <= 7.5 && (std::abs(u - v) <= 2.6 || std::abs(u + v) <= 2.6);
}

bool Triangle(double x, double y)
{
    // Apex (16, 2), base from (1, 30) to (31, 30).
    if (y > 30 || y < 2)
        return false;
    const double half = (y - 2) * 15.0 / 28.0;
    return std::abs(x - 16) <= half;
}

bool Exclamation(double x, double y)
{
    const bool bBar = std::abs(x - 16) <= 1.8 && y >= 10 && y <= 22;
    const bool bDot = std::hypot(x - 16, y - 25.5) <= 2;
    return bBar || bDot;
}

bool LetterI(double x, double y)
{
    const bool bDot = std::hypot(x - 16, y - 8.5) <= 2.3;
    const bool bStem = std::abs(x - 16) <= 2 && y >= 13 && y <= 25;
    return bDot || bStem;
}

bool Question(double x, double y)
{
    // An arc round (16, 12.5) from the left over the top to the lower right, a stem below it and
    // a dot.
    const double r = std::hypot(x - 16, y - 12.5);
    double a = std::atan2(y - 12.5, x - 16) * 180 / std::numbers::pi; // 0 right, 90 down
    if (a < 0)
        a += 360;
    const bool bArc = r >= 3.2 && r <= 6.8 && (a >= 180 || a <= 80);
    const bool bStem = std::abs(x - 17) <= 1.8 && y >= 17 && y <= 21.5;
    const bool bDot = std::hypot(x - 17, y - 25.5) <= 2;
    return bArc || bStem || bDot;
}

bool WindowFrame(double x, double y) { return x >= 3 && x <= 29 && y >= 5 && y <= 27; }
bool WindowCaption(double x, double y) { return x >= 4 && x <= 28 && y >= 6 && y <= 10; }
bool WindowClient(double x, double y) { return x >= 4 && x <= 28 && y >= 11 && y <= 26; }

constexpr Colour kRed{200, 30, 20}, kWhite{255, 255, 255}, kAmber{250, 190, 20}, kDark{40, 40, 40},
    kBlue{20, 90, 200}, kGrey{110, 110, 110};

std::vector<Layer> LayersOf(UINT nId)
{
    switch (nId) {
    case 32513: return {{Disc, kRed}, {Cross, kWhite}};
    case 32514: return {{Disc, kBlue}, {Question, kWhite}};
    case 32515: return {{Triangle, kAmber}, {Exclamation, kDark}};
    case 32516: return {{Disc, kBlue}, {LetterI, kWhite}};
    case 32512: return {{WindowFrame, kGrey}, {WindowCaption, kBlue}, {WindowClient, kWhite}};
    default: return {};
    }
}

// Each pixel: the layers' share of its samples, later layers over earlier ones; the picture is
// opaque where any layer covers.
IconImage Draw(const std::vector<Layer>& layers)
{
    IconImage image;
    image.color.Resize(kSize, kSize);
    image.alpha.assign(static_cast<std::size_t>(kSize) * kSize, 0);
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            double r = 0, g = 0, b = 0;
            int nCovered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = px + (sx + 0.5) / kSamples, y = py + (sy + 0.5) / kSamples;
                    const Layer* pTop = nullptr;
                    for (const Layer& layer : layers)
                        if (layer.covers(x, y))
                            pTop = &layer;
                    if (!pTop)
                        continue;
                    ++nCovered;
                    r += pTop->colour.r;
                    g += pTop->colour.g;
                    b += pTop->colour.b;
                }
            const std::size_t i = static_cast<std::size_t>(py) * kSize + px;
            if (nCovered == 0)
                continue;
            const auto channel = [nCovered](double v) { return static_cast<std::uint32_t>(std::lround(v / nCovered)); };
            image.color.Pixels()[i] = channel(r) << 16 | channel(g) << 8 | channel(b);
            image.alpha[i] = static_cast<std::uint8_t>(nCovered * 255 / (kSamples * kSamples));
        }
    return image;
}

} // namespace

bool IsSystemIconId(UINT nId) { return nId >= 32512 && nId <= 32516; }

HICON SystemIcon(UINT nId)
{
    if (!IsSystemIconId(nId))
        return nullptr;
    return MadeOnce<HICON>(nId, [nId] { return CreateIconFromImage(Draw(LayersOf(nId)), true); });
}

} // namespace plat
