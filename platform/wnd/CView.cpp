/*
 * Gives a view its window class, its painting and its end of life. A paint message reaches
 * OnPaint, which opens a paint DC and passes it to the derived class's OnDraw.
 */
#include "platform/wnd/CView.h"

#include "platform/res/Resources.h"

#include "platform/gdi/CPaintDC.h"

#include <mutex>

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr LPCWSTR kViewClass = L"TrellisView";

void RegisterViewClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DefWindowProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kViewClass;
        RegisterClass(&wc);
    });
}

} // namespace

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }
void CView::OnActivateView(BOOL, CView*, CView*) {}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The view's class is filled in before the base runs, since CWnd::PreCreateWindow would
    // otherwise choose its own default.
    if (!cs.lpszClass) {
        RegisterViewClass();
        cs.lpszClass = kViewClass;
    }
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

// A view must therefore come from new, and nobody may use it once its window is gone.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}
