// Stand-ins for the rankings dialog ("CSynThesisSortDlg") and the news window ("CXWSJDlg"),
// registered under those names while a ScopedSpyPopups lives. They log what the main dialog asks
// of them (SpyLog, as "SortDlg ..." and "NewsDlg ..."), and their Cancel asks the owner to close
// them and then goes on using the object, as the real ones do.
#pragma once

#include "core/INewsStationDlg.h"
#include "core/ISynthSortDlg.h"
#include "core/Item.h"
#include "platform/mfc.h"

#include <memory>
#include <vector>

namespace testsupport {

// The rankings board view of the spy dialog ("SortItem ...").
class CSpySortItem : public CItem {
public:
    CSpySortItem() = default;
    ~CSpySortItem() override;
    void Reload() override;
    void OnDraw(CDC* pDC) override;
    int m_nCategory = -1;
};

class CSpySortDlg : public CDialog, public ISynthSortDlg {
public:
    CSpySortDlg() = default;
    ~CSpySortDlg() override;

    void SetSortSources(ICategoryMgr* pCategoryNames, IDataRequest* pDataRequest) override;
    void SetSortCategory(int nCategory) override;
    void SetSortOwner(CWnd* pOwner) override;
    CItem* GetSortItem() override { return m_pItem; }
    void SetSortItemCategory(int nCategory) override;

    ICategoryMgr* m_pCategoryNames = nullptr;
    IDataRequest* m_pDataRequest = nullptr;
    int m_nCategory = -1;
    CWnd* m_pOwner = nullptr;
    CSpySortItem* m_pItem = nullptr; // a child window; deletes itself

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg LRESULT OnSetCategory(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class CSpyNewsDlg : public CDialog, public INewsStationDlg {
public:
    CSpyNewsDlg() = default;
    ~CSpyNewsDlg() override;

    void SetNewsOwner(CWnd* pOwner) override;
    void ShowNews(int nNewsId) override;
    void SetTitle(CString strTitle) override;
    void ShowInfoMine(const char* szCode, int nNewsId) override;

    CWnd* m_pOwner = nullptr;

protected:
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()
};

// Registers the spy pop-ups under the pop-up class names for its lifetime.
class ScopedSpyPopups {
public:
    ScopedSpyPopups();
    ~ScopedSpyPopups();
    ScopedSpyPopups(const ScopedSpyPopups&) = delete;
    ScopedSpyPopups& operator=(const ScopedSpyPopups&) = delete;

private:
    std::vector<std::unique_ptr<plat::RuntimeClassRegistration>> m_registrations;
};

} // namespace testsupport
