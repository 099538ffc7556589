// One use of a device context: a run of drawing calls that one thread makes on one DC, paying
// the drawing layer's lock and the DC's lookup once for the run instead of once per call.
//
// The drawing layer serialises its calls: each takes one lock while it resolves its handles and
// draws, so any thread may draw into any DC, and a handle deleted meanwhile resolves to nothing.
// A use keeps those rules for the run as a whole. For as long as the object lives:
//   - the thread holds that lock, and its calls on the use's DC take the DC resolved when the use
//     began; calls on other DCs and on objects still resolve their handles, without locking again;
//   - drawing calls of other threads wait until the use ends, as they would wait for each call of
//     the run one after the other;
//   - everything stays callable on the thread itself, uses nest, and a DC deleted inside its own use
//     is gone for the rest of it (its calls fail as for any stale handle).
// Keep a use short, around drawing loops: inside it the thread must not wait for another thread
// (a cross-thread SendMessage, a join, a condition), which may be waiting for the lock.
#pragma once

#include "platform/base/wintypes.h"

#include <mutex>

namespace plat {

class DeviceContext;

class DcUse {
public:
    explicit DcUse(HDC hdc);
    ~DcUse();
    DcUse(const DcUse&) = delete;
    DcUse& operator=(const DcUse&) = delete;

private:
    friend void ForgetUsedDc(HDC hdc);

    std::unique_lock<std::recursive_mutex> m_lock;
    // The use this one nests in, and what it had resolved, brought back when this one ends.
    DcUse* m_pOuter = nullptr;
    HDC m_hOuter = nullptr;
    DeviceContext* m_pOuterDc = nullptr;
};

// Inside the drawing layer: the DC is being deleted; no open use of this thread resolves it any
// more. (Other threads have none open: the deleting thread holds the lock.)
void ForgetUsedDc(HDC hdc);

} // namespace plat
