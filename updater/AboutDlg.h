// The About box of the updater's system menu.
#pragma once

#include "platform/mfc.h"
#include "updater/Resource.h"

class CAboutDlg : public CDialog {
public:
    enum { IDD = IDD_ABOUTBOX };
    CAboutDlg() : CDialog(IDD) {}
};
