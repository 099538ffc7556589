#include "realtime/SLListBox.h"

#include "core/QuotePacket.h"
#include "core/StockClass.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "realtime/AlertLine.h"
#include "realtime/FilterDlg.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CSLListBox, CListBox)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_NCCALCSIZE()
    ON_COMMAND(ID_ALERT_FILTER, OnAlertFilter)
END_MESSAGE_MAP()

void CSLListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (!lpDIS || static_cast<int>(lpDIS->itemID) < 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const CRect rcItem(lpDIS->rcItem);
    const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const BOOL bDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;
    // An unselected line drawn whole stands on the list's own black background.
    if (bSelected && (lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        CBrush brush(RGB(0, 0, 128));
        pDC->FillRect(&rcItem, &brush);
    } else if (!bSelected && (lpDIS->itemAction & ODA_SELECT)) {
        CBrush brush(RGB(0, 0, 0));
        pDC->FillRect(&rcItem, &brush);
    }
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrData = static_cast<COLORREF>(lpDIS->itemData);
    COLORREF clrText;
    if (clrData != 0)
        clrText = bDisabled && !bSelected ? ::GetSysColor(COLOR_GRAYTEXT) : clrData;
    else
        clrText = ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : bDisabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    UINT nFormat = DT_SINGLELINE | DT_VCENTER;
    if (GetStyle() & LBS_USETABSTOPS)
        nFormat |= DT_EXPANDTABS;
    CString strLine;
    GetText(static_cast<int>(lpDIS->itemID), strLine);
    CRect rcText = rcItem;
    pDC->DrawText(strLine, &rcText, nFormat | DT_CALCRECT);
    pDC->DrawText(strLine, &rcText, nFormat);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
}

void CSLListBox::OnMouseMove(UINT nFlags, CPoint point)
{
    // The alert window hands the move on to the scroll bar beside the list.
    if (CWnd* pParent = GetParent())
        ::PostMessage(pParent->GetSafeHwnd(), WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
    CListBox::OnMouseMove(nFlags, point);
}

BOOL CSLListBox::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Three lines a notch. The steps are posted before the note to the window, so that its
    // scroll bar, placed on that note, finds the list at its new position.
    const int nLines = 3 * zDelta / WHEEL_DELTA;
    for (int i = 0; i < nLines; ++i)
        PostMessage(WM_VSCROLL, SB_LINEUP, 0);
    for (int i = 0; i > nLines; --i)
        PostMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    if (CWnd* pParent = GetParent())
        ::PostMessage(pParent->GetSafeHwnd(), WM_MOUSEWHEEL, nFlags, MAKELPARAM(pt.x, pt.y));
    return CListBox::OnMouseWheel(nFlags, zDelta, pt);
}

void CSLListBox::OnRButtonDown(UINT nFlags, CPoint point)
{
    CPoint ptScreen;
    ::GetCursorPos(&ptScreen);
    CMenu menu;
    if (menu.LoadMenu(IDR_ALERT_MENU)) {
        if (CMenu* pPopup = menu.GetSubMenu(0))
            pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, this);
    } else {
        TRACE(L"SLListBox: menu %u is missing\n", IDR_ALERT_MENU);
    }
    CListBox::OnRButtonDown(nFlags, point);
}

void CSLListBox::OnAlertFilter()
{
    // The new choice is subscribed at the next showing of the alert window.
    CFilterDlg dlg;
    dlg.DoModal();
}

void CSLListBox::OnLButtonDblClk(UINT, CPoint)
{
    const int nSel = GetCurSel();
    if (nSel < 0)
        return;
    CString strLine;
    GetText(nSel, strLine);
    stockkey_t key{};
    if (!ParseAlertLine(strLine, &key))
        return;
    viewcmd_t cmd{};
    cmd.nKind = 1;
    cmd.dwMarket = key.m_dwMarket;
    std::memcpy(cmd.szCode, key.m_szCode, sizeof key.m_szCode);
    cmd.nViewId = GetIndexKind(key) != 0 ? VIEW_INDEX_REALTIME : VIEW_STOCK_REALTIME;
    ShowViewInMain(&cmd);
    Invalidate(TRUE);
}

void CSLListBox::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // The list keeps its scroll state for the bar beside it but never shows bars of its own.
    // They go while the frame is being measured, so that this measurement already leaves them
    // out: only their style bits, since hiding them by ShowScrollBar would start another
    // measurement from inside this one.
    ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0);
    CListBox::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void AddAlertLine(const quote_packet_t* pPacket, CSLListBox* pList)
{
    if (!pPacket || pPacket->m_nType != PK_ALERT || !pPacket->m_pData || !pList)
        return;
    const auto alerts = GetPacketRecords<alert_t>(pPacket);
    if (alerts.empty()) {
        TRACE(L"SLListBox: an alert packet without a whole record (count %d, %zu bytes) is ignored\n",
              pPacket->m_nCount, pPacket->m_nDataLen);
        return;
    }
    COLORREF clrLine = 0;
    const CString strLine = FormatAlertLine(alerts.front(), &clrLine);
    const int nIndex = pList->InsertString(0, strLine);
    if (nIndex < 0)
        return;
    pList->SetItemData(nIndex, clrLine);
    for (int n = pList->GetCount(); n > ALERT_MAX_LINES; --n)
        pList->DeleteString(static_cast<UINT>(n - 1));
}
