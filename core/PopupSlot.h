// One modeless pop-up of the main dialog (the rankings dialog, the news window): made by its
// run-time class name when that class is linked in, and owned here.
#pragma once

#include "platform/mfc.h"

#include <memory>

template <class TApi>
class CPopupSlot {
public:
    bool Exists() const { return m_pDlg != nullptr; }
    CDialog* Dlg() const { return m_pDlg.get(); }
    TApi* Api() const { return m_pApi; }

    // Makes the object, without its window. False (with a debug line) when no class of that name
    // is linked in, or it is not a dialog implementing TApi.
    bool Make(const char* szClass)
    {
        CRuntimeClass* pClass = plat::FindRuntimeClass(szClass);
        if (!pClass) {
            TRACE(L"trellisdlg: %hs is not available\n", szClass);
            return false;
        }
        std::unique_ptr<CObject> pObject(pClass->CreateObject());
        auto* pDlg = dynamic_cast<CDialog*>(pObject.get());
        auto* pApi = dynamic_cast<TApi*>(pObject.get());
        if (!pDlg || !pApi) {
            TRACE(L"trellisdlg: %hs is no pop-up the main dialog can use\n", szClass);
            return false;
        }
        pObject.release();
        m_pDlg.reset(pDlg);
        m_pApi = pApi;
        return true;
    }
    // Destroys the window and deletes the object.
    void Close() { Retire().reset(); }
    // Destroys the window now and hands the object over, for deletion once no handler of it runs.
    std::unique_ptr<CDialog> Retire()
    {
        m_pApi = nullptr;
        if (m_pDlg && ::IsWindow(m_pDlg->GetSafeHwnd()))
            m_pDlg->DestroyWindow();
        return std::move(m_pDlg);
    }

private:
    std::unique_ptr<CDialog> m_pDlg;
    TApi* m_pApi = nullptr;
};
