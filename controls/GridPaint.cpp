// The grid's painting: the background bands, the fixed and the normal cells with their
// highlight and drop frame, and the grid lines; one pass over the clip box or cell by cell.
#include "controls/GridCtrl.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <typeinfo>
#include <vector>

namespace {

// The rectangle a cell rectangle (right and bottom included) covers as a fill.
CRect FillArea(const CRect& rect) { return CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1); }

void FillIfAny(CDC* pDC, const CRect& rect, const CRect& clip, CBrush* pBrush)
{
    CRect area;
    if (area.IntersectRect(&rect, &clip))
        pDC->FillRect(&area, pBrush);
}

} // namespace

void CGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    if (m_bDoubleBuffer) {
        CMemDC memDC(&dc);
        OnDraw(&memDC);
    } else {
        OnDraw(&dc);
    }
}

BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// Every image of a list has the list's size.
CSize CGridCtrl::ImageSize() const
{
    int cx = 0, cy = 0;
    if (!m_pImageList || !::ImageList_GetIconSize(m_pImageList->GetSafeHandle(), &cx, &cy))
        return CSize(0, 0);
    return CSize(cx, cy);
}

// Calls paint(row, column, rect, bFixed) for every cell a paint of the clip box paints, in the
// order it paints them: the fixed corner, the row headers, the column headers, the normal cells.
template <class PaintF>
void CGridCtrl::ForEachPaintedCell(const CRect& clip, const cellrange_t& shown, PaintF&& paint)
{
    const int nFixedWidth = GetHeaderColumnsWidth();
    const int nFixedHeight = GetHeaderRowsHeight();
    for (int r = 0, y = 0; r < m_nFixedRows; y += GetRowHeight(r), ++r)
        for (int c = 0, x = 0; c < m_nFixedCols; x += GetColumnWidth(c), ++c)
            paint(r, c, CRect(x, y, x + GetColumnWidth(c) - 1, y + GetRowHeight(r) - 1), true);
    for (int r = shown.nMinRow, y = nFixedHeight; r <= shown.nMaxRow && y < clip.bottom; y += GetRowHeight(r), ++r) {
        if (y + GetRowHeight(r) <= clip.top)
            continue;
        for (int c = 0, x = 0; c < m_nFixedCols; x += GetColumnWidth(c), ++c) {
            const CRect rect(x, y, x + GetColumnWidth(c) - 1, y + GetRowHeight(r) - 1);
            if (rect.left < clip.right && rect.right >= clip.left)
                paint(r, c, rect, true);
        }
    }
    for (int r = 0, y = 0; r < m_nFixedRows; y += GetRowHeight(r), ++r) {
        if (y >= clip.bottom || y + GetRowHeight(r) <= clip.top)
            continue;
        for (int c = shown.nMinCol, x = nFixedWidth; c <= shown.nMaxCol && x < clip.right; x += GetColumnWidth(c), ++c) {
            if (x + GetColumnWidth(c) <= clip.left)
                continue;
            paint(r, c, CRect(x, y, x + GetColumnWidth(c) - 1, y + GetRowHeight(r) - 1), true);
        }
    }
    for (int r = shown.nMinRow, y = nFixedHeight; r <= shown.nMaxRow && y < clip.bottom; y += GetRowHeight(r), ++r) {
        if (y + GetRowHeight(r) <= clip.top)
            continue;
        for (int c = shown.nMinCol, x = nFixedWidth; c <= shown.nMaxCol && x < clip.right; x += GetColumnWidth(c), ++c) {
            if (x + GetColumnWidth(c) <= clip.left)
                continue;
            paint(r, c, CRect(x, y, x + GetColumnWidth(c) - 1, y + GetRowHeight(r) - 1), false);
        }
    }
}

void CGridCtrl::OnDraw(CDC* pDC)
{
    CRect clip;
    pDC->GetClipBox(&clip);
    if (clip.IsRectEmpty())
        return;

    CBrush brFixed, brText, brBk;
    brFixed.CreateSolidBrush(m_crFixedBkColour);
    brText.CreateSolidBrush(m_crTextBkColour);
    brBk.CreateSolidBrush(m_crBkColour);

    CRect rcVisible;
    const cellrange_t shown = GetShownBodyRange(&rcVisible);
    const int nFixedWidth = GetHeaderColumnsWidth();
    const int nFixedHeight = GetHeaderRowsHeight();
    const int R = rcVisible.right, B = rcVisible.bottom;

    // The cells paint every pixel of theirs, and together all of the clip box left of R and
    // above B, when every one of them is there and paints itself as this grid does: the fixed
    // and the text backgrounds beneath them would be painted over everywhere.
    const bool bOwnPainting = m_bAllowDraw && PaintsAsItsOwn();
    bool bCellsCover = bOwnPainting;
    if (bCellsCover)
        ForEachPaintedCell(clip, shown, [&](int r, int c, const CRect&, bool) { bCellsCover = bCellsCover && GetCell(r, c); });
    if (!bCellsCover) {
        FillIfAny(pDC, CRect(clip.left, clip.top, nFixedWidth, B), clip, &brFixed);
        FillIfAny(pDC, CRect(nFixedWidth - 1, clip.top, R, nFixedHeight), clip, &brFixed);
        FillIfAny(pDC, CRect(nFixedWidth, nFixedHeight, R, B), clip, &brText);
    }
    FillIfAny(pDC, CRect(R, clip.top, clip.right, clip.bottom), clip, &brBk);
    FillIfAny(pDC, CRect(clip.left, B, R, clip.bottom), clip, &brBk);

    {
        // One state of the DC for all the cells, as each would set it.
        CellSession session(*this, pDC);
        // This grid's own cells draw inside their rectangles: a row's backgrounds may be filled
        // before its texts, a run of cells at once (a list's row is one fill).
        int nRowSeen = -1;
        ForEachPaintedCell(clip, shown, [&](int r, int c, const CRect& rect, bool bFixed) {
            if (bFixed) {
                PaintHeaderCell(pDC, r, c, rect);
                return;
            }
            if (bOwnPainting && r != nRowSeen) {
                nRowSeen = r;
                session.m_nRowFilled = FillBodyRow(pDC, clip, shown, r, rect.top) ? r : -1;
            }
            PaintBodyCell(pDC, r, c, rect);
        });
    }

    if (m_nGridLines == GRIDLINES_NONE)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, m_crGridColour))
        return;
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (m_nGridLines == GRIDLINES_VERT || m_nGridLines == GRIDLINES_BOTH)
        for (int c = shown.nMinCol, x = nFixedWidth; c <= shown.nMaxCol; ++c) {
            x += GetColumnWidth(c);
            pDC->MoveTo(x - 1, nFixedHeight);
            pDC->LineTo(x - 1, B);
        }
    if (m_nGridLines == GRIDLINES_HORZ || m_nGridLines == GRIDLINES_BOTH)
        for (int r = shown.nMinRow, y = nFixedHeight; r <= shown.nMaxRow; ++r) {
            y += GetRowHeight(r);
            pDC->MoveTo(nFixedWidth, y - 1);
            pDC->LineTo(R, y - 1);
        }
    pDC->SelectObject(pOldPen);
    pDC->SelectStockObject(NULL_PEN);
}

bool CGridCtrl::FillBodyRow(CDC* pDC, const CRect& clip, const cellrange_t& shown, int nRow, int nTop)
{
    // The columns ForEachPaintedCell paints in a normal row, their cells and fill colours.
    const bool bPrinting = pDC->IsPrinting() != FALSE;
    std::vector<row_fill_t>& fills = m_rowFills;
    fills.clear();
    for (int c = shown.nMinCol, x = GetHeaderColumnsWidth(); c <= shown.nMaxCol && x < clip.right;
         x += GetColumnWidth(c), ++c) {
        if (x + GetColumnWidth(c) <= clip.left)
            continue;
        const CGridCell* pCell = GetCell(nRow, c);
        if (!pCell) {
            fills.push_back(row_fill_t{x, x, 0});
            continue;
        }
        if ((pCell->m_nFormat & DT_NOCLIP) || (m_pImageList && pCell->m_nImage >= 0))
            return false;
        const COLORREF crFill = pCell->m_crBkClr == CLR_GRID_DEFAULT ? m_crTextBkColour : pCell->m_crBkClr;
        const bool bHighlight = (pCell->m_nState & GCS_SELECTED) && !bPrinting;
        fills.push_back(row_fill_t{x, x + GetColumnWidth(c), bHighlight ? m_crHighlightColour : crFill});
    }
    // Each run of neighbours of one colour is one fill; a column without a cell ends a run.
    const int nBottom = nTop + GetRowHeight(nRow);
    const auto filled = [&](std::size_t k) { return fills[k].nRight > fills[k].nLeft; };
    for (std::size_t k = 0; k < fills.size(); ++k) {
        if (!filled(k))
            continue;
        std::size_t e = k;
        while (e + 1 < fills.size() && filled(e + 1) && fills[e + 1].cr == fills[k].cr)
            ++e;
        pDC->FillSolidRect(CRect(fills[k].nLeft, nTop, fills[e].nRight, nBottom), fills[k].cr);
        k = e;
    }
    return true;
}

bool CGridCtrl::PaintsAsItsOwn() const { return typeid(*this) == typeid(CGridCtrl); }

CGridCtrl::CellSession::CellSession(CGridCtrl& grid, CDC* pDC)
    : m_grid(grid), m_pPrevious(grid.m_pSession), m_saver(pDC), m_pDC(pDC), m_pOriginalFont(pDC->GetCurrentFont())
{
    pDC->SetBkMode(TRANSPARENT);
    grid.m_pSession = this;
}

CGridCtrl::CellSession::~CellSession() { m_grid.m_pSession = m_pPrevious; }

CFont* CGridCtrl::CellFont(const LOGFONT& lf)
{
    for (std::size_t k = 0; k < m_cellFonts.size(); ++k) {
        if (std::memcmp(&m_cellFonts[k].lf, &lf, sizeof lf) != 0)
            continue;
        if (k > 0)
            std::rotate(m_cellFonts.begin(), m_cellFonts.begin() + static_cast<std::ptrdiff_t>(k),
                        m_cellFonts.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        return m_cellFonts.front().pFont.get();
    }
    auto pFont = std::make_unique<CFont>();
    if (!pFont->CreateFontIndirect(&lf))
        return nullptr;
    constexpr std::size_t kKept = 8;
    if (m_cellFonts.size() >= kKept)
        m_cellFonts.pop_back();
    m_cellFonts.insert(m_cellFonts.begin(), cell_font_t{lf, std::move(pFont)});
    return m_cellFonts.front().pFont.get();
}

// What both cell painters share: the fill, then the image and the text in the cell's font.
// Inside a paint of many cells (a CellSession on this DC) the DC's state is set once and the
// cells change only what differs; alone, a cell saves the DC and restores it after.
void CGridCtrl::CellPainter(CDC* pDC, int nRow, int nCol, const CRect& rect, bool bFixed)
{
    const CGridCell* pCell = GetCell(nRow, nCol);
    const COLORREF crFill = pCell->m_crBkClr == CLR_GRID_DEFAULT ? m_crTextBkColour : pCell->m_crBkClr;
    const COLORREF crText = pCell->m_crFgClr == CLR_GRID_DEFAULT ? m_crTextColour : pCell->m_crFgClr;
    // A fixed cell shows the highlight when selected or in the focus row; a normal one only when
    // selected, and never on paper.
    const bool bHighlight = bFixed ? ((pCell->m_nState & GCS_SELECTED) || nRow == m_idCurrentCell.row)
                                   : ((pCell->m_nState & GCS_SELECTED) && !pDC->IsPrinting());
    const bool bInSession = m_pSession && m_pSession->m_pDC == pDC;
    std::optional<plat::DcStateSaver> saver;
    if (!bInSession)
        saver.emplace(pDC);
    CFont* pFont = CellFont(pCell->m_lfFont);
    if (!(bInSession && !bFixed && m_pSession->m_nRowFilled == nRow))
        pDC->FillSolidRect(FillArea(rect), bHighlight ? m_crHighlightColour : crFill);
    if (!bInSession) {
        pDC->SetBkMode(TRANSPARENT);
        if (pFont)
            pDC->SelectObject(pFont);
    } else if (m_pSession->m_pFont != pFont) {
        // A font that could not be made leaves the DC's own, as a cell painted alone does.
        pDC->SelectObject(pFont ? pFont : m_pSession->m_pOriginalFont);
        m_pSession->m_pFont = pFont;
    }
    pDC->SetTextColor(crText);
    CRect rcText = rect;
    rcText.DeflateRect(m_nMargin, 0);
    if (m_pImageList && pCell->m_nImage >= 0) {
        m_pImageList->Draw(pDC, pCell->m_nImage, rcText.TopLeft(), ILD_NORMAL);
        rcText.left += m_nMargin + ImageSize().cx;
    }
    pDC->DrawText(pCell->m_strText, &rcText, pCell->m_nFormat);
    if (!bFixed && (pCell->m_nState & GCS_DROPTARGET) && !pDC->IsPrinting()) {
        pDC->SelectStockObject(BLACK_PEN);
        pDC->SelectStockObject(HOLLOW_BRUSH);
        pDC->Rectangle(&rect);
    }
}

BOOL CGridCtrl::PaintHeaderCell(CDC* pDC, int nRow, int nCol, const CRect& rect)
{
    if (!m_bAllowDraw || !pDC || !GetCell(nRow, nCol))
        return FALSE;
    CellPainter(pDC, nRow, nCol, rect, true);
    return TRUE;
}

BOOL CGridCtrl::PaintBodyCell(CDC* pDC, int nRow, int nCol, const CRect& rect)
{
    if (!m_bAllowDraw || !pDC || !GetCell(nRow, nCol))
        return FALSE;
    CellPainter(pDC, nRow, nCol, rect, false);
    return TRUE;
}

// A normal cell's own lines, as OnDraw draws them for the whole grid.
void CGridCtrl::DrawCellLines(CDC* pDC, const CRect& rect)
{
    if (m_nGridLines == GRIDLINES_NONE)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, m_crGridColour))
        return;
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (m_nGridLines == GRIDLINES_HORZ || m_nGridLines == GRIDLINES_BOTH) {
        pDC->MoveTo(rect.left, rect.bottom);
        pDC->LineTo(rect.right + 1, rect.bottom);
    }
    if (m_nGridLines == GRIDLINES_VERT || m_nGridLines == GRIDLINES_BOTH) {
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.right, rect.bottom + 1);
    }
    pDC->SelectObject(pOldPen);
}

BOOL CGridCtrl::RepaintCell(int nRow, int nCol, CDC* pDC)
{
    if (!m_bAllowDraw || !IsCellShown(nRow, nCol))
        return FALSE;
    CRect rect;
    if (!GetCellRect(nRow, nCol, &rect))
        return FALSE;
    if (!pDC) {
        CClientDC dc(this);
        if (!dc.GetSafeHdc()) {
            const CRect area = FillArea(rect);
            InvalidateRect(&area, FALSE);
            return TRUE;
        }
        return RepaintCell(nRow, nCol, &dc);
    }
    if (nRow < m_nFixedRows || nCol < m_nFixedCols)
        return PaintHeaderCell(pDC, nRow, nCol, rect);
    const BOOL bPainted = PaintBodyCell(pDC, nRow, nCol, rect);
    DrawCellLines(pDC, rect);
    return bPainted;
}

BOOL CGridCtrl::InvalidateCellArea(const CCellID& cell)
{
    if (!ReadyToDraw() || !IsCellShown(cell.row, cell.col))
        return FALSE;
    CRect rect;
    if (!GetCellRect(cell, &rect))
        return FALSE;
    const CRect area = FillArea(rect);
    InvalidateRect(&area, FALSE);
    return TRUE;
}
