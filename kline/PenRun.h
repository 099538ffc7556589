// Pens for a run of drawing calls on one DC: each pen is selected only when it differs from the
// one the run selected last, and the DC's own pen is put back once, when the run ends (a chart's
// candles alternate between two pens, bar after bar).
//
// Whatever draws in between with a pen of its own must put back the pen it found.
#pragma once

#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

class CPenRun {
public:
    explicit CPenRun(CDC* pDC) : m_pDC(pDC) {}
    ~CPenRun()
    {
        if (m_bSelected)
            m_pDC->SelectObject(m_pOld);
    }
    CPenRun(const CPenRun&) = delete;
    CPenRun& operator=(const CPenRun&) = delete;

    void Use(CPen* pPen)
    {
        if (m_bSelected && pPen == m_pCurrent)
            return;
        CPen* pPrevious = m_pDC->SelectObject(pPen);
        if (!m_bSelected)
            m_pOld = pPrevious;
        m_bSelected = true;
        m_pCurrent = pPen;
    }

private:
    CDC* m_pDC;
    CPen* m_pOld = nullptr;
    CPen* m_pCurrent = nullptr;
    bool m_bSelected = false;
};
