// The tab strip: layout in the strip frame, painting turned for vertical strips, the scroll
// buttons with their auto-repeat, the notifications and the visual style's button pictures.
#include "controls/CustomTabCtrl.h"

#include "core/ColorFont.h"
#include "platform/base/chinatime.h"

#include <algorithm>
#include <cwchar>
#include <new>

namespace {

constexpr LPCWSTR kTabClass = L"CCustomTabCtrl";
// InsertItem refuses longer captions and Notify copies at most this many characters into a zeroed
// structure, so szText must have room for one more as its terminator.
constexpr int kMaxText = 29;
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatTick = 100;  // ms between timer ticks while a button is held
// OnTimer needs more than this since the last step, so with ticks 100 ms apart those at about 100
// and 200 ms pass unused and the one at about 300 ms scrolls.
constexpr DWORD kRepeatStep = 249; // ms that must pass between two steps

// The visual style's SPIN parts and the properties read of them.
constexpr int SPNP_UPHORZ = 3;   // the right-pointing button
constexpr int SPNP_DOWNHORZ = 4; // the left-pointing button
constexpr int TMT_BGTYPE = 4001;
constexpr int TMT_IMAGECOUNT = 2401;
constexpr int TMT_IMAGEFILE = 3001;
constexpr int TMT_IMAGELAYOUT = 4011;
constexpr int TMT_SIZINGMARGINS = 3601;
constexpr int TMT_GLYPHTYPE = 4012;
constexpr int TMT_GLYPHTRANSPARENTCOLOR = 3820;
constexpr int TMT_GLYPHIMAGEFILE = 3008;
constexpr int TMT_GLYPHTEXTCOLOR = 3819;

// Six 8 x 7 glyphs side by side (bar and left triangle, left triangle, right triangle, right
// triangle and bar, cross, block); a 0 bit is a glyph pixel.
constexpr BYTE kGlyphBits[7][6] = {
    {0xBD, 0xFB, 0xDF, 0xBD, 0x3C, 0x00}, {0xB9, 0xF3, 0xCF, 0x9D, 0x99, 0x00}, {0xB1, 0xE3, 0xC7, 0x8D, 0xC3, 0x00},
    {0xA3, 0xC7, 0xE3, 0xC5, 0xE7, 0x00}, {0xB1, 0xE3, 0xC7, 0x8D, 0xC3, 0x00}, {0xB9, 0xF3, 0xCF, 0x9D, 0x99, 0x00},
    {0xBD, 0xFB, 0xDF, 0xBD, 0x3C, 0x00},
};
constexpr int kGlyphBack = 1;
constexpr int kGlyphForward = 2;

LOGFONT DefaultFont()
{
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = 2;
    lf.lfClipPrecision = 1;
    std::wcscpy(lf.lfFaceName, L"Microsoft Sans Serif");
    return lf;
}

void RegisterTabClass()
{
    WNDCLASS wc{};
    if (::GetClassInfo(nullptr, kTabClass, &wc))
        return;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kTabClass;
    if (!::RegisterClass(&wc))
        TRACE(L"CCustomTabCtrl: the window class %s cannot be registered\n", kTabClass);
}

// Draws the picture's part src into dst keeping the margins' corners as they are and stretching
// the edges and the centre between them.
void DrawNineGrid(CDC* pDC, const CRect& dst, CDC* pSrc, const CRect& src, const MARGINS& m)
{
    // Four cut positions on an axis give three cells, and the outer ones are equally large in
    // source and target. With a source 16 wide, a target 30 wide and margins 3 and 4, the cuts are
    // 0, 3, 12, 16 and 0, 3, 26, 30, so the middle grows from 9 to 23. A target smaller than its
    // margins gives a negative middle, which StretchBlt would mirror; the size test below skips
    // it.
    const int xs[4] = {src.left, src.left + m.cxLeftWidth, src.right - m.cxRightWidth, src.right};
    const int ys[4] = {src.top, src.top + m.cyTopHeight, src.bottom - m.cyBottomHeight, src.bottom};
    const int xd[4] = {dst.left, dst.left + m.cxLeftWidth, dst.right - m.cxRightWidth, dst.right};
    const int yd[4] = {dst.top, dst.top + m.cyTopHeight, dst.bottom - m.cyBottomHeight, dst.bottom};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int dw = xd[i + 1] - xd[i], dh = yd[j + 1] - yd[j];
            const int sw = xs[i + 1] - xs[i], sh = ys[j + 1] - ys[j];
            if (dw > 0 && dh > 0 && sw > 0 && sh > 0)
                pDC->StretchBlt(xd[i], yd[j], dw, dh, pSrc, xs[i], ys[j], sw, sh, SRCCOPY);
        }
}

} // namespace

BEGIN_MESSAGE_MAP(CCustomTabCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_TIMER()
    ON_MESSAGE(WM_THEMECHANGED, OnThemeChanged)
END_MESSAGE_MAP()

CCustomTabCtrl::CCustomTabCtrl()
{
    RegisterTabClass();
    const LOGFONT lf = DefaultFont();
    SetControlFont(&lf, FALSE);
    m_bmpGlyphsMono.CreateBitmap(48, 7, 1, 1, kGlyphBits);
    std::fill(std::begin(m_rgbGlyph), std::end(m_rgbGlyph), ::GetSysColor(COLOR_BTNTEXT));
}

CCustomTabCtrl::~CCustomTabCtrl()
{
    m_aItems.clear();
    FreeThemeButtons();
}

int CCustomTabCtrl::OnCreate(LPCREATESTRUCT)
{
    Default();
    // Runs the set-up that a subclassed control gets. Repeating it does no harm, because
    // LoadThemeButtons frees what it holds before loading.
    PreSubclassWindow();
    return 0;
}

void CCustomTabCtrl::PreSubclassWindow()
{
    LoadThemeButtons();
    ModifyStyle(0, WS_CLIPCHILDREN);
    RecalcLayout(TABLAYOUT_REFIT, m_nItemSelected);
}

void CCustomTabCtrl::Repaint()
{
    if (::IsWindow(m_hWnd))
        Invalidate();
}

CSize CCustomTabCtrl::StripSize() const
{
    CRect rc;
    if (::IsWindow(m_hWnd))
        GetClientRect(&rc);
    // In the strip frame cx is the length along the tabs and cy the thickness, whichever way the
    // control stands: a vertical one 25 wide and 300 high gives (300, 25). Layout, hit tests and
    // painting use this frame.
    return IsVertical() ? CSize(rc.Height(), rc.Width()) : CSize(rc.Width(), rc.Height());
}

const CCustomTabCtrlItem* CCustomTabCtrl::GetItem(int nItem) const
{
    // Any index outside the list gives null. Notify relies on this when it passes on a HitTest
    // result that is no tab, so the TABHIT codes must not be valid indexes.
    return nItem >= 0 && nItem < GetItemCount() ? m_aItems[static_cast<std::size_t>(nItem)].get() : nullptr;
}

// ---- Operations ----

void CCustomTabCtrl::SetControlFont(const LOGFONT* pLogFont, BOOL bRedraw)
{
    m_Font.DeleteObject();
    m_FontSelected.DeleteObject();
    LOGFONT lf = pLogFont ? *pLogFont : DefaultFont();
    if (!m_Font.CreateFontIndirect(&lf)) {
        lf = DefaultFont();
        m_Font.CreateFontIndirect(&lf);
    }
    // The selected tab uses the same font in bold. TextWidths measures with this one, so a tab
    // keeps its width when the selection changes.
    lf.lfWeight = FW_BOLD;
    m_FontSelected.CreateFontIndirect(&lf);
    if (bRedraw) {
        RecalcLayout(TABLAYOUT_REFIT, m_nItemSelected);
        Repaint();
    }
}

int CCustomTabCtrl::InsertItem(int nItem, CString strText, LPARAM lParam)
{
    if (nItem < 0 || nItem > GetItemCount())
        return TABERR_BADINDEX;
    if (strText.GetLength() > kMaxText)
        return TABERR_LONGTEXT;
    std::unique_ptr<CCustomTabCtrlItem> item(new (std::nothrow) CCustomTabCtrlItem(strText, lParam));
    if (!item)
        return TABERR_NOMEMORY;
    // Growing the vector can throw; callers get an error code instead, and the new item is freed
    // by its unique_ptr.
    try {
        m_aItems.insert(m_aItems.begin() + nItem, std::move(item));
    } catch (const std::bad_alloc&) {
        return TABERR_NOMEMORY;
    }
    // The selection stays with its tab: inserting at 1 while 2 is selected makes it 3. With
    // nothing selected, -1 is below any valid nItem and stays.
    if (m_nItemSelected >= nItem)
        ++m_nItemSelected;
    RecalcLayout(TABLAYOUT_REFIT, m_nItemSelected);
    Repaint();
    return nItem;
}

void CCustomTabCtrl::DeleteAllItems()
{
    m_aItems.clear();
    m_nItemSelected = -1;
    RecalcLayout(TABLAYOUT_REFIT, -1);
    Repaint();
}

int CCustomTabCtrl::SetCurSel(int nItem, BOOL bByMouse, BOOL)
{
    // A bad index changes nothing. No notification is sent from here; Press does that after a
    // click. The old tab's flag is cleared before the new one's is set, so choosing the current
    // tab again leaves it selected, and m_nItemSelected and the flags must keep agreeing because
    // layout and painting read both.
    if (nItem < 0 || nItem >= GetItemCount())
        return TABERR_BADINDEX;
    if (CCustomTabCtrlItem* pOld = m_nItemSelected >= 0 ? m_aItems[static_cast<std::size_t>(m_nItemSelected)].get() : nullptr)
        pOld->m_fSelected = FALSE;
    m_nItemSelected = nItem;
    m_aItems[static_cast<std::size_t>(nItem)]->m_fSelected = TRUE;
    int nKind = TABLAYOUT_REVEAL;
    if (!bByMouse) {
        // Without the mouse the view starts at the new tab, and the refit then scrolls back if
        // space is left after the last tab. A click scrolls just enough to show the tab.
        m_nFirstVis = nItem;
        nKind = TABLAYOUT_REFIT;
    }
    RecalcLayout(nKind, nItem);
    Repaint();
    return 0;
}

void CCustomTabCtrl::AddStyle(DWORD dwStyle)
{
    ModifyStyle(0, dwStyle);
    RecalcLayout(TABLAYOUT_REFIT, m_nItemSelected);
    Repaint();
}

// ---- Layout ----

int CCustomTabCtrl::CalcItemRects()
{
    // The owner learns the length the tabs need and nothing moves: the tabs shown stay where the
    // last layout put them, captions and outlines with their fills.
    const int T = StripSize().cy;
    // This is the same sum as in MeasureItems, without writing any rectangle. With T = 20 and text
    // widths 30 and 40, the first tab ends at 54, the second starts at 44 and ends at 108, which
    // is returned. The scroll buttons' length is not included.
    int x = 0, nRight = 0;
    for (const int w : TextWidths()) {
        nRight = x + T + w + 4;
        x = nRight - T / 2;
    }
    return nRight;
}

// Two square faces of T - 3 and three one-pixel lines, before, between and after them: 37 for T =
// 20. HitTest and OnPaint spell out the same geometry and have to change together with this.
int CCustomTabCtrl::ButtonAreaLength() const { return 2 * (StripSize().cy - 3) + 3; }

// Gives one width per tab, in the order of m_aItems, which MeasureItems indexes in parallel. With
// TABSTYLE_EQUALWIDTH the widest caption sets them all; the empty list is excluded there because
// max_element would have nothing to point at.
std::vector<int> CCustomTabCtrl::TextWidths()
{
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(&m_FontSelected);
    std::vector<int> widths;
    widths.reserve(m_aItems.size());
    for (const auto& item : m_aItems) {
        CRect rc(0, 0, 0, 0);
        const int nHeight = dc.DrawText(item->m_strText, &rc, DT_CALCRECT);
        widths.push_back(nHeight < 1 ? 0 : rc.Width());
    }
    dc.SelectObject(pOldFont);
    if ((GetStyle() & TABSTYLE_EQUALWIDTH) && !widths.empty())
        std::fill(widths.begin(), widths.end(), *std::max_element(widths.begin(), widths.end()));
    return widths;
}

int CCustomTabCtrl::MeasureItems()
{
    // Lays the tabs out from 0 as if nothing were scrolled, and returns their full length.
    // PlaceItems then shifts these rectangles in place, so it needs a fresh measurement before
    // every call. With T = 20 and a text width of 30, the tab spans 0 to 54 and its text 10 to 44;
    // e moves both down one pixel for strips that are not at the top.
    const int T = StripSize().cy;
    const int e = IsTop() ? 0 : 1;
    const std::vector<int> widths = TextWidths();
    // Neighbours overlap by half the thickness: the slanted sides.
    int x = 0, nRight = 0;
    for (std::size_t i = 0; i < m_aItems.size(); ++i) {
        const int w = widths[i];
        m_aItems[i]->m_rect.SetRect(x, e, x + T + w + 4, T + e - 2);
        m_aItems[i]->m_rectText.SetRect(x + T / 2, e, x + T / 2 + w + 4, T + e - 2);
        nRight = x + T + w + 4;
        x += (T + w + 4) - T / 2;
    }
    return nRight;
}

void CCustomTabCtrl::PlaceItems(int nButtonArea)
{
    const int T = StripSize().cy;
    const int nCount = GetItemCount();
    // s is the shift from measured to shown positions; each tab scrolled away takes its width less
    // the overlap off it. With T = 20, tabs 54 wide, nButtonArea 37 and m_nFirstVis 2, s goes 37,
    // -7, -51, and the third tab moves from 88 to 37, right behind the buttons. The tab before the
    // first visible one stays as a stub T / 2 wide, and its width must be read before SetRect
    // replaces it.
    int s = nButtonArea;
    for (int i = 0; i < nCount; ++i) {
        CCustomTabCtrlItem& item = *m_aItems[static_cast<std::size_t>(i)];
        if (i < m_nFirstVis - 1) {
            item.m_bShape = TAB_SHAPE_HIDDEN;
            item.m_rectText.SetRectEmpty();
            s -= item.m_rect.Width() - T / 2;
        } else if (i == m_nFirstVis - 1) {
            item.m_bShape = item.m_fSelected ? TAB_SHAPE_PARTIAL_SELECTED : TAB_SHAPE_PARTIAL;
            s -= item.m_rect.Width() - T / 2;
            item.m_rect.SetRect(nButtonArea, 1, nButtonArea + T / 2, T - 1);
            item.m_rectText.SetRectEmpty();
        } else {
            // A selected tab and the last one show their right side; the others have it covered by
            // the next tab. BuildShape follows once shape and rectangle are final.
            item.m_bShape = (item.m_fSelected || i == nCount - 1) ? TAB_SHAPE_FULL : TAB_SHAPE_FULL_COVERED;
            item.m_rect.OffsetRect(s, 0);
            item.m_rectText.OffsetRect(s, 0);
        }
        item.BuildShape(IsTop());
    }
}

void CCustomTabCtrl::RecalcLayout(int nKind, int nItem)
{
    // Measures, decides whether the scroll buttons show, then adjusts m_nFirstVis as nKind asks. A
    // button state of 0 means hidden, which TABSTYLE_AUTOHIDEBUTTONS brings about when there is at
    // most one tab or the tabs fit; 1 is normal, 2 hot and 3 pressed. Both states enter and leave
    // 0 together, so other methods test just m_nPrevState. Nothing is invalidated here.
    const int L = StripSize().cx;
    const int nLength = MeasureItems();
    const int nCount = GetItemCount();
    if ((GetStyle() & TABSTYLE_AUTOHIDEBUTTONS) && (nCount <= 1 || L >= nLength)) {
        m_nPrevState = m_nNextState = 0;
        m_nFirstVis = 0;
        PlaceItems(0);
        return;
    }
    if (m_nPrevState == 0) // a hot or pressed button keeps its state through a relayout
        m_nPrevState = m_nNextState = 1;
    const int g = ButtonAreaLength();
    if (nCount == 0)
        return;
    m_nFirstVis = std::clamp(m_nFirstVis, 0, nCount - 1);
    PlaceItems(g);
    // Placing shifts the rectangles where they are, so placing twice without measuring would add
    // both shifts. The items themselves stay put, which keeps the references last and item valid
    // and up to date after each call.
    auto relayout = [&] {
        MeasureItems();
        PlaceItems(g);
    };
    const CCustomTabCtrlItem& last = *m_aItems.back();
    switch (nKind) {
    case TABLAYOUT_BACK:
        if (m_nFirstVis >= 1) {
            --m_nFirstVis;
            relayout();
        }
        break;
    case TABLAYOUT_FORWARD:
        // Scrolling on stops once the last tab's end is in view.
        if (last.m_rect.right > L && m_nFirstVis < nCount - 1) {
            ++m_nFirstVis;
            relayout();
        }
        break;
    case TABLAYOUT_REVEAL: {
        if (nItem < 0 || nItem >= nCount)
            break;
        const CCustomTabCtrlItem& item = *m_aItems[static_cast<std::size_t>(nItem)];
        if (item.m_bShape == TAB_SHAPE_PARTIAL_SELECTED || item.m_bShape == TAB_SHAPE_PARTIAL) {
            --m_nFirstVis;
            relayout();
            break;
        }
        // The tab moves left until its right edge fits or its left edge reaches the buttons. It
        // must already be marked selected, as SetCurSel does: otherwise a tab with a right
        // neighbour is TAB_SHAPE_FULL_COVERED and the loop ends at once. With T = 20, tabs 54 wide
        // and L = 200, one at 169 to 223 moves by 44 to 125 to 179.
        while (m_nFirstVis < nItem) {
            if (item.m_bShape != TAB_SHAPE_FULL || item.m_rect.right <= L || item.m_rect.left <= g)
                break;
            ++m_nFirstVis;
            relayout();
        }
        break;
    }
    default: // TABLAYOUT_REFIT: as few tabs scrolled away as let the last one reach the end
        if (last.m_rect.right >= L)
            break;
        // Scrolls back one tab at a time until the last one would reach L, then undoes that step;
        // the layout after the loop applies the final value. With T = 20, five tabs 54 wide and L
        // = 200, the last tab ends at 135 for m_nFirstVis 3, at 179 for 2 and at 223 for 1, so 2
        // stays.
        for (;;) {
            if (m_nFirstVis - 1 < 0) {
                m_nFirstVis = 0;
                break;
            }
            --m_nFirstVis;
            relayout();
            if (last.m_rect.right >= L) {
                ++m_nFirstVis;
                break;
            }
        }
        relayout();
        break;
    }
}

int CCustomTabCtrl::HitTest(CPoint pt) const
{
    const int T = StripSize().cy;
    // With T = 25 the window point (20, 100) becomes (100, 4) in the strip frame, where the
    // rectangles are kept.
    if (IsVertical())
        pt = CPoint(pt.y, T - 1 - pt.x); // the inverse of the painting's quarter turn
    // For T = 20 the buttons take x 0 to 17 and 18 to 36, the whole button area, and are tested
    // before the tabs. Where two overlapping tabs both claim a point, the lower index wins.
    if (m_nPrevState != 0) {
        if (CRect(0, 0, T - 2, T).PtInRect(pt))
            return TABHIT_PREV;
        if (CRect(T - 2, 0, 2 * T - 3, T).PtInRect(pt))
            return TABHIT_NEXT;
    }
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_aItems[static_cast<std::size_t>(i)]->HitTest(pt))
            return i;
    return TABHIT_NONE;
}

// ---- Painting ----

BOOL CCustomTabCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CCustomTabCtrl::DrawGlyph(CDC* pDC, int nGlyph, const CRect& rcFace, COLORREF crGlyph)
{
    CDC mono;
    mono.CreateCompatibleDC(pDC);
    CBitmap* pOld = mono.SelectObject(&m_bmpGlyphsMono);
    // Centres the 8 x 7 glyph; in a 17 x 17 face it starts 4 across and 5 down. The source column
    // is 8 * nGlyph, so glyph 2 starts at 16. As the glyph bitmap is monochrome, the DC's text
    // colour stands for its 0 bits and the background colour for its 1 bits, which is why they
    // change between the two blits.
    const int x = rcFace.left + (rcFace.Width() - 8) / 2, y = rcFace.top + (rcFace.Height() - 7) / 2;
    // Black where the glyph is, the face kept elsewhere; then the glyph's colour into the black.
    const COLORREF crOldText = pDC->SetTextColor(RGB(0, 0, 0));
    const COLORREF crOldBk = pDC->SetBkColor(RGB(255, 255, 255));
    pDC->BitBlt(x, y, 8, 7, &mono, 8 * nGlyph, 0, SRCAND);
    pDC->SetTextColor(crGlyph);
    pDC->SetBkColor(RGB(0, 0, 0));
    pDC->BitBlt(x, y, 8, 7, &mono, 8 * nGlyph, 0, SRCPAINT);
    pDC->SetTextColor(crOldText);
    pDC->SetBkColor(crOldBk);
    mono.SelectObject(pOld);
}

void CCustomTabCtrl::DrawButton(CDC* pDC, const CRect& rcFace, int nState, bool bForward)
{
    const HBITMAP hPicture = bForward ? m_hBmpBkRightSpin : m_hBmpBkLeftSpin;
    if (hPicture) {
        BITMAP bm{};
        ::GetObject(hPicture, sizeof(bm), &bm);
        const BOOL bSideBySide = bForward ? m_fIsRightImageHorLayout : m_fIsLeftImageHorLayout;
        // States count from 1 and pictures from 0. In a side-by-side picture 64 wide, the pressed
        // state 3 gives n = 2 and columns 32 to 48. The clamp keeps the index within the four
        // images.
        const int n = std::clamp(nState - 1, 0, 3);
        const CRect src = bSideBySide ? CRect(n * bm.bmWidth / 4, 0, (n + 1) * bm.bmWidth / 4, bm.bmHeight)
                                      : CRect(0, n * bm.bmHeight / 4, bm.bmWidth, (n + 1) * bm.bmHeight / 4);
        CDC picture;
        picture.CreateCompatibleDC(pDC);
        HGDIOBJ hOld = ::SelectObject(picture, hPicture);
        DrawNineGrid(pDC, rcFace, &picture, src, bForward ? m_mrgnRight : m_mrgnLeft);
        ::SelectObject(picture, hOld);
    } else {
        CRect rcFrame = rcFace;
        if (bForward)
            rcFrame.left -= 1;
        ::DrawFrameControl(pDC->m_hDC, &rcFrame, DFC_BUTTON, DFCS_BUTTONPUSH | (nState == 3 ? DFCS_PUSHED : 0));
    }
    DrawGlyph(pDC, bForward ? kGlyphForward : kGlyphBack, rcFace, m_rgbGlyph[std::clamp(nState - 1, 0, 3)]);
}

void CCustomTabCtrl::OnPaint()
{
    CPaintDC dc(this);
    // Without style pictures the glyph colours are read again at each paint. This also overwrites
    // colours that LoadThemeButtons stored before it gave up.
    if (!m_hBmpBkLeftSpin)
        std::fill(std::begin(m_rgbGlyph), std::end(m_rgbGlyph), ::GetSysColor(COLOR_BTNTEXT));
    const CSize strip = StripSize();
    const int L = strip.cx, T = strip.cy;
    if (L <= 0 || T <= 0)
        return;
    const BOOL bTop = IsTop();
    const int e = bTop ? 0 : 1;
    const CColorFont& colours = *GetColorFont();

    CBitmap bitmap;
    // Everything is drawn off screen as a horizontal strip and copied once, which avoids flicker
    // as OnEraseBkgnd erases nothing. The bitmap is made compatible with dc, because a new memory
    // DC is monochrome.
    bitmap.CreateCompatibleBitmap(&dc, L, T);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* pOldBitmap = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, L, T, colours.m_clrRoles[CColorFont::clrBaseBK]);

    CPen linePen;
    linePen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
    const COLORREF crSelFill = colours.m_clrRoles[CColorFont::clrTabCrlSelBK];
    const COLORREF crSelText = colours.m_clrRoles[CColorFont::clrTabCrlSelText];
    const COLORREF crFill = colours.m_clrRoles[CColorFont::clrTabCrlNoSelBK];
    const COLORREF crText = colours.m_clrRoles[CColorFont::clrTabCrlNoSelText];
    // The selected tab last: it lies over its neighbours.
    for (const auto& item : m_aItems)
        if (item->m_bShape != TAB_SHAPE_HIDDEN && !item->m_fSelected)
            item->Paint(&mem, &linePen, &m_Font, crFill, crText, bTop);
    const CCustomTabCtrlItem* pSelected = GetItem(m_nItemSelected);
    if (pSelected && pSelected->m_bShape != TAB_SHAPE_HIDDEN)
        m_aItems[static_cast<std::size_t>(m_nItemSelected)]->Paint(&mem, &linePen, &m_FontSelected, crSelFill,
                                                                  crSelText, bTop);

    const bool bButtons = m_nPrevState != 0;
    // With T = 20, B is 17: the frame covers 0 to 37, the faces 1 to 18 and 19 to 36, and the
    // lines at 0, 18 and 36 remain visible around them.
    const int B = T - 3;
    if (bButtons) {
        CPen* pOldPen = mem.SelectObject(&linePen);
        CGdiObject* pOldBrush = mem.SelectStockObject(WHITE_BRUSH);
        mem.Rectangle(0, e, 2 * B + 3, T - 1 + e);
        mem.SelectObject(pOldBrush);
        mem.SelectObject(pOldPen);
        const int y1 = bTop ? 1 : 2, y2 = bTop ? T - 2 : T - 1;
        DrawButton(&mem, CRect(1, y1, 1 + B, y2), m_nPrevState, false);
        DrawButton(&mem, CRect(B + 2, y1, 2 * B + 2, y2), m_nNextState, true);
    }

    const int yBase = bTop ? T - 2 : 1;
    const int xStart = bButtons ? 2 * B + 3 : 0;
    CPen* pOldPen = mem.SelectObject(&linePen);
    // The base line is left open along the selected tab, so that the tab joins the page. The max
    // keeps the right-hand part from starting inside the button area; with no selected tab in view
    // the line runs through.
    if (pSelected && pSelected->m_bShape != TAB_SHAPE_HIDDEN) {
        if (pSelected->m_rect.left > xStart) {
            mem.MoveTo(xStart, yBase);
            mem.LineTo(pSelected->m_rect.left, yBase);
        }
        mem.MoveTo(std::max(xStart, static_cast<int>(pSelected->m_rect.right)), yBase);
        mem.LineTo(L, yBase);
    } else {
        mem.MoveTo(xStart, yBase);
        mem.LineTo(L, yBase);
    }
    // linePen is declared after mem and so destroyed before it, and must be out of the DC by then.
    mem.SelectObject(pOldPen);

    if (IsVertical()) {
        // A quarter turn clockwise: source pixel (x, y) lands at (T - 1 - y, x).
        POINT corners[3] = {{T, 0}, {T, L}, {0, 0}};
        // The corners say where the strip's upper left, upper right and lower left go. HitTest
        // undoes this same turn, so the two must change together.
        dc.PlgBlt(corners, &mem, 0, 0, L, T);
    }
    else
        dc.BitBlt(0, 0, L, T, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOldBitmap);
}

// ---- Mouse and timer ----

void CCustomTabCtrl::Notify(UINT nCode, int nItem, CPoint point)
{
    CWnd* pParent = GetParent();
    if (!pParent)
        return;
    // Zeroed, so a hit that is no tab sends empty text and a zero lParam, and a copied caption is
    // terminated. ptCursor is in window coordinates while rectText is in the strip frame; the two
    // differ for vertical strips. The structure lives on the stack, which is enough because
    // SendMessage returns after the parent is done.
    tabnotify_t nt{};
    nt.hdr.hwndFrom = m_hWnd;
    nt.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nt.hdr.code = nCode;
    nt.nItem = nItem;
    nt.ptCursor = point;
    if (const CCustomTabCtrlItem* pItem = GetItem(nItem)) {
        const int n = std::min(pItem->m_strText.GetLength(), kMaxText);
        std::wmemcpy(nt.szText, pItem->m_strText.GetString(), static_cast<std::size_t>(n));
        nt.lParam = pItem->m_lParam;
        nt.rectText = pItem->m_rectText;
        nt.fSelected = pItem->m_fSelected;
        nt.fHighlighted = pItem->m_fHighlighted;
    }
    pParent->SendMessage(WM_NOTIFY, nt.hdr.idFrom, reinterpret_cast<LPARAM>(&nt));
}

void CCustomTabCtrl::Press(UINT, CPoint point)
{
    // Both the plain and the double click come here, since with CS_DBLCLKS the second of two quick
    // clicks arrives as a double click and should still scroll. The capture, released in
    // OnLButtonUp, brings the release here even when it happens outside. A scroll button moves one
    // step at once and the timer adds the rest.
    SetCapture();
    const int nHit = HitTest(point);
    if (nHit == TABHIT_NONE) {
        m_nButtonIDDown = TABHIT_NONE;
    } else if (nHit == TABHIT_PREV || nHit == TABHIT_NEXT) {
        m_nButtonIDDown = nHit;
        (nHit == TABHIT_PREV ? m_nPrevState : m_nNextState) = 3;
        RecalcLayout(nHit == TABHIT_PREV ? TABLAYOUT_BACK : TABLAYOUT_FORWARD, m_nItemSelected);
        Repaint();
        m_dwLastRepeatTime = ::GetTickCount();
        SetTimer(kRepeatTimer, kRepeatTick);
    } else {
        m_nButtonIDDown = TABHIT_NONE;
        SetCurSel(nHit, TRUE, ::GetKeyState(VK_CONTROL) < 0);
        Notify(TABN_SELECTED, m_nItemSelected, point);
    }
}

void CCustomTabCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The parent hears of the click while the old selection and layout still stand; for a double
    // click the order is reversed and it sees the result of Press.
    Notify(NM_CLICK, HitTest(point), point);
    Press(nFlags, point);
    Default();
}

void CCustomTabCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    Press(nFlags, point);
    Notify(NM_DBLCLK, HitTest(point), point);
    Default();
}

void CCustomTabCtrl::OnLButtonUp(UINT, CPoint)
{
    // The repeat ends with every release, whether or not the buttons still show.
    KillTimer(kRepeatTimer);
    if (m_nPrevState != 0) {
        m_nPrevState = m_nNextState = 1;
        Repaint();
    }
    m_nButtonIDDown = TABHIT_NONE;
    if (CWnd::GetCapture() == this)
        ::ReleaseCapture();
    Default();
}

void CCustomTabCtrl::OnRButtonDown(UINT, CPoint point)
{
    Notify(NM_RCLICK, HitTest(point), point);
    Default();
}

void CCustomTabCtrl::OnRButtonDblClk(UINT, CPoint point)
{
    Notify(NM_RDBLCLK, HitTest(point), point);
    Default();
}

void CCustomTabCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // Leave tracking ends once it has fired, so each move asks for it again.
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
    ::TrackMouseEvent(&tme);
    if (m_nPrevState != 0) {
        const int nHit = HitTest(point);
        // A button is pressed while the pointer is on the one that was pressed, hot while nothing
        // is held, and normal otherwise. Dragging off a held button therefore gives 1, which makes
        // OnTimer pause, and coming back gives 3 again.
        auto state = [&](int nCode) {
            if (nHit != nCode)
                return 1;
            if (m_nButtonIDDown == nCode)
                return 3;
            return (m_nButtonIDDown == TABHIT_NONE && !(nFlags & MK_LBUTTON)) ? 2 : 1;
        };
        m_nPrevState = state(TABHIT_PREV);
        m_nNextState = state(TABHIT_NEXT);
        Repaint();
    }
    Default();
}

LRESULT CCustomTabCtrl::OnMouseLeave(WPARAM, LPARAM)
{
    if (m_nPrevState != 0) {
        m_nPrevState = m_nNextState = 1;
        Repaint();
    }
    KillTimer(kRepeatTimer);
    return 0;
}

void CCustomTabCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kRepeatTimer)
        return;
    int nKind = -1;
    if (m_nPrevState == 3)
        nKind = TABLAYOUT_BACK;
    else if (m_nNextState == 3)
        nKind = TABLAYOUT_FORWARD;
    // The unsigned difference stays right when the tick count wraps to 0. A negative nKind means
    // that neither button is pressed, so the TABLAYOUT values used here must not be negative.
    const DWORD dwNow = ::GetTickCount();
    if (nKind < 0 || dwNow - m_dwLastRepeatTime <= kRepeatStep)
        return;
    RecalcLayout(nKind, m_nItemSelected);
    Repaint();
    m_dwLastRepeatTime = dwNow;
}

void CCustomTabCtrl::OnSize(UINT, int cx, int cy)
{
    Default();
    if (cx > 0 && cy > 0)
        RecalcLayout(TABLAYOUT_REFIT, m_nItemSelected);
}

// ---- Visual style ----

void CCustomTabCtrl::FreeThemeButtons()
{
    if (m_hBmpBkLeftSpin)
        ::DeleteObject(m_hBmpBkLeftSpin);
    if (m_hBmpBkRightSpin)
        ::DeleteObject(m_hBmpBkRightSpin);
    // Null handles make DrawButton fall back to the plain system button and OnPaint to the system
    // text colour.
    m_hBmpBkLeftSpin = m_hBmpBkRightSpin = nullptr;
}

LRESULT CCustomTabCtrl::OnThemeChanged(WPARAM, LPARAM)
{
    LoadThemeButtons();
    Repaint();
    return 0;
}

void CCustomTabCtrl::LoadThemeButtons()
{
    // The style's pictures are used completely or not at all: any failed step clears bUsable, and
    // the last lines then free whatever was loaded. The old pictures go first, so a theme that
    // cannot be opened leaves the plain buttons.
    FreeThemeButtons();
    CThemeUtil theme;
    if (!theme.OpenThemeData(m_hWnd))
        return;

    // The button picture of a part: four state images in one file.
    auto loadPart = [&](int nPart, HBITMAP& hPicture, BOOL& bSideBySide, MARGINS& margins) {
        int nValue = 0;
        WCHAR szFile[MAX_PATH] = {};
        if (!theme.GetThemeEnumValue(nPart, 0, TMT_BGTYPE, &nValue) || nValue != 0)
            return false;
        if (!theme.GetThemeInt(nPart, 0, TMT_IMAGECOUNT, &nValue) || nValue != 4)
            return false;
        // The handle goes straight into the member, so it is also freed at the end if a later
        // property of this part is missing.
        if (!theme.GetThemeFilename(nPart, 0, TMT_IMAGEFILE, szFile, MAX_PATH) || !(hPicture = theme.LoadThemeBitmap(szFile)))
            return false;
        if (!theme.GetThemeEnumValue(nPart, 0, TMT_IMAGELAYOUT, &nValue))
            return false;
        bSideBySide = nValue != 0;
        return theme.GetThemeMargins(nullptr, nPart, 0, TMT_SIZINGMARGINS, nullptr, &margins) != FALSE;
    };
    bool bUsable = loadPart(SPNP_DOWNHORZ, m_hBmpBkLeftSpin, m_fIsLeftImageHorLayout, m_mrgnLeft) &&
                   loadPart(SPNP_UPHORZ, m_hBmpBkRightSpin, m_fIsRightImageHorLayout, m_mrgnRight);

    int nGlyphType = 0;
    if (bUsable && !theme.GetThemeEnumValue(SPNP_DOWNHORZ, 0, TMT_GLYPHTYPE, &nGlyphType))
        bUsable = false;
    if (bUsable && nGlyphType == 1) {
        // An image glyph: each state's colour is the first pixel of its quarter of the glyph
        // picture that is not the transparent colour.
        COLORREF crTransparent = RGB(255, 0, 255);
        theme.GetThemeColor(SPNP_DOWNHORZ, 0, TMT_GLYPHTRANSPARENTCOLOR, &crTransparent);
        WCHAR szFile[MAX_PATH] = {};
        HBITMAP hGlyph = nullptr;
        if (!theme.GetThemeFilename(SPNP_DOWNHORZ, 0, TMT_GLYPHIMAGEFILE, szFile, MAX_PATH) ||
            !(hGlyph = theme.LoadThemeBitmap(szFile))) {
            bUsable = false;
        } else {
            BITMAP bm{};
            ::GetObject(hGlyph, sizeof(bm), &bm);
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            HGDIOBJ hOld = ::SelectObject(dc, hGlyph);
            // Quarter k gives the colour of state k + 1 for both buttons. In a side-by-side
            // picture 32 wide, k = 2 looks through columns 16 to 23 from the left, each from top
            // to bottom. A quarter without a visible pixel ends the search and rejects the style's
            // pictures.
            for (int k = 0; k < 4 && bUsable; ++k) {
                bool bFound = false;
                if (m_fIsLeftImageHorLayout) {
                    const int w = bm.bmWidth / 4;
                    for (int x = k * w; x < (k + 1) * w && !bFound; ++x)
                        for (int y = 0; y < bm.bmHeight && !bFound; ++y)
                            if (const COLORREF c = dc.GetPixel(x, y); c != crTransparent) {
                                m_rgbGlyph[k] = c;
                                bFound = true;
                            }
                } else {
                    const int h = bm.bmHeight / 4;
                    for (int y = k * h; y < (k + 1) * h && !bFound; ++y)
                        for (int x = 0; x < bm.bmWidth && !bFound; ++x)
                            if (const COLORREF c = dc.GetPixel(x, y); c != crTransparent) {
                                m_rgbGlyph[k] = c;
                                bFound = true;
                            }
                }
                bUsable = bFound;
            }
            ::SelectObject(dc, hOld);
            ::DeleteObject(hGlyph);
        }
    } else if (bUsable && nGlyphType == 2) {
        // A glyph taken from a font has its colour as a property of each state; states 1 to 3 fill
        // entries 0 to 2, where DrawButton looks them up.
        for (int nState = 1; nState <= 3; ++nState)
            theme.GetThemeColor(SPNP_UPHORZ, nState, TMT_GLYPHTEXTCOLOR, &m_rgbGlyph[nState - 1]);
    } else if (bUsable) {
        bUsable = false;
    }
    if (!bUsable)
        FreeThemeButtons();
}
