// Resource, control, command and timer ids of the main dialog.
#pragma once

#include "platform/base/wintypes.h"

constexpr UINT IDD_TRELLIS_DIALOG = 302;    // the main dialog's template
constexpr UINT IDD_ABOUTBOX = 300;          // the About box
constexpr UINT IDD_SYNTHESIS_SORT = 303;    // the rankings dialog's template
constexpr UINT IDD_XWSJ = 392;              // the news window's template
constexpr UINT IDR_MAINFRAME = 128;         // the dialog's icon
constexpr UINT IDR_MAIN_MENU = 329;         // the view menu (its submenu 1)
constexpr UINT IDS_ABOUTBOX = 301;          // the system-menu item of the About box
constexpr UINT IDM_ABOUTBOX = 16;           // its command
constexpr UINT IDC_MAIN_MENU_BUTTON = 5015; // the hidden button that pops up the view menu

// Commands of the view menu; 42012 and 42017 do nothing.
constexpr UINT ID_MAIN_RANKLIST = 42011;
constexpr UINT ID_MAIN_SH_INDEX = 42013;
constexpr UINT ID_MAIN_SZ_INDEX = 42014;
constexpr UINT ID_MAIN_PLATE = 42015;
constexpr UINT ID_MAIN_STOCK = 42016;
constexpr UINT ID_MAIN_MULTI_REALTIME = 42018;
constexpr UINT ID_MAIN_MULTI_KLINE = 42019;
constexpr UINT ID_MAIN_SYNTH_SORT = 42020;

// Re-subscribes the reference indices.
constexpr UINT_PTR IDT_INDEX_QUOTES = 100;
constexpr UINT INDEX_QUOTES_PERIOD_MS = 5000;
