// Shared helpers of the control tests: a top-level window at the screen's corner that keeps the
// notifications its controls send, and mouse and key input aimed at a control.
#pragma once

#include "../WndTestSupport.h"
#include "platform/ctl.h"
#include "platform/wnd/Composition.h"

#include <functional>
#include <string>
#include <vector>

namespace ctltest {

struct Notice {
    UINT nId;
    UINT nCode;
};

// A pop-up at (0, 0) whose client area is the screen's top-left corner; records WM_COMMAND
// notifications and WM_NOTIFY codes from its controls, and lets a test answer the latter.
class HostWnd : public CWnd {
public:
    BOOL Open(int cx = 400, int cy = 300)
    {
        return CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr);
    }
    std::vector<Notice> commands;
    std::vector<Notice> notifies;
    std::function<LRESULT(NMHDR*)> onNotify;     // answers a notification, 0 without
    std::function<void(NMHDR*)> onNotifyRecord;  // sees the record while it is valid

    bool Got(UINT nId, UINT nCode, const std::vector<Notice>& list) const
    {
        for (const Notice& n : list)
            if (n.nId == nId && n.nCode == nCode)
                return true;
        return false;
    }
    int Count(UINT nCode, const std::vector<Notice>& list) const
    {
        int k = 0;
        for (const Notice& n : list)
            k += n.nCode == nCode ? 1 : 0;
        return k;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam)
            commands.push_back(Notice{LOWORD(wParam), HIWORD(wParam)});
        return CWnd::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        notifies.push_back(Notice{static_cast<UINT>(hdr->idFrom), hdr->code});
        if (onNotifyRecord)
            onNotifyRecord(hdr);
        if (onNotify) {
            *pResult = onNotify(hdr);
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

// A point of a control's client area in its top-level window's client coordinates.
inline POINT InTop(HWND hCtl, POINT pt)
{
    MapWindowPoints(hCtl, GetAncestor(hCtl, GA_ROOT), &pt, 1);
    return pt;
}

inline void Mouse(HWND hCtl, plat::MouseAction action, POINT pt, plat::MouseButton button = plat::MouseButton::Left,
                  UINT nFlags = 0)
{
    plat::SendMouseInput(GetAncestor(hCtl, GA_ROOT), action, button, InTop(hCtl, pt), nFlags);
}

inline void Click(HWND hCtl, POINT pt, plat::MouseButton button = plat::MouseButton::Left)
{
    Mouse(hCtl, plat::MouseAction::Down, pt, button);
    Mouse(hCtl, plat::MouseAction::Up, pt, button);
}

inline void DoubleClick(HWND hCtl, POINT pt)
{
    Click(hCtl, pt);
    Mouse(hCtl, plat::MouseAction::DoubleClick, pt);
    Mouse(hCtl, plat::MouseAction::Up, pt);
}

// A key press and release through the input routing (dialog navigation sees it), with the text
// a keyboard would type for it.
inline void Key(HWND hTop, UINT vk, wchar_t ch = 0)
{
    plat::SendKeyInput(hTop, vk, true, ch);
    plat::SendKeyInput(hTop, vk, false);
}

inline void KeyWith(HWND hTop, UINT modifier, UINT vk)
{
    plat::SendKeyInput(hTop, modifier, true);
    Key(hTop, vk);
    plat::SendKeyInput(hTop, modifier, false);
}

inline void Type(HWND hTop, const std::wstring& text)
{
    for (wchar_t ch : text)
        plat::SendKeyInput(hTop, 0, true, ch);
}

inline std::wstring TextOf(HWND hWnd)
{
    wchar_t buffer[1024] = {};
    GetWindowText(hWnd, buffer, 1024);
    return buffer;
}

// Paints everything pending of the window's tree and answers its pixels.
inline const plat::Surface& Render(HWND hWnd)
{
    const HWND hTop = GetAncestor(hWnd, GA_ROOT);
    plat::PumpUntilIdle();
    plat::RenderWindow(hTop);
    return *plat::GetWindowSurface(hTop);
}

// The colour at a point of a control's client area, after painting.
inline COLORREF PixelAt(HWND hCtl, POINT pt)
{
    const plat::Surface& s = Render(hCtl);
    POINT p = pt;
    MapWindowPoints(hCtl, nullptr, &p, 1);
    RECT wr;
    GetWindowRect(GetAncestor(hCtl, GA_ROOT), &wr);
    return plat::ToColorRef(s.At(p.x - wr.left, p.y - wr.top));
}

} // namespace ctltest
