// The toggle buttons of the charts: a red framed arrow that shows or hides a side pane.
#pragma once

#include "platform/gdi.h"

// A horizontal arrow in a 1-pixel red frame, its head at the right end when bRight is set, else at
// the left end. Nothing for a NULL DC or an empty rectangle; the DC's pen is restored.
void DrawArrowButton(BOOL bRight, RECT rc, CDC* pDC);
// The vertical counterpart: the head at the bottom when bDown is set, else at the top.
void DrawVArrowButton(BOOL bDown, RECT rc, CDC* pDC);
