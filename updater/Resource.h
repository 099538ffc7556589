// Resource and command ids of qnUpdate; its templates and strings are in res/ beside the program.
#pragma once

#include "platform/base/wintypes.h"

constexpr UINT IDD_ABOUTBOX = 100;        // the About box
constexpr UINT IDS_ABOUTBOX = 101;        // the system-menu item that opens it
constexpr UINT IDD_QNUPDATE_DIALOG = 102; // the updater's one dialog
constexpr UINT IDR_MAINFRAME = 128;       // the program's icon
constexpr UINT IDM_ABOUTBOX = 0x0010;     // the system-menu command of the About box
