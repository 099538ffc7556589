/*
 * Keeps the latest ranking records in m_slots and turns them into nine boxes of text, a selection
 * mark and a list of stock keys. ReceiveRankings files each record by its flag and invalidates the
 * changed boxes; the owner's next paint returns through Draw, which lays the boxes out again and
 * draws them from the slots. Select and OpenSelected test the mouse point against the rectangles
 * that the last Layout left. The position in kBoxes is at once box number, slot number and
 * rectangle number, so those three must stay in step.
 */
#include "panels/SynthesisSortBoard.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/ListFormat.h"
#include "core/StockProfile.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "platform/base/textcodec.h"

#include <cstring>
#include <string>

namespace {

// One row of the table that ties a record flag to a box. The row's position in the table decides
// where the box stands on the board.
struct rankbox_t {
    int nFlag;
    const wchar_t* szTitle;
    bool bTenThousands; // the value in units of 10,000, with "万"
    bool bSignColour;   // the value coloured by its sign, else in clrText
};

// Box order: left column top to bottom, then the middle and the right column.
constexpr rankbox_t kBoxes[RANK_BOX_COUNT] = {
    {RANK_RISE, L"今日涨幅排名", false, true},          {RANK_FALL, L"今日跌幅排名", false, true},
    {RANK_NETFLOW, L"资金净流排名", true, true},         {RANK_RISE_5MIN, L"5分钟涨幅排名", false, true},
    {RANK_FALL_5MIN, L"5分钟跌幅排名", false, true},     {RANK_VOLRATIO, L"今日量比排名", false, false},
    {RANK_BIDRATIO_TOP, L"今日委比前六名", false, true}, {RANK_BIDRATIO_BOTTOM, L"今日委比后六名", false, true},
    {RANK_AMOUNT, L"今日总金额排名", true, false},
};

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

COLORREF SignColour(double d)
{
    // Zero takes the neutral colour. A price of 10.50 against a reference of 10.00 gives 0.50 and
    // so clrRise.
    return Role(d > 0 ? CColorFont::clrRise : d < 0 ? CColorFont::clrFall : CColorFont::clrPlane);
}

void TextAt(CDC* pDC, int x, int y, UINT nAlign, const CString& text)
{
    // The old alignment is put back because DrawText, used for the box titles, expects the default
    // one.
    const UINT nOld = pDC->SetTextAlign(nAlign | TA_TOP);
    pDC->TextOut(x, y, text);
    pDC->SetTextAlign(nOld);
}

} // namespace

CSynthesisSortBoard::CSynthesisSortBoard() = default;

int CSynthesisSortBoard::SlotOfFlag(int nFlag)
{
    for (int i = 0; i < RANK_BOX_COUNT; ++i)
        if (kBoxes[i].nFlag == nFlag)
            return i;
    // The extra record gets slot 9, just past the drawn boxes. With -1 ReceiveRankings drops the
    // record.
    return nFlag == RANK_EXTRA ? RANK_BOX_COUNT : -1;
}

// Rows start 20 pixels below the box top, so a box 143 high has six rows of 20 pixels and 3 pixels
// left at the bottom. A box less than 29 high gives zero or less, and callers must then leave its
// entries out.
int CSynthesisSortBoard::RowHeight(const RECT& rcBox) { return (rcBox.bottom - rcBox.top - 23) / 6; }

void CSynthesisSortBoard::Layout(const RECT& rect)
{
    m_rcBoard = rect;
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    // Multiplying before dividing keeps rounding from adding up: a width of 100 gives edges at 0,
    // 33, 66 and 100, and the last column takes the remainder.
    const int xs[4] = {L, L + (R - L) / 3, L + 2 * (R - L) / 3, R};
    const int ys[4] = {T, T + (B - T) / 3, T + 2 * (B - T) / 3, B};
    // Boxes are numbered down the columns: column 1, row 2 is box 5, the volume ratio.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            m_rcBoxes[static_cast<std::size_t>(col * 3 + row)] = CRect(xs[col], ys[row], xs[col + 1], ys[row + 1]);
}

void CSynthesisSortBoard::Draw(CDC* pDC, const RECT& rect)
{
    // The check comes before Layout and holds for a given pDC too, so printing also needs a live
    // owner window.
    if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()))
        return;
    Layout(rect);
    if (pDC) {
        for (int i = 0; i < RANK_BOX_COUNT; ++i)
            DrawBox(pDC, i);
        return;
    }
    CClientDC dc(m_pOwner);
    for (int i = 0; i < RANK_BOX_COUNT; ++i)
        DrawBox(&dc, i);
}

void CSynthesisSortBoard::DrawBox(CDC* pDC, int nBox)
{
    const CRect rc = m_rcBoxes[static_cast<std::size_t>(nBox)];
    const rankbox_t& box = kBoxes[nBox];
    const COLORREF clrBorder = Role(CColorFont::clrBorder);
    // The title strip is 18 pixels high; the entries start 2 pixels below it. HitTestBox repeats
    // the offset of 20 and the row height, so a change here must be made there as well.
    const CRect rcTitle(rc.left, rc.top, rc.right, rc.top + 18);
    pDC->Draw3dRect(&rc, clrBorder, clrBorder);
    pDC->Draw3dRect(&rcTitle, clrBorder, clrBorder);
    // The previous font is selected back before the mark is drawn, so the DC does not leave here
    // with the shared font in it.
    CFont* pOld = GetColorFont()->SelectFont(pDC, CColorFont::lfGraphMiddle, FALSE);
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    pDC->SetTextColor(Role(CColorFont::clrText));
    CRect rcText(rcTitle);
    pDC->DrawText(CString(box.szTitle), &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    const int h = RowHeight(rc);
    if (h >= 1) {
        const sortrank_t& rank = m_slots[static_cast<std::size_t>(nBox)];
        // Prices end at 56 percent of the width: in a box 340 wide, 190 pixels from its left edge.
        const int xPrice = rc.left + static_cast<int>((rc.right - rc.left) * 0.56);
        for (int k = 0; k < RANK_ENTRY_COUNT; ++k) {
            sortrank_entry_t e;
            std::memcpy(&e, &rank.m_entries[k], sizeof e);
            const int y = rc.top + 20 + k * h;
            // A name that fills its whole field has no terminating zero, so the length is bounded
            // by the field size.
            const std::string name(e.m_szName, strnlen(e.m_szName, sizeof e.m_szName));
            pDC->SetTextColor(Role(CColorFont::clrListCodeName));
            TextAt(pDC, rc.left + 8, y, TA_LEFT, CString(plat::GbkToWide(name).c_str()));
            CString strPrice;
            strPrice.Format(L"%.2f", e.m_fPrice);
            pDC->SetTextColor(SignColour(static_cast<double>(e.m_fPrice) - e.m_fRefPrice));
            TextAt(pDC, xPrice, y, TA_RIGHT, strPrice);
            CString strValue;
            // An amount of 12,345,678 is passed on as 1234.5678 and shown without decimals.
            if (box.bTenThousands)
                strValue = FormatFigure(L"%.0f万", e.m_fValue * 0.0001);
            else
                strValue = FormatFigure(L"%.2f", e.m_fValue);
            pDC->SetTextColor(box.bSignColour ? SignColour(e.m_fValue) : Role(CColorFont::clrText));
            TextAt(pDC, rc.right - 8, y, TA_RIGHT, strValue);
        }
    }
    pDC->SelectObject(pOld);
    // The mark goes on last, over the text, so a repaint of the selected box brings it back.
    if (nBox == m_nSelectedBox)
        DrawMark(pDC, clrBorder);
}

void CSynthesisSortBoard::DrawMark(CDC* pDC, COLORREF clr)
{
    if (m_nSelectedRow < 0 || m_nSelectedBox < 0 || m_nSelectedBox >= RANK_BOX_COUNT)
        return;
    const CRect rc = m_rcBoxes[static_cast<std::size_t>(m_nSelectedBox)];
    // The line lies 16 pixels below the top of the row, whatever the row height. With rows of 20,
    // row 2 starts at 60 and is marked at 76.
    const int y = rc.top + 36 + m_nSelectedRow * RowHeight(rc);
    // A mark that would fall on or past the box's edge is left out, so it cannot run into the box
    // below.
    if (rc.top < y && y < rc.bottom)
        DrawLine(clr, pDC, 2, rc.left + 5, y, rc.right - 5, y);
}

void CSynthesisSortBoard::ReceiveRankings(const quote_packet_t* pPacket)
{
    if (!pPacket || !pPacket->m_pData || pPacket->m_nCount <= 0)
        return;
    // The old slots are kept so that the changed boxes can be found after all records are filed.
    const std::array<sortrank_t, RANK_SLOT_COUNT> before = m_slots;
    // The count is limited by the complete records the data can hold: a packet announcing 10 with
    // bytes for 9 and a half yields 9.
    const int n = static_cast<int>(
        std::min<std::size_t>(pPacket->m_nDataLen / sizeof(sortrank_t), static_cast<std::size_t>(pPacket->m_nCount)));
    const auto* pBytes = static_cast<const BYTE*>(pPacket->m_pData);
    for (int i = 0; i < n; ++i) {
        sortrank_t rank;
        // The record is copied out because the packet bytes need not be aligned for a sortrank_t.
        std::memcpy(&rank, pBytes + static_cast<std::size_t>(i) * sizeof(sortrank_t), sizeof rank);
        const int nSlot = SlotOfFlag(rank.m_nFlag);
        if (nSlot >= 0)
            m_slots[static_cast<std::size_t>(nSlot)] = rank;
    }
    // Without a window the records stay stored, but nothing is repainted and the profile keeps its
    // old key list.
    if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()))
        return;
    // Only drawn boxes are compared, so a new RANK_EXTRA record causes no repaint.
    for (int i = 0; i < RANK_BOX_COUNT; ++i)
        if (std::memcmp(&before[static_cast<std::size_t>(i)], &m_slots[static_cast<std::size_t>(i)], sizeof(sortrank_t)) != 0)
            m_pOwner->InvalidateRect(&m_rcBoxes[static_cast<std::size_t>(i)], TRUE);
    CStockProfile* pProfile = GetStockProfile();
    // The list is rebuilt for every packet that gets this far, in box order: 9 boxes of 6 entries
    // make 54 keys. Blank entries and stocks that stand in several rankings are kept. The front
    // key, the first entry of today's rises, becomes the current stock.
    pProfile->m_vecRankingKeys.clear();
    for (int i = 0; i < RANK_BOX_COUNT; ++i)
        for (int k = 0; k < RANK_ENTRY_COUNT; ++k) {
            const sortrank_entry_t& e = m_slots[static_cast<std::size_t>(i)].m_entries[k];
            stockkey_t key{};
            std::memcpy(&key.m_dwMarket, &e.m_dwMarket, sizeof key.m_dwMarket);
            std::memcpy(key.m_szCode, e.m_code, sizeof e.m_code);
            pProfile->m_vecRankingKeys.push_back(key);
        }
    // An empty board names no stock to make current.
    if (!pProfile->m_vecRankingKeys.empty() && pProfile->m_vecRankingKeys.front().m_szCode[0] != '\0')
        pProfile->SetCurrentStock(pProfile->m_vecRankingKeys.front());
}

int CSynthesisSortBoard::HitTestBox(const RECT& rcBox, CPoint point) const
{
    const int h = RowHeight(rcBox);
    if (!CRect(rcBox).PtInRect(point) || h <= 0)
        return -1;
    for (int k = 0; k < RANK_ENTRY_COUNT; ++k) {
        // Rows are half open: with rows of 20 pixels, 39 below the box top is still row 0 and 40
        // is row 1. The title and the rest below the sixth row belong to no entry.
        const int nTop = rcBox.top + 20 + k * h;
        if (point.y >= nTop && point.y < nTop + h)
            return k;
    }
    return -1;
}

void CSynthesisSortBoard::Select(CPoint point)
{
    if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()))
        return;
    CClientDC dc(m_pOwner);
    // The old mark is painted over in the background colour first, because DrawMark takes its
    // place from the selection fields that change next.
    DrawMark(&dc, Role(CColorFont::clrBaseBK));
    m_nSelectedRow = -1;
    // PtInRect leaves out the right and bottom edges, so a point on a shared edge goes to the box
    // to the right or below.
    for (int i = 0; i < RANK_BOX_COUNT; ++i) {
        const int k = HitTestBox(m_rcBoxes[static_cast<std::size_t>(i)], point);
        if (k >= 0) {
            m_nSelectedBox = i;
            m_nSelectedRow = k;
            break;
        }
    }
    DrawMark(&dc, Role(CColorFont::clrBorder));
}

int CSynthesisSortBoard::OpenSelected(CPoint point)
{
    Select(point);
    if (m_nSelectedRow < 0)
        return -1;
    const sortrank_entry_t& e = m_slots[static_cast<std::size_t>(m_nSelectedBox)].m_entries[m_nSelectedRow];
    viewcmd_t cmd{};
    cmd.nKind = 1;
    cmd.nViewId = VIEW_STOCK_REALTIME;
    std::memcpy(&cmd.dwMarket, &e.m_dwMarket, sizeof cmd.dwMarket);
    std::memcpy(cmd.szCode, e.m_code, sizeof e.m_code);
    // A blank entry can be marked and its row is answered, but without a code no view is opened.
    if (cmd.szCode[0] != '\0')
        if (CtrellisDlg* pMain = GetExistingMainDlg())
            pMain->m_PanelMag.ShowView(&cmd);
    return m_nSelectedRow;
}
