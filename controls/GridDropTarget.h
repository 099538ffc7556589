// CGridDropTarget: the grid's part in drag and drop; it hands every call for the grid's window
// to the grid (DropEnter, DropOver, DropLeave, DropData) and refuses calls for other windows.
#pragma once

#include "platform/mfc.h"

class CGridCtrl;

class CGridDropTarget : public COleDropTarget {
public:
    CGridDropTarget() = default;

    // Registers with the grid's window once; FALSE when that fails.
    BOOL Register(CGridCtrl* pGridCtrl);
    void Revoke() override;
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

    CGridCtrl* m_pGridCtrl = nullptr; // the grid this target lives in (not owned)
    BOOL m_bRegistered = FALSE;

protected:
    DECLARE_MESSAGE_MAP()

private:
    bool ForGrid(const CWnd* pWnd) const;
};
