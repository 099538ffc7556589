// CStockGraph: the mouse, the chart's menus and the figures drawn with XOR over a finished draw
// (cross-hair, drag rectangle, splitter line), which a second drawing erases.
#include "kline/StockGraph.h"

#include "core/CategoryIds.h"
#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/CurrentView.h"
#include "core/StockClass.h"
#include "core/StockHelpers.h"
#include "core/StockTime.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "kline/KLineCursor.h"
#include "kline/KLineProfile.h"
#include "kline/KLineServices.h"
#include "platform/gdi/CClientDC.h"
#include "platform/gdi/CPen.h"
#include "platform/kit/CNewMenu.h"
#include "platform/mfc.h"

#include <algorithm>
#include <cstdlib>

namespace {

// XORing with 128 flips the top bit of each colour channel: black 0 becomes 128 and white 255
// becomes 127, so the line shows on both, and a second pass gives back the exact value.
constexpr COLORREF kCrossHairPen = RGB(128, 128, 128);
// All bits set, so XOR inverts each channel: 0x20 becomes 0xDF, and inverting again restores 0x20.
constexpr COLORREF kDragPen = RGB(255, 255, 255);
// Commands 65150..65200 of "选择大盘": at most this many indices are offered.
constexpr int kMaxIndexChoices = ID_KLINE_INDEX_LAST - ID_KLINE_INDEX_FIRST + 1;

// One menu row: the command sent to the owner window and its caption. The tables below carry no
// separate count, because AppendEntries takes the array by reference and deduces its size, so a
// new row needs no other change here.
struct menu_entry_t {
    UINT nId;
    LPCWSTR szText;
};
// Used both by the period box's menu and by the context menu's submenu. The tick is set by
// command, so m_nPeriodCmd has to hold one of these ids for a row to be marked.
constexpr menu_entry_t kPeriodEntries[] = {
    {42002, L"1分钟"}, {42003, L"5分钟"}, {42004, L"15分钟"}, {42005, L"30分钟"}, {42006, L"60分钟"},
    {42007, L"日线"},  {42008, L"周线"},  {42009, L"月线"},   {42010, L"年线"},
};
constexpr menu_entry_t kRightsEntries[] = {{43002, L"前复权"}, {43001, L"后复权"}, {43003, L"不复权"}};
constexpr menu_entry_t kOverlayEntries[] = {{43004, L"叠加指定的品种"}, {43005, L"删除叠加品种"}};
constexpr menu_entry_t kTechEntries[] = {{43010, L"添加指标"}, {43011, L"选择指标"}, {43012, L"默认组合"}, {43013, L"保存当前"}};
constexpr menu_entry_t kCurrentTechEntries[] = {{43021, L"指标用法注释"}, {43022, L"调整指标参数"}, {43023, L"删除当前指标"}};
constexpr menu_entry_t kWindowEntries[] = {
    {43030, L"一个窗口"}, {43031, L"二个窗口"}, {43032, L"三个窗口"}, {43033, L"四个窗口"}, {43034, L"五个窗口"},
    {43035, L"六个窗口"}, {43036, L"七个窗口"}, {43037, L"八个窗口"}, {43038, L"九个窗口"}, {43039, L"十个窗口"},
};

template <std::size_t N>
void AppendEntries(CMenu& menu, const menu_entry_t (&entries)[N])
{
    for (const menu_entry_t& e : entries)
        menu.AppendMenu(MF_STRING, e.nId, e.szText);
}

// Appends a submenu, whose handle the parent menu owns from then on.
template <std::size_t N>
void AppendSubMenu(CMenu& menu, LPCWSTR szText, const menu_entry_t (&entries)[N], UINT nCheck)
{
    CNewMenu sub;
    sub.CreatePopupMenu();
    AppendEntries(sub, entries);
    // Callers without a current choice pass 0. No table has a row with that id, so the call finds
    // nothing and no row is ticked.
    sub.CheckMenuItem(nCheck, MF_BYCOMMAND | MF_CHECKED);
    // Detach must come before sub goes out of scope: a CMenu destroys the handle it still holds,
    // which would leave the parent with a dead submenu.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), szText);
}

// Selects a one-pixel XOR pen for a figure and restores the DC afterwards.
class CXorScope {
public:
    // The pen is only borrowed, so it must outlive the scope object; declare it first, as the
    // drawing methods do, and it is deselected before it is destroyed.
    CXorScope(CDC* pDC, CPen* pPen) : m_pDC(pDC), m_nOldRop(pDC->SetROP2(R2_XORPEN)), m_pOldPen(pDC->SelectObject(pPen)) {}
    ~CXorScope()
    {
        m_pDC->SelectObject(m_pOldPen);
        m_pDC->SetROP2(m_nOldRop);
    }
    // A copy would restore the old pen and drawing mode a second time, so copying is ruled out.
    CXorScope(const CXorScope&) = delete;
    CXorScope& operator=(const CXorScope&) = delete;

private:
    CDC* m_pDC;
    int m_nOldRop;
    CPen* m_pOldPen;
};

// True only if this very window holds the mouse; a null owner gives FALSE. Handles are compared
// instead of pointers, since GetCapture may return a temporary wrapper for the same window. The
// mouse handlers use this as their test for a drag in progress.
BOOL HasCapture(CWnd* pOwner)
{
    CWnd* pCapture = CWnd::GetCapture();
    return pOwner && pCapture && pCapture->GetSafeHwnd() == pOwner->GetSafeHwnd();
}

} // namespace

void CStockGraph::SendCursorBar()
{
    if (!HasOwnerWindow())
        return;
    kline_cursor_t cursor{};
    CKData* pKData = GetKData(m_nKType);
    cursor.pKData = pKData->IsEmpty() ? nullptr : pKData; // no bars: nothing to read
    cursor.dMax = m_dMax;
    cursor.dMin = m_dMin;
    cursor.rcBars = m_rcBars;
    cursor.nHover = m_nHover;
    // SendMessage returns only after the handler has run, so passing the address of a local is
    // fine as long as the receiver does not keep the pointer.
    m_pOwner->SendMessage(WM_KLINE_CURSOR_BAR, 0, reinterpret_cast<LPARAM>(&cursor));
}

// Draws and erases alike: a second call removes the figure only if the point, the window
// rectangles and the title height are the same as in the first. The vertical line is drawn in
// pieces that leave the titles out, so moving the mouse sideways does not disturb them.
void CStockGraph::DrawCrossHair(CDC* pDC, POINT pt)
{
    static CPen s_pen(PS_SOLID, 1, kCrossHairPen);
    CXorScope xor_(pDC, &s_pen);
    // The title covers top up to, but not including, top + height: with top 0 and height 20, y =
    // 19 is in the title and y = 20 is in the plot. Over a title the horizontal line is left out.
    BOOL bInTitle = pt.y >= m_rcMain.top && pt.y < m_rcMain.top + m_nTitleHeight;
    pDC->MoveTo(pt.x, m_rcMain.top + m_nTitleHeight);
    pDC->LineTo(pt.x, m_rcMain.bottom);
    for (const CRect& rc : m_arrWindows) {
        // Such a window has no room below its title, so it gets no vertical piece, and its title
        // does not suppress the horizontal line either.
        if (rc.bottom - rc.top <= m_nTitleHeight)
            continue;
        pDC->MoveTo(pt.x, rc.top + m_nTitleHeight);
        pDC->LineTo(pt.x, rc.bottom);
        bInTitle = bInTitle || (pt.y >= rc.top && pt.y < rc.top + m_nTitleHeight);
    }
    if (!bInTitle) {
        pDC->MoveTo(m_rcChart.left, pt.y);
        pDC->LineTo(m_rcChart.right, pt.y);
        // Across the title of a window too low for a plot: that title is no longer as drawn.
        for (const CRect& rc : m_arrWindows)
            if (rc.bottom - rc.top <= m_nTitleHeight && pt.y >= rc.top && pt.y < rc.bottom)
                m_titleStrips.Forget();
    }
}

void CStockGraph::DrawDragRect(CDC* pDC)
{
    static CPen s_pen(PS_SOLID, 1, kDragPen);
    CXorScope xor_(pDC, &s_pen);
    // The corners are sorted, so the drag may run in any direction from its start.
    const int l = std::min(m_ptDragStart.x, m_ptDragEnd.x), r = std::max(m_ptDragStart.x, m_ptDragEnd.x);
    const int t = std::min(m_ptDragStart.y, m_ptDragEnd.y), b = std::max(m_ptDragStart.y, m_ptDragEnd.y);
    // Nothing is drawn for a single point, so the draw at the start of a drag and the first erase
    // on a move cancel out as two empty steps.
    if (l == r && t == b)
        return;
    // LineTo leaves out its end pixel and the next stroke begins there, so each corner of an open
    // rectangle is hit once. Hit twice, it would XOR itself away.
    pDC->MoveTo(l, t);
    pDC->LineTo(r, t);
    pDC->LineTo(r, b);
    pDC->LineTo(l, b);
    pDC->LineTo(l, t);
}

void CStockGraph::DrawSplitterLine(CDC* pDC, int y)
{
    // Built on each call because the colour comes from the colour table, unlike the fixed pens
    // above. The drawing and the erasing call must see the same colour, or a trace of the line
    // remains.
    CPen pen(PS_SOLID, 1, GetColorFont()->m_clrRoles[CColorFont::clrBorder]);
    CXorScope xor_(pDC, &pen);
    m_titleStrips.Forget(); // the line may cross a title
    pDC->MoveTo(m_rcMain.left - 5, y);
    pDC->LineTo(m_rcMain.right + 5, y);
}

void CStockGraph::DrawInfoBoxBuffered()
{
    if (!HasOwnerWindow() || IsRectEmpty(&m_rcInfo))
        return;
    CClientDC dc(m_pOwner);
    CColorFont* pTable = GetColorFont();
    const CInfoBoxBuffer::look_t look{pTable->m_clrRoles[CColorFont::clrBaseBK], pTable->m_clrRoles[CColorFont::clrBorder],
                                      pTable->m_clrRoles[CColorFont::clrText], m_bBigFont};
    const CInfoBoxBuffer::lines_t* pShown = nullptr;
    CDC* pMem = m_infoBuffer.Begin(&dc, m_rcInfo, look, &pShown);
    if (!pMem)
        return;
    // The memory DC comes from m_infoBuffer, so the old font is selected back at the end whichever
    // branch runs.
    CFont* pOldFont = pTable->SelectFont(pMem, CColorFont::lfGraphSmall, m_bBigFont);
    CInfoBoxBuffer::lines_t lines;
    if (InfoBoxLines(pMem, m_rcInfo, &lines)) {
        const BOOL bWhole = PaintInfoBox(pMem, m_rcInfo, lines, pShown);
        m_infoBuffer.End(&dc, lines, bWhole);
    } else {
        // No bar to show (the cross-hair over an empty slot): the box goes, as a draw leaves it out.
        m_infoBuffer.Clear(&dc);
    }
    pMem->SelectObject(pOldFont);
}

// Drops both records of what the window shows, for use when its pixels no longer match them.
// DrawCrossHair and DrawSplitterLine drop only the title part.
void CStockGraph::ForgetDrawn()
{
    m_titleStrips.Forget();
    m_infoBuffer.Forget();
}

// Puts the cross-hair on a chart that does not show one. It erases nothing first, so calling it
// while the figure is still visible at the same point would remove it.
void CStockGraph::RedrawCursor()
{
    if (!m_bCrossHair || !HasOwnerWindow())
        return;
    // The cross-hair stays on the bar the user chose, wherever the draw put that bar (a closed
    // right gap or a scroll moves the bars under a fixed point); without one in view it marks
    // the bar under its point.
    RECT rcColumn{};
    if (m_bKeyedCursor && m_nCursor >= m_nFirst && m_nCursor <= m_nLast &&
        GetBarRect(m_nCursor, &rcColumn, nullptr, nullptr, nullptr)) {
        // The point moves only if it no longer hits the chosen bar, and then to the middle of the
        // column: edges 100 and 108 give x = 104. The height stays as it was.
        if (HitTestBar(m_ptCross) != m_nCursor)
            m_ptCross.x = (rcColumn.left + rcColumn.right) / 2;
    } else {
        m_nCursor = HitTestBar(m_ptCross);
    }
    DrawInfoBoxBuffered();
    CClientDC dc(m_pOwner);
    DrawCrossHair(&dc, m_ptCross);
}

// Takes a client point and converts it, as TrackPopupMenu expects screen coordinates. The call
// blocks until the menu closes, so the callers' local menus live long enough; the chosen command
// reaches m_pOwner as WM_COMMAND.
void CStockGraph::TrackMenu(HMENU hMenu, POINT pt)
{
    if (!HasOwnerWindow())
        return;
    m_pOwner->ClientToScreen(&pt);
    CMenu* pMenu = CMenu::FromHandle(hMenu);
    pMenu->TrackPopupMenu(TPM_LEFTALIGN, pt.x, pt.y, m_pOwner);
}

void CStockGraph::ShowPeriodMenu(POINT pt)
{
    CNewMenu menu;
    menu.CreatePopupMenu();
    AppendEntries(menu, kPeriodEntries);
    menu.CheckMenuItem(m_nPeriodCmd, MF_BYCOMMAND | MF_CHECKED);
    TrackMenu(menu, pt);
}

// Builds the menu afresh on each call, so ticks and optional rows follow the current state. An
// index market gets no period, own-stock or base-information rows.
void CStockGraph::ShowContextMenu(POINT pt)
{
    CNewMenu menu;
    menu.CreatePopupMenu();
    if (!IsIndexMarket()) {
        AppendSubMenu(menu, L"分析周期", kPeriodEntries, m_nPeriodCmd);
        menu.AppendMenu(MF_STRING, ID_KLINE_ADD_OWN_STOCK, L"加入自选股");
        menu.AppendMenu(MF_STRING, ID_KLINE_BASE_INFO, L"基本资料");
    }
    AppendSubMenu(menu, L"复权处理", kRightsEntries, m_nRightsCmd);
    AppendSubMenu(menu, L"叠加品种", kOverlayEntries, 0);
    AppendSubMenu(menu, L"技术指标", kTechEntries, 0);
    AppendSubMenu(menu, L"当前指标", kCurrentTechEntries, 0);
    AppendSubMenu(menu, L"窗口个数", kWindowEntries, 0);
    menu.AppendMenu(MF_STRING, ID_KLINE_SECTORS, L"所属板块");
    menu.AppendMenu(MF_STRING, ID_KLINE_TO_REALTIME, L"切换K线/分时");
    if (GetProfileCurViewId() == VIEW_PANORAMA) {
        std::vector<stockkey_t> keys;
        if (LoadCategoryStocks(keys, CATEGORY_INDEX_CHOICES)) {
            // The list is a member because the command is handled after this method has returned.
            // It is replaced only when the stocks were loaded; otherwise the old list stays and no
            // submenu is offered.
            m_arrIndexChoices.clear();
            CNewMenu sub;
            sub.CreatePopupMenu();
            for (const stockkey_t& key : keys) {
                if (static_cast<int>(m_arrIndexChoices.size()) >= kMaxIndexChoices)
                    break; // later commands would leave the range the owner handles
                const CString strName = GetStockName(key);
                if (strName.IsEmpty())
                    continue;
                // The list's size before the push is the row's offset, so command FIRST + n always
                // belongs to entry n. If the second of three keys has no name, the third gets
                // FIRST + 1 and slot 1. Keep the append and the push together.
                sub.AppendMenu(MF_STRING, ID_KLINE_INDEX_FIRST + m_arrIndexChoices.size(), strName);
                m_arrIndexChoices.push_back(key);
            }
            menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"选择大盘");
        }
    }
    if (GetProfileCurViewId() == VIEW_STOCK_KLINE)
        menu.AppendMenu(MF_STRING, ID_KLINE_RANKINGS, L"股票排行榜");
    TrackMenu(menu, pt);
}

// The first match takes the press: period box, toggle button, splitter, then a drag over the bars.
// The first three return early, so they neither start a drag rectangle nor select a window.
void CStockGraph::OnLButtonDown(POINT pt)
{
    if (m_bShowPeriodBox && PtInRect(&m_rcPeriodBox, pt)) {
        ShowPeriodMenu(pt);
        return;
    }
    if (m_bShowToggle && PtInRect(&m_rcToggle, pt)) {
        m_bToggleState = !m_bToggleState;
        if (HasOwnerWindow()) {
            m_pOwner->InvalidateRect(&m_rcToggle, TRUE);
            if (CWnd* pParent = m_pOwner->GetParent())
                pParent->SendMessage(WM_KLINE_TOGGLE_PANE, static_cast<WPARAM>(m_bToggleState), 0);
        }
        return;
    }
    // OnMouseMove sets this flag while the pointer merely rests on a splitter. The flag alone
    // means hovering; together with the capture taken here it means dragging.
    if (m_bSplitterDrag) {
        if (HasOwnerWindow()) {
            m_pOwner->SetCapture();
            CClientDC dc(m_pOwner);
            DrawSplitterLine(&dc, pt.y);
        }
        // Remembers where the line was drawn, since the next move or the release must draw it at
        // this same height to erase it.
        m_ptSplitter = pt;
        return;
    }
    BeginDrag(pt);
    // While the left button drags, the mouse stays inside the bars area shrunk by 5 pixels.
    if (HasCapture(m_pOwner)) {
        // Works on a copy, leaving m_rcBars in client coordinates, and converts it because
        // ClipCursor expects screen coordinates.
        CRect rcClip(m_rcBars);
        rcClip.DeflateRect(5, 5);
        m_pOwner->ClientToScreen(&rcClip);
        ::ClipCursor(&rcClip);
    }
    if (pt.y < m_rcLayout.bottom - 20)
        SelectWindowAt(pt);
    OnWindowButton(pt);
}

void CStockGraph::OnMouseMove(POINT pt)
{
    // Moving the mouse ends the keyboard's hold on the cursor bar, so RedrawCursor then goes by
    // the point again.
    m_bKeyedCursor = FALSE;
    const int nBar = HitTestBar(pt);
    const BOOL bCursorChanged = nBar != m_nCursor;
    m_nCursor = nBar;
    m_arrSelected.clear();
    if (bCursorChanged)
        SendCursorBar();
    if (HasOwnerWindow()) {
        CClientDC dc(m_pOwner);
        // Value pieces show the cursor bar: nothing to redraw while it stays.
        if (bCursorChanged)
            RedrawMainTitles(&dc);
        UpdateButtonHover(&dc, pt);
    }
    UpdateRightsTip(pt);

    const BOOL bCapture = HasCapture(m_pOwner);
    if (bCapture && m_bSplitterDrag) {
        CClientDC dc(m_pOwner);
        // Erase at the old height, store the new one, draw there: in any other order the old line
        // would stay on screen.
        DrawSplitterLine(&dc, m_ptSplitter.y);
        m_ptSplitter = pt;
        DrawSplitterLine(&dc, m_ptSplitter.y);
        return;
    }
    // A drag rectangle stays one: splitters are found only while no button drags.
    BOOL bOnSplitter = FALSE;
    if (!bCapture && PtInRect(&m_rcChart, pt) && !m_arrWindows.empty()) {
        for (int i = 0; i < static_cast<int>(m_arrWindows.size()); ++i) {
            const int y = m_arrWindows[static_cast<std::size_t>(i)].top; // splitter 0 is the main chart's bottom
            // The loop does not stop at a hit, so the later splitter wins where two are close:
            // with tops 100 and 106, y = 103 is within 5 pixels of both and selects the second.
            if (std::abs(pt.y - y) <= 5) {
                bOnSplitter = TRUE;
                m_nSplitter = i;
            }
        }
    }
    if (bOnSplitter) {
        ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_KLINE_SPLITTER)));
        m_bSplitterDrag = TRUE;
        // Returns before the cross-hair code, so the cross-hair stays where it is while the
        // pointer rests on a splitter.
        return;
    }
    if (!bCapture && m_bSplitterDrag) {
        m_bSplitterDrag = FALSE;
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    }

    if (bCapture) {
        CClientDC dc(m_pOwner);
        DrawDragRect(&dc);
        // Keeps the corner inside the bars area: edges 0 and 500 allow x from 1 to 498. This
        // matters most for the right button, whose drag does not confine the cursor.
        m_ptDragEnd.x = std::clamp(pt.x, m_rcBars.left + 1, m_rcBars.right - 2);
        m_ptDragEnd.y = std::clamp(pt.y, m_rcBars.top + 1, m_rcBars.bottom - 2);
        DrawDragRect(&dc);
    }
    if (PtInRect(&m_rcChart, pt)) {
        // Changes only inside the chart; outside it the last hovered bar is kept.
        m_nHover = nBar;
        SendCursorBar();
        if (m_bCrossHair && HasOwnerWindow()) {
            CClientDC dc(m_pOwner);
            // The old figure must be erased before m_ptCross changes, because that point is the
            // only record of where it was drawn.
            DrawCrossHair(&dc, m_ptCross);
            m_ptCross = pt;
            DrawCrossHair(&dc, m_ptCross);
            DrawInfoBoxBuffered();
        }
    }
    m_ptMouse = pt;
}

// Finds the title button under the mouse and redraws only the windows whose state changed, which
// avoids repainting titles on every move. Indicators, windows and button rectangles are matched by
// index, so their arrays must be kept in step.
void CStockGraph::UpdateButtonHover(CDC* pDC, POINT pt)
{
    const CTitleStrips::CScope remember(m_titleStrips);
    const CSPDWordArray& techs = WindowTechs();
    BOOL bHot = FALSE;
    // After a change in the window count the old states belong to other windows, so all start
    // again as not hovered.
    if (m_arrButtonStates.size() != m_arrWindows.size())
        m_arrButtonStates.assign(m_arrWindows.size(), TITLE_HOVER_NONE);
    for (int i = 0; i < techs.GetSize() && i < static_cast<int>(m_arrWindows.size()); ++i) {
        const auto k = static_cast<std::size_t>(i);
        int nState = TITLE_HOVER_NONE;
        if (PtInRect(&m_arrDelButtons[k], pt))
            nState = TITLE_HOVER_DELETE;
        else if (PtInRect(&m_arrNoteButtons[k], pt))
            nState = TITLE_HOVER_NOTES;
        else if (PtInRect(&m_arrMaxButtons[k], pt))
            nState = TITLE_HOVER_MAXIMISE;
        if (nState != TITLE_HOVER_NONE) {
            bHot = TRUE;
            ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        }
        // A title shows its buttons' state already unless the mouse went onto or off one.
        if (nState != m_arrButtonStates[k]) {
            DrawWindow(static_cast<int>(techs[i]), nState, m_bKeepMainBottom, m_arrWindows[k], TRUE, pDC);
            m_arrButtonStates[k] = nState;
        }
    }
    m_bButtonHot = bHot;
}

// Acts only in the bottom 20 rows of the bars area: with bottom 400, y from 380 to 399. The first
// mark under the point wins.
void CStockGraph::UpdateRightsTip(POINT pt)
{
    if (!m_pToolTip || pt.y < m_rcBars.bottom - 20 || pt.y >= m_rcBars.bottom)
        return;
    for (const rights_mark_t& mark : m_arrRightsMarks) {
        if (!PtInRect(&mark.rc, pt))
            continue;
        if (!m_pToolTip->GetSafeHwnd() || !HasOwnerWindow())
            return;
        // One tool, id 1, serves all marks: its rectangle is moved onto the mark and its text
        // replaced before the tip is shown.
        m_pToolTip->SetToolRect(m_pOwner, 1, &mark.rc);
        m_pToolTip->UpdateTipText(FormatRightsTip(mark.record), m_pOwner, 1);
        m_pToolTip->Activate(TRUE);
        m_pToolTip->Update();
        return;
    }
}

// Returns the bars in drag order, so an end below the start means a leftward drag. An end that
// hits no bar becomes the outermost visible one in that direction: with bars 100 to 180 in view,
// dragging right from 120 into an empty slot gives 120 and 180.
void CStockGraph::DragRange(int* pnStart, int* pnEnd)
{
    int nStart = HitTestBar(m_ptDragStart);
    int nEnd = HitTestBar(m_ptDragEnd);
    const BOOL bRightwards = m_ptDragEnd.x >= m_ptDragStart.x;
    if (nStart < 0)
        nStart = bRightwards ? m_nFirst : m_nLast;
    if (nEnd < 0)
        nEnd = bRightwards ? m_nLast : m_nFirst;
    *pnStart = nStart;
    *pnEnd = nEnd;
}

// Rightwards over at least six bars zooms in, leftwards zooms out, and a shorter rightward drag or
// a plain click does nothing: 100 to 105 zooms, 100 to 104 does not.
void CStockGraph::EndDragZoom()
{
    int nStart = 0, nEnd = 0;
    DragRange(&nStart, &nEnd);
    if (nStart < 0 || nEnd < 0)
        return;
    if (nEnd - nStart >= 5) {
        // Taken before the visible range is overwritten below. Eighty-one bars at pitch 8 fill 648
        // pixels; if 28 bars are chosen, the pitch grows until it is at least 648 / 28, about
        // 23.1.
        const double dOldWidth = (m_nLast - m_nFirst + 1) * static_cast<double>(m_fPitch);
        m_nFirst = nStart;
        m_nLast = nEnd;
        m_bRightGap = TRUE;
        for (;;) {
            const float fPitch = ZoomedInPitch(m_fPitch);
            // An unchanged pitch means there is no further step; without this test the loop would
            // never end when the chosen bars cannot fill the old width.
            if (fPitch == m_fPitch)
                break;
            m_fPitch = fPitch;
            if ((nEnd - nStart + 1) * static_cast<double>(m_fPitch) >= dOldWidth)
                break;
        }
    } else if (nEnd < nStart) {
        for (int k = 0; k < 3; ++k)
            m_fPitch = ZoomedOutPitch(m_fPitch);
    } else {
        return;
    }
    RepaintOwner();
}

void CStockGraph::OnLButtonUp(POINT pt)
{
    const BOOL bCapture = HasCapture(m_pOwner);
    if (bCapture && m_bSplitterDrag) {
        ::ReleaseCapture();
        CClientDC dc(m_pOwner);
        // Erases at the last drawn height, which need not equal the release point.
        DrawSplitterLine(&dc, m_ptSplitter.y);
        // The dragged sizes stay through later layouts until the window count changes.
        m_arrDraggedHeights = PaneHeightsAfterDrag(m_layout, m_nSplitter, pt.y, m_nTitleHeight);
        // Needs the dragged heights stored just above, and comes before the repaint so that the
        // new sizes are what gets drawn.
        RelayoutNow();
        m_bSplitterDrag = FALSE;
        RepaintOwner();
        return;
    }
    // Without the capture no drag was begun, as after a press on the toggle button, so there is no
    // rectangle to erase and no range to zoom.
    if (!bCapture)
        return;
    ::ReleaseCapture();
    ::ClipCursor(nullptr);
    {
        CClientDC dc(m_pOwner);
        // EndDragZoom may return without a repaint, so the rectangle has to be erased here.
        DrawDragRect(&dc);
    }
    EndDragZoom();
}

// Starts the drag rectangle for either button. Nothing happens unless the point lies on a bar, so
// callers learn the outcome from HasCapture.
void CStockGraph::BeginDrag(POINT pt)
{
    if (!PtInRect(&m_rcBars, pt) || HitTestBar(pt) < 0 || !HasOwnerWindow())
        return;
    m_pOwner->SetCapture();
    m_ptDragStart = m_ptDragEnd = pt;
    CClientDC dc(m_pOwner);
    DrawDragRect(&dc);
}

void CStockGraph::OnRButtonDown(POINT pt)
{
    BeginDrag(pt);
    if (pt.y < m_rcLayout.bottom - 20)
        SelectWindowAt(pt);
}

void CStockGraph::OnRButtonUp(POINT pt)
{
    if (HasCapture(m_pOwner)) {
        ::ReleaseCapture();
        {
            CClientDC dc(m_pOwner);
            DrawDragRect(&dc);
        }
        // A click without movement leaves both points equal and goes on to the ordinary context
        // menu.
        if (m_ptDragEnd.x != m_ptDragStart.x || m_ptDragEnd.y != m_ptDragStart.y) {
            // A missed end counts as the first visible bar left of the chart, else the last.
            const auto Resolve = [this](POINT p) {
                // Unlike DragRange, a miss is settled by where the point lies, not by the
                // direction of the drag, because the result is sorted anyway: 140 to 120 is stored
                // as 120 to 140.
                const int n = HitTestBar(p);
                return n >= 0 ? n : (p.x < m_rcChart.left ? m_nFirst : m_nLast);
            };
            const int a = Resolve(m_ptDragStart), b = Resolve(m_ptDragEnd);
            // Stored before the menu opens, so the range is in place when the statistics command
            // arrives.
            m_nSelFirst = std::min(a, b);
            m_nSelLast = std::max(a, b);
            CNewMenu menu;
            menu.CreatePopupMenu();
            menu.AppendMenu(MF_STRING, ID_KLINE_INTERVAL_STATS, L"区间统计");
            TrackMenu(menu, pt);
            return;
        }
    }
    ShowContextMenu(pt);
}

void CStockGraph::OpenHistoryMinutesOf(DWORD dwBarDate)
{
    // A trading day of the bar: a minute bar's own day, a long bar's last trading day (the date it
    // carries), against the close of the trading day before in the unadjusted day bars, which
    // Page Up and Page Down then step through.
    DWORD dwDay = dwBarDate;
    if (!IsDayBasedPeriod(m_nKType)) {
        time_t t = 0;
        if (!FromStockTimeMin(dwBarDate, &t))
            return;
        dwDay = static_cast<DWORD>(ToStockTimeDay(&t));
    }
    CKData days = m_kdata[0];
    // Done on the local object, so the chart's own day bars keep their adjustment.
    days.ChangeCurFormat(RIGHTS_NONE, 0, 0.0);
    // Both a missing day (negative) and the first bar (0) have no bar before them to take a close
    // from, hence the test for i > 0.
    const int i = days.GetIndexByDate(dwDay);
    // A day the day bars do not hold opens without a reference price.
    const float fPrevClose = i > 0 ? days[i - 1].m_fClose : 0.0f;
    OpenHistoryMinutes(m_pDataRequest, m_stock, dwDay, fPrevClose, &days);
}

// A news or rights mark takes the double click for itself. A hit on a candle opens that day's
// minutes and still goes on to switch the cross-hair.
void CStockGraph::OnLButtonDblClk(POINT pt)
{
    if (pt.y >= m_rcBars.top && pt.y < m_rcBars.top + 30) {
        for (const news_mark_t& mark : m_arrNewsMarks) {
            if (PtInRect(&mark.rc, pt)) {
                OpenMarkerNews(mark.news, GetIndexKind(m_stock) != 0);
                return;
            }
        }
    }
    if (pt.y >= m_rcBars.bottom - 20 && pt.y < m_rcBars.bottom) {
        for (const rights_mark_t& mark : m_arrRightsMarks) {
            if (PtInRect(&mark.rc, pt)) {
                OpenRightsHistory(m_drData);
                return;
            }
        }
    }
    CKData* pKData = GetKData(m_nKType);
    const int nBar = PtInRect(&m_rcBars, pt) ? HitTestBar(pt) : -1;
    int nBodyLeft = 0, nBodyRight = 0, nCentre = 0;
    if (nBar >= 0 && GetBarRect(nBar, nullptr, &nBodyLeft, &nBodyRight, &nCentre)) {
        const kdata_t& bar = (*pKData)[nBar];
        // Sorts the two ends because y grows downwards and the open may lie above or below the
        // close: open at 200 and close at 150 both accept y = 170.
        const auto Between = [](int y, int a, int b) { return y >= std::min(a, b) && y <= std::max(a, b); };
        const BOOL bBody = pt.x >= nBodyLeft && pt.x <= nBodyRight && Between(pt.y, PriceY(bar.m_fOpen), PriceY(bar.m_fClose));
        // The wick is one pixel wide, so x must match the centre exactly; the body accepts its
        // whole width.
        const BOOL bWick = pt.x == nCentre && Between(pt.y, PriceY(bar.m_fHigh), PriceY(bar.m_fLow));
        if (bBody || bWick)
            OpenHistoryMinutesOf(bar.m_date);
    }
    if (!PtInRect(&m_rcChart, pt))
        return;
    m_bCrossHair = !m_bCrossHair;
    m_bKeyedCursor = FALSE;
    if (!m_bCrossHair) {
        // The box and the cross-hair go with a full draw.
        RepaintOwner();
        return;
    }
    m_ptCross = pt;
    m_nCursor = HitTestBar(pt);
    if (HasOwnerWindow()) {
        // The window shows the chart without a box: what lies under it, for a box that later has
        // no bar to show.
        CClientDC dc(m_pOwner);
        m_infoBuffer.TakeBeneath(&dc, m_rcInfo);
    }
    DrawInfoBoxBuffered();
    if (HasOwnerWindow()) {
        CClientDC dc(m_pOwner);
        DrawCrossHair(&dc, m_ptCross);
    }
}
