// The host's main window: the parent the library creates its main dialog in.
#pragma once

#include "platform/mfc.h"

class CHostFrame : public CWnd {
public:
    // A top-level window of the given client size at the screen origin.
    BOOL CreateFrame(int nWidth, int nHeight);
    // Fits every child window onto the whole client area and shows it.
    void FitChildren();

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
