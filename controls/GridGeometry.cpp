// The grid's geometry: sizes, cell positions, hit testing and the ranges shown.
#include "controls/GridCtrl.h"

#include <algorithm>
#include <climits>
#include <cwchar>

namespace {

// Limits in pixels for FitColumnWidth: a measured 12 becomes 20 and a measured 450 becomes 300.
// FitRowHeight has no such limits.
constexpr int kMinFitWidth = 20;
constexpr int kMaxFitWidth = 300;

} // namespace

int CGridCtrl::GetRowHeight(int nRow) const
{
    // A row outside the grid gives -1, not 0, so a sum over rows has to stay within the row count.
    if (nRow < 0 || nRow >= m_nRows)
        return -1;
    return static_cast<int>(m_arRowHeights[static_cast<std::size_t>(nRow)]);
}

int CGridCtrl::GetColumnWidth(int nCol) const
{
    if (nCol < 0 || nCol >= m_nCols)
        return -1;
    return static_cast<int>(m_arColWidths[static_cast<std::size_t>(nCol)]);
}

BOOL CGridCtrl::SetRowHeight(int nRow, int nHeight)
{
    // Height 0 is accepted and leaves the row without any pixels. Only the stored height changes
    // here; the scroll ranges are recalculated separately, as FitRowHeight does.
    if (nRow < 0 || nRow >= m_nRows || nHeight < 0)
        return FALSE;
    m_arRowHeights[static_cast<std::size_t>(nRow)] = static_cast<UINT>(nHeight);
    return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int nWidth)
{
    if (nCol < 0 || nCol >= m_nCols || nWidth < 0)
        return FALSE;
    m_arColWidths[static_cast<std::size_t>(nCol)] = static_cast<UINT>(nWidth);
    return TRUE;
}

int CGridCtrl::GetHeaderRowsHeight() const
{
    int nHeight = 0;
    for (int r = 0; r < m_nFixedRows; ++r)
        nHeight += GetRowHeight(r);
    return nHeight;
}

int CGridCtrl::GetHeaderColumnsWidth() const
{
    int nWidth = 0;
    for (int c = 0; c < m_nFixedCols; ++c)
        nWidth += GetColumnWidth(c);
    return nWidth;
}

int CGridCtrl::GetTotalHeight() const
{
    int nHeight = 0;
    for (UINT h : m_arRowHeights)
        nHeight += static_cast<int>(h);
    return nHeight;
}

int CGridCtrl::GetTotalWidth() const
{
    int nWidth = 0;
    for (UINT w : m_arColWidths)
        nWidth += static_cast<int>(w);
    return nWidth;
}

// Distance from the top of the whole grid, header rows included and scrolling ignored. With
// heights 20, 20 and 30, row 2 gives 40; row 9 is cut to the last row and gives 40 too.
int CGridCtrl::GetRowTop(int nRow) const
{
    int nTop = 0;
    const int nEnd = std::min(nRow, m_nRows - 1);
    for (int r = 0; r < nEnd; ++r)
        nTop += GetRowHeight(r);
    return nTop;
}

CCellID CGridCtrl::GetFirstShownCell() const
{
    // Position 0 shows the first non-fixed row at the top, and each 10 one row further.
    int nRow = m_nFixedRows + GetScrollPosition(SB_VERT) / 10;
    // The lower bound is applied last, so a grid with header rows only yields m_nFixedRows, which
    // equals m_nRows. Loops that start from this row then end at once.
    nRow = std::max(std::min(nRow, m_nRows - 1), m_nFixedRows);
    const int nPos = GetScrollPosition(SB_HORZ);
    int nCol = m_nFixedCols;
    // The horizontal position counts pixels, unlike the vertical one, and is rounded up to a whole
    // column. With one fixed column, widths of 50 and position 60, the sum passes 50 and stops at
    // 100, so column 3 comes first.
    for (int nSum = 0; nCol < m_nCols - 1 && nSum < nPos; ++nCol)
        nSum += GetColumnWidth(nCol);
    return CCellID(nRow, nCol);
}

BOOL CGridCtrl::GetCellCorner(int nRow, int nCol, LPPOINT pPoint) const
{
    // With INT_MAX as limits the walk never gives up, so a cell beyond the right or bottom edge
    // still gets its corner.
    return CellCornerWithin(nRow, nCol, pPoint, INT_MAX, INT_MAX);
}

// The corner as GetCellCorner finds it, giving up (FALSE) as soon as the walk from the first
// shown cell passes nMaxX or nMaxY: a cell found that far away cannot be on screen, and the walk
// stays as short as the part of the grid shown.
BOOL CGridCtrl::CellCornerWithin(int nRow, int nCol, LPPOINT pPoint, int nMaxX, int nMaxY) const
{
    if (!IsValid(nRow, nCol) || !pPoint)
        return FALSE;
    const CCellID idTopLeft = GetFirstShownCell();
    // Header cells don't scroll; any other cell before the first shown one is scrolled out and has
    // no corner.
    if ((nRow >= m_nFixedRows && nRow < idTopLeft.row) || (nCol >= m_nFixedCols && nCol < idTopLeft.col))
        return FALSE;
    int x = 0;
    if (nCol < m_nFixedCols) {
        for (int c = 0; c < nCol; ++c)
            x += GetColumnWidth(c);
    } else {
        x = GetHeaderColumnsWidth();
        for (int c = idTopLeft.col; c < nCol; ++c) {
            // The test runs before each width is added, so the last step may still carry x past
            // nMaxX with TRUE returned. IsCellShown therefore compares the corner again.
            if (x > nMaxX)
                return FALSE;
            x += GetColumnWidth(c);
        }
    }
    int y = 0;
    if (nRow < m_nFixedRows) {
        for (int r = 0; r < nRow; ++r)
            y += GetRowHeight(r);
    } else {
        y = GetHeaderRowsHeight();
        for (int r = idTopLeft.row; r < nRow; ++r) {
            if (y > nMaxY)
                return FALSE;
            y += GetRowHeight(r);
        }
    }
    pPoint->x = x;
    pPoint->y = y;
    return TRUE;
}

BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect) const
{
    POINT pt{};
    if (!pRect || !GetCellCorner(nRow, nCol, &pt))
        return FALSE;
    pRect->left = pt.x;
    pRect->top = pt.y;
    // Right and bottom are the cell's last pixels, not one past them: a cell at x 100 with width
    // 50 ends at 149.
    pRect->right = pt.x + GetColumnWidth(nCol) - 1;
    pRect->bottom = pt.y + GetRowHeight(nRow) - 1;
    return TRUE;
}

// Row and column are found independently, so one can be -1 while the other is set, as below the
// last row. Without bAllowFixedCellCheck, a point in the header band gives -1 for that direction.
CCellID CGridCtrl::HitTestCell(CPoint point, BOOL bAllowFixedCellCheck) const
{
    CCellID cell;
    const CCellID idTopLeft = GetFirstShownCell();
    const int nFixedWidth = GetHeaderColumnsWidth();
    const int nFixedHeight = GetHeaderRowsHeight();

    if (point.x < 0) {
        cell.col = -1;
    } else if (point.x < nFixedWidth) {
        cell.col = -1;
        if (bAllowFixedCellCheck)
            for (int c = 0, nRight = 0; c < m_nFixedCols; ++c) {
                nRight += GetColumnWidth(c);
                if (point.x < nRight) {
                    cell.col = c;
                    break;
                }
            }
    } else {
        cell.col = -1;
        for (int c = idTopLeft.col, nRight = nFixedWidth; c < m_nCols; ++c) {
            nRight += GetColumnWidth(c);
            // The comparison is strict, so a border pixel belongs to the next column. With a
            // header width of 40 and a first shown column of 60, x 99 hits that column and x 100
            // the one after. Columns of width 0 are never hit.
            if (nRight > point.x) {
                cell.col = c;
                break;
            }
        }
    }

    if (point.y < 0) {
        cell.row = -1;
    } else if (point.y < nFixedHeight) {
        cell.row = -1;
        if (bAllowFixedCellCheck)
            for (int r = 0, nBottom = 0; r < m_nFixedRows; ++r) {
                nBottom += GetRowHeight(r);
                if (point.y < nBottom) {
                    cell.row = r;
                    break;
                }
            }
    } else {
        cell.row = -1;
        for (int r = idTopLeft.row, nBottom = nFixedHeight; r < m_nRows; ++r) {
            nBottom += GetRowHeight(r);
            if (nBottom > point.y) {
                cell.row = r;
                break;
            }
        }
    }
    return cell;
}

// The rows and columns from the first shown ones that start inside the client area, and where
// the last of them ends (exclusive).
CGridCtrl::ShownSpan CGridCtrl::ShownBody() const
{
    // Without a window the rectangle stays empty, no row or column is counted, and the range comes
    // out with its maximum below its minimum.
    CRect rcClient;
    if (::IsWindow(m_hWnd))
        GetClientRect(&rcClient);
    const CCellID idTopLeft = GetFirstShownCell();
    ShownSpan span;
    span.rcClient = rcClient;
    span.range.nMinRow = idTopLeft.row;
    span.range.nMinCol = idTopLeft.col;
    span.nBottom = GetHeaderRowsHeight();
    int r = idTopLeft.row;
    // A row counts if it starts above the client bottom, even when cut off. With bottom 100,
    // header height 20 and rows of 30, nBottom runs 50, 80, 110: three rows, the last one partly
    // hidden.
    for (; r < m_nRows && span.nBottom < rcClient.bottom; ++r)
        span.nBottom += GetRowHeight(r);
    // The loop leaves r one past the last row counted. If the headers fill the client area,
    // nMaxRow is nMinRow - 1, which marks an empty range.
    span.range.nMaxRow = std::min(r - 1, m_nRows - 1);
    span.nRight = GetHeaderColumnsWidth();
    int c = idTopLeft.col;
    for (; c < m_nCols && span.nRight < rcClient.right; ++c)
        span.nRight += GetColumnWidth(c);
    span.range.nMaxCol = std::min(c - 1, m_nCols - 1);
    return span;
}

cellrange_t CGridCtrl::GetShownBodyRange(LPRECT pRect) const
{
    const ShownSpan span = ShownBody();
    if (pRect) {
        // The rectangle starts at the client origin, so it covers the headers too, and it ends at
        // the last cell or the client edge, whichever comes first.
        pRect->left = pRect->top = 0;
        pRect->right = std::min(span.nRight, static_cast<int>(span.rcClient.right));
        pRect->bottom = std::min(span.nBottom, static_cast<int>(span.rcClient.bottom));
    }
    return span.range;
}

cellrange_t CGridCtrl::GetWhollyShownRange() const
{
    const ShownSpan span = ShownBody();
    cellrange_t range = span.range;
    // An end beyond the client edge means the last row is cut off, while an end exactly on the
    // edge keeps it. If the only row shown is cut off, the range becomes empty.
    if (span.nBottom > span.rcClient.bottom && range.nMaxRow >= range.nMinRow)
        --range.nMaxRow;
    if (span.nRight > span.rcClient.right && range.nMaxCol >= range.nMinCol)
        --range.nMaxCol;
    return range;
}

BOOL CGridCtrl::IsCellShown(int nRow, int nCol) const
{
    if (!::IsWindow(m_hWnd))
        return FALSE;
    CRect rcClient;
    GetClientRect(&rcClient);
    POINT pt{};
    // The client size as limit keeps the walk short for cells far down or far to the right.
    if (!CellCornerWithin(nRow, nCol, &pt, rcClient.right, rcClient.bottom))
        return FALSE;
    return pt.x < rcClient.right && pt.y < rcClient.bottom;
}

BOOL CGridCtrl::FitColumnWidth(int nCol)
{
    if (nCol < 0 || nCol >= m_nCols)
        return FALSE;
    CClientDC dc(this);
    if (!dc.GetSafeHdc())
        return FALSE;
    int nWidth = 0;
    // Header rows are measured as well, so a long heading can widen its column. Each row is
    // visited, so the cost grows with the row count.
    for (int r = 0; r < m_nRows; ++r)
        nWidth = std::max(nWidth, static_cast<int>(MeasureCellText(r, nCol, &dc).cx));
    SetColumnWidth(nCol, std::clamp(nWidth, kMinFitWidth, kMaxFitWidth));
    RecalcScrollRanges();
    return TRUE;
}

BOOL CGridCtrl::FitRowHeight(int nRow)
{
    if (nRow < 0 || nRow >= m_nRows)
        return FALSE;
    CClientDC dc(this);
    if (!dc.GetSafeHdc())
        return FALSE;
    int nHeight = 0;
    for (int c = 0; c < m_nCols; ++c)
        nHeight = std::max(nHeight, static_cast<int>(MeasureCellText(nRow, c, &dc).cy));
    SetRowHeight(nRow, nHeight);
    RecalcScrollRanges();
    return TRUE;
}

SIZE CGridCtrl::MeasureCellText(int nRow, int nCol, CDC* pDC)
{
    if (!pDC)
        return SIZE{0, 0};
    // This is a copy, so the weight set below for header cells doesn't reach the cell's own font.
    LOGFONT lf = *GetItemFont(nRow, nCol);
    if (nRow < m_nFixedRows || nCol < m_nFixedCols)
        lf.lfWeight = FW_SEMIBOLD;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = pDC->SelectObject(&font);
    const CSize size = pDC->GetTextExtent(GetItemText(nRow, nCol));
    // The old font goes back before the local CFont is destroyed, because GDI can't delete a font
    // that is still selected.
    pDC->SelectObject(pOldFont);
    // With a margin of 3, text of 40 by 15 gives 58 by 21. A 16 by 16 image then adds to the width
    // only, making 74 by 21; a taller image would raise the height.
    SIZE result{size.cx + 4 * m_nMargin + 6, size.cy + 2 * m_nMargin};
    const CGridCell* pCell = GetCell(nRow, nCol);
    if (m_pImageList && pCell && pCell->m_nImage >= 0) {
        const CSize image = ImageSize();
        result.cx += image.cx;
        result.cy = std::max(result.cy, image.cy);
    }
    return result;
}

CSize CGridCtrl::GetTextExtent(LPCTSTR lpszText)
{
    CClientDC dc(this);
    if (!dc.GetSafeHdc())
        return CSize(0, 0);
    // Measures in the grid's own font, always semibold, and adds just the plain margin on each
    // side, so its width is smaller than MeasureCellText gives for equal text and font.
    LOGFONT lf = m_Logfont;
    lf.lfWeight = FW_SEMIBOLD;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = dc.SelectObject(&font);
    CSize size = dc.GetTextExtent(lpszText ? lpszText : L"", lpszText ? static_cast<int>(std::wcslen(lpszText)) : 0);
    dc.SelectObject(pOldFont);
    return CSize(size.cx + 2 * m_nMargin, size.cy + 2 * m_nMargin);
}
