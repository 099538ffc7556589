/*
 * Makes the view creatable through its run-time class; it paints nothing.
 */
#include "core/NewView.h"

IMPLEMENT_DYNCREATE(CNewView, CView)

BEGIN_MESSAGE_MAP(CNewView, CView)
END_MESSAGE_MAP()

void CNewView::OnDraw(CDC*) {}
