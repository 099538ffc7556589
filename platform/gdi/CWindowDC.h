// CWindowDC: a DC of a whole window, frame included (GetWindowDC / ReleaseDC).
#pragma once

#include "platform/gdi/CDC.h"

class CWindowDC : public CDC {
public:
    template <class Wnd>
    explicit CWindowDC(Wnd* pWnd) : CWindowDC(pWnd ? pWnd->GetSafeHwnd() : HWND(nullptr))
    {
    }
    explicit CWindowDC(HWND hWnd) : m_hWnd(hWnd) { Attach(::GetWindowDC(hWnd)); }
    ~CWindowDC() override { ::ReleaseDC(m_hWnd, Detach()); }

protected:
    HWND m_hWnd;
};
