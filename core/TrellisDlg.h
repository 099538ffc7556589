// The library's hidden main dialog, created in the host's window and destroyed on the host's
// request. It holds the panel manager and the pop-up windows.
#pragma once

#include "core/HostInterfaces.h"
#include "core/ITrellis.h"
#include "core/StockPanelMag.h"
#include "platform/mfc.h"

class IDataRequest;

class CtrellisDlg : public CDialog, public ITrellis {
public:
    enum { IDD = 302 };
    CtrellisDlg();
    ~CtrellisDlg() override;

    // Copies the host's objects into the dialog and its panel manager (before the window exists).
    void SetHostObjects(IModuleMgr* pModuleMgr, ICategoryMgr* pCategoryMgr, IDataRequest* pDataRequest);
    // Opens the synthesis-sort dialog on a category, or switches the open one to it.
    void ShowSynthSortDlg(int nCategory);
    // Toggles the list mode of the active list panel, or opens the list.
    void ToggleListMode();
    // Repaints what shows colours after the colour table was reloaded.
    void RedrawAfterColorChange();

    void ShowNewsStation(int nNewsId) override;
    void SetNewsStationTitle(CString strTitle) override;

    ICategoryMgr* m_pCategoryMgr = nullptr; // host's
    IDataRequest* m_pDataRequest = nullptr; // host's
    CStockPanelMag m_PanelMag;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
};

// The main dialog object, created without a window on first use.
CtrellisDlg* GetMainDlg();
// Destroys the main dialog's window, deletes it and clears the pointer, so that a later
// GetMainDlg builds a new one. Nothing happens when there is none.
void DeleteMainDlg();
// The category of a synthesis-sort code ("82" 120002, ...), or -1.
int SynthSortCodeToCategory(const char* szCode);
