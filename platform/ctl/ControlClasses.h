// The window classes of the controls, registered in every process under their Windows names so
// that dialog templates and CWnd::Create find them. Internal to the platform layer.
#pragma once

#include "platform/wnd/winuser.h"

#include <vector>

namespace plat::ctl {

struct BuiltinClass {
    const wchar_t* name;
    WNDPROC proc;
    UINT style;
    int nSysColor;          // the class brush's system colour, -1 for none
    LPCWSTR cursor = nullptr; // the class cursor among the system ones; NULL: the arrow
};

const std::vector<BuiltinClass>& BuiltinControlClasses();

} // namespace plat::ctl
