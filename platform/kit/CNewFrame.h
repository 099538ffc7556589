// The menu kit's frame template: a window class whose context menus are kit menus.
//
// The window layer tracks pop-up menus without drawing them (TrackPopupMenu sends the owner
// WM_INITMENUPOPUP, asks the modal hook and posts the chosen command), so the frame needs no
// message handling of its own here; it keeps the layering the library's views are built on.
#pragma once

#include <utility>

template <class TBase>
class CNewFrame : public TBase {
protected:
    template <class... TArgs>
    explicit CNewFrame(TArgs&&... args) : TBase(std::forward<TArgs>(args)...)
    {
    }
};
