/*
 * Implements a plain or rich edit control whose text, selection, wrapping, scrolling and painting
 * are done here. Proc turns window messages into caret moves through SetSelection or into edits
 * through ReplaceSelection, the one place where m_text is altered. In a rich edit m_fmt runs
 * parallel to m_text and holds for each character an index into m_formats, where slot 0 is the
 * default format. An edit or a change of size or font sets m_bLayoutDirty, and Layout then
 * rebuilds m_lines, which hit testing, scrolling and painting share. Code that reads m_lines must
 * therefore call Layout first and must not keep a Line reference across a new layout.
 */
#include "platform/ctl/TextEditor.h"

#include "platform/ctl/Clipboard.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/ctl/ScrollBarLogic.h"
#include "platform/ctl/richedit.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace plat::ctl {
namespace {

constexpr int kEditLimit = 30000;     // characters a user may type into an edit
constexpr int kRichLimit = 32767;     // and into a rich edit
constexpr int kEditMargin = 2;        // pixels between the frame and the text
constexpr int kRichMargin = 1;

// These characters may be separated from their neighbours when a line wraps, so LayoutParagraph
// needs no space beside them. For example 0x3042 lies in the first range and may start or end a
// line.
bool IsCjk(wchar_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }
// CJK characters count as word characters, so word moves and double clicks take a run of them
// together with adjoining letters as one word.
bool IsWordChar(wchar_t c) { return std::iswalnum(static_cast<wint_t>(c)) || c == L'_' || IsCjk(c); }

// The height is passed as a negative number, which GDI reads as character height without internal
// leading. The lower bound of 1 avoids 0, which would ask GDI for a default size.
LOGFONTW LogFontOf(const CharFormat& f)
{
    LOGFONTW lf{};
    lf.lfHeight = -std::max(1, f.nHeight);
    lf.lfWeight = f.bBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = f.bItalic;
    lf.lfUnderline = f.bUnderline;
    lf.lfStrikeOut = f.bStrikeOut;
    lf.lfCharSet = f.nCharSet;
    lf.lfPitchAndFamily = f.nPitchAndFamily;
    // At most LF_FACESIZE - 1 characters are copied, so the zeroed structure still ends the name
    // with a null.
    const std::size_t n = std::min<std::size_t>(f.strFace.size(), LF_FACESIZE - 1);
    std::wmemcpy(lf.lfFaceName, f.strFace.data(), n);
    return lf;
}

// Goes the other way from LogFontOf. The sign of the height is dropped, so -13 gives 13, and a
// height of 0 becomes 12. Any weight from FW_SEMIBOLD up is stored as plain bold, so finer weights
// are not kept.
CharFormat FormatOfFont(HFONT hFont)
{
    // Zeroed first, so a failed GetObjectW leaves an empty face name and height 0, which becomes
    // 12 below.
    LOGFONTW lf{};
    ::GetObjectW(hFont, sizeof(lf), &lf);
    CharFormat f;
    f.strFace = lf.lfFaceName;
    f.nHeight = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight > 0 ? lf.lfHeight : 12;
    f.bBold = lf.lfWeight >= FW_SEMIBOLD;
    f.bItalic = lf.lfItalic != 0;
    f.bUnderline = lf.lfUnderline != 0;
    f.bStrikeOut = lf.lfStrikeOut != 0;
    f.nCharSet = lf.lfCharSet;
    f.nPitchAndFamily = lf.lfPitchAndFamily;
    return f;
}

} // namespace

// The text colour counts only when it is used: two formats that both have bAutoColor set are equal
// whatever their clrText, so Intern does not make a second slot for them.
bool CharFormat::operator==(const CharFormat& o) const
{
    return strFace == o.strFace && nHeight == o.nHeight && bBold == o.bBold && bItalic == o.bItalic &&
           bUnderline == o.bUnderline && bStrikeOut == o.bStrikeOut && bAutoColor == o.bAutoColor &&
           (bAutoColor || clrText == o.clrText) && nCharSet == o.nCharSet && nPitchAndFamily == o.nPitchAndFamily;
}

TextEditor::TextEditor(HWND hWnd, bool bRich) : Control(hWnd), m_bRich(bRich)
{
    m_nLimit = bRich ? kRichLimit : kEditLimit;
    // Slot 0 must exist before anything is measured, since TabWidth, Advance and the plain layout
    // index it without a check.
    m_formats.push_back(MakeSlot(FormatOfFont(Font())));
    const DWORD style = Style();
    // The wish for bars is remembered here because the WS_VSCROLL bit itself comes and goes as
    // Windows shows and hides the bar.
    m_bWantVScroll = (style & WS_VSCROLL) != 0;
    m_bWantHScroll = (style & WS_HSCROLL) != 0;
    if (style & ES_PASSWORD)
        m_chPassword = L'*';
}

// The slots hold raw GDI handles, so this is where the fonts made by MakeSlot are given back.
TextEditor::~TextEditor()
{
    for (auto& slot : m_formats)
        if (slot.hFont)
            ::DeleteObject(slot.hFont);
}

// Builds two fonts from the same LOGFONTW: slot.font supplies the metrics and advances for layout,
// slot.hFont is selected for drawing. Both must come from one description, or the painted glyphs
// would not match the measured positions. Whoever drops the slot has to delete hFont.
TextEditor::FormatSlot TextEditor::MakeSlot(const CharFormat& format) const
{
    FormatSlot slot;
    slot.format = format;
    const LOGFONTW lf = LogFontOf(format);
    slot.font = plat::Font::Get(lf);
    slot.hFont = ::CreateFontIndirectW(&lf);
    return slot;
}

// Finds an equal format by linear search or appends a new one. Slots are not removed or reordered,
// so an index stored in m_fmt keeps its meaning. The index has to fit the 16 bits of an m_fmt
// entry.
std::uint16_t TextEditor::Intern(const CharFormat& format)
{
    for (std::size_t i = 0; i < m_formats.size(); ++i)
        if (m_formats[i].format == format)
            return static_cast<std::uint16_t>(i);
    if (m_formats.size() >= 0xFFFF)
        return 0; // an unlikely wealth of formats falls back to the default
    m_formats.push_back(MakeSlot(format));
    return static_cast<std::uint16_t>(m_formats.size() - 1);
}

// Overwrites slot 0 in place, so characters that carry index 0 take the new format without a
// change to m_fmt. It only marks the layout as dirty; laying out and repainting is left to the
// caller, as in OnFontChanged.
void TextEditor::SetDefaultFormat(const CharFormat& format)
{
    // Built before the old font is deleted and the slot overwritten, so the argument may even
    // refer to the format in slot 0.
    FormatSlot slot = MakeSlot(format);
    if (m_formats[0].hFont)
        ::DeleteObject(m_formats[0].hFont);
    m_formats[0] = std::move(slot);
    m_bLayoutDirty = true;
}

// An index outside m_fmt gives the format that newly typed text would take. In a plain edit m_fmt
// stays empty, so that is the answer for any index. The reference points into m_formats and may
// dangle once Intern adds a slot.
const CharFormat& TextEditor::FormatAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_fmt.size()))
        return m_formats[m_nInsertFmt].format;
    return m_formats[m_fmt[static_cast<std::size_t>(nIndex)]].format;
}

void TextEditor::OnFontChanged()
{
    if (m_bRich)
        return; // a rich edit keeps its character formats
    SetDefaultFormat(FormatOfFont(Font()));
    Reformat();
}

// Returns how many characters the line break at i takes: 2 for "\r\n", 1 for a lone "\r" or "\n",
// and 0 for other characters or an index out of range. Asked at the "\n" of a pair it answers 1,
// so callers must come to a pair at its "\r".
int TextEditor::BreakLength(int i) const
{
    const int n = static_cast<int>(m_text.size());
    if (i < 0 || i >= n)
        return 0;
    if (m_text[static_cast<std::size_t>(i)] == L'\r')
        return i + 1 < n && m_text[static_cast<std::size_t>(i) + 1] == L'\n' ? 2 : 1;
    return m_text[static_cast<std::size_t>(i)] == L'\n' ? 1 : 0;
}

// A tab stop is eight average characters of the default font. The minimum of 8 pixels also keeps
// the modulo in the tab calculations from dividing by zero.
int TextEditor::TabWidth() const { return std::max(8, 8 * m_formats[0].font->Metrics().aveCharWidth); }

// With a password character set, each position is as wide as that character, so the widths give
// nothing away about the text. The index must be valid; there is no check.
int TextEditor::Advance(int i) const
{
    const wchar_t ch = m_chPassword ? m_chPassword : m_text[static_cast<std::size_t>(i)];
    const std::uint16_t f = m_bRich ? m_fmt[static_cast<std::size_t>(i)] : 0;
    return m_formats[f].font->Advance(ch);
}

RECT TextEditor::TextRect() const
{
    RECT rc = ClientRect();
    const int margin = m_bRich ? kRichMargin : kEditMargin;
    rc.left += margin;
    rc.right -= margin;
    rc.top += m_bRich || Multiline() ? 1 : 0;
    // A window narrower than its margins gives an empty rectangle here, not one of negative width.
    if (rc.right < rc.left)
        rc.right = rc.left;
    return rc;
}

// Appends the lines of one paragraph to m_lines. The text is the half-open range from nFrom to
// nTo, and nNext is the index behind its line break. The do loop runs at least once, so an empty
// paragraph still yields a line for the caret. nTop goes in as the top of the first line and comes
// out as the top of whatever follows.
void TextEditor::LayoutParagraph(int nFrom, int nTo, int nNext, int nWidth, bool bWrap, int& nTop)
{
    auto metricsOf = [&](int from, int to, Line& line) {
        int ascent = 0, descent = 0;
        // An empty line has no characters to measure. In a rich edit it takes its height from the
        // format of the break at that index, or from the insertion format at the end of the text.
        if (from == to) {
            const auto& m = m_formats[from < static_cast<int>(m_fmt.size()) && m_bRich ? m_fmt[static_cast<std::size_t>(from)] : m_nInsertFmt].font->Metrics();
            ascent = m.ascent;
            descent = m.descent;
        }
        for (int i = from; i < to; ++i) {
            const auto& m = m_formats[m_bRich ? m_fmt[static_cast<std::size_t>(i)] : 0].font->Metrics();
            ascent = std::max(ascent, m.ascent);
            descent = std::max(descent, m.descent);
        }
        // Lines of a plain edit all have the height of slot 0, whatever was gathered above.
        if (!m_bRich) {
            const auto& m = m_formats[0].font->Metrics();
            ascent = m.ascent;
            descent = m.descent;
        }
        line.nAscent = ascent;
        line.nHeight = ascent + descent;
    };
    int start = nFrom;
    do {
        int end = nTo;
        if (bWrap && nWidth > 0) {
            int x = 0, lastBreak = -1;
            for (int i = start; i < nTo; ++i) {
                const wchar_t c = m_text[static_cast<std::size_t>(i)];
                // A tab reaches to the next tab stop: with stops every 64 pixels and x at 70 it is
                // 64 - 6 = 58 wide and ends at 128.
                const int adv = c == L'\t' ? TabWidth() - x % TabWidth() : Advance(i);
                // The test i > start puts at least one character on each line; without it a width
                // smaller than one glyph would give end == start and the loop would never finish.
                // With 10-pixel characters and a width of 50, "ab cdef" overflows at the "e".
                // lastBreak is then 3, so the line is "ab " and the next one starts at "c".
                if (x + adv > nWidth && i > start) {
                    // Break after the last space or before a CJK character; a word longer than
                    // the line is cut where it no longer fits.
                    if (c == L' ')
                        end = i + 1;
                    else if (lastBreak > start)
                        end = lastBreak;
                    else
                        end = i;
                    break;
                }
                x += adv;
                // A line may break after a space or a tab, and before or after a CJK character.
                if (c == L' ' || c == L'\t' || IsCjk(c) || (i + 1 < nTo && IsCjk(m_text[static_cast<std::size_t>(i) + 1])))
                    lastBreak = i + 1;
            }
        }
        Line line;
        line.nStart = start;
        line.nEnd = end;
        // A wrapped line is followed directly by the next one, while the last line of a paragraph
        // skips its break. Each line's nNext thus equals the nStart of the line after it, which
        // LineOf relies on.
        line.nNext = end < nTo ? end : nNext;
        line.nTop = nTop;
        // Spaces at the end of a wrapped line are not shown.
        int shownEnd = end;
        // nEnd leaves these spaces out, but nNext still covers them. Their indexes therefore
        // belong to this line, and PosOfChar clamps them to its right end.
        if (end < nTo)
            while (shownEnd > start && m_text[static_cast<std::size_t>(shownEnd) - 1] == L' ')
                --shownEnd;
        metricsOf(start, std::max(shownEnd, start), line);
        line.nEnd = shownEnd;
        m_lines.push_back(line);
        nTop += line.nHeight;
        start = end;
    } while (start < nTo);
}

// Does nothing unless m_bLayoutDirty is set, so it is cheap to call before each use of m_lines. A
// run leaves at least one line even for empty text, which is why PosOfChar and CharAtPoint can
// index m_lines without a check.
void TextEditor::Layout()
{
    if (!m_bLayoutDirty)
        return;
    m_bLayoutDirty = false;
    m_lines.clear();
    const RECT rc = TextRect();
    const int width = rc.right - rc.left;
    const DWORD style = Style();
    const bool bMulti = (style & ES_MULTILINE) != 0;
    // Only a multi-line edit that cannot scroll sideways wraps; with ES_AUTOHSCROLL or a
    // horizontal bar, long lines run on.
    const bool bWrap = bMulti && !(style & ES_AUTOHSCROLL) && !m_bWantHScroll;
    const int n = static_cast<int>(m_text.size());
    int top = 0;
    if (!bMulti) {
        LayoutParagraph(0, n, n, width, false, top);
        return;
    }
    int start = 0;
    // The loop goes up to and including n, because the text behind the last break forms a
    // paragraph of its own.
    for (int i = 0; i <= n;) {
        const int br = i < n ? BreakLength(i) : 0;
        if (i == n || br) {
            LayoutParagraph(start, i, i + br, width, bWrap, top);
            if (i == n)
                break;
            i += br;
            start = i;
            // A break that ends the text would otherwise finish the loop with no line behind it.
            // For "a\r\n" the first paragraph is 0 to 1 with nNext 3, and this adds an empty line
            // at 3, so LineCount gives 2.
            if (i == n) {
                LayoutParagraph(n, n, n, width, bWrap, top); // the empty line after a final break
                break;
            }
            continue;
        }
        ++i;
    }
}

int TextEditor::LineCount()
{
    Layout();
    return static_cast<int>(m_lines.size());
}

// Returns the left edge of each character relative to the line start, plus one last entry for the
// width of the line. Advances of 5 and 7 give 0, 5, 12, and an empty line gives a single 0.
// Because of that extra entry, nEnd - nStart is a valid position and back() can be called without
// a check.
std::vector<int> TextEditor::Offsets(const Line& line)
{
    std::vector<int> x(static_cast<std::size_t>(line.nEnd - line.nStart) + 1, 0);
    int pos = 0;
    for (int i = line.nStart; i < line.nEnd; ++i) {
        const wchar_t c = m_text[static_cast<std::size_t>(i)];
        pos += c == L'\t' && !m_chPassword ? TabWidth() - pos % TabWidth() : Advance(i);
        x[static_cast<std::size_t>(i - line.nStart) + 1] = pos;
    }
    return x;
}

int TextEditor::LineOf(int nIndex)
{
    Layout();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (nIndex < l.nNext || i + 1 == m_lines.size())
            return static_cast<int>(i);
    }
    return 0;
}

// Gives the top left corner of a character in client coordinates. The result may lie outside the
// window when the text is scrolled. An index on a break or a hidden space gives the right end of
// its line.
POINT TextEditor::PosOfChar(int nIndex)
{
    Layout();
    const RECT rc = TextRect();
    const int nLine = LineOf(nIndex);
    const Line& line = m_lines[static_cast<std::size_t>(nLine)];
    const std::vector<int> x = Offsets(line);
    const int col = std::clamp(nIndex - line.nStart, 0, line.nEnd - line.nStart);
    // Tops in m_lines count from the start of the text, so the top of the first visible line is
    // subtracted. The index is capped because the text may have become shorter than m_nFirstLine.
    int y = rc.top + line.nTop - m_lines[static_cast<std::size_t>(std::min<int>(m_nFirstLine, static_cast<int>(m_lines.size()) - 1))].nTop;
    // The line of a single-line edit is centred vertically, as in Paint; the two must agree or the
    // caret would be drawn beside the text.
    if (!Multiline())
        y = rc.top + (rc.bottom - rc.top - line.nHeight) / 2;
    return POINT{rc.left - m_nScrollX + x[static_cast<std::size_t>(col)], y};
}

// Returns the caret position nearest to the point, so one at or past the line's right end gives
// nEnd. The point may lie outside the window, as it does while the mouse drags a selection.
int TextEditor::CharAtPoint(POINT pt)
{
    Layout();
    const RECT rc = TextRect();
    std::size_t nLine = static_cast<std::size_t>(std::min<int>(m_nFirstLine, static_cast<int>(m_lines.size()) - 1));
    if (Multiline()) {
        const int base = m_lines[nLine].nTop;
        const int y = pt.y - rc.top + base;
        // A point above the text picks the line before the first visible one. During a drag the
        // caret goes there and SetSelection scrolls it into view, so the text moves up a line at a
        // time.
        if (pt.y < rc.top) {
            nLine = nLine > 0 ? nLine - 1 : 0;
        } else {
            while (nLine + 1 < m_lines.size() && y >= m_lines[nLine].nTop + m_lines[nLine].nHeight)
                ++nLine;
        }
    }
    const Line& line = m_lines[nLine];
    const std::vector<int> x = Offsets(line);
    const int px = pt.x - rc.left + m_nScrollX;
    // The middle of a character decides between its two sides. With edges 0, 10, 20 a px of 4
    // gives the first position, 5 gives the second and 15 the end.
    for (std::size_t i = 0; i + 1 < x.size(); ++i)
        if (px < (x[i] + x[i + 1]) / 2)
            return line.nStart + static_cast<int>(i);
    return line.nEnd;
}

// The new layout may have fewer lines, so m_nFirstLine is clamped after Layout and before
// UpdateScrollBars starts counting from it.
void TextEditor::Reformat()
{
    m_bLayoutDirty = true;
    Layout();
    m_nFirstLine = std::clamp(m_nFirstLine, 0, std::max(0, static_cast<int>(m_lines.size()) - 1));
    UpdateScrollBars();
    Invalidate(true);
}

// SetScrollInfo can show or hide a bar, which resizes the client area and sends WM_SIZE before it
// returns. That leads through Reformat back to here, and m_bUpdatingBars stops the recursion. The
// vertical bar counts in lines, the horizontal one in pixels.
void TextEditor::UpdateScrollBars()
{
    if (m_bUpdatingBars || !Multiline())
        return;
    m_bUpdatingBars = true;
    Layout();
    const RECT rc = TextRect();
    if (m_bWantVScroll) {
        int visible = 0, h = 0;
        // Counts the lines that fit completely. In a box 100 pixels high with lines of 30 the sums
        // are 30, 60, 90 and 120, so the page is 3.
        for (std::size_t i = static_cast<std::size_t>(m_nFirstLine); i < m_lines.size(); ++i) {
            h += m_lines[i].nHeight;
            if (h > rc.bottom - rc.top)
                break;
            ++visible;
        }
        // Reached when not even the first visible line fits. The page is then estimated from the
        // height of the first line of the text and is at least 1.
        if (visible == 0 && !m_lines.empty()) {
            const int lineHeight = std::max(1, m_lines.front().nHeight);
            visible = std::max(1, static_cast<int>(rc.bottom - rc.top) / lineHeight);
        }
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, static_cast<int>(m_lines.size()) - 1,
                      static_cast<UINT>(std::max(1, visible)), m_nFirstLine, 0};
        // A plain edit keeps its bar, greyed, when there is nothing to scroll; a rich edit hides it
        // unless it was made with ES_DISABLENOSCROLL.
        if (!m_bRich || (Style() & 0x2000))
            si.fMask |= SIF_DISABLENOSCROLL;
        // The style bit is compared before and after the call, because Windows changes it when it
        // shows or hides the bar.
        const bool bWasShown = (Style() & WS_VSCROLL) != 0;
        ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
        if (bWasShown != ((Style() & WS_VSCROLL) != 0)) {
            // The bar came or went and with it some width: wrap again.
            m_bLayoutDirty = true;
            Layout();
        }
    }
    if (m_bWantHScroll) {
        int widest = 0;
        for (const Line& l : m_lines)
            widest = std::max(widest, Offsets(l).back());
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, widest,
                      static_cast<UINT>(std::max<LONG>(1, rc.right - rc.left)), m_nScrollX, 0};
        ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
    }
    m_bUpdatingBars = false;
}

// Scrolls so that nLine becomes the first visible line, clamped to the lines there are. If that
// changes nothing, there is no repaint and no EN_VSCROLL. A rich edit sends the notification only
// when bit 0x0004 of its event mask is set.
void TextEditor::ScrollToLine(int nLine)
{
    Layout();
    const int first = std::clamp(nLine, 0, std::max(0, static_cast<int>(m_lines.size()) - 1));
    if (first == m_nFirstLine)
        return;
    m_nFirstLine = first;
    UpdateScrollBars();
    Invalidate(true);
    if (!m_bRich || (m_dwEventMask & 0x0004))
        NotifyCommand(EN_VSCROLL);
}

// Scrolls no further than needed vertically: up to the caret's line when it is above the view,
// down only until its bottom edge fits.
void TextEditor::ScrollCaretIntoView()
{
    Layout();
    const RECT rc = TextRect();
    const int nLine = LineOf(m_nCaret);
    if (Multiline()) {
        if (nLine < m_nFirstLine) {
            ScrollToLine(nLine);
        } else {
            // Keep the caret's line inside the text rectangle.
            int first = m_nFirstLine;
            const Line& line = m_lines[static_cast<std::size_t>(nLine)];
            while (first < nLine && line.nTop + line.nHeight - m_lines[static_cast<std::size_t>(first)].nTop > rc.bottom - rc.top)
                ++first;
            ScrollToLine(first);
        }
    }
    const bool bAutoH = !Multiline() || (Style() & ES_AUTOHSCROLL) || m_bWantHScroll;
    if (bAutoH) {
        const Line& line = m_lines[static_cast<std::size_t>(nLine)];
        const std::vector<int> x = Offsets(line);
        const int cx = x[static_cast<std::size_t>(std::clamp(m_nCaret - line.nStart, 0, line.nEnd - line.nStart))];
        const int width = rc.right - rc.left;
        int scroll = m_nScrollX;
        // Sideways the view jumps a quarter of its width beyond the caret, so that typing on does
        // not scroll at each character. With a width of 200 and no scroll, a caret at 250 gives
        // 250 - 200 + 1 + 50 = 101 and then stands at 149 in the view.
        if (cx < scroll)
            scroll = std::max(0, cx - width / 4);
        else if (cx > scroll + width - 1)
            scroll = cx - width + 1 + width / 4;
        if (scroll != m_nScrollX) {
            m_nScrollX = scroll;
            UpdateScrollBars();
            Invalidate(true);
        }
    }
}

// The anchor stays where a selection began and the caret is the end that moves, so the anchor may
// be the larger of the two. Indexes outside the text are clamped.
void TextEditor::SetSelection(int nAnchor, int nCaret, bool bScroll)
{
    const int n = static_cast<int>(m_text.size());
    nAnchor = std::clamp(nAnchor, 0, n);
    nCaret = std::clamp(nCaret, 0, n);
    // A break of two characters is never split.
    auto whole = [&](int i) { return i > 0 && i < n && m_text[static_cast<std::size_t>(i) - 1] == L'\r' && m_text[static_cast<std::size_t>(i)] == L'\n' ? i + 1 : i; };
    // In "ab\r\ncd" position 3 lies inside the pair and becomes 4. A rich edit stores single "\r"
    // breaks, so nothing moves there.
    nAnchor = whole(nAnchor);
    nCaret = whole(nCaret);
    const bool bMoved = nAnchor != m_nAnchor || nCaret != m_nCaret;
    m_nAnchor = nAnchor;
    m_nCaret = nCaret;
    // Only a real move picks a new insertion format; setting the same selection again leaves
    // m_nInsertFmt alone. For a selection it is the format of its first character.
    if (bMoved && m_bRich) {
        // Text typed at a new place takes the format of the character before it.
        const int at = std::min(m_nAnchor, m_nCaret);
        if (m_nAnchor != m_nCaret)
            m_nInsertFmt = m_fmt[static_cast<std::size_t>(at)];
        else if (at > 0)
            m_nInsertFmt = m_fmt[static_cast<std::size_t>(at) - 1];
        else if (!m_fmt.empty())
            m_nInsertFmt = m_fmt[0];
    }
    if (bScroll)
        ScrollCaretIntoView();
    if (bMoved)
        Invalidate(true);
}

// Has to run after m_text, m_fmt and the selection agree again, because it lays the text out and
// then notifies the parent. EN_UPDATE goes out before EN_CHANGE.
void TextEditor::Changed()
{
    m_bLayoutDirty = true;
    m_bModified = true;
    Layout();
    UpdateScrollBars();
    Invalidate(true);
    if (SendsChangeNotifications()) {
        NotifyCommand(EN_UPDATE);
        NotifyCommand(EN_CHANGE);
    }
}

// Replaces the selected text and leaves the caret behind the new text. bByUser applies the case
// styles and the length limit, which text set by the program is not subject to. bCanUndo stores
// the old text for ApplyUndo. In a rich edit m_fmt must change by the same amounts as m_text,
// since the two are read with the same index.
void TextEditor::ReplaceSelection(std::wstring_view textIn, bool bCanUndo, bool bByUser)
{
    std::wstring text(textIn);
    if (m_bRich) {
        // One "\r" per break inside a rich edit.
        std::wstring folded;
        // Folds the breaks, so "a\r\nb\nc" becomes "a\rb\rc". ExternalText turns them back into
        // pairs.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            folded += text[i] == L'\n' ? L'\r' : text[i];
        }
        text = std::move(folded);
    } else if (!Multiline()) {
        // A single-line edit takes the text up to its first break.
        const auto br = text.find_first_of(L"\r\n");
        if (br != std::wstring::npos)
            text.resize(br);
    }
    const int from = SelStart(), to = SelEnd();
    if (bByUser) {
        const DWORD style = Style();
        if (style & ES_UPPERCASE)
            for (auto& c : text)
                c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        if (style & ES_LOWERCASE)
            for (auto& c : text)
                c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        // The selected characters are about to go, so they count as free: with a limit of 10, a
        // text of 10 and 3 selected there is room for 3. If the program has set a text longer than
        // the limit, the room can be negative and nothing is inserted, though the selection is
        // still removed.
        const int room = m_nLimit - (static_cast<int>(m_text.size()) - (to - from));
        if (static_cast<int>(text.size()) > room) {
            text.resize(static_cast<std::size_t>(std::max(0, room)));
            NotifyCommand(EN_MAXTEXT);
        }
    }
    // Nothing to remove and nothing to insert, so the undo text, the modified flag and the parent
    // are left alone.
    if (from == to && text.empty())
        return;
    // Undo keeps the whole former text and has one level, so each undoable edit overwrites the one
    // before.
    if (bCanUndo) {
        m_undoText = m_text;
        m_bCanUndo = true;
    }
    // Read before the erase below, which removes the entry: replacement text takes the format of
    // the first character it replaces.
    std::uint16_t fmt = m_nInsertFmt;
    if (m_bRich && from < to)
        fmt = m_fmt[static_cast<std::size_t>(from)];
    m_text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), text);
    if (m_bRich) {
        m_fmt.erase(m_fmt.begin() + from, m_fmt.begin() + to);
        m_fmt.insert(m_fmt.begin() + from, text.size(), fmt);
        m_nInsertFmt = fmt;
    }
    const int caret = from + static_cast<int>(text.size());
    // Set before Changed, so that the layout, the bars and a parent asking for the selection on
    // EN_CHANGE find positions that fit the new text.
    m_nAnchor = m_nCaret = caret;
    Changed();
    ScrollCaretIntoView();
}

// Selects everything and lets ReplaceSelection do the exchange, so breaks are folded or cut off as
// for other input. The caret, the scroll position and the flags are reset afterwards, because
// ReplaceSelection puts the caret at the end and Changed sets m_bModified.
void TextEditor::SetAllText(std::wstring_view text)
{
    m_nAnchor = 0;
    m_nCaret = static_cast<int>(m_text.size());
    if (m_bRich)
        m_nInsertFmt = 0;
    ReplaceSelection(text, false, false);
    m_nAnchor = m_nCaret = 0;
    m_nFirstLine = 0;
    m_nScrollX = 0;
    m_bModified = false;
    m_bCanUndo = false;
    UpdateScrollBars();
    Invalidate(true);
}

// Takes internal positions and returns the text as other programs expect it. The result can be
// longer than the range: in a rich edit the three characters "a\rb" come out as four. A reversed
// range gives an empty string.
std::wstring TextEditor::ExternalText(int nFrom, int nTo) const
{
    nFrom = std::clamp(nFrom, 0, static_cast<int>(m_text.size()));
    nTo = std::clamp(nTo, nFrom, static_cast<int>(m_text.size()));
    std::wstring out;
    for (int i = nFrom; i < nTo; ++i) {
        const wchar_t c = m_text[static_cast<std::size_t>(i)];
        if (m_bRich && c == L'\r')
            out += L"\r\n";
        else
            out += c;
    }
    return out;
}

// An empty selection leaves the clipboard as it was, and an edit with a password character copies
// nothing.
void TextEditor::Copy()
{
    if (SelStart() == SelEnd() || m_chPassword)
        return;
    plat::SetClipboardText(ExternalText(SelStart(), SelEnd()), m_hWnd);
}

void TextEditor::Paste()
{
    if (ReadOnly())
        return;
    if (auto text = plat::GetClipboardText()) {
        // Digits are picked out of the text, so pasting "12a3" inserts "123" instead of being
        // refused as a whole.
        if (Style() & ES_NUMBER)
            std::erase_if(*text, [](wchar_t c) { return !std::iswdigit(static_cast<wint_t>(c)); });
        ReplaceSelection(*text, true, true);
    }
}

// Exchanges the current text with the stored one, so a second undo brings back what the first took
// away. The stored text is moved out first because m_undoText is then overwritten.
// ReplaceSelection gets false for bCanUndo, as the undo text is already in place.
void TextEditor::ApplyUndo()
{
    if (!m_bCanUndo)
        return;
    std::wstring previous = std::move(m_undoText);
    m_undoText = m_text;
    m_nAnchor = 0;
    m_nCaret = static_cast<int>(m_text.size());
    ReplaceSelection(previous, false, false);
    m_bCanUndo = true;
}

// Steps back over anything that is not part of a word and then over the word itself. In "one, two"
// position 5 goes back to 3 and then to 0. Line breaks count as gaps and are crossed.
int TextEditor::WordStart(int i) const
{
    while (i > 0 && !IsWordChar(m_text[static_cast<std::size_t>(i) - 1]))
        --i;
    while (i > 0 && IsWordChar(m_text[static_cast<std::size_t>(i) - 1]))
        --i;
    return i;
}

// Steps over the rest of the word and the gap behind it, so in "one, two" position 0 goes to 5,
// the start of the next word. Unlike WordStart it stops in front of a line break.
int TextEditor::WordEnd(int i) const
{
    const int n = static_cast<int>(m_text.size());
    while (i < n && IsWordChar(m_text[static_cast<std::size_t>(i)]))
        ++i;
    while (i < n && !IsWordChar(m_text[static_cast<std::size_t>(i)]) && !BreakLength(i))
        ++i;
    return i;
}

void TextEditor::MoveCaret(int nIndex, bool bExtend) { SetSelection(bExtend ? m_nAnchor : nIndex, nIndex); }

// Handles the keys that move or delete, and the Ctrl commands; text itself arrives in OnChar. The
// line reference is taken from a fresh layout and must not be used after an edit or a scroll has
// rebuilt m_lines.
void TextEditor::OnKeyDown(UINT nKey)
{
    const bool bShift = GetKeyState(VK_SHIFT) < 0;
    const bool bCtrl = GetKeyState(VK_CONTROL) < 0;
    Layout();
    const int n = static_cast<int>(m_text.size());
    const int nLine = LineOf(m_nCaret);
    const Line& line = m_lines[static_cast<std::size_t>(nLine)];
    // Moves by lines while keeping the horizontal pixel position, not the character count, so the
    // caret goes straight up or down in a proportional font. The target is clamped to the first
    // and last line.
    auto moveVertically = [&](int nLines) {
        const int target = std::clamp(nLine + nLines, 0, static_cast<int>(m_lines.size()) - 1);
        POINT pt = PosOfChar(m_nCaret);
        const Line& dest = m_lines[static_cast<std::size_t>(target)];
        const std::vector<int> x = Offsets(dest);
        const RECT rc = TextRect();
        // Takes off the margin and scroll offset that PosOfChar put in, which leaves the distance
        // from the line start, the same measure Offsets uses.
        const int px = pt.x - rc.left + m_nScrollX;
        int best = dest.nEnd;
        for (std::size_t i = 0; i + 1 < x.size(); ++i)
            if (px < (x[i] + x[i + 1]) / 2) {
                best = dest.nStart + static_cast<int>(i);
                break;
            }
        MoveCaret(best, bShift);
    };
    switch (nKey) {
    case VK_LEFT:
        // Without Shift an arrow key first collapses a selection to the end it points at and goes
        // no further.
        if (!bShift && SelStart() != SelEnd())
            MoveCaret(SelStart(), false);
        else if (bCtrl)
            MoveCaret(WordStart(m_nCaret), bShift);
        else if (m_nCaret > 0)
            MoveCaret(m_nCaret - (m_nCaret >= 2 && BreakLength(m_nCaret - 2) == 2 ? 2 : 1), bShift);
        break;
    case VK_RIGHT:
        if (!bShift && SelStart() != SelEnd())
            MoveCaret(SelEnd(), false);
        else if (bCtrl)
            MoveCaret(WordEnd(m_nCaret), bShift);
        else if (m_nCaret < n)
            MoveCaret(m_nCaret + std::max(1, BreakLength(m_nCaret)), bShift);
        break;
    // In a single-line edit Up and Down act as Left and Right.
    case VK_UP:
        if (Multiline())
            moveVertically(-1);
        else
            OnKeyDown(VK_LEFT);
        break;
    case VK_DOWN:
        if (Multiline())
            moveVertically(1);
        else
            OnKeyDown(VK_RIGHT);
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        const RECT rc = TextRect();
        // The page is measured with the height of the caret's line and is at least one line, so
        // the keys work in a very low window too.
        const int page = std::max(1, static_cast<int>((rc.bottom - rc.top) / std::max(1, line.nHeight)));
        if (Multiline())
            moveVertically(nKey == VK_PRIOR ? -page : page);
        break;
    }
    case VK_HOME:
        MoveCaret(bCtrl ? 0 : line.nStart, bShift);
        break;
    // The end of a wrapped line lies before its hidden trailing spaces, since nEnd leaves them
    // out.
    case VK_END:
        MoveCaret(bCtrl ? n : line.nEnd, bShift);
        break;
    case VK_DELETE:
        if (ReadOnly())
            break;
        // Shift+Delete is the older key for cutting.
        if (bShift) {
            Copy();
            ReplaceSelection(L"", true, true);
        } else if (SelStart() != SelEnd()) {
            ReplaceSelection(L"", true, true);
        } else if (m_nCaret < n) {
            // The character after the caret, or a whole break, is selected by moving the anchor
            // alone, and is then removed as a selection.
            m_nAnchor = m_nCaret + std::max(1, BreakLength(m_nCaret));
            ReplaceSelection(L"", true, true);
        }
        break;
    case VK_INSERT:
        if (bCtrl)
            Copy();
        else if (bShift)
            Paste();
        break;
    default:
        // Letter keys have the virtual key codes of their capital letters, so the cases below hold
        // with or without Shift.
        if (!bCtrl)
            break;
        switch (nKey) {
        case 'C': Copy(); break;
        case 'X':
            if (!ReadOnly()) {
                Copy();
                ReplaceSelection(L"", true, true);
            }
            break;
        case 'V': Paste(); break;
        case 'A': SetSelection(0, n); break;
        case 'Z':
            if (!ReadOnly())
                ApplyUndo();
            break;
        default: break;
        }
        break;
    }
}

// Takes the characters Windows makes from the key presses. Control codes are sorted out first, so
// only printable ones reach the last line.
void TextEditor::OnChar(wchar_t ch)
{
    if (ReadOnly())
        return;
    if (GetKeyState(VK_CONTROL) < 0 && ch < 0x20 && ch != L'\r' && ch != L'\t')
        return; // Ctrl+letters are commands, handled with the key
    // Backspace removes the selection if there is one, otherwise the character or the whole break
    // before the caret.
    if (ch == 0x08) {
        if (SelStart() != SelEnd()) {
            ReplaceSelection(L"", true, true);
        } else if (m_nCaret > 0) {
            m_nAnchor = m_nCaret - (m_nCaret >= 2 && BreakLength(m_nCaret - 2) == 2 ? 2 : 1);
            ReplaceSelection(L"", true, true);
        }
        return;
    }
    // Enter is inserted as a pair in both kinds of edit; ReplaceSelection folds it to "\r" in a
    // rich one. A single-line edit ignores it.
    if (ch == L'\r' || ch == L'\n') {
        if (Multiline())
            ReplaceSelection(L"\r\n", true, true);
        return;
    }
    if (ch == L'\t') {
        if (Multiline())
            ReplaceSelection(L"\t", true, true);
        return;
    }
    if (ch < 0x20)
        return;
    if ((Style() & ES_NUMBER) && !std::iswdigit(static_cast<wint_t>(ch)))
        return;
    ReplaceSelection(std::wstring(1, ch), true, true);
}

// Answers the dialog manager, which may ask without a message. pMsg is then null and a multi-line
// edit reports that it wants all keys.
UINT TextEditor::DlgCode(const MSG* pMsg) const
{
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (Multiline()) {
        code |= DLGC_WANTALLKEYS;
        // Tab and Esc still go to the dialog, and Enter too unless the edit wants it.
        if (pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR)) {
            const WPARAM k = pMsg->wParam;
            if (k == VK_TAB || k == VK_ESCAPE || (k == VK_RETURN && !(Style() & ES_WANTRETURN)))
                code &= ~DLGC_WANTALLKEYS;
        }
    }
    return code;
}

void TextEditor::OnScroll(UINT nMsg, int nCode)
{
    Layout();
    if (nMsg == WM_VSCROLL) {
        const RECT rc = TextRect();
        // The page is taken from the height of the first line of the text; lines of a rich edit
        // may differ, so there it is an estimate.
        const int page = std::max(1, static_cast<int>((rc.bottom - rc.top) / std::max(1, m_lines.front().nHeight)));
        if (int first = 0; ScrollRequestPos(m_hWnd, SB_VERT, nCode, m_nFirstLine, 1, page, static_cast<int>(m_lines.size()) - 1, first))
            ScrollToLine(first);
        return;
    }
    const RECT rc = TextRect();
    const int step = std::max(1, m_formats[0].font->Metrics().aveCharWidth);
    int x = 0;
    if (!ScrollRequestPos(m_hWnd, SB_HORZ, nCode, m_nScrollX, step, rc.right - rc.left, m_nScrollX, x))
        return;
    m_nScrollX = std::max(0, x);
    UpdateScrollBars();
    Invalidate(true);
}

// Draws one line from the positions in Offsets: first the highlight behind the selected part, then
// the text over it with a transparent background. x0 is the left edge of the line after horizontal
// scrolling.
void TextEditor::PaintLine(HDC hdc, const Line& line, int y, int x0, bool bShowSel, const RECT& rcText)
{
    const std::vector<int> x = Offsets(line);
    // The selection is cut to this line, and selFrom >= selTo means that no part of it lies here.
    const int selFrom = std::max(SelStart(), line.nStart), selTo = std::min(SelEnd(), line.nEnd);
    const bool bDisabled = !Enabled();
    if (bShowSel && selFrom < selTo)
        Fill(hdc, RECT{x0 + x[static_cast<std::size_t>(selFrom - line.nStart)], y, x0 + x[static_cast<std::size_t>(selTo - line.nStart)], y + line.nHeight},
             GetSysColor(COLOR_HIGHLIGHT));
    // Runs of one format and one selection state, split at tabs.
    int i = line.nStart;
    while (i < line.nEnd) {
        const std::uint16_t f = m_bRich ? m_fmt[static_cast<std::size_t>(i)] : 0;
        const bool bSel = bShowSel && i >= SelStart() && i < SelEnd();
        int j = i;
        // A run ends where the format or the selection state changes, or at a tab. In "ab\tcd"
        // with only the "b" selected the runs are "a", "b" and "cd". Behind a password character
        // tabs are drawn like any other position.
        while (j < line.nEnd && (m_bRich ? m_fmt[static_cast<std::size_t>(j)] : 0) == f &&
               (bShowSel && j >= SelStart() && j < SelEnd()) == bSel && (m_chPassword || m_text[static_cast<std::size_t>(j)] != L'\t'))
            ++j;
        // A tab has no glyph to draw; its width is already in the positions, and the highlight is
        // filled above.
        if (j == i) { // a tab
            ++i;
            continue;
        }
        const FormatSlot& slot = m_formats[f];
        COLORREF color = slot.format.bAutoColor ? (m_bRich ? GetSysColor(COLOR_WINDOWTEXT) : ::GetTextColor(hdc)) : slot.format.clrText;
        // The later choice wins: grey of a disabled control replaces the format's colour, and the
        // highlight colour replaces both.
        if (bDisabled)
            color = GetSysColor(COLOR_GRAYTEXT);
        if (bSel)
            color = GetSysColor(COLOR_HIGHLIGHTTEXT);
        const std::wstring run = m_chPassword ? std::wstring(static_cast<std::size_t>(j - i), m_chPassword)
                                              : m_text.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(j - i));
        const int px = x0 + x[static_cast<std::size_t>(i - line.nStart)];
        // Runs wholly outside the text rectangle are skipped. Runs of different fonts share one
        // baseline: in a line with an ascent of 20, a font with an ascent of 12 is drawn 8 pixels
        // lower.
        if (px < rcText.right && x0 + x[static_cast<std::size_t>(j - line.nStart)] > rcText.left) {
            ::SelectObject(hdc, slot.hFont);
            ::SetTextColor(hdc, color);
            ::TextOutW(hdc, px, y + line.nAscent - slot.font->Metrics().ascent, run.c_str(), static_cast<int>(run.size()));
        }
        i = j;
    }
}

void TextEditor::Paint()
{
    Layout();
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    const RECT rcClient = ClientRect();
    if (m_bRich) {
        const COLORREF back = m_bUseSysBack ? GetSysColor(Enabled() ? COLOR_WINDOW : COLOR_3DFACE) : m_clrBack;
        Fill(hdc, rcClient, back);
        ::SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    } else {
        // A read-only or disabled edit asks its parent for colours as a static control does, which
        // is what the Windows edit control does too.
        const HBRUSH hBrush = AskColors(hdc, ReadOnly() || !Enabled() ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        if (hBrush)
            ::FillRect(hdc, &rcClient, hBrush);
    }
    const RECT rc = TextRect();
    // The restore below undoes the clipping and deselects the slot fonts, which must not stay
    // selected in a DC when they are deleted.
    const int saved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
    ::SetBkMode(hdc, TRANSPARENT);
    // Without the focus the selection shows only if the window has ES_NOHIDESEL and m_bHideSel is
    // not set.
    const bool bShowSel = Focused() ? true : !m_bHideSel && (Style() & ES_NOHIDESEL);
    const int x0 = rc.left - m_nScrollX;
    if (!m_lines.empty()) {
        const std::size_t first = static_cast<std::size_t>(std::min<int>(m_nFirstLine, static_cast<int>(m_lines.size()) - 1));
        for (std::size_t i = first; i < m_lines.size(); ++i) {
            const Line& line = m_lines[i];
            int y = rc.top + line.nTop - m_lines[first].nTop;
            if (!Multiline())
                y = rc.top + (rc.bottom - rc.top - line.nHeight) / 2;
            if (y >= rc.bottom)
                break;
            PaintLine(hdc, line, y, x0, bShowSel, rc);
        }
        // The caret is painted as a line together with the text, so each caret or focus change has
        // to invalidate the window to show.
        if (Focused()) {
            const POINT pt = PosOfChar(m_nCaret);
            const Line& line = m_lines[static_cast<std::size_t>(LineOf(m_nCaret))];
            VLine(hdc, pt.x, pt.y, pt.y + line.nHeight, GetSysColor(COLOR_WINDOWTEXT));
        }
    }
    ::RestoreDC(hdc, saved);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT TextEditor::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The name in the creation data can be a resource number instead of a pointer, and such a
        // value must not be read as a string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            SetAllText(cs->lpszName);
        return 0;
    }
    case WM_PAINT:
        Paint();
        return 0;
    // Reports the background as erased, since Paint fills the client area itself and a separate
    // erase would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        Reformat();
        ScrollCaretIntoView();
        return 0;
    case WM_SETTEXT:
        SetAllText(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
        if (!m_bRich) {
            NotifyCommand(EN_UPDATE);
            NotifyCommand(EN_CHANGE);
        }
        return TRUE;
    case WM_GETTEXT:
        return CopyTextOut(ExternalText(0, static_cast<int>(m_text.size())), reinterpret_cast<LPWSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH:
        // Counts the text in its external form, so that a buffer of this size plus the null holds
        // what WM_GETTEXT delivers, with both characters of each break.
        return static_cast<LRESULT>(ExternalText(0, static_cast<int>(m_text.size())).size());
    case WM_GETDLGCODE:
        return DlgCode(reinterpret_cast<const MSG*>(lParam));
    case WM_SETFOCUS:
        Invalidate(true);
        NotifyCommand(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_bSelecting = false;
        Invalidate(true);
        NotifyCommand(EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<wchar_t>(wParam));
        return 0;
    // The mouse is captured so that a drag goes on outside the window. With Shift held, the anchor
    // stays and the click extends the selection.
    case WM_LBUTTONDOWN: {
        if (!Focused())
            ::SetFocus(m_hWnd);
        ::SetCapture(m_hWnd);
        m_bSelecting = true;
        const int at = CharAtPoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        MoveCaret(at, (wParam & MK_SHIFT) != 0);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const int at = CharAtPoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        const int n = static_cast<int>(m_text.size());
        // Grows from the click in both directions over word characters, so a click in the middle
        // of "foo" selects 0 to 3. Between two characters that are not part of a word the
        // selection stays empty.
        int from = at, to = at;
        while (from > 0 && IsWordChar(m_text[static_cast<std::size_t>(from) - 1]))
            --from;
        while (to < n && IsWordChar(m_text[static_cast<std::size_t>(to)]))
            ++to;
        SetSelection(from, to);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_bSelecting && (wParam & MK_LBUTTON))
            MoveCaret(CharAtPoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
        return 0;
    case WM_LBUTTONUP:
        if (m_bSelecting) {
            // Cleared before the release, which itself sends WM_CAPTURECHANGED.
            m_bSelecting = false;
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        m_bSelecting = false;
        return 0;
    case WM_MOUSEWHEEL:
        if (Multiline() && m_bWantVScroll) {
            ScrollToLine(m_nFirstLine - WheelLines(wParam));
            return 0;
        }
        return Control::Proc(nMsg, wParam, lParam);
    case WM_VSCROLL:
    case WM_HSCROLL:
        // lParam is null when the message comes from the window's own bars; a scroll bar control
        // would pass its handle.
        if (!lParam)
            OnScroll(nMsg, LOWORD(wParam));
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_CUT:
        if (!ReadOnly()) {
            Copy();
            ReplaceSelection(L"", true, true);
        }
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        if (!ReadOnly())
            ReplaceSelection(L"", true, true);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        ApplyUndo();
        return TRUE;
    case EM_CANUNDO:
        return m_bCanUndo;
    case EM_EMPTYUNDOBUFFER:
        m_bCanUndo = false;
        m_undoText.clear();
        return 0;
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(SelStart());
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(SelEnd());
        // The return value has only 16 bits for each end, so positions beyond 65535 are capped
        // there, while the pointers receive them in full.
        return MAKELRESULT(std::min(SelStart(), 0xFFFF), std::min(SelEnd(), 0xFFFF));
    case EM_SETSEL: {
        const int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
        const int n = static_cast<int>(m_text.size());
        // A start of -1 removes the selection, and a negative end stands for the end of the text,
        // so 0 and -1 select everything. Neither case scrolls; EM_SCROLLCARET does that.
        if (start == -1) {
            SetSelection(m_nCaret, m_nCaret, false); // no selection; the caret stays
        } else {
            SetSelection(start, end < 0 ? n : end, false);
        }
        return 0;
    }
    case EM_REPLACESEL:
        // Counts as an edit by the program, so neither the length limit nor the case styles apply.
        // wParam decides whether it can be undone.
        ReplaceSelection(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"", wParam != 0, false);
        return 0;
    case EM_SCROLLCARET:
        ScrollCaretIntoView();
        return TRUE;
    case EM_LINESCROLL:
        if (!Multiline())
            return FALSE;
        // lParam is a number of lines and wParam a number of average character widths; both are
        // relative and may be negative.
        ScrollToLine(m_nFirstLine + static_cast<int>(lParam));
        if (wParam) {
            m_nScrollX = std::max(0, m_nScrollX + static_cast<int>(wParam) * std::max(1, m_formats[0].font->Metrics().aveCharWidth));
            Invalidate(true);
        }
        return TRUE;
    case EM_GETFIRSTVISIBLELINE:
        return Multiline() ? m_nFirstLine : 0;
    case EM_GETLINECOUNT:
        return LineCount();
    case EM_LINEINDEX: {
        Layout();
        // Line -1 stands for the line with the caret, and a line that does not exist gives -1.
        const int nLine = static_cast<int>(wParam) == -1 ? LineOf(m_nCaret) : static_cast<int>(wParam);
        return nLine >= 0 && nLine < static_cast<int>(m_lines.size()) ? m_lines[static_cast<std::size_t>(nLine)].nStart : -1;
    }
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
        // wParam goes through int first, so that a 32-bit -1 passed in it stays negative in a
        // 64-bit build and selects the caret's line.
        const int at = static_cast<int>(nMsg == EM_EXLINEFROMCHAR ? lParam : static_cast<LPARAM>(static_cast<int>(wParam)));
        return LineOf(at < 0 ? m_nCaret : at);
    }
    case EM_LINELENGTH: {
        Layout();
        // wParam is a character index, not a line number. The length leaves out the break and the
        // hidden spaces of a wrapped line.
        const int at = static_cast<int>(wParam);
        const Line& line = m_lines[static_cast<std::size_t>(LineOf(at < 0 ? m_nCaret : at))];
        return line.nEnd - line.nStart;
    }
    case EM_GETLINE: {
        Layout();
        const int nLine = static_cast<int>(wParam);
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!buffer || nLine < 0 || nLine >= static_cast<int>(m_lines.size()))
            return 0;
        // The buffer's first character holds its size, as the message defines it.
        const int room = static_cast<int>(buffer[0]);
        const Line& line = m_lines[static_cast<std::size_t>(nLine)];
        // With room for 4 and a line of 10 characters, 4 are copied. No terminating null is
        // written, so the caller has to go by the returned count.
        const int n = std::min(room, line.nEnd - line.nStart);
        std::wmemcpy(buffer, m_text.data() + line.nStart, static_cast<std::size_t>(std::max(0, n)));
        return std::max(0, n);
    }
    case EM_SETREADONLY: {
        const DWORD style = Style();
        ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~static_cast<DWORD>(ES_READONLY)));
        Invalidate(true);
        return TRUE;
    }
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
        const LPARAM n = nMsg == EM_EXLIMITTEXT ? lParam : static_cast<LPARAM>(wParam);
        // Zero or less lifts the limit to the largest value used here. A text that is already
        // longer is not shortened; only further input by the user is held back.
        m_nLimit = n > 0 ? static_cast<int>(std::min<LPARAM>(n, 0x7FFFFFFE)) : (m_bRich ? 0x7FFFFFFE : 0x7FFFFFFE);
        return 0;
    }
    case EM_GETLIMITTEXT:
        return m_nLimit;
    case EM_GETMODIFY:
        return m_bModified;
    case EM_SETMODIFY:
        m_bModified = wParam != 0;
        return 0;
    case EM_SETPASSWORDCHAR:
        m_chPassword = static_cast<wchar_t>(wParam);
        // The password character changes the width of each position, so the text must be laid out
        // again. Setting it to 0 shows the real characters.
        Reformat();
        return 0;
    case EM_GETPASSWORDCHAR:
        return m_chPassword;
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = TextRect();
        return 0;
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

} // namespace plat::ctl
