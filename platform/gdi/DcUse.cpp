/*
 * Opens and closes one thread's use of a DC. The constructor saves the thread's current use in the
 * new object before it resolves its own DC, and the destructor puts it back, so uses must end in
 * reverse order.
 */
#include "platform/gdi/DcUse.h"

#include "platform/gdi/GdiObjectTable.h"

namespace plat {

DcUse::DcUse(HDC hdc) : m_lock(GdiLock())
{
    GdiThreadState& t = t_gdiThread;
    m_pOuter = t.pInnermost;
    m_hOuter = t.hUsed;
    m_pOuterDc = t.pUsed;
    ++t.nUses;
    t.hUsed = hdc;
    t.pUsed = FindDcHeld(hdc);
    t.pInnermost = this;
}

DcUse::~DcUse()
{
    GdiThreadState& t = t_gdiThread;
    t.pInnermost = m_pOuter;
    t.hUsed = m_hOuter;
    t.pUsed = m_pOuterDc;
    --t.nUses;
}

void ForgetUsedDc(HDC hdc)
{
    GdiThreadState& t = t_gdiThread;
    if (t.hUsed == hdc)
        t.pUsed = nullptr;
    // An outer use's DC is saved in the use nested in it, and would otherwise come back as a
    // dangling pointer.
    for (DcUse* use = t.pInnermost; use; use = use->m_pOuter)
        if (use->m_hOuter == hdc)
            use->m_pOuterDc = nullptr;
}

} // namespace plat
