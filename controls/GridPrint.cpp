// The grid's printing: pages as wide as the table plus eight characters of margin, scaled to
// the paper's width, with a header, the fixed rows repeated on every page and a footer.
#include "controls/GridCtrl.h"

#include "platform/base/chinatime.h"

#include <ctime>

namespace {

// Prints the grid in three steps that share member state and must run in order. OnBeginPrinting
// makes the printer font, measures it, derives a logical page from the table's width and counts
// the pages. OnPrint then draws one page per call by shifting the window origin, so that head,
// fixed rows, normal rows and foot are each drawn from y 0. It finds its first row by repeating
// the page count, so the two loops must keep the same rule. OnEndPrinting drops the font.
constexpr UINT kAppTitleId = 0xE000;
// The sample the printer font's average character width is taken from.
constexpr LPCWSTR kWidthSample = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";

// A bold copy of a font.
void MakeBold(CFont& from, CFont& bold)
{
    LOGFONT lf{};
    from.GetLogFont(&lf);
    // Height and face stay those of the source font, so bold text suits the areas measured in
    // m_CharSize.
    lf.lfWeight = FW_BOLD;
    bold.CreateFontIndirect(&lf);
}

// The local date and time as the C runtime's "%c" writes it.
CString DateTimeText()
{
    const std::tm tm = plat::LocalTime(plat::Now());
    char buffer[64] = {};
    // A fixed pattern of 17 characters whatever the locale, so the buffer has ample room.
    std::strftime(buffer, sizeof(buffer), "%m/%d/%y %H:%M:%S", &tm);
    return CString(buffer);
}

} // namespace

void CGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo || m_nRows <= m_nFixedRows)
        return;
    // The font of an earlier print job must go first, since a CFont can hold only one handle.
    m_PrinterFont.DeleteObject();
    m_PrinterFont.CreateFont(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 2, 1, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, L"Times New Roman");
    CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
    m_CharSize = pDC->GetTextExtent(kWidthSample);
    m_CharSize.cx /= 52;
    m_PaperSize = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    m_LogicalPageSize.cx = GetTotalWidth() + 8 * m_CharSize.cx;
    // The logical page has the paper's proportions, so both directions scale alike. A table 800
    // wide with characters 5 wide gives 840; on paper of 2400 by 3200 the height is 1120.
    m_LogicalPageSize.cy = ::MulDiv(m_LogicalPageSize.cx, m_PaperSize.cy, m_PaperSize.cx);
    // Of the six character heights, OnPrint uses two for the head, one for the gap below it and
    // two for the foot; one stays free above the foot. With a height of 1120, characters 10 high
    // and fixed rows of 20, 1040 remain for rows.
    m_nPageHeight = m_LogicalPageSize.cy - 6 * m_CharSize.cy - GetHeaderRowsHeight();

    int nPages = 1;
    for (int r = m_nFixedRows, nSum = 0; r < m_nRows; ++r) {
        nSum += GetRowHeight(r);
        // The row that no longer fits opens the next page with its own height. With room for 100
        // and five rows of 40, pages hold 2, 2 and 1 rows.
        if (nSum > m_nPageHeight) {
            ++nPages;
            nSum = GetRowHeight(r);
        }
    }
    pInfo->SetMaxPage(static_cast<UINT>(nPages));
    pInfo->m_nCurPage = 1;
    pDC->SelectObject(pOldFont);
}

void CGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
    // The mode comes first: GDI ignores the extents in the fixed-scale mapping modes.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(m_LogicalPageSize);
    pDC->SetViewportExt(m_PaperSize);
    // Puts x 0 four character widths in from the left edge; the other four of the eight are left
    // at the right.
    pDC->SetWindowOrg(-4 * m_CharSize.cx, 0);

    pInfo->m_rectDraw.SetRect(0, 0, m_LogicalPageSize.cx - 8 * m_CharSize.cx, 2 * m_CharSize.cy);
    PrintPageHead(pDC, pInfo);
    pDC->OffsetWindowOrg(0, -3 * m_CharSize.cy);
    pInfo->m_rectDraw.bottom = GetHeaderRowsHeight();
    PrintTitleRow(pDC, pInfo);
    // From here y 0 is the top of the first normal row, so nTop below can be compared with
    // m_nPageHeight directly.
    pDC->OffsetWindowOrg(0, -GetHeaderRowsHeight());

    // The page's first row, counted as OnBeginPrinting counted the pages.
    int nRow = m_nFixedRows;
    for (int nPage = 1, nSum = 0; nRow < m_nRows && nPage < static_cast<int>(pInfo->m_nCurPage); ++nRow) {
        nSum += GetRowHeight(nRow);
        if (nSum > m_nPageHeight) {
            ++nPage;
            nSum = GetRowHeight(nRow);
            // Leaves before the loop's ++nRow, so nRow stays on the row that opens this page. For
            // page 1 the loop does not run at all.
            if (nPage == static_cast<int>(pInfo->m_nCurPage))
                break;
        }
    }
    // Rows while they fit the page: the same test as the page count, so that a row is printed
    // on exactly one page.
    for (int nTop = 0; nRow < m_nRows && nTop + GetRowHeight(nRow) <= m_nPageHeight; nTop += GetRowHeight(nRow), ++nRow) {
        for (int c = 0, nLeft = 0; c < m_nCols; nLeft += GetColumnWidth(c), ++c) {
            const CRect rect(nLeft, nTop, nLeft + GetColumnWidth(c) - 1, nTop + GetRowHeight(nRow) - 1);
            // Row header cells go through PaintBodyCell as well, which shows no highlight when
            // printing, not even for the focus row.
            PaintBodyCell(pDC, nRow, c, rect);
            PrintLines(pDC, rect, nRow, c);
        }
    }

    if (pInfo->m_nCurPage <= pInfo->GetMaxPage()) {
        pInfo->m_rectDraw.bottom = 2 * m_CharSize.cy;
        // Moves y 0 to two character heights above the page's end: with a height of 1120 and
        // characters 10 high, to 1100.
        pDC->SetWindowOrg(-4 * m_CharSize.cx, 2 * m_CharSize.cy - m_LogicalPageSize.cy);
        PrintPageFoot(pDC, pInfo);
    }
    pDC->SetWindowOrg(0, 0);
    pDC->SelectObject(pOldFont);
}

void CGridCtrl::OnEndPrinting(CDC*, CPrintInfo*) { m_PrinterFont.DeleteObject(); }

CString CGridCtrl::PrintAppTitle() const
{
    CString strTitle;
    // If the string cannot be loaded the title stays empty and the head is printed without it.
    strTitle.LoadString(kAppTitleId);
    return strTitle;
}

CString CGridCtrl::PrintWindowTitle() const
{
    // The nearest window above the grid that has a title gives the text, so an untitled container
    // is passed over.
    for (CWnd* pWnd = GetParent(); pWnd; pWnd = pWnd->GetParent()) {
        CString strText;
        pWnd->GetWindowText(strText);
        if (!strText.IsEmpty())
            return strText;
    }
    return CString();
}

void CGridCtrl::PrintPageHead(CDC* pDC, CPrintInfo* pInfo)
{
    CFont boldFont;
    MakeBold(m_PrinterFont, boldFont);
    CFont* pOldFont = pDC->SelectObject(&boldFont);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rect = pInfo->m_rectDraw;
    pDC->DrawText(PrintAppTitle(), &rect, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    rect = pInfo->m_rectDraw;
    pDC->DrawText(PrintWindowTitle(), &rect, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
    pDC->MoveTo(pInfo->m_rectDraw.left, pInfo->m_rectDraw.bottom);
    pDC->LineTo(pInfo->m_rectDraw.right, pInfo->m_rectDraw.bottom);
    pDC->SelectObject(pOldPen);
    pDC->SetBkMode(nOldMode);
    // The bold font has to leave the DC before boldFont is destroyed at the end of this method.
    pDC->SelectObject(pOldFont);
}

void CGridCtrl::PrintPageFoot(CDC* pDC, CPrintInfo* pInfo)
{
    CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
    pDC->MoveTo(pInfo->m_rectDraw.left, pInfo->m_rectDraw.top);
    pDC->LineTo(pInfo->m_rectDraw.right, pInfo->m_rectDraw.top);
    pDC->SelectObject(pOldPen);

    CFont boldFont;
    MakeBold(m_PrinterFont, boldFont);
    CFont* pOldFont = pDC->SelectObject(&boldFont);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rect = pInfo->m_rectDraw;
    // Lowers the text by half a character to clear the rule above. The rectangle then ends below
    // the page, but the text centred in it does not: at 10 high it takes 10 to 20 of the foot's
    // 20.
    rect.OffsetRect(0, m_CharSize.cy / 2);
    CString strPage;
    strPage.Format(L"Page %d of %d", pInfo->m_nCurPage, pInfo->GetMaxPage());
    pDC->DrawText(strPage, &rect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_VCENTER);
    pDC->DrawText(DateTimeText(), &rect, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_VCENTER);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
}

void CGridCtrl::PrintTitleRow(CDC* pDC, CPrintInfo*)
{
    CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
    for (int r = 0, nTop = 0; r < m_nFixedRows; nTop += GetRowHeight(r), ++r)
        for (int c = 0, nLeft = 0; c < m_nCols; nLeft += GetColumnWidth(c), ++c) {
            const CRect rect(nLeft, nTop, nLeft + GetColumnWidth(c) - 1, nTop + GetRowHeight(r) - 1);
            PaintHeaderCell(pDC, r, c, rect);
            PrintLines(pDC, rect, r, c);
        }
    pDC->SelectObject(pOldFont);
}

// A printed cell's lines: the bottom (and for row 0 the top) with horizontal lines, the right
// (and for column 0 the left) with vertical ones, each reaching one unit back to close the
// corner with the previous cell's line.
void CGridCtrl::PrintLines(CDC* pDC, const CRect& rect, int nRow, int nCol)
{
    if (m_nGridLines == GRIDLINES_NONE)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, m_crGridColour))
        return;
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (m_nGridLines == GRIDLINES_HORZ || m_nGridLines == GRIDLINES_BOTH) {
        // LineTo leaves out its end point, so a cell whose right is 49 leaves x 49 of its bottom
        // line undrawn. The next cell, with left 50, starts at 49 and fills it.
        const int x = nCol == 0 ? rect.left : rect.left - 1;
        pDC->MoveTo(x, rect.bottom);
        pDC->LineTo(rect.right, rect.bottom);
        // Other rows need no top line, as the bottom line of the row above serves for it.
        if (nRow == 0) {
            pDC->MoveTo(x, rect.top);
            pDC->LineTo(rect.right, rect.top);
        }
    }
    if (m_nGridLines == GRIDLINES_VERT || m_nGridLines == GRIDLINES_BOTH) {
        const int y = nRow == 0 ? rect.top : rect.top - 1;
        pDC->MoveTo(rect.right, y);
        pDC->LineTo(rect.right, rect.bottom);
        if (nCol == 0) {
            pDC->MoveTo(rect.left, y);
            pDC->LineTo(rect.left, rect.bottom);
        }
    }
    pDC->SelectObject(pOldPen);
}
