// CResizableDlg: a dialog base that keeps child controls in place as the dialog is resized. Each
// control of the derived dialog's anchor table moves or grows by a share of the change of the
// dialog's client size, all of them in one deferred positioning.
#pragma once

#include "platform/mfc.h"

// How one control follows the dialog's size.
struct resizeanchor_t {
    int nID;       // the dialog item
    int nMode;     // RESIZE_* below; any other value leaves the control where it is
    int nPercent;  // share of the change, 0 .. 100; more (or negative) disables the entry
    int nMinWidth; // the entry applies while the last client width lies in min .. max;
    int nMaxWidth; // 0 or less in either: no bound
};

enum : int {
    RESIZE_MOVE_X = 0,
    RESIZE_MOVE_Y = 1,
    RESIZE_MOVE_XY = 2,
    RESIZE_GROW_X = 3,
    RESIZE_GROW_Y = 4,
    RESIZE_GROW_XY = 5,
};

class CResizableDlg : public CDialog {
public:
    CResizableDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr) : CDialog(nIDTemplate, pParentWnd) {}

protected:
    // Applies the anchors for the change from the last size, then keeps the new size (a
    // minimised dialog moves nothing and keeps the size it had). A derived dialog that handles
    // WM_SIZE itself calls this from its handler.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // The derived dialog paints its whole background.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    // Filled by the derived dialog in OnInitDialog: its client size and its anchor table (owned
    // by the derived dialog, which keeps it for the dialog's lifetime).
    int m_nLastWidth = 0;
    int m_nLastHeight = 0;
    const resizeanchor_t* m_pAnchors = nullptr;
    int m_nAnchors = 0;

    DECLARE_MESSAGE_MAP()
};
