// The colour table the host ships (host/data/ColorFont.ini): every text role is readable on the
// background it is drawn on.
#include "platform/base/profile.h"
#include "platform/base/textcodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::wstring ShippedFile() { return plat::Utf8ToWide(TRELLIS_SOURCE_DIR "/host/data/ColorFont.ini"); }

struct Rgb {
    int r = -1, g = -1, b = -1;
};

Rgb RoleColour(const char* szRole)
{
    const std::wstring file = ShippedFile(), role = plat::Utf8ToWide(szRole);
    const auto value = [&](const wchar_t* szKey) {
        return static_cast<int>(GetPrivateProfileInt(role.c_str(), szKey, -1, file.c_str()));
    };
    return Rgb{value(L"R"), value(L"G"), value(L"B")};
}

// The relative luminance of a colour of the sRGB screen.
double Luminance(const Rgb& c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(const Rgb& a, const Rgb& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ColourRoles, EveryTextRoleIsReadableOnItsBackground)
{
    // Text roles and the background each is drawn on: the charts' and lists' black ground, a
    // list's selected row, the tab controls' and the tab strips' chosen and other tabs.
    const struct {
        const char* szText;
        const char* szBackground;
    } pairs[] = {
        {"clrRise", "clrBaseBK"},           {"clrFall", "clrBaseBK"},          {"clrPlane", "clrBaseBK"},
        {"clrCoordsDJ", "clrBaseBK"},       {"clrTechTitle", "clrBaseBK"},     {"clrBigTitle", "clrBaseBK"},
        {"clrText", "clrBaseBK"},           {"clrSomeValue", "clrBaseBK"},     {"clrIndex1", "clrBaseBK"},
        {"clrIndex2", "clrBaseBK"},         {"clrIndex3", "clrBaseBK"},        {"clrIndex4", "clrBaseBK"},
        {"clrIndex5", "clrBaseBK"},         {"clrIndex6", "clrBaseBK"},        {"clrListFixdRow", "clrBaseBK"},
        {"clrListCodeName", "clrBaseBK"},   {"clrListOther", "clrBaseBK"},     {"clrListCodeName", "clrListSelect"},
        {"clrListOther", "clrListSelect"},  {"clrRise", "clrListSelect"},      {"clrFall", "clrListSelect"},
        {"clrPlane", "clrListSelect"},      {"clrTabCrlSelText", "clrTabCrlSelBK"},
        {"clrTabCrlNoSelText", "clrTabCrlNoSelBK"}, {"clrTabSelText", "clrTabSelBK"},
        {"clrTabNoSelText", "clrTabNoselBK"},
    };
    for (const auto& p : pairs) {
        const Rgb text = RoleColour(p.szText), back = RoleColour(p.szBackground);
        ASSERT_GE(text.r, 0) << "no role " << p.szText;
        ASSERT_GE(back.r, 0) << "no role " << p.szBackground;
        EXPECT_GE(Contrast(text, back), 3.0) << p.szText << " (" << text.r << "," << text.g << "," << text.b << ") on "
                                             << p.szBackground << " (" << back.r << "," << back.g << "," << back.b << ")";
    }
}

} // namespace
