// CRealTime and the mouse: the day column under the mouse, the cross cursor snapped to the
// nearest minute, the cursor information box, the toggle buttons, the news marks and the context
// menu, whose commands the owner view handles.
#include "realtime/RealTime.h"

#include "core/ColorFont.h"
#include "core/ChartDraw.h"
#include "core/INewsStationDlg.h"
#include "core/ListFormat.h"
#include "core/QuoteMath.h"
#include "core/StockClass.h"
#include "core/StockHelpers.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "platform/base/chinatime.h"
#include "realtime/ArrowButton.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealTimePaint.h"
#include "core/StockProfile.h"
#include "realtime/RealTimeScale.h"

#include <cstring>
#include <vector>

namespace {

using namespace rtpaint;

// Marks are drawn from 5 to 11 pixels below the column's top, so this band must stay tall enough
// to contain them or a double click can't reach them.
constexpr int kNewsBandHeight = 30;
constexpr int kSubTitleHeight = 20;
// Both ends of the id range count: 65149 - 65100 + 1 = 50 entries.
constexpr int kMaxIndexChoices = static_cast<int>(ID_RT_SELECT_INDEX_LAST - ID_RT_SELECT_INDEX_FIRST + 1);

} // namespace

// The column from the price top down to the bottom of the plots (above the time axis).
CRect CRealTime::CursorColumnBand(int nColumn) const
{
    // The column index is used unchecked, so callers pass one below DayColumnCount().
    // DrawCrossCursor tests m_nCurDay for this before calling.
    const CRect& col = m_dayPriceRects[static_cast<std::size_t>(nColumn)];
    return CRect(col.left, col.top, col.right, m_rcAll.bottom - m_nTabHeight - m_nTimeAxisHeight);
}

// Each button keeps a 0/1 state. A click flips it, invalidates just the button's rectangle and
// then sends the new state to the owner's parent. SendMessage returns only after the parent has
// handled it, so the state has to be stored first.
void CRealTime::OnLButtonDown(CPoint point)
{
    CWnd* pParent = m_pOwner ? m_pOwner->GetParent() : nullptr;
    if (m_bShowRightButton && m_rcRightButton.PtInRect(point)) {
        m_nRightButtonState = m_nRightButtonState ? 0 : 1;
        if (m_pOwner)
            m_pOwner->InvalidateRect(&m_rcRightButton);
        if (pParent)
            pParent->SendMessage(WM_REALTIME_TOGGLE_R, static_cast<WPARAM>(m_nRightButtonState), 0);
    }
    if (m_bShowBottomButton && m_rcBottomButton.PtInRect(point)) {
        m_nBottomButtonState = m_nBottomButtonState ? 0 : 1;
        if (m_pOwner)
            m_pOwner->InvalidateRect(&m_rcBottomButton);
        if (pParent)
            pParent->SendMessage(WM_REALTIME_TOGGLE_B, static_cast<WPARAM>(m_nBottomButtonState), 0);
    }
}

void CRealTime::DrawToggleButtons(CDC* pDC)
{
    if (m_bShowRightButton)
        DrawArrowButton(m_nRightButtonState, m_rcRightButton, pDC);
    if (m_bShowBottomButton)
        DrawVArrowButton(m_nBottomButtonState, m_rcBottomButton, pDC);
}

// Finds the column under the mouse and, with the cross on, moves the cross to the nearest minute
// and refreshes what depends on it. With the cross off, only the current column and m_nCursorY
// change.
void CRealTime::OnMouseMove(CPoint point)
{
    m_nCursorY = point.y;
    for (int i = 0; i < DayColumnCount(); ++i) {
        if (!CursorColumnBand(i).PtInRect(point))
            continue;
        // Once m_nCurDay has changed, the erasing draw below would look in the new column and miss
        // the old line, so the whole window is repainted.
        if (m_nCurDay != i) {
            m_nCurDay = i;
            if (m_pOwner)
                m_pOwner->Invalidate(TRUE);
        }
        if (!m_bCross || !m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()))
            continue;
        const CMinute& day = GetDayMinute();
        // Record times are turned into trading seconds, the scale on which the column's width is
        // laid out, before the mouse x is matched to them.
        std::vector<int> seconds(static_cast<std::size_t>(day.GetSize()));
        for (int k = 0; k < day.GetSize(); ++k)
            seconds[static_cast<std::size_t>(k)] = RecordTradeSeconds(day[k].m_time);
        const CRect& col = m_dayPriceRects[static_cast<std::size_t>(i)];
        const int nMinute = SnapToMinute(seconds.data(), day.GetSize(), col.left, col.right, point.x);

        CClientDC dc(m_pOwner);
        // The first call erases the old cross by drawing it again in XOR mode. It needs the old
        // index and old drawn y, so both are updated only between the two calls.
        DrawCrossCursor(&dc);
        m_nCursorYDrawn = m_nCursorY;
        m_nCursorIndex = nMinute;
        DrawCrossCursor(&dc);
        DrawCursorInfo(m_rcInfo, &dc);
        if (m_bSubShown)
            DrawSubChart(&dc, 1);
    }
}

// The cross is its own eraser: a second call with the same m_nCurDay, m_nCursorIndex and
// m_nCursorYDrawn removes it. Draw calls this after painting the plots, leaving one cross on the
// screen for the next mouse move to take away.
void CRealTime::DrawCrossCursor(CDC* pDC)
{
    if (!pDC || !m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()) || m_nCurDay < 0 || m_nCurDay >= DayColumnCount())
        return;
    const CMinute& day = GetDayMinute();
    if (!m_bCross || m_nCursorIndex < 0 || m_nCursorIndex >= day.GetSize())
        return;
    const CRect band = CursorColumnBand(m_nCurDay);
    // The x comes from the record's time, not from the mouse, so the line stands exactly where
    // DrawDayCurves put that minute.
    const int x = TradeSecondToX(band.left, band.right, RecordTradeSeconds(day[m_nCursorIndex].m_time));
    CPen pen(PS_SOLID, 1, RGB(128, 128, 128));
    CPen* pOldPen = pDC->SelectObject(&pen);
    // XOR with 128 turns a white channel of 255 into 127, and a second pass turns 127 back into
    // 255.
    const int nOldRop = pDC->SetROP2(R2_XORPEN);
    // The line leaves the sub-chart's title band alone, so that the title stays readable.
    if (m_bSubShown && m_rcPrice.top + kSubTitleHeight < m_rcSub.top) {
        pDC->MoveTo(x, m_rcPrice.top);
        pDC->LineTo(x, m_rcSub.top);
        pDC->MoveTo(x, m_rcSub.top + kSubTitleHeight);
        pDC->LineTo(x, band.bottom);
    } else {
        pDC->MoveTo(x, m_rcPrice.top);
        pDC->LineTo(x, band.bottom);
    }
    // This is the y of the line on the screen. m_nCursorY may already hold the newer mouse
    // position, which would not erase the old line.
    const int y = m_nCursorYDrawn;
    if (!m_bSubShown || y < m_rcSub.top || y > m_rcSub.top + kSubTitleHeight) {
        pDC->MoveTo(m_rcPrice.left, y);
        pDC->LineTo(m_rcPrice.right, y);
    }
    // The same DC goes on to paint the information box, which would be mixed with the background
    // if XOR stayed on.
    pDC->SetROP2(nOldRop);
    pDC->SelectObject(pOldPen);
}

void CRealTime::DrawCursorInfo(RECT rc)
{
    if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()))
        return;
    CClientDC dc(m_pOwner);
    DrawCursorInfo(rc, &dc);
}

// Paints six rows for the minute at m_nCursorIndex, and only in the full chart. Without a valid
// index it returns before touching the box. The DC may come from Draw or be a fresh client DC, so
// font, background and alignment are set here.
void CRealTime::DrawCursorInfo(RECT rcBox, CDC* pDC)
{
    if (!m_bFull || !pDC || !m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()))
        return;
    const CMinute& day = GetDayMinute();
    if (m_nCursorIndex < 0 || m_nCursorIndex >= day.GetSize())
        return;
    const CRect rc(rcBox);
    const minute_t& minute = day[m_nCursorIndex];
    const double dBase = GetReferencePrice();
    // A minute without a price takes the reference price, as in the curves, so its change reads
    // zero.
    const double dPrice = minute.m_fPrice > QUOTE_EPSILON ? minute.m_fPrice : dBase;
    const bool bKnown = dBase > QUOTE_EPSILON && dPrice > QUOTE_EPSILON;
    const double dChange = bKnown ? dPrice - dBase : 0;
    const double dPercent = bKnown ? dChange * 100 / dBase : 0;
    // Record volumes are running totals for the day, so a minute's own volume is the difference
    // from the record before; the first has none before it. Totals of 120000 and then 125000
    // shares give 5000 shares, or 50 lots.
    const double dLots = (m_nCursorIndex == 0 ? minute.m_fVolume : minute.m_fVolume - day[m_nCursorIndex - 1].m_fVolume) * 0.01;
    const COLORREF clrPrice = !bKnown || dChange == 0 ? Role(CColorFont::clrPlane)
                              : dChange > 0          ? Role(CColorFont::clrRise)
                                                     : Role(CColorFont::clrFall);
    const int nDecimals = GetPriceDecimals(m_key);

    pDC->FillSolidRect(&rc, Role(CColorFont::clrBaseBK));
    DrawRectFrame(Role(CColorFont::clrBorder), pDC, rc);
    CFont* pOldFont = SelectChartFont(pDC);
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(Role(CColorFont::clrBaseBK));
    static const LPCWSTR kCaptions[6] = {L"时    间", L"价\t  格", L"涨    跌", L"涨 跌 幅", L"现    手", L"总    手"};
    static const LPCWSTR kBigCaptions[6] = {L"时  间", L"价  格", L"涨  跌", L"涨跌幅", L"现  手", L"总  手"};
    // Fixed pixel offsets from the box's top, with each value 16 pixels below its caption. They
    // don't follow the font size.
    static const int kCaptionY[6] = {2, 37, 71, 105, 139, 173};
    static const int kValueY[6] = {18, 53, 87, 121, 155, 189};
    pDC->SetTextColor(Role(CColorFont::clrText));
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    for (int i = 0; i < 6; ++i)
        pDC->TextOut(rc.left + 1, rc.top + kCaptionY[i], CString(m_bBigFont ? kBigCaptions[i] : kCaptions[i]));

    // Captions, offsets, values and colours are matched by index, so a row must be added or moved
    // in all of these arrays together.
    CString values[6];
    const time_t t = minute.m_time;
    values[0] = TimeToString(&t, L"%H:%M");
    values[1] = FormatFigure(dPrice, nDecimals);
    values[2] = FormatFigure(dChange, nDecimals);
    values[3] = FormatFigure(L"%0.2f%%", dPercent);
    values[4].Format(L"%.0f", dLots);
    values[5].Format(L"%.0f", minute.m_fVolume * 0.01);
    const COLORREF clrValues[6] = {Role(CColorFont::clrPlane), clrPrice, clrPrice, clrPrice, Role(CColorFont::clrTechTitle),
                                   Role(CColorFont::clrTechTitle)};
    pDC->SetTextAlign(TA_RIGHT | TA_TOP);
    for (int i = 0; i < 6; ++i) {
        pDC->SetTextColor(clrValues[i]);
        pDC->TextOut(rc.right - 3, rc.top + kValueY[i], values[i]);
    }
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->SelectObject(pOldFont);
}

// A news mark takes precedence: a double click on one opens the news and leaves the cross as it
// was. Elsewhere, including the rest of the news band, it switches the cross.
void CRealTime::OnLButtonDblClk(CPoint point)
{
    const CRect band(m_rcPrice.left, m_rcPrice.top, m_rcPrice.right, m_rcPrice.top + kNewsBandHeight);
    if (band.PtInRect(point)) {
        // The rectangles are those stored by the last DrawMainChart. Where marks overlap, the
        // first one stored wins.
        for (const news_marker_t& marker : m_markers) {
            if (!::PtInRect(&marker.rc, point))
                continue;
            CtrellisDlg* pMain = GetExistingMainDlg();
            if (!pMain)
                return;
            if (GetIndexKind(m_key) != 0) {
                pMain->ShowNewsStation(marker.news.m_nNewsId);
            } else {
                pMain->ShowNewsStationWnd();
                if (auto* pNews = dynamic_cast<INewsStationDlg*>(pMain->GetNewsWnd())) {
                    // The buffer is one byte longer than the field and zeroed, so the code ends in
                    // a zero even when it fills the whole field.
                    char szCode[sizeof marker.news.m_szCode + 1] = {};
                    std::memcpy(szCode, marker.news.m_szCode, sizeof marker.news.m_szCode);
                    pNews->ShowInfoMine(szCode, marker.news.m_nNewsId);
                }
            }
            pMain->SetNewsStationTitle(L"信息地雷");
            return;
        }
    }
    m_bCross = !m_bCross;
    if (m_bCross) {
        // m_bCross must already be set, or OnMouseMove would skip the snapping. After an earlier
        // switch-off the index is -1, so its erasing draw does nothing and only the new cross
        // appears.
        m_nCursorYDrawn = point.y;
        OnMouseMove(point);
    } else {
        // With the cross off the titles show the last minute again.
        m_nCursorIndex = -1;
    }
    // When switching off, this repaint is what removes the cross, since DrawCrossCursor draws
    // nothing once m_bCross is false.
    if (m_pOwner)
        m_pOwner->Invalidate(TRUE);
}

void CRealTime::OnRButtonUp(CPoint point)
{
    if (!m_pOwner || !::IsWindow(m_pOwner->GetSafeHwnd()))
        return;
    CNewMenu menu;
    menu.CreatePopupMenu();
    CNewMenu overlay;
    overlay.CreatePopupMenu();
    overlay.AppendMenu(MF_STRING, ID_OVERLAY_ADD, L"叠加指定的品种");
    overlay.AppendMenu(MF_STRING, ID_OVERLAY_REMOVE, L"删除叠加品种");
    // The parent menu destroys its submenus, so Detach gives up the handle before the local
    // object's destructor could destroy it too.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(overlay.Detach()), L"叠加品种");
    menu.AppendMenu(MF_STRING, ID_STOCK_BLOCKS, L"所属板块");
    menu.AppendMenu(MF_STRING, ID_SWITCH_TO_KLINE, L"切换K线/分时");
    if (m_key.m_dwMarket != MARKET_CNBI) {
        menu.AppendMenu(MF_STRING, ID_RT_ADD_SELFSELECT, L"加入自选股");
        menu.AppendMenu(MF_STRING, ID_CHART_BASEINFO, L"基本资料");
    }
    const int nView = GetStockProfile()->m_nCurViewId;
    if (nView == VIEW_PANORAMA) {
        // The owner maps a chosen command back to a stock by its position in this list, so the
        // list is rebuilt with the menu and must outlive it.
        m_indexKeys.clear();
        std::vector<stockkey_t> keys;
        if (LoadCategoryStocks(keys, CATEGORY_INDEX_CHOICES)) {
            CNewMenu indices;
            indices.CreatePopupMenu();
            // Ids stop at the end of their range: no two commands share an id.
            for (const stockkey_t& key : keys) {
                if (static_cast<int>(m_indexKeys.size()) >= kMaxIndexChoices)
                    break;
                const CString strName = GetStockName(key);
                // Nameless stocks are skipped before an id is given, so ids stay in step with
                // m_indexKeys. If the second of three has no name, the third gets 65101 and
                // position 1.
                if (strName.IsEmpty())
                    continue;
                indices.AppendMenu(MF_STRING, ID_RT_SELECT_INDEX_FIRST + m_indexKeys.size(), strName.GetString());
                m_indexKeys.push_back(key);
            }
            menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(indices.Detach()), L"选择大盘");
        }
    } else if (nView == VIEW_STOCK_REALTIME) {
        menu.AppendMenu(MF_STRING, ID_RT_RANKLIST, L"股票排行榜");
    }
    // The mouse point is in client coordinates, but TrackPopupMenu expects screen coordinates.
    m_pOwner->ClientToScreen(&point);
    menu.TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, m_pOwner);
}
