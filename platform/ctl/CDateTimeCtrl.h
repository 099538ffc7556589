// CDateTimeCtrl: the date-time picker (SysDateTimePick32).
#pragma once

#include "platform/ctl/commctrl.h"
#include "platform/wnd/CWnd.h"

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    CDateTimeCtrl() = default;
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // A custom format such as "yyyy-MM-dd" or "MM/dd/hh:mm"; NULL returns to the style's own.
    BOOL SetFormat(LPCWSTR pstrFormat) { return static_cast<BOOL>(::SendMessage(m_hWnd, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(pstrFormat))); }
    // FALSE for a date that does not exist; NULL clears a picker with DTS_SHOWNONE.
    BOOL SetTime(const SYSTEMTIME* pTimeNew);
    // GDT_VALID with the time, or GDT_NONE.
    DWORD GetTime(LPSYSTEMTIME pTimeDest) const
    {
        return static_cast<DWORD>(::SendMessage(m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTimeDest)));
    }
    BOOL SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
    DWORD GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const;
};
