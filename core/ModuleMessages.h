// Message ids of the host's bus: what the library receives and what it sends to other modules.
#pragma once

#include "platform/base/wintypes.h"

// Received from the host.
constexpr UINT WM_MODULE_SET_CATEGORYMGR = 4106; // ICategoryMgr*
constexpr UINT WM_MODULE_SET_DATAREQUEST = 4107; // IDataRequest*
constexpr UINT WM_MODULE_CREATE_MAINWND = 4108;  // parent CWnd*
constexpr UINT WM_MODULE_DESTROY_MAINWND = 4109; // none
constexpr UINT WM_MODULE_SHOW_VIEW = 4113;       // viewreq_t*
constexpr UINT WM_MODULE_SHOW_VIEW_OBJ = 4114;   // IViewRequest*
constexpr UINT WM_MODULE_COLOR_CHANGED = 4118;   // int*: 1 normal scheme, 2 rise/fall swapped
constexpr UINT WM_MODULE_TOGGLE_LIST = 4119;     // none
constexpr UINT WM_MODULE_REFRESH_ALL = 4120;     // none

// Sent to the modules "MAIN" and "QUICKPICK".
constexpr UINT WM_MODULE_MAINWND_CREATED = 4110; // CtrellisDlg*
constexpr UINT WM_MODULE_VIEW_CHANGED = 4111;    // curview_t*, 18 bytes
constexpr UINT WM_MODULE_NEWS_ARRIVED = 4116;    // ITrellis*
constexpr UINT WM_MODULE_INDEX_QUOTES = 4117;    // report_t[3]

// The flag the library passes with every message it sends.
constexpr int MODULE_MSG_FLAG = 3;

// Names of the modules the library talks to.
inline constexpr const char* MODULE_MAIN = "MAIN";
inline constexpr const char* MODULE_QUICKPICK = "QUICKPICK";
