// What the main dialog asks of the news-station window. The window comes with the panels: a
// CDialog of run-time class "CXWSJDlg" that also implements this interface; the main dialog finds
// it by name and owns it.
#pragma once

#include "platform/base/cstring.h"

class CWnd;

class INewsStationDlg {
public:
    // Before Create: the window its Cancel sends WM_NEWSDLG_CLOSE to (not owned).
    virtual void SetNewsOwner(CWnd* pOwner) = 0;
    // Shows the news page of the id (-1: the station's start page).
    virtual void ShowNews(int nNewsId) = 0;
    // Sets the window text and the painted caption.
    virtual void SetTitle(CString strTitle) = 0;
    // Shows the information-mine page of a stock's news record (the charts' news marks).
    virtual void ShowInfoMine(const char* szCode, int nNewsId) = 0;

protected:
    ~INewsStationDlg() = default;
};

inline constexpr const char* NEWS_STATION_DLG_CLASS = "CXWSJDlg";
