/*
 * Runs each dialog along one path: MakeDialog creates it by class name and finds its interface,
 * the parent and stock are set, then DoModal blocks until it closes. The interface pointer is a
 * second view of the object the unique_ptr owns, so it is valid only while that lives.
 */
#include "core/ChartDialogs.h"

#include "platform/mfc.h"

#include <memory>

namespace {

// A dialog object of that run-time class implementing TApi, or nothing (with one debug line).
template <class TApi>
std::unique_ptr<CDialog> MakeDialog(const char* szClass, TApi** ppApi)
{
    CRuntimeClass* pClass = plat::FindRuntimeClass(szClass);
    if (!pClass) {
        TRACE(L"chart dialogs: %hs is not available\n", szClass);
        return nullptr;
    }
    std::unique_ptr<CObject> pObject(pClass->CreateObject());
    auto* pDlg = dynamic_cast<CDialog*>(pObject.get());
    *ppApi = dynamic_cast<TApi*>(pObject.get());
    if (!pDlg || !*ppApi) {
        TRACE(L"chart dialogs: %hs is no dialog the charts can use\n", szClass);
        return nullptr;
    }
    // Ownership passes on only after both casts succeeded; until here an early return deletes the
    // object.
    pObject.release();
    return std::unique_ptr<CDialog>(pDlg);
}

} // namespace

BOOL PickOverlayStock(stockkey_t key, stockkey_t* pPicked, CWnd* pParent)
{
    IAddIndexDlg* pApi = nullptr;
    std::unique_ptr<CDialog> pDlg = MakeDialog(ADD_INDEX_DLG_CLASS, &pApi);
    if (!pDlg || !pPicked)
        return FALSE;
    pDlg->m_pParentWnd = pParent;
    pApi->SetCurrentStock(key);
    if (pDlg->DoModal() == 0)
        return FALSE;
    // The dialog object outlives its window, so the pick is still readable. *pPicked is written
    // only after both tests.
    stockkey_t picked{};
    // A cancelled picker reports no stock: a non-zero result alone is no pick.
    if (!pApi->GetPickedStock(&picked) || picked.m_szCode[0] == '\0')
        return FALSE;
    *pPicked = picked;
    return TRUE;
}

void ShowStockBlocks(stockkey_t key, CWnd* pParent)
{
    IBlockDlg* pApi = nullptr;
    std::unique_ptr<CDialog> pDlg = MakeDialog(BLOCK_DLG_CLASS, &pApi);
    if (!pDlg)
        return;
    pDlg->m_pParentWnd = pParent;
    pApi->SetBlockStock(key);
    pDlg->DoModal();
}
