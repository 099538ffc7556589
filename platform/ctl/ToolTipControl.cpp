// The tool tip (tooltips_class32): a small pop-up with a tool's text. The tool's window relays its
// mouse messages (TTM_RELAYEVENT); once the mouse rests over a tool for the initial delay the tip
// shows below the pointer, and it hides when the mouse leaves the tool (the tip watches the pointer
// while it waits or shows), after the auto-pop delay, on a click, or when it is deactivated.
#include "platform/ctl/Control.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/ctl/commctrl.h"

#include <algorithm>
#include <cwchar>

namespace plat::ctl {
namespace {

// The timer ids belong to the tip's own window, so calling SetTimer again with the same id
// restarts that timer instead of adding a second one. Windows timers repeat until killed, which is
// why Show and Hide kill them explicitly.
constexpr UINT_PTR kInitialTimer = 1;
constexpr UINT_PTR kAutoPopTimer = 2;
constexpr UINT_PTR kWatchTimer = 3;
constexpr UINT kWatchPeriod = 100; // ms between looks at the pointer
constexpr int kMargin = 3;
constexpr int kCursorDrop = 20;    // the tip's top below the pointer

// hwnd and uId together identify a tool. With TTF_IDISHWND in uFlags, uId is itself the window
// handle of the tool and rect is not used for hit testing; otherwise the tool is the area rect, in
// client coordinates of hwnd.
struct Tool {
    UINT uFlags = 0;
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    RECT rect{0, 0, 0, 0};
    std::wstring strText;
    // When set, strText is not used and TextOf asks hwnd for the text each time it is needed.
    bool bCallback = false;
    LPARAM lParam = 0;
};

// The tip is idle (m_nCurrent is -1), waiting (m_nCurrent is a tool, m_bShown is false) or shown
// (both set). Relay starts the wait through StartWaiting, the initial timer leads to Show, and
// Hide returns to idle from either state. m_nCurrent is an index into m_tools, so code that
// removes a tool has to adjust it.
class ToolTip : public Control {
public:
    using Control::Control;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    int Find(HWND hwnd, UINT_PTR uId) const;
    int ToolAt(HWND hwnd, POINT ptClient) const;
    bool ScreenOverTool(int i) const;
    void Relay(const MSG& msg);
    void StartWaiting(int i);
    void Show();
    void Hide();
    std::wstring TextOf(int i) const;
    SIZE Measure(const std::wstring& text, RECT* prcText) const;
    void Paint();
    // Measure and Paint both take their flags from here, so the text is drawn with the same
    // wrapping it was measured with. Without a positive maximum width the text stays on one line.
    UINT Format() const { return m_nMaxWidth > 0 ? DT_WORDBREAK | DT_NOPREFIX : DT_SINGLELINE | DT_NOPREFIX; }

    std::vector<Tool> m_tools;
    bool m_bActive = true;
    // In pixels; zero or less means no wrapping.
    int m_nMaxWidth = -1;
    UINT m_nInitial = 500;
    UINT m_nAutoPop = 5000;
    UINT m_nReshow = 100;
    // CLR_DEFAULT stands for the system tip colour, looked up at each use, so a change of the
    // system colours is followed.
    COLORREF m_clrBk = CLR_DEFAULT;
    COLORREF m_clrText = CLR_DEFAULT;
    int m_nCurrent = -1;  // the tool waited for or shown
    bool m_bShown = false;
    bool m_bPopped = false; // hidden by a click: no tip until the mouse leaves the tool
    // The text fetched by the last Show. Paint draws this copy, so repainting doesn't send a text
    // request to the tool's window.
    std::wstring m_strShown;
};

int ToolTip::Find(HWND hwnd, UINT_PTR uId) const
{
    for (std::size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i].hwnd == hwnd && m_tools[i].uId == uId)
            return static_cast<int>(i);
    return -1;
}

int ToolTip::ToolAt(HWND hwnd, POINT pt) const
{
    // The first match in list order wins, so where two tool areas overlap the one earlier in
    // m_tools gets the tip.
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        const Tool& t = m_tools[i];
        if (t.uFlags & TTF_IDISHWND) {
            // The tool covers its whole window, so the point doesn't matter here.
            if (reinterpret_cast<HWND>(t.uId) == hwnd)
                return static_cast<int>(i);
        } else if (t.hwnd == hwnd && PtInRect(&t.rect, pt)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Relayed messages stop once the mouse leaves the tool's window, so this asks for the real pointer
// position instead. An index of -1 or a destroyed window counts as not over the tool, which makes
// the timer handlers hide the tip.
bool ToolTip::ScreenOverTool(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_tools.size()))
        return false;
    const Tool& t = m_tools[static_cast<std::size_t>(i)];
    POINT pt;
    ::GetCursorPos(&pt);
    if (t.uFlags & TTF_IDISHWND) {
        RECT wr;
        return ::GetWindowRect(reinterpret_cast<HWND>(t.uId), &wr) && PtInRect(&wr, pt);
    }
    if (!::IsWindow(t.hwnd))
        return false;
    ::ScreenToClient(t.hwnd, &pt);
    return PtInRect(&t.rect, pt) != FALSE;
}

std::wstring ToolTip::TextOf(int i) const
{
    const Tool& t = m_tools[static_cast<std::size_t>(i)];
    if (!t.bCallback)
        return t.strText;
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = t.uId;
    info.hdr.code = TTN_GETDISPINFOW;
    info.lParam = t.lParam;
    info.uFlags = t.uFlags;
    if (t.hwnd)
        ::SendMessage(t.hwnd, WM_NOTIFY, t.uId, reinterpret_cast<LPARAM>(&info));
    // The window may answer with a pointer to its own string or by filling szText. A resource id
    // in lpszText is not a string and must not be read as one, so that case falls through to
    // szText.
    if (info.lpszText && !IS_INTRESOURCE(info.lpszText))
        return info.lpszText;
    // The length is bounded because a full 80-character szText need not end in a null.
    return std::wstring(info.szText, wcsnlen(info.szText, 80));
}

// Returns the window size, and through prcText, if given, where the text goes inside it. The extra
// pixel at the left and right makes the side gap 4 and the top and bottom gap 3: text of 50 by 12
// gives the rectangle (4, 3, 54, 15) and a window of 58 by 18.
SIZE ToolTip::Measure(const std::wstring& text, RECT* prcText) const
{
    const HDC hdc = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ old = ::SelectObject(hdc, Font());
    // DT_CALCRECT reads the width as the limit for word wrapping and then writes back the extent
    // the text needs.
    RECT rc{0, 0, m_nMaxWidth > 0 ? m_nMaxWidth : 0x7FFF, 0};
    ::DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &rc, Format() | DT_CALCRECT);
    ::SelectObject(hdc, old);
    ::DeleteDC(hdc);
    if (prcText)
        *prcText = RECT{kMargin + 1, kMargin, kMargin + 1 + rc.right, kMargin + rc.bottom};
    return SIZE{rc.right + 2 * kMargin + 2, rc.bottom + 2 * kMargin};
}

void ToolTip::StartWaiting(int i)
{
    m_nCurrent = i;
    // Moving from one tool to the next while a tip shows changes it after the shorter reshow delay.
    ::SetTimer(m_hWnd, kInitialTimer, m_bShown ? m_nReshow : m_nInitial, nullptr);
    ::SetTimer(m_hWnd, kWatchTimer, kWatchPeriod, nullptr);
    if (m_bShown) {
        ::ShowWindow(m_hWnd, SW_HIDE);
        m_bShown = false;
    }
}

// Also called while the tip is shown, to refresh its text and position. That restarts the auto-pop
// delay but sends no second TTN_SHOW.
void ToolTip::Show()
{
    ::KillTimer(m_hWnd, kInitialTimer);
    if (!m_bActive || m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_tools.size()))
        return;
    const std::wstring text = TextOf(m_nCurrent);
    // Hide also resets m_nCurrent, so the next mouse move over the tool starts a new wait and the
    // text is looked up again.
    if (text.empty()) {
        Hide();
        return;
    }
    m_strShown = text;
    ::SetWindowText(m_hWnd, text.c_str());
    const SIZE sz = Measure(text, nullptr);
    POINT pt;
    ::GetCursorPos(&pt);
    int x = pt.x, y = pt.y + kCursorDrop;
    // Keeps the tip within the screen's width: on a screen 1920 wide, a tip of 200 starts at 1720
    // at the latest. The inner max keeps the upper bound from falling below 0 when the tip is
    // wider than the screen, since clamp needs ordered bounds.
    x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - static_cast<int>(sz.cx)));
    // With no room below, the tip goes above the pointer. On a screen 1080 high with the pointer
    // at 1070 and a tip 18 high, 1070 + 20 + 18 passes the edge, so y becomes 1070 - 18 - 2 =
    // 1050.
    if (y + sz.cy > GetSystemMetrics(SM_CYSCREEN))
        y = std::max(0, static_cast<int>(pt.y - sz.cy - 2));
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, sz.cx, sz.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    const bool bWasShown = m_bShown;
    m_bShown = true;
    Invalidate(true);
    if (!bWasShown) {
        NMHDR hdr{m_hWnd, m_tools[static_cast<std::size_t>(m_nCurrent)].uId, TTN_SHOW};
        if (const HWND hTool = m_tools[static_cast<std::size_t>(m_nCurrent)].hwnd)
            ::SendMessage(hTool, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    }
    ::SetTimer(m_hWnd, kAutoPopTimer, m_nAutoPop, nullptr);
    ::SetTimer(m_hWnd, kWatchTimer, kWatchPeriod, nullptr);
}

// Ends a wait as well as a shown tip, but TTN_POP goes out only if the tip was showing. The state
// is reset before the notification is sent, so a handler that sends messages back finds the tip
// already idle.
void ToolTip::Hide()
{
    ::KillTimer(m_hWnd, kInitialTimer);
    ::KillTimer(m_hWnd, kAutoPopTimer);
    ::KillTimer(m_hWnd, kWatchTimer);
    const int current = m_nCurrent;
    m_nCurrent = -1;
    if (!m_bShown)
        return;
    m_bShown = false;
    ::ShowWindow(m_hWnd, SW_HIDE);
    if (current >= 0 && current < static_cast<int>(m_tools.size())) {
        NMHDR hdr{m_hWnd, m_tools[static_cast<std::size_t>(current)].uId, TTN_POP};
        if (const HWND hTool = m_tools[static_cast<std::size_t>(current)].hwnd)
            ::SendMessage(hTool, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    }
}

void ToolTip::Relay(const MSG& msg)
{
    switch (msg.message) {
    case WM_MOUSEMOVE: {
        const int i = ToolAt(msg.hwnd, POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
        if (i < 0) {
            m_bPopped = false;
            Hide();
        } else if (i != m_nCurrent && !m_bPopped && m_bActive) {
            StartWaiting(i);
        }
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (m_nCurrent >= 0) {
            m_bPopped = true;
            Hide();
        }
        break;
    default:
        break;
    }
}

void ToolTip::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    const RECT rc = ClientRect();
    const COLORREF back = m_clrBk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : m_clrBk;
    const COLORREF fore = m_clrText == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : m_clrText;
    Fill(hdc, rc, back);
    Frame(hdc, rc, fore);
    const HGDIOBJ old = ::SelectObject(hdc, Font());
    RECT text;
    Measure(m_strShown, &text);
    DrawLabel(hdc, m_strShown, text, Format(), fore);
    ::SelectObject(hdc, old);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT ToolTip::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_NCHITTEST:
        return HTTRANSPARENT; // the mouse goes through to what lies under the tip
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_TIMER:
        if (wParam == kInitialTimer) {
            // The pointer may have left during the delay without a relayed message, so its
            // position is checked again before showing.
            if (ScreenOverTool(m_nCurrent))
                Show();
            else
                Hide();
        } else if (wParam == kAutoPopTimer) {
            // Keeps the tip from coming straight back on the next small mouse move over the same
            // tool.
            m_bPopped = true;
            Hide();
        } else if (wParam == kWatchTimer) {
            if (!ScreenOverTool(m_nCurrent)) {
                m_bPopped = false;
                Hide();
            }
        }
        return 0;
    case TTM_RELAYEVENT:
        if (lParam)
            Relay(*reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_ACTIVATE:
        m_bActive = wParam != 0;
        if (!m_bActive)
            Hide();
        return 0;
    case TTM_POP:
        Hide();
        return 0;
    case TTM_UPDATE:
        if (m_bShown)
            Show();
        return 0;
    // Adding a tool whose hwnd and uId are already listed replaces the old entry in place, so
    // indexes stay valid.
    case TTM_ADDTOOLW: {
        const auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        if (!ti)
            return FALSE;
        Tool t;
        t.uFlags = ti->uFlags;
        t.hwnd = ti->hwnd;
        t.uId = ti->uId;
        t.rect = ti->rect;
        t.lParam = ti->lParam;
        // LPSTR_TEXTCALLBACKW is a marker value, not an address, so it has to be recognised before
        // the pointer is read. Ordinary text is copied, so the caller's buffer need not outlive
        // the message. A resource id leaves the text empty, and Show displays nothing for empty
        // text.
        t.bCallback = ti->lpszText == LPSTR_TEXTCALLBACKW;
        if (ti->lpszText && !t.bCallback && !IS_INTRESOURCE(ti->lpszText))
            t.strText = ti->lpszText;
        const int existing = Find(t.hwnd, t.uId);
        if (existing >= 0)
            m_tools[static_cast<std::size_t>(existing)] = std::move(t);
        else
            m_tools.push_back(std::move(t));
        return TRUE;
    }
    case TTM_DELTOOLW: {
        const auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        const int i = ti ? Find(ti->hwnd, ti->uId) : -1;
        if (i >= 0) {
            // Hide has to run before the erase, because it looks up the tool by index to send
            // TTN_POP.
            if (i == m_nCurrent)
                Hide();
            m_tools.erase(m_tools.begin() + i);
            // Tools after the erased one move down a place: with the current tool at 3 and tool 1
            // removed, it is now at 2. After the Hide above m_nCurrent is -1 and stays so.
            if (m_nCurrent > i)
                --m_nCurrent;
        }
        return 0;
    }
    case TTM_NEWTOOLRECTW: {
        const auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        const int i = ti ? Find(ti->hwnd, ti->uId) : -1;
        if (i >= 0)
            m_tools[static_cast<std::size_t>(i)].rect = ti->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXTW: {
        const auto* ti = reinterpret_cast<const TOOLINFOW*>(lParam);
        const int i = ti ? Find(ti->hwnd, ti->uId) : -1;
        if (i >= 0) {
            Tool& t = m_tools[static_cast<std::size_t>(i)];
            t.bCallback = ti->lpszText == LPSTR_TEXTCALLBACKW;
            t.strText = ti->lpszText && !t.bCallback && !IS_INTRESOURCE(ti->lpszText) ? ti->lpszText : L"";
            if (m_bShown && i == m_nCurrent)
                Show();
        }
        return 0;
    }
    case TTM_GETTEXTW: {
        auto* ti = reinterpret_cast<TOOLINFOW*>(lParam);
        const int i = ti ? Find(ti->hwnd, ti->uId) : -1;
        if (i < 0 || !ti->lpszText)
            return 0;
        // A wParam of 0 means the caller gave no buffer size, and 80 characters are assumed. For a
        // callback tool this sends the text request to its window.
        return CopyTextOut(TextOf(i), ti->lpszText, wParam ? static_cast<std::size_t>(wParam) : 80);
    }
    case TTM_GETTOOLINFOW:
    case TTM_SETTOOLINFOW: {
        auto* ti = reinterpret_cast<TOOLINFOW*>(lParam);
        const int i = ti ? Find(ti->hwnd, ti->uId) : -1;
        if (i < 0)
            return FALSE;
        Tool& t = m_tools[static_cast<std::size_t>(i)];
        if (nMsg == TTM_SETTOOLINFOW) {
            t.uFlags = ti->uFlags;
            t.rect = ti->rect;
            t.lParam = ti->lParam;
            t.bCallback = ti->lpszText == LPSTR_TEXTCALLBACKW;
            t.strText = ti->lpszText && !t.bCallback && !IS_INTRESOURCE(ti->lpszText) ? ti->lpszText : L"";
            return TRUE;
        }
        ti->uFlags = t.uFlags;
        ti->rect = t.rect;
        ti->lParam = t.lParam;
        return TRUE;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(m_tools.size());
    case TTM_SETMAXTIPWIDTH: {
        const int old = m_nMaxWidth;
        m_nMaxWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_GETMAXTIPWIDTH:
        return m_nMaxWidth;
    case TTM_SETDELAYTIME: {
        // The delay is read as a signed 16-bit number, so -1 selects the default and values above
        // 32767 count as negative too.
        const int ms = static_cast<int>(static_cast<short>(LOWORD(lParam)));
        switch (wParam) {
        // One value sets all three delays in fixed proportion: 400 gives 400 to appear, 4000 to
        // auto-pop and 80 to reshow. A negative value gives the defaults 500, 5000 and 100.
        case TTDT_AUTOMATIC:
            m_nInitial = ms < 0 ? 500 : static_cast<UINT>(ms);
            m_nAutoPop = m_nInitial * 10;
            m_nReshow = m_nInitial / 5;
            break;
        case TTDT_INITIAL: m_nInitial = ms < 0 ? 500 : static_cast<UINT>(ms); break;
        case TTDT_AUTOPOP: m_nAutoPop = ms < 0 ? 5000 : static_cast<UINT>(ms); break;
        case TTDT_RESHOW: m_nReshow = ms < 0 ? 100 : static_cast<UINT>(ms); break;
        default: break;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        return wParam == TTDT_AUTOPOP ? m_nAutoPop : wParam == TTDT_RESHOW ? m_nReshow : m_nInitial;
    case TTM_SETTIPBKCOLOR:
        m_clrBk = static_cast<COLORREF>(wParam);
        Invalidate();
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        m_clrText = static_cast<COLORREF>(wParam);
        Invalidate();
        return 0;
    case TTM_GETTIPBKCOLOR:
        return static_cast<LRESULT>(m_clrBk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : m_clrBk);
    case TTM_GETTIPTEXTCOLOR:
        return static_cast<LRESULT>(m_clrText == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : m_clrText);
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

} // namespace

// ToolTip is in the unnamed namespace, so other files reach the control through this window
// procedure.
LRESULT ToolTipClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<ToolTip>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl
