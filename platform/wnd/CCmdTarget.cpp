/*
 * Routes commands and notifications through chained message maps, updates menu items and keeps the
 * wait cursor. A map is searched before its base map, so a derived class's entry wins over its
 * base's. CCmdUI::DoUpdate passes itself through OnCmdMsg to a handler, which then calls back into
 * Enable, SetCheck or SetText.
 */
#include "platform/wnd/CCmdTarget.h"

#include "platform/res/Resources.h"

#include "platform/wnd/Menu.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The entry with a null function ends the table, and the null base function ends the chain;
    // the search loops rely on both.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (e->nMessage == nMessage && e->nCode == 0 && e->nID == 0 && e->nLastID == 0)
                return e;
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT nMsg = WM_COMMAND;
    UINT nEntryCode = static_cast<UINT>(nCode);
    // A notification is unpacked here: MAKELONG(5, WM_NOTIFY) searches the WM_NOTIFY entries for
    // code 5. Map entries must hold the code in its 16-bit form.
    if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI) && HIWORD(static_cast<UINT>(nCode)) == WM_NOTIFY) {
        nMsg = WM_NOTIFY;
        nEntryCode = LOWORD(static_cast<UINT>(nCode));
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            // Entries with nID 0 belong to window messages and are passed over.
            if (e->nMessage != nMsg || e->nCode != nEntryCode || nID < e->nID || nID > e->nLastID || e->nID == 0)
                continue;
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pfn = e->pfn;
                return TRUE;
            }
            const plat::MsgCall call{nMsg, 0, 0, nID, pExtra};
            e->pfn(this, call);
            return TRUE;
        }
    }
    return FALSE;
}

void CCmdUI::Enable(BOOL bOn)
{
    // Set for either value and even without a menu, so it records that a handler decided.
    m_bEnableChanged = TRUE;
    if (m_hMenu)
        EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_hMenu)
        CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(LPCWSTR lpszText)
{
    if (m_hMenu && lpszText) {
        // ModifyMenu replaces the item's flags, so the grayed and checked state is carried over.
        const UINT state = GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        ModifyMenu(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget)
{
    return pTarget && pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
}

namespace {

struct WaitCursor {
    int nDepth = 0;
    HCURSOR hBefore = nullptr;
};

// One count per thread, shared by all targets, so Begin and End may be called on different
// objects.
thread_local WaitCursor t_wait;

} // namespace

void CCmdTarget::BeginWaitCursor()
{
    HCURSOR hPrevious = ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Only the outermost call saves the cursor; a nested one would save the wait cursor itself.
    if (t_wait.nDepth++ == 0)
        t_wait.hBefore = hPrevious;
}

void CCmdTarget::EndWaitCursor()
{
    // An End without a Begin changes nothing.
    if (t_wait.nDepth == 0)
        return;
    if (--t_wait.nDepth == 0)
        ::SetCursor(t_wait.hBefore);
}

void CCmdTarget::RestoreWaitCursor()
{
    if (t_wait.nDepth > 0)
        ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
}
