// The window services the grid and the tab strip call in the words they use: the keyboard
// state, the system's cursors and the cursor clip.
#pragma once

#include "platform/mfc.h"

namespace pending {

// Whether the key is held down now.
inline BOOL KeyHeld(int nVirtKey) { return ::GetKeyState(nVirtKey) < 0; }

// Shows one of the system's cursors.
inline void ShowCursorShape(LPCWSTR lpszCursorId) { ::SetCursor(::LoadCursor(nullptr, lpszCursorId)); }

// Confines the cursor to the screen rectangle; NULL sets it free.
inline void ConfineCursor(const RECT* prcScreen) { ::ClipCursor(prcScreen); }

} // namespace pending
