// Text: TextOut, ExtTextOut, DrawText and measurement.
//
// Every string is placed from its advances alone (whole pixels, no kerning), so the box that
// GetTextExtentPoint32 measures is the box the text is drawn in: its left edge at the alignment
// point for TA_LEFT, its top ascent pixels above the baseline and its height the font's line
// height.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiApi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace plat;

namespace {

std::wstring_view TextOf(LPCWSTR text, int count)
{
    if (!text)
        return {};
    return count < 0 ? std::wstring_view(text) : std::wstring_view(text, static_cast<std::size_t>(count));
}

struct Run {
    std::wstring_view text;
    const INT* dx = nullptr;  // per-character advances, or nullptr for the font's own
    int underline = -1;       // index of a character to underline (a DrawText prefix), or -1
};

int RunWidth(const Font& font, const Run& run)
{
    if (!run.dx)
        return font.TextWidth(run.text);
    int width = 0;
    for (std::size_t i = 0; i < run.text.size(); ++i)
        width += run.dx[i];
    return width;
}

struct Placement {
    RECT box;     // logical text box
    int baseline; // logical
};

Placement Place(const Font& font, POINT ref, UINT align, int width)
{
    const FontMetrics& m = font.Metrics();
    int left = ref.x;
    if ((align & TA_CENTER) == TA_CENTER)
        left = ref.x - width / 2;
    else if (align & TA_RIGHT)
        left = ref.x - width;
    int baseline = ref.y + m.ascent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = ref.y;
    else if (align & TA_BOTTOM)
        baseline = ref.y - m.descent;
    return Placement{RECT{left, baseline - m.ascent, left + width, baseline - m.ascent + m.height}, baseline};
}

// The pixels of an opaque text's box: its background filled and its glyphs blended over it,
// which depend on nothing but the font, the string and the two colours. Charts draw the same
// labels and values over and over (a title's pieces as the cross-hair moves back and forth, a
// scale's labels every repaint), so the last pictures are kept and copied instead of blended
// again. Ink that reaches out of the box blends over whatever lies there, so those parts of
// their glyphs are blended at every drawing. Kept and read under the drawing layer's lock.
struct TextImage {
    struct Reach {
        const GlyphImage* pGlyph; // kept by the font, which the picture holds
        int left;                 // the glyph's top-left corner, relative to the box
        int top;
    };
    std::shared_ptr<Font> font; // held, so that no other font takes its address while kept
    std::wstring text;
    std::uint32_t px = 0;
    std::uint32_t bkPx = 0;
    int width = 0;        // the text's advance, as Font::TextWidth measures it
    Surface pixels;       // the box, width by the font's line height; empty: not kept
    std::vector<Reach> reaching; // glyphs whose ink reaches out of the box
};

// Blends the parts of a glyph (its top-left corner at (x, y)) that lie outside the box.
void BlendOutside(Painter& painter, const GlyphImage& g, int x, int y, const RECT& box, std::uint32_t px)
{
    const int right = x + g.width, bottom = y + g.height;
    auto part = [&](int x0, int y0, int x1, int y1) {
        if (x0 < x1 && y0 < y1)
            painter.BlendMask(g.coverage.data() + static_cast<std::ptrdiff_t>(y0 - y) * g.width + (x0 - x), g.width,
                              x1 - x0, y1 - y0, x0, y0, px);
    };
    const int midTop = std::clamp(static_cast<int>(box.top), y, bottom);
    const int midBottom = std::clamp(static_cast<int>(box.bottom), midTop, bottom);
    part(x, y, right, midTop);                                             // above the box
    part(x, midBottom, right, bottom);                                     // below it
    part(x, midTop, std::min(right, static_cast<int>(box.left)), midBottom);  // left of it
    part(std::max(x, static_cast<int>(box.right)), midTop, right, midBottom); // right of it
}

constexpr std::size_t kKeptImages = 256;
constexpr int kMaxKeptPixels = 4096;

TextImage MakeTextImage(const std::shared_ptr<Font>& pFont, std::wstring_view text, std::uint32_t px, std::uint32_t bkPx)
{
    const Font& font = *pFont;
    TextImage image;
    image.font = pFont;
    image.text = std::wstring(text);
    image.px = px;
    image.bkPx = bkPx;
    image.width = font.TextWidth(text);
    const FontMetrics& m = font.Metrics();
    if (image.width <= 0 || m.height <= 0 || image.width * m.height > kMaxKeptPixels)
        return image;
    image.pixels = Surface(image.width, m.height, bkPx);
    const Region whole(RECT{0, 0, image.width, m.height});
    Painter painter(image.pixels, whole);
    int x = 0;
    for (wchar_t ch : text) {
        const GlyphImage& g = font.Glyph(ch);
        if (!g.coverage.empty()) {
            const int left = x + g.left, top = m.ascent - g.top;
            if (left < 0 || top < 0 || left + g.width > image.width || top + g.height > m.height)
                image.reaching.push_back(TextImage::Reach{&g, left, top});
            painter.BlendMask(g.coverage.data(), g.width, g.width, g.height, left, top, px);
        }
        x += g.advance;
    }
    return image;
}

const TextImage& KeptTextImage(const std::shared_ptr<Font>& pFont, std::wstring_view text, std::uint32_t px,
                               std::uint32_t bkPx)
{
    // Two pictures a set; a new one replaces the one of its set used less lately.
    struct Set {
        std::array<TextImage, 2> ways;
        std::size_t nLast = 0;
    };
    static std::array<Set, kKeptImages / 2> kept;
    std::size_t h = std::hash<std::wstring_view>{}(text);
    h ^= (static_cast<std::size_t>(px) * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::size_t>(bkPx) * 0xC2B2AE3D27D4EB4Full) ^
         reinterpret_cast<std::uintptr_t>(pFont.get());
    h ^= h >> 29;
    Set& set = kept[h % kept.size()];
    for (std::size_t i = 0; i < set.ways.size(); ++i) {
        const TextImage& way = set.ways[i];
        if (way.font == pFont && way.px == px && way.bkPx == bkPx && way.text == text) {
            set.nLast = i;
            return way;
        }
    }
    set.nLast ^= 1;
    set.ways[set.nLast] = MakeTextImage(pFont, text, px, bkPx);
    return set.ways[set.nLast];
}

// Draws one run at the reference point; opaqueRect (logical) is filled with the background
// colour first, clipRect (logical) limits the drawing. Answers the text box.
RECT DrawRun(DeviceContext& dc, POINT ref, UINT align, const Run& run, const RECT* opaqueRect, const RECT* clipRect,
             UINT drawTextFormat)
{
    const FontObject& fontObj = dc.FontObj();
    const Font& font = *fontObj.font;
    if (align & TA_UPDATECP)
        ref = dc.attr.ptPos;
    const bool underlineAll = fontObj.lf.lfUnderline != 0;
    const TextImage* pImage = nullptr;
    if (dc.CanDraw() && dc.attr.nBkMode == OPAQUE && !run.dx && !underlineAll && run.underline < 0 && !dc.Scaled())
        pImage = &KeptTextImage(fontObj.font, run.text, ToPixel(dc.attr.clrText), ToPixel(dc.attr.clrBk));
    const int width = pImage ? pImage->width : RunWidth(font, run);
    const Placement at = Place(font, ref, align, width);
    // The current position moves past the text, or back before it for right-aligned text;
    // centred text leaves it where it is.
    if ((align & TA_UPDATECP) && (align & TA_CENTER) != TA_CENTER)
        dc.attr.ptPos.x = (align & TA_RIGHT) ? ref.x - width : ref.x + width;
    if (dc.Recording()) {
        DrawRecord r = dc.NewRecord(DrawKind::Text);
        r.points = {dc.ToDevice(ref)};
        r.rect = dc.ToDevice(at.box);
        r.text = std::wstring(run.text);
        r.textAlign = align;
        r.drawTextFormat = drawTextFormat;
        dc.Emit(std::move(r));
    }
    if (!dc.CanDraw())
        return at.box;

    // The DC's own clip is used as it is; only a clip rectangle makes a new region.
    std::optional<Region> clipped;
    if (clipRect)
        clipped.emplace(dc.Clip().Intersect(dc.ToSurface(*clipRect)));
    Painter painter(*dc.pSurface, clipped ? *clipped : dc.Clip());
    Ink bk;
    bk.px = ToPixel(dc.attr.clrBk);
    if (opaqueRect)
        painter.FillRect(dc.ToSurface(*opaqueRect), bk);
    if (pImage && !pImage->pixels.Empty()) {
        const RECT box = dc.ToSurface(at.box);
        painter.CopyImage(pImage->pixels.Row(0), pImage->pixels.Width(), pImage->pixels.Width(),
                          pImage->pixels.Height(), box.left, box.top);
        const std::uint32_t px = pImage->px;
        for (const TextImage::Reach& r : pImage->reaching)
            BlendOutside(painter, *r.pGlyph, box.left + r.left, box.top + r.top, box, px);
        return at.box;
    }
    if (dc.attr.nBkMode == OPAQUE)
        painter.FillRect(dc.ToSurface(at.box), bk);

    const std::uint32_t px = ToPixel(dc.attr.clrText);
    const POINT o = dc.SurfaceOffset();
    int x = at.box.left + o.x;
    const int baseline = at.baseline + o.y;
    for (std::size_t i = 0; i < run.text.size(); ++i) {
        const GlyphImage& g = font.Glyph(run.text[i]);
        const int advance = run.dx ? run.dx[i] : g.advance;
        if (!g.coverage.empty())
            painter.BlendMask(g.coverage.data(), g.width, g.width, g.height, x + g.left, baseline - g.top, px);
        if (underlineAll || static_cast<int>(i) == run.underline) {
            Ink line;
            line.px = px;
            painter.FillRect(RECT{x, baseline + 1, x + advance, baseline + 2}, line);
        }
        x += advance;
    }
    return at.box;
}

// ---- DrawText layout ----

struct Line {
    std::wstring text;
    int underline = -1;
};

bool IsCjk(wchar_t ch) { return ch >= 0x2E80; }

// Removes '&' prefixes: "&x" underlines x, "&&" is one '&'.
Line StripPrefix(const std::wstring& s)
{
    Line out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != L'&')
                out.underline = static_cast<int>(out.text.size());
        } else if (s[i] == L'&') {
            continue;
        }
        out.text += s[i];
    }
    return out;
}

// Expands the tabs of a line as shown (its prefixes stripped): a stop every 8 characters from the
// line's start. The underlined character keeps its place among the characters.
Line ExpandTabs(Line line)
{
    if (line.text.find(L'\t') == std::wstring::npos)
        return line;
    Line out;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        if (static_cast<int>(i) == line.underline)
            out.underline = static_cast<int>(out.text.size());
        if (line.text[i] == L'\t')
            out.text.append(8 - out.text.size() % 8, L' ');
        else
            out.text += line.text[i];
    }
    return out;
}

// Greedy word wrap at spaces and around Chinese characters.
std::vector<std::wstring> Wrap(const Font& font, const std::wstring& para, int maxWidth)
{
    std::vector<std::wstring> tokens;
    for (std::size_t i = 0; i < para.size();) {
        std::size_t j = i;
        if (IsCjk(para[j])) {
            ++j;
        } else {
            while (j < para.size() && para[j] != L' ' && !IsCjk(para[j]))
                ++j;
        }
        while (j < para.size() && para[j] == L' ')
            ++j;
        tokens.push_back(para.substr(i, j - i));
        i = j;
    }
    auto trimmed = [](std::wstring s) {
        while (!s.empty() && s.back() == L' ')
            s.pop_back();
        return s;
    };
    std::vector<std::wstring> lines;
    std::wstring current;
    for (const std::wstring& token : tokens) {
        if (!current.empty() && font.TextWidth(trimmed(current + token)) > maxWidth) {
            lines.push_back(trimmed(current));
            current.clear();
        }
        current += token;
    }
    lines.push_back(trimmed(current));
    return lines;
}

std::wstring WithEllipsis(const Font& font, const std::wstring& text, int maxWidth)
{
    if (font.TextWidth(text) <= maxWidth)
        return text;
    const int dots = font.TextWidth(L"...");
    std::wstring kept = text;
    while (!kept.empty() && font.TextWidth(kept) + dots > maxWidth)
        kept.pop_back();
    return kept + L"...";
}

std::vector<Line> Layout(const Font& font, std::wstring_view text, const RECT& rc, UINT format)
{
    const std::wstring all(text);
    std::vector<std::wstring> paras;
    if (format & DT_SINGLELINE) {
        paras.push_back(all);
    } else {
        std::wstring cur;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == L'\r' || all[i] == L'\n') {
                paras.push_back(cur);
                cur.clear();
                if (all[i] == L'\r' && i + 1 < all.size() && all[i + 1] == L'\n')
                    ++i;
            } else {
                cur += all[i];
            }
        }
        paras.push_back(cur);
    }
    const int maxWidth = rc.right - rc.left;
    std::vector<Line> lines;
    for (const std::wstring& para : paras) {
        Line stripped = (format & DT_NOPREFIX) ? Line{para, -1} : StripPrefix(para);
        if (format & DT_EXPANDTABS)
            stripped = ExpandTabs(std::move(stripped));
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && font.TextWidth(stripped.text) > maxWidth) {
            for (std::wstring& piece : Wrap(font, stripped.text, maxWidth))
                lines.push_back(Line{std::move(piece), -1});
            continue;
        }
        if (format & DT_END_ELLIPSIS) {
            std::wstring shown = WithEllipsis(font, stripped.text, maxWidth);
            if (shown != stripped.text)
                stripped = Line{std::move(shown), -1};
        }
        lines.push_back(std::move(stripped));
    }
    return lines;
}

// ---- Scaled DCs ----

LONG ScaleLength(LONG n, LONG num, LONG den)
{
    if (den == 0)
        return n;
    const long long p = static_cast<long long>(n) * (num < 0 ? -num : num);
    const long long d = den < 0 ? -den : den;
    return static_cast<LONG>((p >= 0 ? p + d / 2 : p - d / 2) / d);
}

// Text of a DC whose mapping scales runs in device pixels, with the font at its device size,
// so that glyphs are rasterised for the device and not stretched: while a pass lives the DC maps
// 1:1 with both origins at 0 (so logical coordinates are device ones) and holds the scaled font.
// Callers convert their points and rectangles with ToDevice before the pass and back with
// DeviceToLogical after it.
class DevicePass {
public:
    explicit DevicePass(DeviceContext& dc) : m_dc(dc), m_saved(dc.attr)
    {
        LOGFONTW lf = dc.FontObj().lf;
        lf.lfHeight = ScaleLength(lf.lfHeight, m_saved.szViewportExt.cy, m_saved.szWindowExt.cy);
        lf.lfWidth = ScaleLength(lf.lfWidth, m_saved.szViewportExt.cx, m_saved.szWindowExt.cx);
        m_hFont = CreateFontIndirectW(&lf);
        if (GdiObject* font = FindObject(m_hFont))
            dc.Select(m_hFont, *font);
        dc.attr.ptPos = dc.ToDevice(dc.attr.ptPos);
        dc.attr.nMapMode = MM_TEXT;
        dc.attr.szWindowExt = dc.attr.szViewportExt = SIZE{1, 1};
        dc.attr.ptWindowOrg = dc.attr.ptViewportOrg = POINT{0, 0};
    }
    ~DevicePass()
    {
        const POINT devicePos = m_dc.attr.ptPos;
        m_dc.Restore(m_saved); // reselects the logical font, which frees the scaled one
        m_dc.attr.ptPos = m_dc.DeviceToLogical(devicePos);
        DeleteObject(m_hFont);
    }
    DevicePass(const DevicePass&) = delete;
    DevicePass& operator=(const DevicePass&) = delete;

private:
    DeviceContext& m_dc;
    DcAttributes m_saved;
    HFONT m_hFont = nullptr;
};

// Device lengths back to logical ones.
LONG LogicalWidth(const DeviceContext& dc, LONG n) { return ScaleLength(n, dc.attr.szWindowExt.cx, dc.attr.szViewportExt.cx); }
LONG LogicalHeight(const DeviceContext& dc, LONG n) { return ScaleLength(n, dc.attr.szWindowExt.cy, dc.attr.szViewportExt.cy); }

BOOL ExtTextOutOn(DeviceContext& dc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT count, const INT* dx)
{
    const RECT* opaque = (options & ETO_OPAQUE) ? rc : nullptr;
    const RECT* clip = (options & ETO_CLIPPED) ? rc : nullptr;
    Run run{TextOf(text, text ? static_cast<int>(count) : 0), dx, -1};
    DrawRun(dc, POINT{x, y}, dc.attr.nTextAlign, run, opaque, clip, 0);
    return TRUE;
}

// Where a line of DrawText begins: the top of a single line placed in the rectangle by the
// format, and the left of a line of that width.
int SingleLineTop(const RECT& rc, UINT format, int lineHeight)
{
    if (format & DT_VCENTER)
        return rc.top + (rc.bottom - rc.top - lineHeight) / 2;
    if (format & DT_BOTTOM)
        return rc.bottom - lineHeight;
    return rc.top;
}

int LineLeft(const RECT& rc, UINT format, int width)
{
    if (format & DT_CENTER)
        return rc.left + (rc.right - rc.left - width) / 2;
    if (format & DT_RIGHT)
        return rc.right - width;
    return rc.left;
}

// One line laid out as it stands: a single line without tabs to expand, without '&' prefixes
// to strip, and not cut by an ellipsis (or short enough for none).
bool ShownAsItStands(const Font& font, std::wstring_view text, const RECT& rc, UINT format, int* pWidth)
{
    if (!(format & DT_SINGLELINE) || (format & DT_CALCRECT))
        return false;
    if ((format & DT_EXPANDTABS) && text.find(L'\t') != std::wstring_view::npos)
        return false;
    if (!(format & DT_NOPREFIX) && text.find(L'&') != std::wstring_view::npos)
        return false;
    *pWidth = font.TextWidth(text);
    return !(format & DT_END_ELLIPSIS) || *pWidth <= rc.right - rc.left;
}

int DrawTextOn(DeviceContext& dc, LPCWSTR text, int count, LPRECT rc, UINT format)
{
    const Font& font = *dc.FontObj().font;
    const int lineHeight = font.Metrics().height;
    // The cells of lists and grids, by the thousand a paint: placed and drawn without laying out.
    if (int width = 0; ShownAsItStands(font, TextOf(text, count), *rc, format, &width)) {
        const int top = SingleLineTop(*rc, format, lineHeight);
        DrawRun(dc, POINT{LineLeft(*rc, format, width), top}, TA_LEFT | TA_TOP, Run{TextOf(text, count), nullptr, -1},
                nullptr, (format & DT_NOCLIP) ? nullptr : rc, format);
        return (format & (DT_VCENTER | DT_BOTTOM)) ? top - rc->top + lineHeight : lineHeight;
    }
    const std::vector<Line> lines = Layout(font, TextOf(text, count), *rc, format);
    int widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, font.TextWidth(line.text));
    const int height = static_cast<int>(lines.size()) * lineHeight;
    if (format & DT_CALCRECT) {
        rc->right = rc->left + widest;
        rc->bottom = rc->top + height;
        return height;
    }
    const int top = (format & DT_SINGLELINE) ? SingleLineTop(*rc, format, lineHeight) : rc->top;
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rc;
    int y = top;
    for (const Line& line : lines) {
        DrawRun(dc, POINT{LineLeft(*rc, format, font.TextWidth(line.text)), y}, TA_LEFT | TA_TOP,
                Run{line.text, nullptr, line.underline}, nullptr, clip, format);
        y += lineHeight;
    }
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return top - rc->top + height;
    return height;
}

void MeasureOn(const DeviceContext& dc, LPCWSTR text, int count, LPSIZE size)
{
    const Font& font = *dc.FontObj().font;
    size->cx = font.TextWidth(TextOf(text, text ? count : 0));
    size->cy = font.Metrics().height;
}

void MetricsOn(const DeviceContext& dc, LPTEXTMETRICW tm)
{
    const FontObject& f = dc.FontObj();
    const FontMetrics& m = f.font->Metrics();
    *tm = TEXTMETRICW{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    tm->tmWeight = f.font->Bold() ? std::max<LONG>(f.lf.lfWeight, FW_BOLD) : (f.lf.lfWeight ? f.lf.lfWeight : FW_NORMAL);
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = f.lf.lfItalic;
    tm->tmUnderlined = f.lf.lfUnderline;
    tm->tmStruckOut = f.lf.lfStrikeOut;
    // The low bit set means a variable pitch font; 0x06 marks an outline (TrueType) font.
    tm->tmPitchAndFamily = static_cast<BYTE>(0x06 | ((f.lf.lfPitchAndFamily & 3) == FIXED_PITCH ? 0 : 1));
    tm->tmCharSet = f.lf.lfCharSet;
}

} // namespace

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT count, const INT* dx)
{
    DcRef dc(hdc);
    if (!dc)
        return FALSE;
    if (!dc->Scaled())
        return ExtTextOutOn(*dc, x, y, options, rc, text, count, dx);
    const POINT at = dc->ToDevice(POINT{x, y});
    RECT deviceRect{};
    if (rc)
        deviceRect = dc->ToDevice(*rc);
    std::vector<INT> deviceDx;
    if (dx && text) {
        // Each character starts where its logical pen position maps to.
        int logical = x, device = at.x;
        for (UINT i = 0; i < count; ++i) {
            logical += dx[i];
            const int next = dc->ToDevice(POINT{logical, y}).x;
            deviceDx.push_back(next - device);
            device = next;
        }
    }
    DevicePass pass(*dc);
    return ExtTextOutOn(*dc, at.x, at.y, options, rc ? &deviceRect : nullptr, text, count,
                        deviceDx.empty() ? nullptr : deviceDx.data());
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count)
{
    DcRef dc(hdc);
    if (!dc || !text)
        return FALSE;
    if (!dc->Scaled()) {
        DrawRun(*dc, POINT{x, y}, dc->attr.nTextAlign, Run{TextOf(text, count)}, nullptr, nullptr, 0);
        return TRUE;
    }
    const POINT at = dc->ToDevice(POINT{x, y});
    DevicePass pass(*dc);
    DrawRun(*dc, at, dc->attr.nTextAlign, Run{TextOf(text, count)}, nullptr, nullptr, 0);
    return TRUE;
}

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rc, UINT format)
{
    DcRef dc(hdc);
    if (!dc || !text || !rc)
        return 0;
    if (!dc->Scaled())
        return DrawTextOn(*dc, text, count, rc, format);
    RECT deviceRect = dc->ToDevice(*rc);
    int height = 0;
    {
        DevicePass pass(*dc);
        height = DrawTextOn(*dc, text, count, &deviceRect, format);
    }
    if (format & DT_CALCRECT) {
        rc->right = rc->left + LogicalWidth(*dc, deviceRect.right - deviceRect.left);
        rc->bottom = rc->top + LogicalHeight(*dc, deviceRect.bottom - deviceRect.top);
    }
    return LogicalHeight(*dc, height);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size)
{
    DcRef dc(hdc);
    if (!dc || !size || (!text && count != 0))
        return FALSE;
    if (!dc->Scaled()) {
        MeasureOn(*dc, text, count, size);
        return TRUE;
    }
    {
        DevicePass pass(*dc);
        MeasureOn(*dc, text, count, size);
    }
    size->cx = LogicalWidth(*dc, size->cx);
    size->cy = LogicalHeight(*dc, size->cy);
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm)
{
    DcRef dc(hdc);
    if (!dc || !tm)
        return FALSE;
    if (!dc->Scaled()) {
        MetricsOn(*dc, tm);
        return TRUE;
    }
    {
        DevicePass pass(*dc);
        MetricsOn(*dc, tm);
    }
    for (LONG* v : {&tm->tmHeight, &tm->tmAscent, &tm->tmDescent, &tm->tmInternalLeading, &tm->tmExternalLeading})
        *v = LogicalHeight(*dc, *v);
    for (LONG* v : {&tm->tmAveCharWidth, &tm->tmMaxCharWidth, &tm->tmOverhang})
        *v = LogicalWidth(*dc, *v);
    return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR face)
{
    DcRef dc(hdc);
    if (!dc)
        return 0;
    const std::wstring name = dc->FontObj().lf.lfFaceName;
    if (!face)
        return static_cast<int>(name.size()) + 1;
    if (count <= 0)
        return 0;
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(count - 1));
    std::wmemcpy(face, name.data(), n);
    face[n] = 0;
    return static_cast<int>(n);
}
