// Answers for modal loops in tests and scripted runs.
//
// When a modal dialog, a message box or a pop-up menu enters its loop, the hook is called on that
// loop's thread with what is being asked. Its answer:
//   > 0  press the control (dialog), return that button (message box) or choose that command
//        (menu); an answer the box or menu does not offer counts as a cancel, with a diagnostic;
//   0    cancel: IDCANCEL for a dialog, the box's cancel answer, no command for a menu;
//   kModalNoAnswer   leave the loop running until something else ends it.
// Without a hook every loop runs until its window ends it.
#pragma once

#include "platform/wnd/winuser.h"

#include <functional>
#include <string>

namespace plat {

enum class ModalKind {
    Dialog,
    MessageBox,
    PopupMenu,
};

struct ModalRequest {
    ModalKind kind = ModalKind::Dialog;
    HWND hWnd = nullptr;      // the dialog or box window; for a menu its owner window
    UINT nTemplateId = 0;     // dialogs made from a template
    std::wstring strText;     // message box text
    std::wstring strCaption;  // message box caption, dialog title
    UINT nType = 0;           // MB_* of a box, TPM_* of a menu
    HMENU hMenu = nullptr;    // pop-up menus
};

inline constexpr int kModalNoAnswer = -1;

using ModalHook = std::function<int(const ModalRequest&)>;

// Installs the hook for every thread; an empty function removes it.
void SetModalHook(ModalHook hook);
// The installed hook's answer, or kModalNoAnswer without one.
int CallModalHook(const ModalRequest& request);

// What a nested modal loop (a dialog's, a message box's, a pop-up menu's) does when it has handled
// every message waiting: with an idle function installed it calls it in place of blocking, so
// that a presenter can take the user's input and show the windows while the loop runs (and a test
// can inject input into it). An empty function restores blocking. The function runs on the loop's
// thread and may find the loop ended when it returns.
using ModalIdle = std::function<void()>;
void SetModalIdle(ModalIdle idle);
// The installed idle function (empty without one).
ModalIdle GetModalIdle();

// Installs a hook for a scope and restores the previous one after it.
class ScopedModalHook {
public:
    explicit ScopedModalHook(ModalHook hook);
    ~ScopedModalHook();
    ScopedModalHook(const ScopedModalHook&) = delete;
    ScopedModalHook& operator=(const ScopedModalHook&) = delete;

private:
    ModalHook m_previous;
};

} // namespace plat
