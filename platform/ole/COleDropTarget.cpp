/*
 * Maps each registered window to its drop target in one process-wide table guarded by a mutex.
 * Register adds an entry, Revoke and the destructor take it out, and the drag loop finds targets
 * through plat::FindDropTarget. The table holds plain pointers and owns no target. The default
 * handlers refuse the drag, so a derived class overrides those it needs.
 */
#include "platform/ole/COleDropTarget.h"

#include "platform/wnd/CWnd.h"

#include <map>
#include <mutex>

namespace {

std::mutex& RegistryLock()
{
    // Allocated once and never freed, so a target destroyed during static destruction can still
    // lock it.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::map<HWND, COleDropTarget*>& Registry()
{
    static auto* targets = new std::map<HWND, COleDropTarget*>;
    return *targets;
}

} // namespace

BEGIN_MESSAGE_MAP(COleDropTarget, CCmdTarget)
END_MESSAGE_MAP()

COleDropTarget::~COleDropTarget()
{
    if (m_hWnd) {
        std::lock_guard guard(RegistryLock());
        auto it = Registry().find(m_hWnd);
        if (it != Registry().end() && it->second == this)
            Registry().erase(it);
    }
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    if (!pWnd || !::IsWindow(pWnd->m_hWnd))
        return FALSE;
    std::lock_guard guard(RegistryLock());
    auto& targets = Registry();
    // Registering the same target again for its window succeeds; only another target's entry makes
    // it fail.
    if (auto it = targets.find(pWnd->m_hWnd); it != targets.end() && it->second != this)
        return FALSE;
    targets[pWnd->m_hWnd] = this;
    m_hWnd = pWnd->m_hWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    std::lock_guard guard(RegistryLock());
    if (m_hWnd) {
        auto it = Registry().find(m_hWnd);
        if (it != Registry().end() && it->second == this)
            Registry().erase(it);
    }
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }

namespace plat {

COleDropTarget* FindDropTarget(HWND hWnd)
{
    std::lock_guard guard(RegistryLock());
    // A destroyed window yields no target even while its entry remains.
    if (!::IsWindow(hWnd))
        return nullptr;
    auto it = Registry().find(hWnd);
    return it == Registry().end() ? nullptr : it->second;
}

} // namespace plat
