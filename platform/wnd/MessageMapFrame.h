// Message-map entries of positions, frames and system colours: WM_WINDOWPOSCHANGING and
// WM_WINDOWPOSCHANGED, WM_GETMINMAXINFO, the non-client messages, moving and sizing, and
// WM_SYSCOLORCHANGE. Included by MessageMap.h.
#pragma once

#include "platform/wnd/MessageMap.h"

namespace plat::msg {

// Turns raw window messages about position, size, the non-client area and icon background into
// typed calls on handler members. Each template unpacks wParam and lParam from the MsgCall, gives
// Check the signature it expects of F, and calls F on the target through Invoke. The macros below
// tie a message to one of these templates, or to Void, and to a fixed handler name.
template <class T, auto F>
LRESULT WindowPos(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(WINDOWPOS*)>();
    Invoke<T, F>(p, reinterpret_cast<WINDOWPOS*>(c.lParam));
    return 0;
}
// The handler gets the sender's own MINMAXINFO, not a copy, so the limits it writes there are the
// answer and the 0 carries nothing.
template <class T, auto F>
LRESULT MinMaxInfo(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(MINMAXINFO*)>();
    Invoke<T, F>(p, reinterpret_cast<MINMAXINFO*>(c.lParam));
    return 0;
}
template <class T, auto F>
LRESULT NcHitTest(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, LRESULT(CPoint)>();
    // The handler's result is the reply here: it is the hit code that tells which part of the
    // window lies under the screen point.
    return Invoke<T, F>(p, CPoint(c.lParam));
}
template <class T, auto F>
LRESULT NcMouse(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(UINT, CPoint)>();
    // For these messages wParam holds a hit-test code, not the key flags of client mouse messages,
    // and the point is in screen coordinates.
    Invoke<T, F>(p, static_cast<UINT>(c.wParam), CPoint(c.lParam));
    return 0;
}
template <class T, auto F>
LRESULT EdgeRect(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(UINT, LPRECT)>();
    Invoke<T, F>(p, static_cast<UINT>(c.wParam), reinterpret_cast<LPRECT>(c.lParam));
    return 0;
}
template <class T, auto F>
LRESULT IconEraseBkgnd(CCmdTarget* p, const MsgCall& c)
{
    using DC = Dependent<T, CDC>;
    Check<T, F, void(DC*)>();
    Invoke<T, F>(p, DC::FromHandle(reinterpret_cast<HDC>(c.wParam)));
    return 0;
}

} // namespace plat::msg

#define ON_WM_WINDOWPOSCHANGING() TRELLIS_ON_MSG(WM_WINDOWPOSCHANGING, WindowPos, OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() TRELLIS_ON_MSG(WM_WINDOWPOSCHANGED, WindowPos, OnWindowPosChanged)
#define ON_WM_GETMINMAXINFO() TRELLIS_ON_MSG(WM_GETMINMAXINFO, MinMaxInfo, OnGetMinMaxInfo)
#define ON_WM_NCHITTEST() TRELLIS_ON_MSG(WM_NCHITTEST, NcHitTest, OnNcHitTest)
#define ON_WM_NCPAINT() TRELLIS_ON_MSG(WM_NCPAINT, Void, OnNcPaint)
#define ON_WM_NCMOUSEMOVE() TRELLIS_ON_MSG(WM_NCMOUSEMOVE, NcMouse, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() TRELLIS_ON_MSG(WM_NCLBUTTONDOWN, NcMouse, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() TRELLIS_ON_MSG(WM_NCLBUTTONUP, NcMouse, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() TRELLIS_ON_MSG(WM_NCLBUTTONDBLCLK, NcMouse, OnNcLButtonDblClk)
// WM_MOVING and WM_SIZING share EdgeRect because both pass the drag rectangle by address in
// lParam, where the handler can adjust it.
#define ON_WM_MOVING() TRELLIS_ON_MSG(WM_MOVING, EdgeRect, OnMoving)
#define ON_WM_SIZING() TRELLIS_ON_MSG(WM_SIZING, EdgeRect, OnSizing)
#define ON_WM_ENTERSIZEMOVE() TRELLIS_ON_MSG(WM_ENTERSIZEMOVE, Void, OnEnterSizeMove)
#define ON_WM_EXITSIZEMOVE() TRELLIS_ON_MSG(WM_EXITSIZEMOVE, Void, OnExitSizeMove)
#define ON_WM_SYSCOLORCHANGE() TRELLIS_ON_MSG(WM_SYSCOLORCHANGE, Void, OnSysColorChange)
#define ON_WM_ICONERASEBKGND() TRELLIS_ON_MSG(WM_ICONERASEBKGND, IconEraseBkgnd, OnIconEraseBkgnd)
