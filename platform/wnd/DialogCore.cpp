// The dialog manager: the dialog class's default procedure, EndDialog, keyboard navigation and
// the nested loops of modal windows.
#include "platform/wnd/ModalHook.h"
#include "platform/wnd/ModalLoop.h"
#include "platform/wnd/WindowCore.h"

#include <atomic>
#include <vector>

using namespace plat::detail;

namespace {

std::atomic<PreTranslateHook> g_preTranslate{nullptr};

// The modal dialogs and boxes of this thread running their loops, the innermost last.
thread_local std::vector<HWND> t_modalDialogs;

// Keeps a modal dialog on the thread's list while its loop runs.
class CModalScope {
public:
    explicit CModalScope(HWND hDlg) { t_modalDialogs.push_back(hDlg); }
    ~CModalScope() { t_modalDialogs.pop_back(); }
    CModalScope(const CModalScope&) = delete;
    CModalScope& operator=(const CModalScope&) = delete;
};

bool DialogEnded(HWND hDlg, INT_PTR* pResult)
{
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hDlg);
    if (!w || !w->bDialogEnded)
        return false;
    if (pResult)
        *pResult = w->nDialogResult;
    return true;
}

int DefaultButtonId(HWND hDlg)
{
    const LRESULT def = SendMessage(hDlg, DM_GETDEFID, 0, 0);
    return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
}

void PressButton(HWND hDlg, int nId)
{
    SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

// Moves the focus to the next (or previous) tab stop; an edit reached this way has its text
// selected, so that typing replaces it.
void FocusNextTabStop(HWND hDlg, bool bPrevious)
{
    const HWND hNext = GetNextDlgTabItem(hDlg, GetFocus(), bPrevious ? TRUE : FALSE);
    if (!hNext)
        return;
    SetFocus(hNext);
    if (SendMessage(hNext, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(hNext, EM_SETSEL, 0, -1);
}

// Arrows move among the buttons of a group; an automatic radio button reached is checked.
bool MoveInGroup(HWND hDlg, HWND hFocus, bool bPrevious)
{
    const HWND hNext = GetNextDlgGroupItem(hDlg, hFocus, bPrevious ? TRUE : FALSE);
    if (!hNext || hNext == hFocus)
        return true;
    SetFocus(hNext);
    const LRESULT code = SendMessage(hNext, WM_GETDLGCODE, 0, 0);
    const DWORD type = static_cast<DWORD>(GetWindowLong(hNext, GWL_STYLE)) & BS_TYPEMASK;
    if ((code & DLGC_RADIOBUTTON) && type == BS_AUTORADIOBUTTON)
        SendMessage(hNext, BM_CLICK, 0, 0);
    return true;
}

} // namespace

LRESULT DefDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        PressButton(hWnd, IDCANCEL);
        return 0;
    case DM_GETDEFID:
        for (HWND h = GetWindow(hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            if ((SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
                return MAKELRESULT(GetDlgCtrlID(h), DC_HASDEFID);
        return 0;
    case WM_INITDIALOG:
        return TRUE;
    case WM_ACTIVATE:
        // The control that had the keyboard takes it again, or the first tab stop.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            plat::detail::TakeFocusOnActivate(hWnd, true);
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    {
        std::lock_guard guard(GetCore().lock);
        WindowObject* w = FindLocked(hDlg);
        if (!w)
            return FALSE;
        w->bDialogEnded = true;
        w->nDialogResult = nResult;
    }
    // The modal loop waits in GetMessage; a posted message lets it see the end.
    PostMessage(hDlg, WM_NULL, 0, 0);
    ShowWindow(hDlg, SW_HIDE);
    return TRUE;
}

BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !IsWindow(hDlg) || (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)))
        return FALSE;
    if (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_CHAR) {
        const LRESULT code = SendMessage(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg));
        const bool bKeyDown = lpMsg->message == WM_KEYDOWN;
        if (!(code & DLGC_WANTALLKEYS)) {
            // VK_RETURN, VK_ESCAPE and VK_TAB equal the characters they type.
            switch (lpMsg->wParam) {
            case VK_RETURN:
                if (bKeyDown) {
                    // A push button with the focus is the one Enter presses.
                    const bool bOnButton = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
                    PressButton(hDlg, bOnButton ? GetDlgCtrlID(lpMsg->hwnd) : DefaultButtonId(hDlg));
                }
                return TRUE;
            case VK_ESCAPE:
                if (bKeyDown)
                    PressButton(hDlg, IDCANCEL);
                return TRUE;
            case VK_TAB:
                if (code & DLGC_WANTTAB)
                    break;
                if (bKeyDown)
                    FocusNextTabStop(hDlg, GetKeyState(VK_SHIFT) < 0);
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                // Only buttons give up the arrows: every other window keeps them.
                if (bKeyDown && (code & DLGC_BUTTON) && !(code & DLGC_WANTARROWS))
                    return MoveInGroup(hDlg, lpMsg->hwnd, lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP) ? TRUE : FALSE;
                break;
            default:
                break;
            }
        }
    }
    TranslateMessage(lpMsg);
    DispatchMessage(lpMsg);
    return TRUE;
}

namespace plat::detail {

void SetPreTranslateHook(PreTranslateHook hook) { g_preTranslate = hook; }

bool RunPreTranslateHook(MSG* pMsg)
{
    PreTranslateHook hook = g_preTranslate.load();
    return hook && hook(pMsg);
}

bool RunModalDialogKeys(MSG* pMsg)
{
    if (t_modalDialogs.empty() || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return false;
    const HWND hDlg = t_modalDialogs.back();
    return IsWindow(hDlg) && IsDialogMessage(hDlg, pMsg);
}

void RouteMessage(MSG* pMsg)
{
    if (PreTranslateHook hook = g_preTranslate.load(); hook && hook(pMsg))
        return;
    if (RunModalDialogKeys(pMsg))
        return;
    TranslateMessage(pMsg);
    DispatchMessage(pMsg);
}

bool RunModalLoop(const std::function<bool()>& ended)
{
    while (!ended()) {
        MSG msg;
        if (const plat::ModalIdle idle = plat::GetModalIdle()) {
            while (!ended() && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    PostQuitMessage(static_cast<int>(msg.wParam));
                    return false;
                }
                RouteMessage(&msg);
            }
            if (!ended())
                idle();
            continue;
        }
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        RouteMessage(&msg);
    }
    return true;
}

INT_PTR RunModalDialog(HWND hDlg, HWND hOwner, const plat::ModalRequest& request, int nCancelId)
{
    const CModalScope scope(hDlg);
    const bool bOwnerWasEnabled = hOwner && IsWindowEnabled(hOwner);
    if (bOwnerWasEnabled)
        EnableWindow(hOwner, FALSE);
    if (IsWindow(hDlg) && !DialogEnded(hDlg, nullptr)) {
        if (!IsWindowVisible(hDlg))
            ShowWindow(hDlg, SW_SHOWNORMAL);
        const int answer = plat::CallModalHook(request);
        if (answer != plat::kModalNoAnswer) {
            const int nId = answer > 0 ? answer : nCancelId;
            PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
        }
        RunModalLoop([&] { return !IsWindow(hDlg) || DialogEnded(hDlg, nullptr); });
    }
    INT_PTR result = -1;
    DialogEnded(hDlg, &result);
    if (bOwnerWasEnabled)
        EnableWindow(hOwner, TRUE);
    DestroyWindow(hDlg);
    // The owner is the active window again, with the keyboard where it was before the dialog.
    if (hOwner && IsWindow(hOwner)) {
        if (!GetActiveWindow())
            PassActivation(hOwner);
        else if (GetActiveWindow() == hOwner)
            TakeFocusOnActivate(hOwner, false);
    }
    return result;
}

} // namespace plat::detail
