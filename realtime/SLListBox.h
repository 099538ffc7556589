// CSLListBox: the owner-drawn list of the alert window's lines, newest at the top. Each line's
// item data is the colour of its text. A right click offers the filter of alert types, a double
// click opens the minute chart of the line's stock, and the wheel steps the list by lines.
#pragma once

#include "core/QuoteRecords.h"
#include "platform/mfc.h"

// The context menu of the list and its one command, which opens the filter of alert types.
constexpr UINT IDR_ALERT_MENU = 352;
constexpr UINT ID_ALERT_FILTER = 353;

class CSLListBox : public CListBox {
public:
    CSLListBox() = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnAlertFilter();

    DECLARE_MESSAGE_MAP()
};

// Adds the line of a PK_ALERT packet's first record at the top of the list, coloured by its
// type; the oldest lines beyond the list's bound go. Nothing for a NULL packet or list, another
// kind, no data or no whole record.
void AddAlertLine(const quote_packet_t* pPacket, CSLListBox* pList);
