// Nested message loops of dialogs, message boxes and pop-up menus. Internal to the window layer.
#pragma once

#include "platform/wnd/winuser.h"

#include <functional>

namespace plat {
struct ModalRequest;
}

namespace plat::detail {

// Messages that a filter (the MFC layer's PreTranslateMessage walk) takes before translation.
using PreTranslateHook = bool (*)(MSG*);
void SetPreTranslateHook(PreTranslateHook hook);
// Runs the filter, then TranslateMessage and DispatchMessage unless the filter took the message.
void RouteMessage(MSG* pMsg);
// Runs the filter alone; true when it took the message.
bool RunPreTranslateHook(MSG* pMsg);
// Gives a key message to the dialog manager of the innermost modal dialog or box running on this
// thread, as its loop does (Enter, Esc, Tab, the arrows); true when it was taken (and handled).
bool RunModalDialogKeys(MSG* pMsg);

// Runs messages until `ended` answers true; false when WM_QUIT arrived, which is posted again so
// that the outer loop ends too.
bool RunModalLoop(const std::function<bool()>& ended);

// Disables the owner, shows the dialog, asks the modal hook, runs the loop until EndDialog, then
// re-enables the owner and destroys the dialog. `nCancelId` is the control that a cancel answer
// presses. Answers EndDialog's result (-1 when the window went without it).
INT_PTR RunModalDialog(HWND hDlg, HWND hOwner, const plat::ModalRequest& request, int nCancelId);

} // namespace plat::detail
