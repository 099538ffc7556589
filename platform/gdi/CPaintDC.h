// CPaintDC: the DC of a window's WM_PAINT, between BeginPaint and EndPaint.
#pragma once

#include "platform/gdi/CDC.h"

class CPaintDC : public CDC {
public:
    // Any window object with GetSafeHwnd (CWnd and its classes).
    template <class Wnd>
    explicit CPaintDC(Wnd* pWnd) : CPaintDC(pWnd ? pWnd->GetSafeHwnd() : HWND(nullptr))
    {
    }
    explicit CPaintDC(HWND hWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
};
