// The MFC surface of the platform layer: base types and strings, windows and messages, dialogs,
// menus, resources and the message loops.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/debug.h"
#include "platform/base/textcodec.h"
#include "platform/base/wintypes.h"
#include "platform/gdi.h"
#include "platform/res/Resources.h"
#include "platform/wnd/CCmdTarget.h"
#include "platform/wnd/CDialog.h"
#include "platform/wnd/CMenu.h"
#include "platform/wnd/CObject.h"
#include "platform/wnd/CView.h"
#include "platform/wnd/CWinApp.h"
#include "platform/wnd/CWnd.h"
#include "platform/wnd/Composition.h"
#include "platform/wnd/Menu.h"
#include "platform/wnd/MessageLoop.h"
#include "platform/wnd/MessageMap.h"
#include "platform/wnd/ModalHook.h"
#include "platform/wnd/SysColors.h"
#include "platform/wnd/winuser.h"
