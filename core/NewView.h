// The view base of the library's items: a view on the menu kit's frame, so that its context menus
// are kit menus.
#pragma once

#include "platform/mfc.h"

class CNewView : public CNewFrame<CView> {
    DECLARE_DYNCREATE(CNewView)
public:
    CNewView() = default;
    // Draws nothing; the items draw themselves.
    void OnDraw(CDC* pDC) override;

protected:
    DECLARE_MESSAGE_MAP()
};
