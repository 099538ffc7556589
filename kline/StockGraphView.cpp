// CStockGraph: layout, visible bars, bar geometry, zoom, the cursor and the keys.
#include "kline/StockGraph.h"

#include "core/ChartDraw.h"
#include "kline/KLineProfile.h"
#include "platform/gdi/CClientDC.h"
#include "platform/wnd/winmsg.h"

#include <algorithm>

// Every per-window loop indexes this list and m_arrWindows with the same i, so window i shows the
// i-th id of whichever list is chosen here.
const CSPDWordArray& CStockGraph::WindowTechs() { return m_bCompact ? ProfileCompactTechs() : ProfileTechs(); }

void CStockGraph::Layout(RECT rc)
{
    // An empty or inverted rectangle keeps the former layout, so m_rcLayout still holds the last
    // usable one for RelayoutNow.
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    kline_layout_in_t in;
    in.rc = rc;
    in.nWindows = WindowTechs().GetSize();
    in.nTopMargin = m_nTopMargin;
    in.nBottomMargin = m_nBottomMargin;
    in.nTitleHeight = m_nTitleHeight;
    in.bKeepMainBottom = m_bKeepMainBottom;
    in.nPrevMainBottom = m_nPrevMainBottom;
    // Dragged sizes belong to the window count they were dragged with.
    if (m_arrDraggedHeights.size() != static_cast<std::size_t>(in.nWindows) + 1)
        m_arrDraggedHeights.clear();
    // With three windows only a list of four heights gets this far; a list of any other length has
    // been emptied.
    in.vecDragged = m_arrDraggedHeights;
    ComputeLayout(in, &m_layout);

    m_rcLayout = m_layout.rcLayout;
    m_rcToggle = m_layout.rcToggle;
    m_rcPeriodBox = m_layout.rcPeriodBox;
    m_rcInfo = m_layout.rcInfo;
    m_rcMain = m_layout.rcMain;
    m_rcBars = m_layout.rcBars;
    m_rcChart = m_layout.rcChart;
    const auto Copy = [](const std::vector<RECT>& from, std::vector<CRect>& to) {
        to.assign(from.begin(), from.end());
    };
    Copy(m_layout.vecWindows, m_arrWindows);
    Copy(m_layout.vecDelButtons, m_arrDelButtons);
    Copy(m_layout.vecNoteButtons, m_arrNoteButtons);
    Copy(m_layout.vecMaxButtons, m_arrMaxButtons);
    // The next call passes this back as nPrevMainBottom, so it is taken after m_rcMain has
    // received the new layout.
    m_nPrevMainBottom = m_rcMain.bottom;
}

void CStockGraph::RelayoutNow()
{
    if (!IsRectEmpty(&m_rcLayout))
        Layout(m_rcLayout);
}

// The range goes in with the current first, last and cursor bars and comes back adjusted. If no
// bar fits, the members stay as they were; otherwise they are copied back even when the result is
// FALSE.
BOOL CStockGraph::ComputeVisibleRange()
{
    const int nFit = BarsThatFit(m_rcBars.right - m_rcBars.left, m_fPitch);
    if (nFit <= 0)
        return FALSE;
    visible_range_t range{m_nFirst, m_nLast, m_nCursor};
    const BOOL bOk = ComputeVisibleBars(GetKData(m_nKType)->GetSize(), nFit, m_bRightGap, &range);
    m_nFirst = range.nFirst;
    m_nLast = range.nLast;
    m_nCursor = range.nCursor;
    return bOk;
}

// Returns the index of the bar under the point, or -1. A division by the pitch gives a first guess
// and the exact column edges decide. With m_nFirst 50, a pitch of 8 and a point 25 pixels into the
// bars, 25 / 8 gives 3, so bars 52 to 54 are tested. On a shared edge the lower index wins,
// because the loop runs upwards.
int CStockGraph::HitTestBar(POINT pt)
{
    if (m_nFirst < 0 || !PtInRect(&m_rcChart, pt) || !(m_fPitch > 0.0f))
        return -1;
    const bar_scale_t scale = BarScale();
    // The column holding the point is this one or a neighbour (columns share their edges).
    const int nGuess = m_nFirst + TruncPixel((pt.x - m_rcBars.left) / static_cast<double>(m_fPitch));
    for (int i = std::max(m_nFirst, nGuess - 1); i <= std::min(m_nLast, nGuess + 1); ++i)
        if (scale.Left(i) <= pt.x && pt.x <= scale.ColumnRight(i))
            return i;
    return -1;
}

void CStockGraph::ZoomIn()
{
    m_bRightGap = TRUE;
    // With fewer than nine bars fitting, the pitch stays as it is and nothing is repainted.
    if (BarsThatFit(m_rcBars.right - m_rcBars.left, m_fPitch) >= 9)
        Zoom(ZoomedInPitch(m_fPitch));
}

void CStockGraph::ZoomOut()
{
    m_bRightGap = TRUE;
    Zoom(ZoomedOutPitch(m_fPitch));
}

void CStockGraph::Zoom(float fPitch)
{
    if (fPitch == m_fPitch)
        return;
    m_fPitch = fPitch;
    // In cross-hair mode the next draw re-centres the view on the cursor instead.
    if (!m_bCrossHair)
        ResetView();
    RepaintOwner();
}

void CStockGraph::MoveCursor(int nStep, BOOL bExtend) { StepCursor(nStep, bExtend); }

// Moves the cursor by nStep and keeps it on the data: with 200 bars, a step of 5 from bar 198 ends
// on 199. Without a cursor only the sign of nStep counts, and the cursor enters at the last
// visible bar going left or the first going right. The result is SetCursor's: TRUE when the view
// scrolled and has already been repainted.
BOOL CStockGraph::StepCursor(int nStep, BOOL bExtend)
{
    const int nBars = GetKData(m_nKType)->GetSize();
    if (nBars == 0)
        return FALSE;
    int nNew;
    if (m_nCursor >= 0)
        nNew = m_nCursor + nStep;
    else
        nNew = nStep < 0 ? m_nLast : m_nFirst;
    return SetCursor(std::clamp(nNew, 0, nBars - 1), bExtend);
}

BOOL CStockGraph::SetCursor(int nNew, BOOL bExtend)
{
    // Extending adds each bar between the old and the new cursor, both included, and skips those
    // already selected. Going from 10 to 13 adds 10, 11, 12 and 13; stepping back to 12 removes
    // none of them. A plain move empties the selection.
    if (bExtend && nNew >= 0) {
        const int nFrom = m_nCursor >= 0 ? std::min(m_nCursor, nNew) : nNew;
        const int nTo = m_nCursor >= 0 ? std::max(m_nCursor, nNew) : nNew;
        for (int i = nFrom; i <= nTo; ++i)
            if (std::find(m_arrSelected.begin(), m_arrSelected.end(), static_cast<UINT>(i)) == m_arrSelected.end())
                m_arrSelected.push_back(static_cast<UINT>(i));
    } else if (!bExtend) {
        m_arrSelected.clear();
    }
    BOOL bShifted = FALSE;
    // Scrolling moves both ends by the same amount, so the number of visible bars is kept. With
    // 100 to 149 visible and a new cursor at 95, the last bar becomes 144 and the first 95. The
    // far end is changed first, because its shift is measured from the near end's old value.
    if (m_nFirst >= 0 && nNew >= 0 && nNew < m_nFirst) {
        m_nLast += nNew - m_nFirst;
        m_nFirst = nNew;
        bShifted = TRUE;
    } else if (m_nLast >= 0 && nNew > m_nLast) {
        m_nFirst += nNew - m_nLast;
        m_nLast = nNew;
        bShifted = TRUE;
    }
    // Compared before m_nCursor is overwritten; afterwards the two would always be equal.
    const BOOL bChanged = nNew != m_nCursor;
    m_nCursor = nNew;
    if (bShifted) {
        // The view scrolled: a full draw shows it. After it the cross-hair, which the draw put
        // back at its old point (and so on the bar now under that point), goes to the keyed bar.
        RepaintOwner();
        if (m_bCrossHair && nNew >= m_nFirst && nNew <= m_nLast) {
            m_nCursor = nNew;
            MoveCrossHairToCursor();
        }
        return TRUE;
    }
    if (bChanged)
        SendCursorBar();
    MoveCrossHairToCursor();
    return FALSE;
}

// Puts the cross-hair on the middle of the cursor bar's column, halfway between the heights of its
// open and close. If GetBarRect gives no column for the cursor, the cross-hair stays where it is.
void CStockGraph::MoveCrossHairToCursor()
{
    if (!m_bCrossHair || !HasOwnerWindow())
        return;
    RECT rcColumn{};
    if (!GetBarRect(m_nCursor, &rcColumn, nullptr, nullptr, nullptr))
        return;
    const kdata_t& bar = (*GetKData(m_nKType))[m_nCursor];
    const POINT pt{(rcColumn.left + rcColumn.right) / 2, (PriceY(bar.m_fOpen) + PriceY(bar.m_fClose)) / 2};
    CClientDC dc(m_pOwner);
    // This call needs the old point, so it has to come before m_ptCross takes the new one.
    DrawCrossHair(&dc, m_ptCross);
    m_ptCross = pt;
    DrawCrossHair(&dc, m_ptCross);
    DrawInfoBoxBuffered();
}

void CStockGraph::MoveCursorLeft(BOOL bExtend) { MoveCursorOneBar(-1, bExtend); }

void CStockGraph::MoveCursorRight(BOOL bExtend) { MoveCursorOneBar(1, bExtend); }

// SetCursor repaints when it scrolls, so the repaint here is only for a step that reached the edge
// without scrolling. With 100 to 149 visible, going from 148 to 149 repaints here, while going
// from 149 to 150 has already done so.
void CStockGraph::MoveCursorOneBar(int nStep, BOOL bExtend)
{
    m_bRightGap = FALSE;
    m_bKeyedCursor = m_bCrossHair;
    // At the view's edge the view may scroll: a repaint shows it.
    if (!StepCursor(nStep, bExtend) && m_nCursor >= 0 && (nStep < 0 ? m_nCursor <= m_nFirst : m_nCursor >= m_nLast))
        RepaintOwner();
    if (HasOwnerWindow()) {
        CClientDC dc(m_pOwner);
        RedrawMainTitles(&dc);
    }
}

BOOL CStockGraph::OnKeyDown(UINT nChar, BOOL bShift, BOOL bCtrl)
{
    // A page is a little shorter than the view, so some bars stay in sight: with 100 to 149
    // visible it is 44 bars. In a view so narrow that this is zero or less, the Ctrl keys step one
    // bar.
    const int nPage = m_nLast - m_nFirst - 5;
    switch (nChar) {
    case VK_LEFT:
        if (bCtrl) {
            // The page step does not pass through MoveCursorOneBar, so the two flags are set here
            // as well.
            m_bRightGap = FALSE;
            m_bKeyedCursor = m_bCrossHair;
            MoveCursor(nPage > 0 ? -nPage : -1, bShift);
        } else {
            MoveCursorLeft(bShift);
        }
        return TRUE;
    case VK_RIGHT:
        if (bCtrl) {
            m_bRightGap = FALSE;
            m_bKeyedCursor = m_bCrossHair;
            MoveCursor(nPage > 0 ? nPage : 1, bShift);
        } else {
            MoveCursorRight(bShift);
        }
        return TRUE;
    case VK_UP: ZoomIn(); return TRUE;
    case VK_DOWN: ZoomOut(); return TRUE;
    default: return FALSE;
    }
}

void CStockGraph::RedrawMainTitles(CDC* pDC)
{
    const CTitleStrips::CScope remember(m_titleStrips);
    // Every window's title is drawn with no button lit.
    m_arrButtonStates.assign(m_arrWindows.size(), TITLE_HOVER_NONE);
    const CSPDWordArray& techs = ProfileKLineTechs();
    for (int i = 0; i < techs.GetSize(); ++i)
        if (techs[i] != 7 && techs[i] != 8)
            DrawMainIndicator(TRUE, pDC, static_cast<int>(techs[i]), m_rcMain, 0, 0);
    // DrawMainIndicator stores the id it is given on each call. Drawing the first entry last
    // leaves KLINE_CURRENT on that entry and not on the last one of the loop. It is drawn here
    // even if it is 7 or 8, which the loop passes over.
    if (techs.GetSize() > 0)
        DrawMainIndicator(TRUE, pDC, static_cast<int>(techs[0]), m_rcMain, 0, 0);
    // The windows' value pieces follow the cursor as well.
    const CSPDWordArray& windows = WindowTechs();
    // Both sizes bound the loop, because the id list can change before the next Layout brings
    // m_arrWindows into line with it.
    for (int i = 0; i < windows.GetSize() && i < static_cast<int>(m_arrWindows.size()); ++i)
        DrawWindow(static_cast<int>(windows[i]), TITLE_HOVER_NONE, m_bKeepMainBottom,
                   m_arrWindows[static_cast<std::size_t>(i)], TRUE, pDC);
}

int CStockGraph::PriceY(double dPrice) const
{
    // A range this narrow would mean dividing by almost nothing, so every price is put on the
    // bottom edge.
    if (m_dMax - m_dMin < 0.0001)
        return m_rcBars.bottom;
    return value_scale_t{m_dMin, m_dMax, m_rcBars.bottom, m_rcBars.bottom - m_rcBars.top}.Y(dPrice);
}
