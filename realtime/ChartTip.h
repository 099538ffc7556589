// CChartTip: the popup that shows the exact value of the fund-flow bar under the mouse: a
// rounded yellow box beside the cursor, kept on the screen, hidden after four seconds, by a
// click on it or when the mouse leaves the bars.
#pragma once

#include "platform/mfc.h"
#include "realtime/ChartGCalc.h"

class CChartTip : public CWnd, private CChartGCalc {
public:
    CChartTip();
    ~CChartTip() override;
    using CWnd::Create;

    // Creates the hidden popup owned by pOwner; the flag and the text are the chart's (not
    // owned). FALSE when the window cannot be made.
    BOOL Create(CWnd* pOwner, BOOL* pbEnable, CString* pstrText);
    // Shows the text at the cursor, or moves the box there: nothing without a window, while
    // disabled, when the text shown is unchanged, or when the cursor has not moved.
    void Show();
    // Hides the box, remembering where the cursor is.
    void Hide();

    BOOL* m_pbEnable = nullptr;  // the chart's tooltips-enabled flag (not owned)
    BOOL m_bTimer = FALSE;       // the hide timer runs
    CString* m_pstrText = nullptr; // the chart's tooltip text (not owned)
    CString m_strTitle;          // the first line of the text shown
    CString m_strLastText;
    POINT m_ptLast{-1, -1};      // the cursor when last recorded
    UINT m_nDelay = 4000;        // ms until the box hides itself
    CRect m_rcWindow{0, 0, 120, 100};
    CBrush m_brushFrame;
    CBrush m_brushFill;
    CFont m_fontBold;
    CFont m_fontNormal;
    CRgn m_rgnWindow;
    CRgn m_rgnPaint;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    // Places the box beside the cursor, moved back onto the screen where it would leave it.
    CPoint PlaceFor(POINT ptCursor) const;
};
