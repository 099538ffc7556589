// A single line that DrawText can show as it stands (the cells of lists and grids, thousands a
// paint) must come out exactly as the same line laid out: placed by the format, clipped to its
// rectangle, and drawn in the DC's mode and colours, whatever the font, the size of the
// rectangle and the DC's mapping. The laid-out way is taken by a text with "&&" (a prefix to
// strip), which shows the same characters as the text with '&' and DT_NOPREFIX; a line with a
// tab to expand or too long for its rectangle and an ellipsis must be laid out either way.
#include "tests/platform/GdiFixture.h"

#include <cwchar>
#include <optional>
#include <string>

namespace {

class GdiDrawTextLine : public GdiFixture {
protected:
    void SetUp() override { SetUpCanvas(200, 60); }

    struct Case {
        const char* name;
        const wchar_t* text; // with one '&', shown as it is
        LOGFONTW lf;
        CRect rc;
        UINT format; // DT_SINGLELINE and DT_NOPREFIX are added
        int nBkMode;
        bool bScaled; // the DC maps two logical units to one pixel
    };

    // Draws the case's line, shown as it stands (bAsItStands) or through the prefix rule, onto
    // a striped canvas; answers what DrawText answered.
    int Draw(const Case& c, bool bAsItStands)
    {
        m_dc.SetMapMode(MM_TEXT);
        m_dc.FillSolidRect(0, 0, 200, 60, RGB(255, 255, 255));
        for (int x = 0; x < 200; x += 3)
            m_dc.FillSolidRect(x, 0, 1, 60, RGB(40, 90, 160));
        if (c.bScaled) {
            m_dc.SetMapMode(MM_ANISOTROPIC);
            m_dc.SetWindowExt(2, 2);
            m_dc.SetViewportExt(1, 1);
        }
        CFont font;
        EXPECT_TRUE(font.CreateFontIndirect(&c.lf));
        CFont* pOld = m_dc.SelectObject(&font);
        m_dc.SetTextColor(RGB(200, 0, 0));
        m_dc.SetBkColor(RGB(250, 240, 200));
        m_dc.SetBkMode(c.nBkMode);
        std::wstring text = c.text;
        UINT format = c.format | DT_SINGLELINE;
        if (bAsItStands)
            format |= DT_NOPREFIX;
        else
            text.insert(text.find(L'&'), 1, L'&');
        CRect rc = c.rc;
        const int nHeight = m_dc.DrawText(text.c_str(), static_cast<int>(text.size()), &rc, format);
        m_dc.SelectObject(pOld);
        m_dc.SetMapMode(MM_TEXT);
        return nHeight;
    }
};

TEST_F(GdiDrawTextLine, ALineShownAsItStandsIsTheLineLaidOut)
{
    const LOGFONTW song = GdiFace(L"宋体", -12), arial = GdiFace(L"Arial", -14);
    const CRect wide(10, 8, 190, 40), narrow(30, 8, 62, 30), shallow(10, 20, 190, 26);
    const Case cases[] = {
        {"left top", L"12.34&", song, wide, DT_LEFT | DT_TOP, TRANSPARENT, false},
        {"right vcenter", L"-0.56&%", song, wide, DT_RIGHT | DT_VCENTER, TRANSPARENT, false},
        {"center bottom", L"A&B 789", arial, wide, DT_CENTER | DT_BOTTOM, TRANSPARENT, false},
        {"chinese", L"浦发&银行", song, wide, DT_LEFT | DT_VCENTER, TRANSPARENT, false},
        {"clipped by a narrow rectangle", L"98765.43&万", arial, narrow, DT_RIGHT | DT_VCENTER, TRANSPARENT, false},
        {"clipped by a shallow rectangle", L"98765.43&万", arial, shallow, DT_LEFT | DT_VCENTER, TRANSPARENT, false},
        {"not clipped", L"98765.43&万", arial, narrow, DT_LEFT | DT_NOCLIP, TRANSPARENT, false},
        {"ellipsis not needed", L"1&2", song, narrow, DT_LEFT | DT_END_ELLIPSIS, TRANSPARENT, false},
        {"opaque", L"成交&量 4567", song, wide, DT_CENTER | DT_VCENTER, OPAQUE, false},
        {"opaque and clipped", L"VOL 98765&43", arial, narrow, DT_CENTER | DT_VCENTER, OPAQUE, false},
        {"scaled", L"MA5: 12&34", arial, CRect(20, 10, 380, 100), DT_RIGHT | DT_BOTTOM, TRANSPARENT, true},
        // Lines that must still be laid out however the prefixes are given.
        {"a tab to expand", L"代码\t600&000", song, wide, DT_LEFT | DT_VCENTER | DT_EXPANDTABS, TRANSPARENT, false},
        // Tab stops count the characters shown: "&&" shows one '&'.
        {"a tab after an '&'", L"R&D 123\t600000", song, wide, DT_LEFT | DT_VCENTER | DT_EXPANDTABS, TRANSPARENT, false},
        {"a tab after an '&', right", L"VOL&UME\t9", arial, wide, DT_RIGHT | DT_TOP | DT_EXPANDTABS, OPAQUE, false},
        {"an ellipsis needed", L"98765.43&万手", arial, narrow, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS, OPAQUE, false},
    };
    for (const Case& c : cases) {
        const int nLaidOut = Draw(c, false);
        const plat::Surface laidOut = Pixels();
        const int nAsItStands = Draw(c, true);
        const std::optional<CPoint> at = FirstDifference(Pixels(), laidOut);
        EXPECT_FALSE(at) << c.name << ": differs first at (" << (at ? at->x : 0) << ", " << (at ? at->y : 0) << ")";
        EXPECT_EQ(nAsItStands, nLaidOut) << c.name;
    }
}

} // namespace
