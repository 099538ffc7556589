// The system's icons (IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK),
// which LoadIcon gives for a NULL instance.
#pragma once

#include "platform/base/wintypes.h"

#include <map>
#include <mutex>

namespace plat {

// The system's handle of an id (an icon, a cursor), made by `make` the first time it is asked for
// and shared from then on; each place that calls it keeps its own handles.
template <class Handle, class Make>
Handle MadeOnce(UINT nId, Make make)
{
    static std::mutex lock;
    static std::map<UINT, Handle> handles;
    std::lock_guard guard(lock);
    Handle& h = handles[nId];
    if (!h)
        h = make();
    return h;
}

bool IsSystemIconId(UINT nId);
// The shared icon of that id (32 x 32, never to be destroyed); NULL for another id.
HICON SystemIcon(UINT nId);

} // namespace plat
