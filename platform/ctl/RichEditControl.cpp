// The rich edit class (RichEdit20W): the text engine with a character format per character,
// read-only use, selections by character range, EM_SELECTIONTYPE and the copy of the selection.
// Line numbers are those of the lines as wrapped in the window.
#include "platform/ctl/TextEditor.h"
#include "platform/ctl/richedit.h"
#include "platform/wnd/SysColors.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>

namespace plat::ctl {
namespace {

constexpr int kTwipsPerPixel = 15; // 1440 twips per inch at 96 pixels per inch

// Takes over only the attributes whose mask bit is set, so a call that sets the colour leaves
// weight, size and face as they were.
void Merge(CharFormat& f, const CHARFORMATW& cf)
{
    const DWORD m = cf.dwMask, e = cf.dwEffects;
    if (m & CFM_BOLD)
        f.bBold = (e & CFE_BOLD) != 0;
    if (m & CFM_ITALIC)
        f.bItalic = (e & CFE_ITALIC) != 0;
    if (m & CFM_UNDERLINE)
        f.bUnderline = (e & CFE_UNDERLINE) != 0;
    if (m & CFM_STRIKEOUT)
        f.bStrikeOut = (e & CFE_STRIKEOUT) != 0;
    if (m & CFM_COLOR) {
        f.bAutoColor = (e & CFE_AUTOCOLOR) != 0;
        f.clrText = cf.crTextColor;
    }
    // Rounds twips to the nearest pixel: 200 gives (200 + 7) / 15 = 13, and 5 would give 0 but is
    // raised to 1. A height of zero or less is ignored.
    if ((m & CFM_SIZE) && cf.yHeight > 0)
        f.nHeight = std::max(1, static_cast<int>((cf.yHeight + kTwipsPerPixel / 2) / kTwipsPerPixel));
    // An empty name keeps the old face. The length is bounded because a name may fill the array
    // without a terminator.
    if ((m & CFM_FACE) && cf.szFaceName[0]) {
        f.strFace.assign(cf.szFaceName, wcsnlen(cf.szFaceName, LF_FACESIZE));
        f.nPitchAndFamily = cf.bPitchAndFamily;
    }
    if (m & CFM_CHARSET)
        f.nCharSet = cf.bCharSet;
    // wWeight exists only in the larger structure, so the size is checked before the cast. Coming
    // last, the weight wins over CFM_BOLD when both are given; from 600 up it counts as bold.
    if (cf.cbSize >= sizeof(CHARFORMAT2W) && (m & CFM_WEIGHT))
        f.bBold = static_cast<const CHARFORMAT2W&>(cf).wWeight >= FW_SEMIBOLD;
}

// The reverse of Merge. All fields are filled whatever dwMask says; the mask tells the caller
// which of them hold for the whole range described.
void Describe(const CharFormat& f, DWORD dwMask, CHARFORMATW& cf)
{
    const UINT cbSize = cf.cbSize;
    cf.dwMask = dwMask;
    cf.dwEffects = (f.bBold ? CFE_BOLD : 0) | (f.bItalic ? CFE_ITALIC : 0) | (f.bUnderline ? CFE_UNDERLINE : 0) |
                   (f.bStrikeOut ? CFE_STRIKEOUT : 0) | (f.bAutoColor ? CFE_AUTOCOLOR : 0);
    // Whole pixels are stored, so a height set as 200 twips is kept as 13 pixels and read back as
    // 195.
    cf.yHeight = f.nHeight * kTwipsPerPixel;
    cf.yOffset = 0;
    // An automatic colour is reported as the current window text colour, together with
    // CFE_AUTOCOLOR.
    cf.crTextColor = f.bAutoColor ? GetSysColor(COLOR_WINDOWTEXT) : f.clrText;
    cf.bCharSet = f.nCharSet;
    cf.bPitchAndFamily = f.nPitchAndFamily;
    std::wmemset(cf.szFaceName, 0, LF_FACESIZE);
    std::wmemcpy(cf.szFaceName, f.strFace.data(), std::min<std::size_t>(f.strFace.size(), LF_FACESIZE - 1));
    if (cbSize >= sizeof(CHARFORMAT2W)) {
        auto& cf2 = static_cast<CHARFORMAT2W&>(cf);
        cf2.wWeight = static_cast<WORD>(f.bBold ? FW_BOLD : FW_NORMAL);
        cf2.dwMask |= CFM_WEIGHT & dwMask;
    }
}

// The mask bits of the attributes in which two formats differ.
DWORD Differences(const CharFormat& a, const CharFormat& b)
{
    DWORD d = 0;
    // Bold and weight are one flag here, so they differ together.
    if (a.bBold != b.bBold)
        d |= CFM_BOLD | CFM_WEIGHT;
    if (a.bItalic != b.bItalic)
        d |= CFM_ITALIC;
    if (a.bUnderline != b.bUnderline)
        d |= CFM_UNDERLINE;
    if (a.bStrikeOut != b.bStrikeOut)
        d |= CFM_STRIKEOUT;
    // The stored colour has no effect while the automatic one is in use, so two automatic formats
    // are equal even if their clrText differs.
    if (a.bAutoColor != b.bAutoColor || (!a.bAutoColor && a.clrText != b.clrText))
        d |= CFM_COLOR;
    if (a.nHeight != b.nHeight)
        d |= CFM_SIZE;
    if (a.strFace != b.strFace)
        d |= CFM_FACE;
    if (a.nCharSet != b.nCharSet)
        d |= CFM_CHARSET;
    return d;
}

constexpr DWORD kFullMask = CFM_ALL | CFM_WEIGHT;

// Adds the rich edit messages and character formats to TextEditor. Each character has an index in
// m_fmt that points into the table m_formats; entry 0 is the default format, and m_nInsertFmt is
// the index for text typed next.
class RichEdit : public TextEditor {
public:
    explicit RichEdit(HWND hWnd) : TextEditor(hWnd, true) {}
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    bool SendsChangeNotifications() const override { return (m_dwEventMask & ENM_CHANGE) != 0; }
    BOOL SetCharFormat(UINT nFlags, const CHARFORMATW& cf);
    void GetCharFormat(bool bSelection, CHARFORMATW& cf) const;
};

BOOL RichEdit::SetCharFormat(UINT nFlags, const CHARFORMATW& cf)
{
    // The size tells which of the two structures the caller passed, and Merge relies on it before
    // reading the larger one's fields.
    if (cf.cbSize != sizeof(CHARFORMATW) && cf.cbSize != sizeof(CHARFORMAT2W))
        return FALSE;
    // SCF_DEFAULT is zero, so it can't be tested as a bit like the other flags.
    if (nFlags == SCF_DEFAULT) {
        // The default format changes for the text written in it, and for what is typed in it.
        CharFormat f = m_formats[0].format;
        Merge(f, cf);
        SetDefaultFormat(f);
        Reformat();
        return TRUE;
    }
    int from = SelStart(), to = SelEnd();
    if (nFlags & SCF_ALL) {
        from = 0;
        to = static_cast<int>(m_text.size());
    } else if ((nFlags & SCF_WORD) && from == to) {
        // Widens an empty selection to the word around the caret: in "ab cd" with the caret at 4
        // the range becomes 3 to 5. With no letter or digit on either side it stays empty, and
        // only the insertion format changes.
        const int n = static_cast<int>(m_text.size());
        while (from > 0 && std::iswalnum(static_cast<wint_t>(m_text[static_cast<std::size_t>(from) - 1])))
            --from;
        while (to < n && std::iswalnum(static_cast<wint_t>(m_text[static_cast<std::size_t>(to)])))
            ++to;
    }
    // Remembers the new index for each old one, so a long range with three formats needs three
    // merges, not one for each character.
    std::map<std::uint16_t, std::uint16_t> changed;
    auto convert = [&](std::uint16_t old) {
        auto it = changed.find(old);
        if (it != changed.end())
            return it->second;
        // Works on a copy, because characters outside the range may share the old entry and must
        // keep their look.
        CharFormat f = m_formats[old].format;
        Merge(f, cf);
        const std::uint16_t idx = Intern(f);
        changed.emplace(old, idx);
        return idx;
    };
    for (int i = from; i < to; ++i)
        m_fmt[static_cast<std::size_t>(i)] = convert(m_fmt[static_cast<std::size_t>(i)]);
    // An empty selection sets the format of what is typed there; SCF_ALL sets it too.
    if (from == to || (nFlags & SCF_ALL))
        m_nInsertFmt = convert(m_nInsertFmt);
    // Size and face affect where lines wrap, so the layout is made anew after the change.
    Reformat();
    return TRUE;
}

void RichEdit::GetCharFormat(bool bSelection, CHARFORMATW& cf) const
{
    if (!bSelection) {
        Describe(m_formats[0].format, kFullMask, cf);
        return;
    }
    const int from = SelStart(), to = SelEnd();
    if (from == to) {
        Describe(m_formats[m_nInsertFmt].format, kFullMask, cf);
        return;
    }
    const CharFormat& first = FormatAt(from);
    // Starts with all attributes and strikes out those in which a later character differs from the
    // first. If the second of two characters is bold and the first is not, CFM_BOLD and CFM_WEIGHT
    // drop out, while the values reported are still those of the first.
    DWORD mask = kFullMask;
    for (int i = from + 1; i < to; ++i)
        mask &= ~Differences(first, FormatAt(i));
    Describe(first, mask, cf);
}

LRESULT RichEdit::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case EM_EXGETSEL:
        if (auto* cr = reinterpret_cast<CHARRANGE*>(lParam)) {
            cr->cpMin = SelStart();
            cr->cpMax = SelEnd();
        }
        return 0;
    case EM_EXSETSEL: {
        const auto* cr = reinterpret_cast<const CHARRANGE*>(lParam);
        if (!cr)
            return SelEnd();
        // The rich edit's own rule: (0, -1) selects everything; a negative start puts the caret
        // at the end of the text, which is how text is appended.
        const int n = static_cast<int>(m_text.size());
        if (cr->cpMin < 0)
            SetSelection(n, n, false);
        else
            SetSelection(cr->cpMin, cr->cpMax < 0 ? n : cr->cpMax, false);
        return SelEnd();
    }
    case EM_SETSEL: {
        const int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
        const int n = static_cast<int>(m_text.size());
        if (start < 0)
            SetSelection(n, n, false);
        else
            SetSelection(start, end < 0 ? n : end, false);
        return SelEnd();
    }
    case EM_GETSELTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        const int n = SelEnd() - SelStart();
        // The message carries no buffer size: the caller must provide room for the selection and a
        // terminator. A null buffer just asks for the length.
        if (buffer) {
            std::wmemcpy(buffer, m_text.data() + SelStart(), static_cast<std::size_t>(n));
            buffer[n] = 0;
        }
        return n;
    }
    case EM_SELECTIONTYPE: {
        const int n = SelEnd() - SelStart();
        return n == 0 ? SEL_EMPTY : SEL_TEXT | (n > 1 ? SEL_MULTICHAR : 0);
    }
    case EM_SETCHARFORMAT:
        return lParam ? SetCharFormat(static_cast<UINT>(wParam), *reinterpret_cast<const CHARFORMATW*>(lParam)) : FALSE;
    case EM_GETCHARFORMAT: {
        auto* cf = reinterpret_cast<CHARFORMATW*>(lParam);
        if (!cf || (cf->cbSize != sizeof(CHARFORMATW) && cf->cbSize != sizeof(CHARFORMAT2W)))
            return 0;
        // Any value other than exactly SCF_SELECTION asks for the default format.
        GetCharFormat(wParam == SCF_SELECTION, *cf);
        return cf->dwMask;
    }
    case EM_SETBKGNDCOLOR: {
        // While the system colour is in use, the answer is that colour and not the stored
        // m_clrBack.
        const COLORREF old = m_bUseSysBack ? GetSysColor(COLOR_WINDOW) : m_clrBack;
        m_bUseSysBack = wParam != 0;
        m_clrBack = static_cast<COLORREF>(lParam);
        Invalidate(true);
        return static_cast<LRESULT>(old);
    }
    case EM_HIDESELECTION:
        m_bHideSel = wParam != 0;
        Invalidate(true);
        return 0;
    case EM_GETTEXTRANGE: {
        auto* tr = reinterpret_cast<TEXTRANGEW*>(lParam);
        if (!tr || !tr->lpstrText)
            return 0;
        const int n = static_cast<int>(m_text.size());
        // Both ends are forced into the text and a negative end means its end: in 10 characters, 8
        // to 20 gives 2 characters. An end before the start gives an empty string.
        const int from = std::clamp(static_cast<int>(tr->chrg.cpMin), 0, n);
        const int to = tr->chrg.cpMax < 0 ? n : std::clamp(static_cast<int>(tr->chrg.cpMax), from, n);
        std::wmemcpy(tr->lpstrText, m_text.data() + from, static_cast<std::size_t>(to - from));
        tr->lpstrText[to - from] = 0;
        return to - from;
    }
    case EM_SETEVENTMASK: {
        const DWORD old = m_dwEventMask;
        m_dwEventMask = static_cast<DWORD>(lParam);
        return static_cast<LRESULT>(old);
    }
    case EM_GETEVENTMASK:
        return static_cast<LRESULT>(m_dwEventMask);
    case EM_GETTEXTLENGTHEX: {
        const auto* gt = reinterpret_cast<const GETTEXTLENGTHEX*>(wParam);
        const int n = static_cast<int>(m_text.size());
        // A line break counts as a single '\r' in the plain length, so the CRLF length adds one
        // for each: "a\rb" gives 4 instead of 3.
        if (gt && (gt->flags & GTL_USECRLF))
            return n + static_cast<int>(std::count(m_text.begin(), m_text.end(), L'\r'));
        return n;
    }
    default:
        return TextEditor::Proc(nMsg, wParam, lParam);
    }
}

} // namespace

LRESULT RichEditClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<RichEdit>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl
