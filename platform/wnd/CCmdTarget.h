// CCmdTarget: the base of everything with a message map, and the command routing (OnCmdMsg).
#pragma once

#include "platform/wnd/CObject.h"
#include "platform/wnd/MessageMap.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Routes a command (nCode CN_COMMAND, a control notification code, CN_UPDATE_COMMAND_UI with
    // pExtra a CCmdUI*) or a notification (nCode MAKELONG(code, WM_NOTIFY) with pExtra an
    // AFX_NOTIFY*) to this object's map; TRUE when a handler took it. With pHandlerInfo the
    // handler is only looked up.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The wait cursor while something takes long: Begin shows it (nested calls count), End puts
    // the cursor shown before the outermost Begin back, Restore shows it again after something
    // else changed the cursor.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    // The first entry of the map chain for a window message (nCode and nID 0), or NULL.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage) const;
};

// Lets an update handler enable, check or rename a command's menu item.
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    HMENU m_hMenu = nullptr; // the menu holding the item, or NULL
    BOOL m_bEnableChanged = FALSE;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(LPCWSTR lpszText);
    // Asks the target's update handler; TRUE when one ran.
    BOOL DoUpdate(CCmdTarget* pTarget);
};
