// The "Edit" class: single-line and multi-line edits over the shared text engine, with the
// ES_ styles, the EM_ messages, the clipboard and EN_ notifications of a Windows edit.
#include "platform/ctl/TextEditor.h"

namespace plat::ctl {
namespace {

class Edit : public TextEditor {
public:
    explicit Edit(HWND hWnd) : TextEditor(hWnd, false) {}
};

} // namespace

LRESULT EditClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<Edit>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl
