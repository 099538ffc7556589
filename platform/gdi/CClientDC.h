// CClientDC: a DC of a window's client area outside WM_PAINT (GetDC / ReleaseDC). A NULL
// window gives a DC that measures text and draws nowhere.
#pragma once

#include "platform/gdi/CDC.h"

class CClientDC : public CDC {
public:
    template <class Wnd>
    explicit CClientDC(Wnd* pWnd) : CClientDC(pWnd ? pWnd->GetSafeHwnd() : HWND(nullptr))
    {
    }
    explicit CClientDC(HWND hWnd) : m_hWnd(hWnd) { Attach(::GetDC(hWnd)); }
    ~CClientDC() override { ::ReleaseDC(m_hWnd, Detach()); }

protected:
    HWND m_hWnd;
};
