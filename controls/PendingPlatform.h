// Window services the controls use that the platform layer does not offer yet: the keyboard
// state, cursors, the cursor clip and position, and scrolling a window's pixels. Until they
// arrive these answer "not held", "not known" and do nothing, so the controls run without them.
#pragma once

#include "platform/mfc.h"

namespace pending {

// FIXME: GetKeyState (the window services) is missing; no key counts as held.
inline BOOL KeyHeld(int /*nVirtKey*/) { return FALSE; }

// FIXME: LoadCursor and SetCursor (the window services) are missing; the cursor stays.
inline void ShowCursorShape(LPCWSTR /*lpszCursorId*/) {}

// FIXME: ClipCursor (the window services) is missing; the cursor is never confined.
inline void ConfineCursor(const RECT* /*prcScreen*/) {}

// FIXME: GetCursorPos (the window services) is missing; the position cannot be read.
inline BOOL CursorPosition(POINT* /*pptScreen*/) { return FALSE; }

// FIXME: ScrollWindow (the common controls) is missing; callers invalidate what moved instead.
inline void ScrollPixels(CWnd* /*pWnd*/, int /*dx*/, int /*dy*/, const RECT* /*prcScroll*/, const RECT* /*prcClip*/) {}

} // namespace pending

// Cursor ids as LoadCursor takes them.
#ifndef IDC_ARROW
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#endif
