// Placeholder until the window manager answers; replaced by the window layer.
#include "platform/wnd/PaintTarget.h"

namespace plat {

BOOL GetPaintTarget(HWND, PaintArea, PaintTarget*) { return FALSE; }
BOOL BeginWindowPaint(HWND, PaintTarget*, RECT*) { return FALSE; }
void EndWindowPaint(HWND) {}

} // namespace plat
