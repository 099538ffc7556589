/*
 * Keeps the map from window handles to control objects and implements the services the controls
 * share. ControlProc adds an object at WM_NCCREATE, looks it up for each message and removes it
 * after WM_NCDESTROY. FindControl hands out a shared_ptr, so an object stays alive through a
 * message that removes it from the map. One mutex guards the map and is held only during table
 * access, which lets a control's Proc create, find or destroy other controls.
 */
#include "platform/ctl/Control.h"

#include "platform/gdi/GdiApi.h"
#include "platform/wnd/SysColors.h"

#include <algorithm>
#include <cwchar>
#include <mutex>
#include <unordered_map>

namespace plat::ctl {
namespace detail {
namespace {

struct ControlTable {
    std::mutex lock;
    std::unordered_map<HWND, std::shared_ptr<Control>> controls;
};

ControlTable& Table()
{
    static ControlTable* table = new ControlTable; // outlives static destruction, like the window table
    return *table;
}

} // namespace

void AddControl(HWND hWnd, std::shared_ptr<Control> control)
{
    std::lock_guard guard(Table().lock);
    Table().controls[hWnd] = std::move(control);
}

std::shared_ptr<Control> FindControl(HWND hWnd)
{
    std::lock_guard guard(Table().lock);
    auto it = Table().controls.find(hWnd);
    return it == Table().controls.end() ? nullptr : it->second;
}

void RemoveControl(HWND hWnd)
{
    // Declared before the guard so that it is destroyed after it. A control's destructor may then
    // use the table without locking the mutex twice.
    std::shared_ptr<Control> last;
    std::lock_guard guard(Table().lock);
    auto it = Table().controls.find(hWnd);
    if (it != Table().controls.end()) {
        last = std::move(it->second); // freed after the lock is released
        Table().controls.erase(it);
    }
}

} // namespace detail

LRESULT Control::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_SETFONT:
        // Only the handle is stored; the font is not freed here and must outlive its use by the
        // control.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        OnFontChanged();
        if (LOWORD(lParam))
            Invalidate(true);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_ENABLE:
        Invalidate(true);
        return 0;
    default:
        return ::DefWindowProc(m_hWnd, nMsg, wParam, lParam);
    }
}

RECT Control::ClientRect() const
{
    RECT rc{0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &rc);
    return rc;
}

std::wstring Control::Text() const
{
    const int n = ::GetWindowTextLength(m_hWnd);
    // One extra character for the terminating zero; the resize then cuts the string to what was
    // really copied.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(0, ::GetWindowText(m_hWnd, text.data(), n + 1))));
    return text;
}

HFONT Control::Font() const
{
    return m_hFont ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void Control::NotifyCommand(WORD nCode) const
{
    if (const HWND hParent = Parent())
        ::SendMessage(hParent, WM_COMMAND, MAKEWPARAM(Id(), nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT Control::NotifyParent(NMHDR& hdr, UINT nCode) const
{
    hdr.hwndFrom = m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(Id());
    hdr.code = nCode;
    const HWND hParent = Parent();
    return hParent ? ::SendMessage(hParent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

HBRUSH Control::AskColors(HDC hdc, UINT nMsg) const
{
    // The defaults first, so that a parent that only answers a brush still gets readable text.
    HBRUSH hBrush = DefaultControlColors(hdc, nMsg);
    // An answer of 0 keeps the default brush.
    if (const HWND hParent = Parent())
        if (const auto answer = ::SendMessage(hParent, nMsg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(m_hWnd)))
            hBrush = reinterpret_cast<HBRUSH>(answer);
    return hBrush;
}

int CopyTextOut(std::wstring_view text, wchar_t* pBuffer, std::size_t cch)
{
    if (!pBuffer || cch == 0)
        return 0;
    // Leaves room for the zero: "Hello" into a buffer of 4 copies "Hel" and answers 3.
    const std::size_t n = std::min(cch - 1, text.size());
    std::wmemcpy(pBuffer, text.data(), n);
    pBuffer[n] = 0;
    return static_cast<int>(n);
}

HBRUSH DefaultControlColors(HDC hdc, UINT nMsg)
{
    const bool bWindow = nMsg == WM_CTLCOLOREDIT || nMsg == WM_CTLCOLORLISTBOX;
    const int nBack = bWindow ? COLOR_WINDOW : nMsg == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : COLOR_3DFACE;
    // Without a DC only the brush is answered.
    if (hdc) {
        ::SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(hdc, GetSysColor(nBack));
    }
    return GetSysColorBrush(nBack);
}

} // namespace plat::ctl
