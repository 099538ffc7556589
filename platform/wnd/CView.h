// CView: a child window that draws its contents in OnDraw and deletes itself when its window is
// destroyed (the views and panels of the library are owned by their windows).
#pragma once

#include "platform/wnd/CWnd.h"

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    // Draws the whole view into pDC.
    virtual void OnDraw(CDC* pDC) = 0;
    // After the view is set up: OnUpdate, which repaints the view.
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    CView() = default;
    void PostNcDestroy() override;
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()
};
