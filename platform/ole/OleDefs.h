// OLE's data exchange within the process: formats, drop effects and initialisation.
#pragma once

#include "platform/base/wintypes.h"

using CLIPFORMAT = WORD;
using DROPEFFECT = DWORD;

#ifndef CF_TEXT
#define CF_TEXT 1
#endif
#ifndef CF_UNICODETEXT
#define CF_UNICODETEXT 13
#endif

#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000u

#define DRAGDROP_S_DROP ((HRESULT)0x00040100)
#define DRAGDROP_S_CANCEL ((HRESULT)0x00040101)

// Counts per thread: S_OK for the first call of a thread, S_FALSE for the next ones; every call
// that succeeded wants its OleUninitialize.
HRESULT OleInitialize(LPVOID pvReserved);
void OleUninitialize();

namespace plat {
// Whether OleInitialize has run on this thread and not been undone.
BOOL OleInitializedOnThread();
} // namespace plat
