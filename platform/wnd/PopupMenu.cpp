// The pop-up menu's modal loop: the modal hook chooses, or the menu shows on the screen for the
// user until an item is chosen, it is cancelled, or EndMenu runs.
#include "platform/base/debug.h"
#include "platform/ctl/MenuWindow.h"
#include "platform/wnd/Menu.h"
#include "platform/wnd/ModalHook.h"
#include "platform/wnd/ModalLoop.h"

namespace {

struct MenuLoopState {
    int nDepth = 0;
    bool bEnded = false;
};

thread_local MenuLoopState t_menu;

} // namespace

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    if (!IsMenu(hMenu) || !IsWindow(hWnd))
        return FALSE;
    SendMessage(hWnd, WM_ENTERMENULOOP, TRUE, 0);
    SendMessage(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), MAKELPARAM(0, FALSE));
    plat::ModalRequest request;
    request.kind = plat::ModalKind::PopupMenu;
    request.hWnd = hWnd;
    request.nType = uFlags;
    request.hMenu = hMenu;
    int answer = plat::CallModalHook(request);
    if (answer == plat::kModalNoAnswer) {
        // Nobody answers for the user: the menu shows and waits for the user's choice.
        const MenuLoopState saved = t_menu;
        t_menu = MenuLoopState{saved.nDepth + 1, false};
        answer = static_cast<int>(plat::ctl::RunPopupMenuWindow(hMenu, uFlags, x, y, hWnd));
        t_menu = saved;
    }
    UINT nCmd = answer > 0 ? static_cast<UINT>(answer) : 0;
    if (nCmd && !plat::MenuHasEnabledCommand(hMenu, nCmd)) {
        TRACE(L"TrackPopupMenu: the answer %u is no enabled command of the menu; taken as a cancel\n", nCmd);
        nCmd = 0;
    }
    SendMessage(hWnd, WM_EXITMENULOOP, TRUE, 0);
    if (uFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(nCmd);
    if (nCmd && !(uFlags & TPM_NONOTIFY))
        PostMessage(hWnd, WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
    return TRUE;
}

namespace plat::detail {
bool MenuEndRequested() { return t_menu.bEnded; }
} // namespace plat::detail

BOOL EndMenu()
{
    if (t_menu.nDepth == 0)
        return FALSE;
    t_menu.bEnded = true;
    PostMessage(nullptr, WM_NULL, 0, 0); // wakes the loop
    return TRUE;
}
