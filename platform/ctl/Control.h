// The base of the control window procedures: one C++ object per control window, made when the
// window is created (WM_NCCREATE) and freed after its last message (WM_NCDESTROY), with the
// services every control uses (its font, its colours asked of the parent, notifications).
// Internal to the controls; applications reach the controls through messages and the MFC
// wrappers.
#pragma once

#include "platform/wnd/winuser.h"

#include <memory>
#include <string>
#include <string_view>

namespace plat::ctl {

class Control {
public:
    explicit Control(HWND hWnd) : m_hWnd(hWnd) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The control's handling of one message; the base handles the font, enabling and the
    // defaults, and leaves the rest to DefWindowProc.
    virtual LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam);

    HWND Handle() const { return m_hWnd; }

protected:
    DWORD Style() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
    DWORD ExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
    int Id() const { return ::GetDlgCtrlID(m_hWnd); }
    HWND Parent() const { return ::GetParent(m_hWnd); }
    bool Enabled() const { return ::IsWindowEnabled(m_hWnd) != FALSE; }
    bool Focused() const { return ::GetFocus() == m_hWnd; }
    RECT ClientRect() const;
    std::wstring Text() const;

    // The font set with WM_SETFONT, else the GUI font.
    HFONT Font() const;
    // Sends WM_COMMAND with the notification code to the parent.
    void NotifyCommand(WORD nCode) const;
    // Sends WM_NOTIFY to the parent with the header filled in; answers the parent's result.
    LRESULT NotifyParent(NMHDR& hdr, UINT nCode) const;
    // Asks the parent for the colours of the control (nMsg one of WM_CTLCOLORxxx): sets the DC's
    // text and background colours and answers the background brush; the defaults (window or
    // button face) when the parent gives none.
    HBRUSH AskColors(HDC hdc, UINT nMsg) const;
    void Invalidate(bool bErase = false) const { ::InvalidateRect(m_hWnd, nullptr, bErase ? TRUE : FALSE); }

    // Called for WM_SETFONT after the font was stored.
    virtual void OnFontChanged() {}

    HWND m_hWnd;
    HFONT m_hFont = nullptr;
};

// Copies text into a caller's buffer of cch characters, cut to fit before its terminating zero;
// answers the characters copied, 0 without a buffer or room.
int CopyTextOut(std::wstring_view text, wchar_t* pBuffer, std::size_t cch);

// The default colours of WM_CTLCOLORxxx, which DefWindowProc answers: sets the DC's colours and
// answers the shared system brush.
HBRUSH DefaultControlColors(HDC hdc, UINT nMsg);

namespace detail {
void AddControl(HWND hWnd, std::shared_ptr<Control> control);
std::shared_ptr<Control> FindControl(HWND hWnd);
void RemoveControl(HWND hWnd);
} // namespace detail

// The window procedure of a control class: T is made at WM_NCCREATE.
template <class T>
LRESULT ControlProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCCREATE)
        detail::AddControl(hWnd, std::make_shared<T>(hWnd));
    const std::shared_ptr<Control> control = detail::FindControl(hWnd);
    if (!control)
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    const LRESULT result = control->Proc(nMsg, wParam, lParam);
    if (nMsg == WM_NCDESTROY)
        detail::RemoveControl(hWnd);
    return result;
}

// The control object of a window of one of our classes (for the wrappers and tests), or NULL.
template <class T>
std::shared_ptr<T> ControlOf(HWND hWnd)
{
    return std::dynamic_pointer_cast<T>(detail::FindControl(hWnd));
}

} // namespace plat::ctl
