// The pop-up menu's modal loop: the modal hook answers it (tests and scripted runs), or the menu's
// windows show it and the user chooses (MenuWindow.cpp).
#include "platform/base/debug.h"
#include "platform/wnd/Menu.h"
#include "platform/wnd/MenuWindow.h"
#include "platform/wnd/ModalHook.h"

// Returns the chosen command with TPM_RETURNCMD, 0 for a cancel. Without it the result is TRUE
// even after a cancel, and the choice arrives as WM_COMMAND.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    if (!IsMenu(hMenu) || !IsWindow(hWnd))
        return FALSE;
    SendMessage(hWnd, WM_ENTERMENULOOP, TRUE, 0);
    // Sent before the choice is made, so that the owner can still enable or disable items; the
    // check of the answer below sees the menu as the handler left it.
    SendMessage(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), MAKELPARAM(0, FALSE));
    plat::ModalRequest request;
    request.kind = plat::ModalKind::PopupMenu;
    request.hWnd = hWnd;
    request.nType = uFlags;
    request.hMenu = hMenu;
    const int answer = plat::CallModalHook(request);
    UINT nCmd = 0;
    if (answer == plat::kModalNoAnswer)
        nCmd = plat::detail::RunMenuWindows(hMenu, uFlags, x, y, hWnd);
    else
        nCmd = answer > 0 ? static_cast<UINT>(answer) : 0;
    if (nCmd && !plat::MenuHasEnabledCommand(hMenu, nCmd)) {
        TRACE(L"TrackPopupMenu: the answer %u is no enabled command of the menu; taken as a cancel\n", nCmd);
        nCmd = 0;
    }
    // The window may have been destroyed while the menu was open.
    if (IsWindow(hWnd))
        SendMessage(hWnd, WM_EXITMENULOOP, TRUE, 0);
    if (uFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(nCmd);
    // Posted, not sent, so the command is handled after WM_EXITMENULOOP and not inside this call.
    if (nCmd && !(uFlags & TPM_NONOTIFY) && IsWindow(hWnd))
        PostMessage(hWnd, WM_COMMAND, MAKEWPARAM(nCmd, 0), 0);
    return TRUE;
}

BOOL EndMenu()
{
    if (!plat::detail::CancelMenuWindows())
        return FALSE;
    PostMessage(nullptr, WM_NULL, 0, 0); // wakes the loop
    return TRUE;
}

std::vector<std::vector<plat::OpenMenuItem>> plat::GetOpenMenuLevels() { return detail::OpenMenuLevels(); }
