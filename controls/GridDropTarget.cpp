/*
 * Turns the framework's drag-and-drop callbacks into calls on one grid, which decides the effects
 * itself. Register must come first, since it stores the grid pointer that ForGrid tests before
 * each callback is passed on. Until then every callback is refused.
 */
#include "controls/GridDropTarget.h"

#include "controls/GridCtrl.h"

BEGIN_MESSAGE_MAP(CGridDropTarget, COleDropTarget)
END_MESSAGE_MAP()

BOOL CGridDropTarget::Register(CGridCtrl* pGridCtrl)
{
    // A second Register without a Revoke in between is refused and leaves the stored grid as it
    // is.
    if (m_bRegistered)
        return FALSE;
    m_pGridCtrl = pGridCtrl;
    if (!pGridCtrl || !COleDropTarget::Register(pGridCtrl))
        return FALSE;
    m_bRegistered = TRUE;
    return TRUE;
}

void CGridDropTarget::Revoke()
{
    // Clearing the flag lets a later Register through again.
    m_bRegistered = FALSE;
    COleDropTarget::Revoke();
}

bool CGridDropTarget::ForGrid(const CWnd* pWnd) const
{
    // Compares window handles, so a different CWnd object wrapping the same window still matches.
    return m_pGridCtrl && pWnd && pWnd->GetSafeHwnd() == m_pGridCtrl->GetSafeHwnd();
}

DROPEFFECT CGridDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return ForGrid(pWnd) ? m_pGridCtrl->DropEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CGridDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return ForGrid(pWnd) ? m_pGridCtrl->DropOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL CGridDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT, CPoint)
{
    if (!ForGrid(pWnd) || !m_pGridCtrl->IsDragAndDropEnabled())
        return FALSE;
    return m_pGridCtrl->DropData(pDataObject);
}

void CGridDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (ForGrid(pWnd))
        m_pGridCtrl->DropLeave();
}

DROPEFFECT CGridDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint)
{
    if (!ForGrid(pWnd))
        return DROPEFFECT_NONE;
    // Neither value carries DROPEFFECT_SCROLL, so the framework goes on to OnDragEnter or
    // OnDragOver for the effect.
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
