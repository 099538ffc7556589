// Opaque text drawn again (a title's values as the cross-hair comes back, a scale's labels every
// repaint) must come out exactly as drawing it the plain way: its box filled with the background,
// then its glyphs blended over that, whatever the clip, the colours and the font.
#include "tests/platform/GdiFixture.h"

#include "platform/gdi/Font.h"

#include <cwchar>
#include <functional>
#include <optional>
#include <string>

namespace {

class GdiTextAgain : public GdiFixture {
protected:
    void SetUp() override { SetUpCanvas(220, 60); }

    // Stripes, so that a box filled where it should not be, or ink left out past it, shows.
    void Background()
    {
        m_dc.SelectClipRgn(nullptr);
        m_dc.FillSolidRect(0, 0, 220, 60, RGB(255, 255, 255));
        for (int x = 0; x < 220; x += 3)
            m_dc.FillSolidRect(x, 0, 1, 60, RGB(40, 90, 160));
    }

    struct Look {
        const wchar_t* text;
        LOGFONTW lf;
        COLORREF clrText;
        COLORREF clrBk;
    };
    enum class Clip { None, Rect, Hole, Clipped };

    void Select(const Look& look, CFont& font)
    {
        ASSERT_TRUE(font.CreateFontIndirect(&look.lf));
        m_dc.SelectObject(&font);
        m_dc.SetTextColor(look.clrText);
        m_dc.SetBkColor(look.clrBk);
    }
    void SetClip(Clip clip)
    {
        if (clip == Clip::Rect || clip == Clip::Hole) {
            CRgn rgn;
            rgn.CreateRectRgn(30, 12, 100, 24);
            m_dc.SelectClipRgn(&rgn);
        }
        if (clip == Clip::Hole)
            m_dc.ExcludeClipRect(45, 15, 52, 40);
    }
    const RECT m_rcClipped{28, 8, 70, 22};

    // The text at (x, y), opaque, through the path a chart uses.
    void Opaque(const Look& look, Clip clip, int x, int y)
    {
        CFont font;
        Select(look, font);
        SetClip(clip);
        m_dc.SetBkMode(OPAQUE);
        const int len = static_cast<int>(std::wcslen(look.text));
        if (clip == Clip::Clipped)
            m_dc.ExtTextOut(x, y, ETO_CLIPPED, &m_rcClipped, look.text, len, nullptr);
        else
            m_dc.TextOut(x, y, look.text);
        m_dc.SelectClipRgn(nullptr);
        m_dc.SelectStockObject(SYSTEM_FONT);
    }
    // The same, the plain way: the box filled, the text drawn transparent over it.
    void Plain(const Look& look, Clip clip, int x, int y)
    {
        CFont font;
        Select(look, font);
        SetClip(clip);
        if (clip == Clip::Clipped)
            m_dc.IntersectClipRect(&m_rcClipped);
        const CSize extent = m_dc.GetTextExtent(look.text, static_cast<int>(std::wcslen(look.text)));
        m_dc.FillSolidRect(x, y, extent.cx, extent.cy, look.clrBk);
        m_dc.SetBkMode(TRANSPARENT);
        m_dc.TextOut(x, y, look.text);
        m_dc.SelectClipRgn(nullptr);
        m_dc.SelectStockObject(SYSTEM_FONT);
    }
    plat::Surface Picture(const std::function<void()>& draw)
    {
        Background();
        draw();
        return Pixels();
    }
    void ExpectSame(const plat::Surface& drawn, const plat::Surface& plain, const char* what)
    {
        const std::optional<CPoint> at = FirstDifference(drawn, plain);
        EXPECT_FALSE(at) << what << ": differs first at (" << (at ? at->x : 0) << ", " << (at ? at->y : 0) << ")";
    }
};

TEST_F(GdiTextAgain, OpaqueTextDrawnAgainIsTheBoxFilledAndTheTextOverIt)
{
    const LOGFONTW song = GdiFace(L"宋体", -12), arial = GdiFace(L"Arial", -14);
    struct Case {
        const char* name;
        Look look;
        Clip clip;
    } const cases[] = {
        {"digits", {L"MA5: 12.34", song, RGB(255, 255, 0), RGB(0, 0, 0)}, Clip::None},
        {"chinese", {L"成交量 4567", song, RGB(255, 0, 0), RGB(20, 20, 20)}, Clip::None},
        {"clip rectangle", {L"VOL 98765.43", arial, RGB(0, 255, 0), RGB(0, 0, 64)}, Clip::Rect},
        {"hole in the clip", {L"VOL 98765.43", arial, RGB(0, 255, 0), RGB(0, 0, 64)}, Clip::Hole},
        {"clipped to its rectangle", {L"DIF 0.0123", arial, RGB(255, 255, 255), RGB(128, 0, 0)}, Clip::Clipped},
    };
    for (const Case& c : cases) {
        const plat::Surface plain = Picture([&] { Plain(c.look, c.clip, 30, 10); });
        const plat::Surface first = Picture([&] { Opaque(c.look, c.clip, 30, 10); });
        // Again, after it was drawn somewhere else.
        const plat::Surface again = Picture([&] {
            Opaque(c.look, Clip::None, 110, 30);
            Background();
            Opaque(c.look, c.clip, 30, 10);
        });
        ExpectSame(first, plain, c.name);
        ExpectSame(again, plain, c.name);
    }
}

TEST_F(GdiTextAgain, TheSameStringInAnotherColourOrFontIsDrawnInThat)
{
    const Look before{L"12.34", GdiFace(L"Arial", -14), RGB(255, 0, 0), RGB(0, 0, 0)};
    Look textColour = before, bkColour = before, bold = before, otherSize = before;
    textColour.clrText = RGB(0, 0, 255);
    bkColour.clrBk = RGB(0, 80, 0);
    bold.lf.lfWeight = FW_BOLD;
    otherSize.lf.lfHeight = -16;
    const std::pair<const char*, Look> changes[] = {
        {"text colour", textColour}, {"background", bkColour}, {"bold", bold}, {"size", otherSize}};
    for (const auto& change : changes) {
        const char* name = change.first;
        const Look& after = change.second;
        const plat::Surface plain = Picture([&] { Plain(after, Clip::None, 30, 10); });
        const plat::Surface drawn = Picture([&] {
            Opaque(before, Clip::None, 30, 10);
            Opaque(after, Clip::None, 30, 10);
        });
        ExpectSame(drawn, plain, name);
    }
}

TEST_F(GdiTextAgain, GlyphsReachingOutOfTheBoxStillBlendOverWhatIsThere)
{
    // Italic letters lean past the box's right edge and some letters start left of their pen.
    const LOGFONTW lf = GdiFace(L"Arial", -20, FW_NORMAL, true);
    const std::shared_ptr<plat::Font> pFont = plat::Font::Get(lf);
    std::wstring reaching;
    for (wchar_t ch : std::wstring(L"fjJ/TVWy")) {
        const plat::GlyphImage& g = pFont->Glyph(ch);
        if (!g.coverage.empty() && (g.left < 0 || g.left + g.width > g.advance))
            reaching += ch;
    }
    ASSERT_FALSE(reaching.empty()) << "no glyph of the italic face reaches past its advance";
    for (wchar_t ch : reaching) {
        // One letter alone, so that what it reaches past is the box itself.
        const wchar_t text[2] = {ch, 0};
        const Look look{text, lf, RGB(255, 255, 255), RGB(0, 0, 0)};
        // Drawn twice over itself, as a title redrawn in place: its outer pixels darken twice.
        auto twice = [&](bool bOpaque) {
            return Picture([&] {
                for (int i = 0; i < 2; ++i)
                    bOpaque ? Opaque(look, Clip::None, 30, 10) : Plain(look, Clip::None, 30, 10);
            });
        };
        const std::string name = "reaching glyph " + std::to_string(static_cast<int>(ch));
        ExpectSame(twice(true), twice(false), name.c_str());
    }
}

} // namespace
