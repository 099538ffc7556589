// COleDropTarget: a window's part in drag and drop. Registered with a window, it is asked while a
// drag hovers over that window (or over a child that has no target of its own) what a drop would
// do, and takes the data when the drag ends over it. Points are in the window's client
// coordinates; dwKeyState holds the MK_* flags of the mouse message.
#pragma once

#include "platform/ole/COleDataObject.h"
#include "platform/wnd/CCmdTarget.h"
#include "platform/base/wintypes.h"

class CWnd;

class COleDropTarget : public CCmdTarget {
public:
    COleDropTarget() = default;
    // Revokes the registration.
    ~COleDropTarget() override;
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // FALSE when the window does not exist or already has a target.
    BOOL Register(CWnd* pWnd);
    virtual void Revoke();

    // The effect a drop would have when the drag enters the window; NONE by default.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    // The same while it moves over the window (asked after OnDragScroll, unless that scrolled).
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    // Takes the data; TRUE when it did.
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    // Asked at every move before OnDragOver: an answer with DROPEFFECT_SCROLL set means the
    // target scrolled and the answer (less that bit) is the effect; otherwise OnDragOver decides.
    // NONE by default.
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

    HWND m_hWnd = nullptr; // the registered window

protected:
    DECLARE_MESSAGE_MAP()
};

namespace plat {
// The target registered for the window, or NULL.
COleDropTarget* FindDropTarget(HWND hWnd);
} // namespace plat
