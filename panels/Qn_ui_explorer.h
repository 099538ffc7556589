// CQn_ui_explorer: the window of a web-browser control. Making one installs the library's own
// control-containment manager, so the browser controls made from then on get the library's
// sites; destroying one switches containment off until the next is made.
#pragma once

#include "platform/mfc.h"

#include <memory>

class CCustomOccManager;

class CQn_ui_explorer : public CWnd {
    DECLARE_DYNCREATE(CQn_ui_explorer)
public:
    CQn_ui_explorer();
    ~CQn_ui_explorer() override;

    // Creates the browser control (the class name is ignored).
    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, void* pContext = nullptr) override;

    // Opens the page; an empty address or no window does nothing.
    void Navigate(LPCWSTR lpszUrl);

private:
    std::unique_ptr<CCustomOccManager> m_pOccManager;
};
