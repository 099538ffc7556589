/*
 * Counts OleInitialize calls per thread, so each must be undone on its own thread.
 */
#include "platform/ole/OleDefs.h"

namespace {
thread_local int t_nOleInits = 0;
}

HRESULT OleInitialize(LPVOID)
{
    return t_nOleInits++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize()
{
    if (t_nOleInits > 0)
        --t_nOleInits;
}

namespace plat {
BOOL OleInitializedOnThread() { return t_nOleInits > 0; }
} // namespace plat
