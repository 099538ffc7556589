// CPrintInfo: the state of one print job that a view's printing operations share (the page
// range, the page being printed and the rectangle to draw it in).
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

struct CPrintInfo {
    BOOL m_bDirect = FALSE;           // printed without asking the user
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;  // cleared to stop after the current page
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CString m_strPageDesc;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;                 // the page's usable rectangle, logical units

    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetFromPage() const { return m_nMinPage; }
    UINT GetToPage() const { return m_nMaxPage; }

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};
