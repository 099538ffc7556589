// Window messages between the library's views, panels, pop-ups and the main dialog.
#pragma once

#include "platform/base/wintypes.h"

// Notifications an item (and a few panels and chart engines) sends its parent with SendMessage.
// wParam and lParam as listed; a stockkey_t* is valid only during the call.
constexpr UINT WM_KLINE_CURSOR_BAR = 6100;      // 0, kline_cursor_t* (kline/KLineCursor.h) of the bar under the cursor
constexpr UINT WM_KLINE_PERIOD_CHANGED = 6101;  // the new K-line period, 0
constexpr UINT WM_LIST_ROW_SELECTED = 6102;     // 0, stockkey_t* of the clicked row
constexpr UINT WM_OWNLIST_ROW_SELECTED = 6103;  // 0, stockkey_t*
constexpr UINT WM_RANK_ROW_SELECTED = 6104;     // 0, stockkey_t*
constexpr UINT WM_LIST_COLUMNSET_CHANGED = 6105; // column set 1..4, 0
constexpr UINT WM_REALTIME_TO_KLINE = 6106;     // the item's index, stockkey_t*
constexpr UINT WM_KLINE_TO_REALTIME = 6107;     // the item's index, stockkey_t*
constexpr UINT WM_REALTIME_SELECT_INDEX = 6108; // the item's index, stockkey_t* of the chosen index
constexpr UINT WM_KLINE_SELECT_INDEX = 6109;    // the item's index, stockkey_t* of the chosen index
constexpr UINT WM_SHOW_BASEINFO = 6111;         // the item's index, stockkey_t*
constexpr UINT WM_KLINE_TOGGLE_PANE = 6112;     // state of the engine's toggle button, 0
constexpr UINT WM_OWNLIST_CHANGED = 6113;       // 0, 0: the user's own list changed
constexpr UINT WM_REALTIME_TOGGLE_R = 6114;     // state of the minute chart's first toggle, 0
constexpr UINT WM_REALTIME_TOGGLE_B = 6115;     // state of its second toggle, 0

// To the rankings dialog: wParam the category whose rankings it now shows.
constexpr UINT WM_SORTDLG_SETCATEGORY = 6110;
// To the main dialog: fit the active panel to the client area.
constexpr UINT WM_RELAYOUT_PANEL = 1145;
// To the main dialog from the rankings dialog and the news window: close me.
constexpr UINT WM_CHILDDLG_CLOSE = 1225;
constexpr UINT WM_NEWSDLG_CLOSE = 1226;
