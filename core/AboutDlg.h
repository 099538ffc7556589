// The About box of the main dialog's system menu.
#pragma once

#include "core/MainDlgIds.h"
#include "platform/mfc.h"

class CAboutDlg : public CDialog {
public:
    enum { IDD = IDD_ABOUTBOX };
    CAboutDlg() : CDialog(IDD) {}
};
