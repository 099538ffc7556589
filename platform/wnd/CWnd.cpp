/*
 * Connects window handles to CWnd objects and routes each window's messages through them. CreateEx
 * or SubclassWindow stores the object against the handle and redirects the window procedure to
 * CWndProc, which finds the object again and goes through Dispatch, WindowProc and OnWndMsg to the
 * message map. What no handler takes ends in DefWindowProc, the procedure that was there before.
 * Notifications from controls are offered back to the control's own object. A thread-local chain
 * of current messages lets Default and ReflectLastMsg repeat the message being handled. Most other
 * methods simply forward m_hWnd to the system.
 */
#include "platform/wnd/CWnd.h"

#include "platform/base/debug.h"
#include "platform/ctl/CDataExchange.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/res/Resources.h"
#include "platform/wnd/CMenu.h"
#include "platform/wnd/CWinApp.h"
#include "platform/wnd/MessageLoop.h"
#include "platform/wnd/ModalLoop.h"
#include "platform/wnd/TempMaps.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>
#include <mutex>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// A message being handled, on the stack of its dispatch; the one it interrupted is pOuter.
struct CurrentMessage {
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;
    const CurrentMessage* pOuter;
};

// CreateEx sets this and the creation hook takes it. Being per thread, it cannot be picked up by a
// window that another thread creates meanwhile.
thread_local CWnd* t_pWndInit = nullptr;               // the CWnd whose window is being created
// The innermost message being handled, or NULL; read on every dispatch.
constinit thread_local const CurrentMessage* t_pMessage __attribute__((tls_model("initial-exec"))) = nullptr;

constexpr LPCWSTR kDefaultClass = L"TrellisWnd";

void RegisterDefaultClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        // The class itself has only the default procedure. The object starts receiving messages
        // when the creation hook replaces it with CWndProc.
        wc.lpfnWndProc = DefWindowProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kDefaultClass;
        RegisterClass(&wc);
    });
}

} // namespace

// Runs a message through the object, keeping count of the dispatches under way so that
// PostNcDestroy waits until the outermost one has returned.
struct CWndAccess {
    static LRESULT Dispatch(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Counts nested dispatches to this object. A handler that sends its own window a message
        // raises the depth to 2, and the object must survive until it is back to 0.
        ++pWnd->m_nDispatchDepth;
        const CurrentMessage current{message, wParam, lParam, t_pMessage};
        // Pushes the message on construction and pops it on destruction, so the chain is also
        // restored when a handler leaves by an exception.
        struct Handling {
            explicit Handling(const CurrentMessage& m) { t_pMessage = &m; }
            ~Handling() { t_pMessage = t_pMessage->pOuter; }
            Handling(const Handling&) = delete;
            Handling& operator=(const Handling&) = delete;
        };
        LRESULT result;
        {
            const Handling handling(current);
            result = pWnd->WindowProc(message, wParam, lParam);
        }
        // WM_NCDESTROY is the last message a window gets. The links are cut only after WindowProc
        // has returned, so its handlers still see a valid m_hWnd.
        if (message == WM_NCDESTROY) {
            plat::detail::SetWindowCppObject(hWnd, nullptr);
            pWnd->m_hWnd = nullptr;
            pWnd->m_bPendingPostNcDestroy = true;
        }
        // If a button handler destroys its own window, WM_NCDESTROY arrives at depth 2 and only
        // sets the flag, because the count drops to 1. PostNcDestroy then runs when the button
        // handler itself returns and the count reaches 0.
        if (--pWnd->m_nDispatchDepth == 0 && pWnd->m_bPendingPostNcDestroy) {
            pWnd->m_bPendingPostNcDestroy = false;
            pWnd->PostNcDestroy(); // may delete the object
        }
        // Only the local result is used here, as pWnd may already have been deleted.
        return result;
    }

    static void Subclass(CWnd* pWnd)
    {
        pWnd->m_pfnSuper =
            reinterpret_cast<WNDPROC>(SetWindowLongPtr(pWnd->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(plat::CWndProc)));
        // If CWndProc was already installed, keeping it as the previous procedure would make
        // DefWindowProc call back into the object without end. Null sends default handling to the
        // system instead.
        if (pWnd->m_pfnSuper == plat::CWndProc)
            pWnd->m_pfnSuper = nullptr;
    }

    static void Unsubclass(CWnd* pWnd)
    {
        // The old procedure is put back only while CWndProc is still the current one. If someone
        // subclassed the window later, overwriting theirs would cut them out of the chain.
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(pWnd->m_hWnd, GWLP_WNDPROC)) == plat::CWndProc)
            SetWindowLongPtr(pWnd->m_hWnd, GWLP_WNDPROC,
                             reinterpret_cast<LONG_PTR>(pWnd->m_pfnSuper ? pWnd->m_pfnSuper : DefWindowProc));
    }
};

namespace {

// The control that sent a notification its parent may reflect back to it; NULL for the others.
HWND NotifyingControl(HWND hParent, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM: {
        const auto* p = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // For an owner-drawn menu hwndItem holds a menu handle, not a window, so menus are left to
        // the parent.
        return p && p->CtlType != ODT_MENU ? p->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
        const auto* p = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        // Unlike DRAWITEMSTRUCT, this structure carries no window handle, so the control is found
        // through its id among the parent's children.
        return p && p->CtlType != ODT_MENU ? ::GetDlgItem(hParent, static_cast<int>(p->CtlID)) : nullptr;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const HWND h = reinterpret_cast<HWND>(lParam);
        // lParam is null for the window's own scroll bars, and a dialog's background colour
        // message names the dialog itself. Neither comes from a child, so both yield NULL.
        return h != hParent ? h : nullptr;
    }
    default:
        (void)wParam;
        return nullptr;
    }
}

BOOL ReflectToChild(HWND hCtl, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only an object permanently tied to the handle is asked. A temporary wrapper is a plain CWnd
    // with no reflected handlers, so none is made.
    CWnd* pChild = CWnd::FromHandlePermanent(hCtl);
    LRESULT lResult = 0;
    if (!pChild || !pChild->OnChildNotify(message, wParam, lParam, &lResult))
        return FALSE;
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

// Called by the window manager right after a window enters the table, before WM_NCCREATE.
void AttachWindowBeingCreated(HWND hWnd)
{
    CWnd* pWnd = t_pWndInit;
    // Windows created directly through the system, without CreateEx, have no object waiting and
    // are left alone.
    if (!pWnd)
        return;
    // Cleared before any message is delivered, so child windows created while handling WM_CREATE
    // do not attach to this same object.
    t_pWndInit = nullptr;
    pWnd->m_hWnd = hWnd;
    // The object is stored before the procedure is switched, because CWndProc treats a window
    // without an object as one for default handling only.
    plat::detail::SetWindowCppObject(hWnd, pWnd);
    CWndAccess::Subclass(pWnd);
}

bool PreTranslate(MSG* pMsg) { return plat::PreTranslateWalk(pMsg) != FALSE; }

void IdleWork() { plat::detail::FreeRetiredWrappers(); }

// The single static instance installs these hooks while the program or library is loading. Without
// the creation hook, CreateEx would make a window but its object would never receive m_hWnd or a
// message.
struct Installer {
    Installer()
    {
        plat::detail::SetCreateHook(AttachWindowBeingCreated);
        plat::detail::SetDestroyObserver(plat::detail::RetireTemporaryWnd);
        plat::detail::SetPreTranslateHook(PreTranslate);
        plat::SetIdleHandler(IdleWork);
    }
} s_installer;

} // namespace

namespace plat {

// The one window procedure shared by the windows tied to a CWnd. A window whose object has already
// been unlinked still gets the default handling.
LRESULT CWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = static_cast<CWnd*>(detail::EnteredWindowCppObject(hWnd));
    if (!pWnd)
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    return CWndAccess::Dispatch(pWnd, hWnd, message, wParam, lParam);
}

// Offers a queued message to the target window and then to each ancestor, up to and including the
// first window that is not a child. For a key typed in an edit box on a dialog, the edit's object
// is asked first, then the dialog's. The first TRUE ends the walk and tells the caller the message
// is used up. A null message, or one without a window, gives FALSE.
BOOL PreTranslateWalk(MSG* pMsg)
{
    for (HWND h = pMsg ? pMsg->hwnd : nullptr; h;) {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(h); pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        // GetParent on a popup returns its owner, so without this stop a dialog's keys would also
        // be offered to the frame that owns it.
        if (!(GetWindowLong(h, GWL_STYLE) & WS_CHILD))
            break;
        h = ::GetParent(h);
    }
    return FALSE;
}

namespace msg {
CWnd* WndFromHandle(HWND hWnd) { return CWnd::FromHandle(hWnd); }
} // namespace msg

} // namespace plat

CWnd::~CWnd()
{
    // Wrappers that merely refer to a window fail this test, so destroying one leaves the window
    // alone.
    if (m_hWnd && plat::detail::GetWindowCppObject(m_hWnd) == this) {
        TRACE(L"CWnd destroyed while its window %p still exists; destroying the window\n", static_cast<void*>(m_hWnd));
        // Detached first, so the messages sent during destruction do not reach an object whose
        // derived part is already gone.
        const HWND hWnd = Detach();
        ::DestroyWindow(hWnd);
    }
}

// Prefers the object tied to the window and makes a temporary wrapper only when there is none.
// Null and dead handles give NULL, so callers such as GetParent and GetFocus can pass on whatever
// the system returned.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!::IsWindow(hWnd))
        return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    return plat::detail::TemporaryWnd(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return static_cast<CWnd*>(plat::detail::GetWindowCppObject(hWnd)); }

BOOL CWnd::Attach(HWND hWndNew)
{
    // An object holds one window and a window has one object; a call that would break either rule
    // fails. Attach does not redirect messages; that takes SubclassWindow.
    if (m_hWnd || !::IsWindow(hWndNew) || FromHandlePermanent(hWndNew))
        return FALSE;
    m_hWnd = hWndNew;
    plat::detail::SetWindowCppObject(hWndNew, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    const HWND hWnd = m_hWnd;
    if (hWnd && FromHandlePermanent(hWnd) == this) {
        // Must come before m_hWnd is cleared, since restoring the procedure reads the handle. A
        // wrapper that does not own the window skips this and simply forgets the handle.
        CWndAccess::Unsubclass(this);
        plat::detail::SetWindowCppObject(hWnd, nullptr);
    }
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void*)
{
    // The rectangle becomes position and size: left 10 and right 110 give x 10 and width 100. For
    // a child window the menu argument carries the control id, hence the cast of nID.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd) {
        TRACE(L"CWnd::CreateEx: the object already has a window\n");
        return FALSE;
    }
    // CREATESTRUCT lists its fields in roughly the reverse order of CreateWindowEx, with height
    // before width and y before x. Keep that order when changing this initialiser.
    CREATESTRUCTW cs{lpParam, nullptr, nIDorHMenu, hWndParent, nHeight, nWidth, y, x, static_cast<LONG>(dwStyle),
                     lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs)) {
        // A refused creation ends like a destroyed window, so a self-deleting class such as CView
        // is freed here. Nothing may touch the object after this call, and the caller must not
        // either.
        PostNcDestroy();
        return FALSE;
    }
    t_pWndInit = this;
    // Takes its values from cs, not from the parameters, so that changes made by a PreCreateWindow
    // override have effect.
    const HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                       cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Still set when creation failed before the hook ran, and then the next window made on this
    // thread would be tied to this object. Only the pointer is compared, as the object may already
    // have deleted itself during a failed creation.
    if (t_pWndInit == this)
        t_pWndInit = nullptr;
    return hWnd ? TRUE : FALSE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) {
        RegisterDefaultClass();
        cs.lpszClass = kDefaultClass;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd); // `this` may be gone afterwards
}

// Does nothing here, so a CWnd held on the stack or as a member outlives its window. Classes that
// live on the heap override it to delete themselves.
void CWnd::PostNcDestroy() {}

// FALSE from OnWndMsg means that nobody took the message, and only then does the previous window
// procedure see it.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// Commands and notifications are routed by control id through OnCommand and OnNotify, other
// messages by their number through the message map. On FALSE *pResult is left untouched.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        const auto* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        if (!pNMHDR || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else {
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
        if (!entry) {
            // Without a handler of its own the parent still offers a control its notification.
            const HWND hCtl = NotifyingControl(m_hWnd, message, wParam, lParam);
            if (!hCtl || !ReflectToChild(hCtl, message, wParam, lParam, &lResult))
                return FALSE;
        } else {
            // When the window has its own handler the control is not asked here. The base versions
            // of OnCtlColor, OnDrawItem and the like do that, so a handler that never calls its
            // base keeps the notification from the control.
            lResult = entry->pfn(this, plat::MsgCall{message, wParam, lParam, 0, nullptr});
        }
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed system control does its real work in this earlier procedure, so bypassing it
    // would leave an edit box or button without its behaviour.
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// The low word of wParam is the id and the high word the notification code, while lParam is the
// control's window or null for menus and accelerators. The control's own object is asked first,
// and if it takes the command the parent's map is not searched.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    if (lParam && ReflectToChild(reinterpret_cast<HWND>(lParam), WM_COMMAND, wParam, lParam, nullptr))
        return TRUE;
    if (nID == 0)
        return FALSE;
    if (!lParam)
        nCode = CN_COMMAND; // menus (0) and accelerators (1) are both plain commands
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (!pNMHDR)
        return FALSE;
    // A notification the window sent to itself is not reflected, since it would only come back to
    // the same object.
    if (pNMHDR->hwndFrom && pNMHDR->hwndFrom != m_hWnd &&
        ReflectToChild(pNMHDR->hwndFrom, WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, pNMHDR};
    // Packs the message into the high word so that OnCmdMsg can tell a notification from a command
    // with the same id. NM_CLICK is -2, so its low word 0xFFFE together with WM_NOTIFY, 0x004E,
    // gives 0x004EFFFE.
    return OnCmdMsg(static_cast<UINT>(pNMHDR->idFrom), MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Gives the message now being handled, with its original parameters, to the previous procedure. It
// reads the innermost message of the thread, so call it only from within this object's own
// handler. With no message under way it returns 0.
LRESULT CWnd::Default()
{
    if (!t_pMessage)
        return 0;
    const CurrentMessage m = *t_pMessage;
    return DefWindowProc(m.nMsg, m.wParam, m.lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return ::SendMessage(m_hWnd, message, wParam, lParam); }
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) { return ::PostMessage(m_hWnd, message, wParam, lParam); }

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    // A region is not passed on. Both area arguments are then null, which stands for the whole
    // client area, so at least the requested part is redrawn.
    return ::RedrawWindow(m_hWnd, prgnUpdate ? nullptr : lpRectUpdate, nullptr, flags);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) { return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer); }
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) { ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint); }
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // The constants such as wndTopMost work here because only their m_hWnd is read. A null pointer
    // means the top of the order.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND_TOP, x, y, cx, cy, nFlags);
}
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
// A RECT is laid out as two POINTs, so both corners are converted in one call; the null window
// stands for the screen.
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2); }

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT rcWnd;
    ::GetWindowRect(m_hWnd, &rcWnd);
    const int cx = rcWnd.right - rcWnd.left, cy = rcWnd.bottom - rcWnd.top;
    const bool bChild = (GetStyle() & WS_CHILD) != 0;
    // The window to centre on is the given alternate, else the parent for a child or the owner for
    // a top-level window.
    HWND hCenter = pAlternateOwner ? pAlternateOwner->m_hWnd : (bChild ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    RECT rcWork;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0);
    RECT rcArea = rcWork;
    // A child is positioned in its parent's client coordinates, so an alternate window's screen
    // rectangle has to be mapped into them. A top-level window stays in screen coordinates and
    // ignores an owner that is hidden or minimised, using the work area instead.
    if (bChild) {
        ::GetClientRect(::GetParent(m_hWnd), &rcArea);
        if (pAlternateOwner) {
            ::GetWindowRect(hCenter, &rcArea);
            ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&rcArea), 2);
        }
    } else if (hCenter && ::IsWindowVisible(hCenter) && !::IsIconic(hCenter)) {
        ::GetWindowRect(hCenter, &rcArea);
    }
    // Centre of the area less half the size: an area from 0 to 1000 and a width of 200 give 500 -
    // 100 = 400.
    int x = (rcArea.left + rcArea.right) / 2 - cx / 2;
    int y = (rcArea.top + rcArea.bottom) / 2 - cy / 2;
    if (!bChild) {
        // A top-level window stays in the work area.
        x = std::clamp<int>(x, rcWork.left, std::max<int>(rcWork.left, rcWork.right - cx));
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. With a work area from 0 to 700 and a height of 800 the bounds are both
        // 0, so the title bar stays reachable at the top.
        y = std::clamp<int>(y, rcWork.top, std::max<int>(rcWork.top, rcWork.bottom - cy));
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
// Falls back to the parent when there is no owner, as with child windows.
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER) ? ::GetWindow(m_hWnd, GW_OWNER) : ::GetParent(m_hWnd)); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd); }
CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

void CWnd::SetWindowText(LPCWSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
void CWnd::GetWindowText(CString& rString) const
{
    const int n = ::GetWindowTextLength(m_hWnd);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = ::GetWindowText(m_hWnd, text.data(), n + 1);
    // One extra character was reserved for the terminator. The resize cuts it off, and also
    // shortens the string if the text shrank between the two calls.
    text.resize(static_cast<std::size_t>(std::max(0, got)));
    rString = CString(std::move(text));
}
int CWnd::GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const { return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

namespace {

BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD dwOld = static_cast<DWORD>(::GetWindowLong(hWnd, nIndex));
    // Removal comes first, so a bit given in both masks ends up set. From 0x6, removing 0x2 and
    // adding 0x8 gives 0xC.
    const DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
    // FALSE therefore means the style already had the wanted value, and neither the style nor the
    // frame is touched.
    if (dwOld == dwNew)
        return FALSE;
    ::SetWindowLong(hWnd, nIndex, static_cast<LONG>(dwNew));
    // Lets a caller pass SWP_FRAMECHANGED to have the border recalculated. The fixed flags keep
    // size, position, order and activation as they were.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags); }

// Returns the window that had the focus before, or NULL if there was none, not this window.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
// The result tells whether the window was disabled before the call, not whether the call
// succeeded.
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}
HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

int CWnd::MessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType)
{
    if (!lpszCaption)
        lpszCaption = AfxGetAppName();
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

// These default handlers ignore their arguments, because Default repeats the original message. An
// override that calls its base with changed values therefore does not change what the system sees.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnEnterSizeMove() { Default(); }
void CWnd::OnExitSizeMove() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnIconEraseBkgnd(CDC*) { Default(); }

CWnd* CWnd::FindWindow(LPCWSTR lpszClassName, LPCWSTR lpszWindowName)
{
    return FromHandle(::FindWindow(lpszClassName, lpszWindowName));
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    // The control is offered the message first and may supply its own brush. The window's own
    // handle is excluded, so a dialog's background message goes straight to the default.
    if (pWnd && pWnd->m_hWnd != m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // pScrollBar is null when the window's own scroll bar moved, and then no control can be asked.
    if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Repeats the test made in NotifyingControl for the case where the parent does have a handler
    // for this message and calls this base version.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU &&
        ReflectLastMsg(::GetDlgItem(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID))))
        return;
    Default();
}

UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnCancelMode() { Default(); }

// The point where a control class can step in before its message map is searched. An override that
// skips the base also disables the control's reflected map entries.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

namespace {

const AFX_MSGMAP_ENTRY* FindReflectedEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode)
{
    // Searches the most derived map first, so a derived class's entry hides one for the same
    // message in a base class. A null pfn ends each table, and reflected entries are recognised by
    // an id of 0.
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (e->nMessage == nMessage && e->nCode == nCode && e->nID == 0)
                return e;
    return nullptr;
}

} // namespace

// Looks up a notification the parent received in the control's own message map, under the message
// number shifted by WM_REFLECT_BASE. TRUE means the control has dealt with it and the parent
// should not; FALSE hands it back to the parent.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The colour messages from WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC share a single key, so a
    // control needs one entry whatever kind it is.
    const bool bCtlColor = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    UINT nKey = WM_REFLECT_BASE + (bCtlColor ? WM_CTLCOLOR : message);
    UINT nCode = 0;
    NMHDR* pNMHDR = nullptr;
    if (message == WM_COMMAND) {
        nCode = HIWORD(wParam);
    } else if (message == WM_NOTIFY) {
        pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        if (!pNMHDR)
            return FALSE;
        // Map entries are matched on the low 16 bits of the code, so NM_CLICK, -2, is looked up as
        // 0xFFFE.
        nCode = static_cast<UINT>(static_cast<WORD>(pNMHDR->code));
    }
    const AFX_MSGMAP_ENTRY* entry = FindReflectedEntry(GetMessageMap(), nKey, nCode);
    if (!entry)
        return FALSE;
    LRESULT lNotifyResult = 0;
    // The handler writes its result through this structure, so it gets a local to write to when
    // the caller wants none.
    AFX_NOTIFY notify{pResult ? pResult : &lNotifyResult, pNMHDR};
    const LRESULT lAnswer = entry->pfn(this, plat::MsgCall{message, wParam, lParam, 0, pNMHDR ? &notify : nullptr});
    if (bCtlColor) {
        if (!lAnswer)
            return FALSE; // no brush: the parent chooses the colours
        if (pResult)
            *pResult = lAnswer;
        return TRUE;
    }
    // Here nLastID serves as a flag, not as the end of an id range. A handler without it counts as
    // having taken the notification whatever it returned.
    if (entry->nLastID == 1 && !lAnswer)
        return FALSE; // an _EX handler that leaves the notification to the parent too
    if (message == WM_COMMAND && pResult)
        *pResult = 0;
    return TRUE;
}

// Lets a parent's handler, which has only unpacked arguments, forward the raw message it is
// handling to a control. Outside a dispatch there is nothing to forward and it returns FALSE.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    if (!t_pMessage)
        return FALSE;
    const CurrentMessage m = *t_pMessage;
    return ReflectToChild(hWndChild, m.nMsg, m.wParam, m.lParam, pResult);
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // Runs with m_hWnd already valid but before any message is redirected, so an override can read
    // or adjust the window without triggering its own handlers.
    PreSubclassWindow();
    CWndAccess::Subclass(this);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // A null parent or an id with no control gives FALSE, and the object stays unattached.
    const HWND hCtl = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    return hCtl ? SubclassWindow(hCtl) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

void CWnd::PreSubclassWindow() {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // One DoDataExchange override serves both directions: the flag held by dx decides whether
    // controls are read into members (TRUE) or filled from them (FALSE). A failure recorded in dx
    // during the exchange becomes the FALSE returned here.
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

int CWnd::GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos); }
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(m_hWnd, nBar, &si))
        return 0;
    // The last position at which a full page still fits. A range of 0 to 99 with a page of 10
    // gives 99 - 9 = 90, and without a page size it is 99. When the page exceeds the range, as
    // with 0 to 5 and a page of 10, the outer max returns nMin.
    return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    if (!lpScrollInfo)
        return FALSE;
    // The size and mask are set here, so whatever the caller put in them is overwritten.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    if (!lpScrollInfo)
        return FALSE;
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    // The system call returns the new scroll position, which may properly be 0, so it is not used
    // as a sign of success.
    return TRUE;
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow); }
BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) { return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags); }
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    const auto hFont = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    // A null handle means the window draws with the system font, and the result is then NULL.
    return hFont ? CFont::FromHandle(hFont) : nullptr;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    // Tries each id in turn, so the buttons must be numbered without other controls' ids being
    // mistaken for them. 0 means that none is checked.
    for (int nID = nIDFirstButton; nID <= nIDLastButton; ++nID)
        if (::IsDlgButtonChecked(m_hWnd, nID) == BST_CHECKED)
            return nID;
    return 0;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const { return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned); }
void CWnd::SetDlgItemText(int nID, LPCWSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing control leaves an empty string and a length of 0 and not the
    // caller's old text.
    rString.Empty();
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->GetWindowText(rString);
    return rString.GetLength();
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    // Stays within one group of controls, as bounded by WS_GROUP, whereas GetNextDlgTabItem goes
    // by WS_TABSTOP across the whole dialog.
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}
