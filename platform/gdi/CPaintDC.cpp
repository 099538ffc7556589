/*
 * Ties BeginPaint to construction and EndPaint to destruction, detaching the DC first because
 * EndPaint is what releases it.
 */
#include "platform/gdi/CPaintDC.h"

CPaintDC::CPaintDC(HWND hWnd) : m_hWnd(hWnd) { Attach(::BeginPaint(hWnd, &m_ps)); }

CPaintDC::~CPaintDC()
{
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
