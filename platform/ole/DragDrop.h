// The drag-and-drop loop within the process, and its hook for tests and scripted runs.
//
// A drag holds the mouse capture (an invisible window of the platform takes it) and runs a modal
// loop. Each mouse move finds the window under the pointer and, walking up its parents, the
// first one with a registered COleDropTarget: a target that is left hears OnDragLeave, a new one
// OnDragEnter, the same one OnDragScroll and OnDragOver. The effect a target answers is limited
// to the effects the source allows. The left button going up drops on the current target when
// its last effect was not DROPEFFECT_NONE (OnDrop); Esc, the right button or the capture taken
// away cancel (OnDragLeave). The loop's result is the effect of a drop that the target took,
// else DROPEFFECT_NONE.
//
// With a hook installed, the hook runs once the drag has begun, on the drag's thread; it drives
// the drag with the script's calls (each one is the mouse or key input a user would give, sent
// through the same path). A drag the hook leaves running is cancelled when it returns, with one
// debug-output line.
#pragma once

#include "platform/ole/OleDefs.h"
#include "platform/wnd/winuser.h"

#include <functional>

class COleDataSource;

namespace plat {

class DragDropScript {
public:
    // The pointer moves to a point of hTop's client area; nKeyFlags adds MK_SHIFT / MK_CONTROL.
    void MoveTo(HWND hTop, POINT ptClient, UINT nKeyFlags = 0);
    // The left button goes up at the point: the drop.
    void Drop(HWND hTop, POINT ptClient, UINT nKeyFlags = 0);
    // Esc.
    void Cancel();
    // The drag has ended (dropped or cancelled).
    bool Ended() const;
};

using DragDropHook = std::function<void(DragDropScript&)>;
// Installs the hook for every thread; an empty function removes it.
void SetDragDropHook(DragDropHook hook);

// Installs a hook for a scope and restores the previous one after it.
class ScopedDragDropHook {
public:
    explicit ScopedDragDropHook(DragDropHook hook);
    ~ScopedDragDropHook();
    ScopedDragDropHook(const ScopedDragDropHook&) = delete;
    ScopedDragDropHook& operator=(const ScopedDragDropHook&) = delete;

private:
    DragDropHook m_previous;
};

// The loop behind COleDataSource::DoDragDrop.
DROPEFFECT RunDragDrop(const COleDataSource& source, DWORD dwEffects);

} // namespace plat
