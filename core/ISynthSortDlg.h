// What the main dialog asks of the rankings dialog. The dialog comes with the panels: a CDialog
// of run-time class "CSynThesisSortDlg" that also implements this interface; the main dialog finds
// it by name and owns it.
#pragma once

class CItem;
class CWnd;
class ICategoryMgr;
class IDataRequest;

class ISynthSortDlg {
public:
    // Before Create: the source of category names and the data-request object (host's).
    virtual void SetSortSources(ICategoryMgr* pCategoryNames, IDataRequest* pDataRequest) = 0;
    // The category the dialog shows (-1 until set).
    virtual void SetSortCategory(int nCategory) = 0;
    // Right after Create: the window its Cancel sends WM_CHILDDLG_CLOSE to (not owned).
    virtual void SetSortOwner(CWnd* pOwner) = 0;
    // The rankings view, NULL while it has no window.
    virtual CItem* GetSortItem() = 0;
    // Sets the rankings view's category; its Reload then asks for that category.
    virtual void SetSortItemCategory(int nCategory) = 0;

protected:
    ~ISynthSortDlg() = default;
};

inline constexpr const char* SYNTH_SORT_DLG_CLASS = "CSynThesisSortDlg";
