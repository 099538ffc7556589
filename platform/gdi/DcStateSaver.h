// Keeps a DC's state for a scope: on every path out of it, the pen, brush, font and bitmap, the
// text and background colours, background mode, raster operation, text alignment, origins and
// clip region are as they were when the saver was made (SaveDC / RestoreDC).
//
// Objects selected inside the scope must outlive the saver: declare them before it, so that they
// are deselected before they are deleted.
#pragma once

#include "platform/gdi/CDC.h"

namespace plat {

class DcStateSaver {
public:
    explicit DcStateSaver(HDC hdc) : m_hDC(hdc), m_nSaved(::SaveDC(hdc)) {}
    explicit DcStateSaver(CDC* pDC) : DcStateSaver(pDC ? pDC->GetSafeHdc() : HDC(nullptr)) {}
    ~DcStateSaver()
    {
        if (m_nSaved > 0)
            ::RestoreDC(m_hDC, m_nSaved);
    }
    DcStateSaver(const DcStateSaver&) = delete;
    DcStateSaver& operator=(const DcStateSaver&) = delete;

private:
    HDC m_hDC;
    int m_nSaved;
};

} // namespace plat
