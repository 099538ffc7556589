// The "Static" class: text (left, centred or right, wrapped unless SS_LEFTNOWORDWRAP or
// SS_SIMPLE), icons (SS_ICON, given with STM_SETICON), filled and framed rectangles, etched lines
// and owner-drawn statics. Without
// SS_NOTIFY the mouse passes through it to the window below; with it, a click sends STN_CLICKED
// and a double click STN_DBLCLK.
#include "platform/ctl/Control.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/gdi/IconApi.h"

namespace plat::ctl {
namespace {

// Keeps no copy of style, text or font: each paint reads them afresh, so a change needs only a
// repaint. The icon handle is the one piece of state of its own.
class Static : public Control {
public:
    using Control::Control;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    void PaintText(HDC hdc, const RECT& rc);

    HICON m_hIcon = nullptr; // SS_ICON: the icon shown (not owned)
};

void Static::PaintText(HDC hdc, const RECT& rc)
{
    const DWORD style = Style();
    // The types are values within the mask, not separate bits, so they are compared whole; the
    // flags such as SS_NOPREFIX are tested on the full style.
    const DWORD type = style & SS_TYPEMASK;
    UINT format = DT_LEFT;
    if (type == SS_CENTER)
        format = DT_CENTER;
    else if (type == SS_RIGHT)
        format = DT_RIGHT;
    // DrawText centres vertically only with DT_SINGLELINE, so SS_CENTERIMAGE turns wrapping off as
    // well.
    if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP || (style & SS_CENTERIMAGE))
        format |= DT_SINGLELINE;
    else
        format |= DT_WORDBREAK;
    if (style & SS_CENTERIMAGE)
        format |= DT_VCENTER;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_ENDELLIPSIS)
        format |= DT_END_ELLIPSIS;
    const std::wstring text = Text();
    // Enabled text takes the colour already set in hdc, so it must be chosen before this call.
    if (Enabled()) {
        DrawLabel(hdc, text, rc, format, ::GetTextColor(hdc));
    } else {
        // Disabled text looks engraved: a light copy one pixel right and down, then the dark text
        // over it. The order matters, as the dark copy must cover the light one.
        RECT emboss = rc;
        OffsetRect(&emboss, 1, 1);
        DrawLabel(hdc, text, emboss, format, GetSysColor(COLOR_3DHILIGHT));
        DrawLabel(hdc, text, rc, format, GetSysColor(COLOR_3DSHADOW));
    }
}

void Static::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    RECT rc = ClientRect();
    const DWORD type = Style() & SS_TYPEMASK;
    // The previous font is selected back before EndPaint, so the control's font is not left in a
    // DC that is given up.
    const HGDIOBJ oldFont = ::SelectObject(hdc, Font());
    switch (type) {
    case SS_BLACKRECT: Fill(hdc, rc, GetSysColor(COLOR_3DDKSHADOW)); break;
    case SS_GRAYRECT: Fill(hdc, rc, GetSysColor(COLOR_3DSHADOW)); break;
    case SS_WHITERECT: Fill(hdc, rc, GetSysColor(COLOR_3DHILIGHT)); break;
    case SS_BLACKFRAME: Frame(hdc, rc, GetSysColor(COLOR_3DDKSHADOW)); break;
    case SS_GRAYFRAME: Frame(hdc, rc, GetSysColor(COLOR_3DSHADOW)); break;
    case SS_WHITEFRAME: Frame(hdc, rc, GetSysColor(COLOR_3DHILIGHT)); break;
    // A dark line with a light one directly below reads as a groove; the vertical case does the
    // same with columns.
    case SS_ETCHEDHORZ:
        HLine(hdc, rc.left, rc.right, rc.top, GetSysColor(COLOR_3DSHADOW));
        HLine(hdc, rc.left, rc.right, rc.top + 1, GetSysColor(COLOR_3DHILIGHT));
        break;
    case SS_ETCHEDVERT:
        VLine(hdc, rc.left, rc.top, rc.bottom, GetSysColor(COLOR_3DSHADOW));
        VLine(hdc, rc.left + 1, rc.top, rc.bottom, GetSysColor(COLOR_3DHILIGHT));
        break;
    case SS_ETCHEDFRAME:
        DrawEdge(hdc, &rc, EDGE_ETCHED, BF_RECT);
        break;
    case SS_ICON:
        // Without a brush the background is left as it is, and the icon is still drawn.
        if (const HBRUSH hBrush = AskColors(hdc, WM_CTLCOLORSTATIC))
            ::FillRect(hdc, &rc, hBrush);
        if (m_hIcon)
            ::DrawIcon(hdc, 0, 0, m_hIcon);
        break;
    // The parent draws the whole item inside this BeginPaint/EndPaint pair, so the DC in the
    // structure is good only during the message. Without a parent nothing is drawn.
    case SS_OWNERDRAW: {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(Id());
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = Enabled() ? 0 : ODS_DISABLED;
        dis.hwndItem = m_hWnd;
        dis.hDC = hdc;
        dis.rcItem = rc;
        if (const HWND hParent = Parent())
            ::SendMessage(hParent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        break;
    }
    default: {
        const HBRUSH hBrush = AskColors(hdc, WM_CTLCOLORSTATIC);
        // SS_SIMPLE text is drawn without filling the rectangle behind it.
        if (hBrush && type != SS_SIMPLE)
            ::FillRect(hdc, &rc, hBrush);
        PaintText(hdc, rc);
        break;
    }
    }
    ::SelectObject(hdc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT Static::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_PAINT:
        Paint();
        return 0;
    // Reports the background as erased, which leaves all filling to Paint and avoids a flash
    // between the two.
    case WM_ERASEBKGND:
        return 1;
    // HTTRANSPARENT makes the system go on to the windows below in the same thread. With SS_NOTIFY
    // the base class decides.
    case WM_NCHITTEST:
        if (!(Style() & SS_NOTIFY))
            return HTTRANSPARENT;
        return Control::Proc(nMsg, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        if (Style() & SS_NOTIFY)
            NotifyCommand(STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (Style() & SS_NOTIFY)
            NotifyCommand(STN_DBLCLK);
        return 0;
    // The parent is told before the base class handles the change.
    case WM_ENABLE:
        if (Style() & SS_NOTIFY)
            NotifyCommand(wParam ? STN_ENABLE : STN_DISABLE);
        return Control::Proc(nMsg, wParam, lParam);
    // Hands the previous icon back and destroys neither, so the caller must keep the new icon
    // alive while it is shown.
    case STM_SETICON: {
        const HICON hOld = m_hIcon;
        m_hIcon = reinterpret_cast<HICON>(wParam);
        Invalidate(true);
        return reinterpret_cast<LRESULT>(hOld);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(m_hIcon);
    // The base class handles the message first; the repaint then follows, and its result is passed
    // on.
    case WM_SETTEXT: {
        const LRESULT r = Control::Proc(nMsg, wParam, lParam);
        Invalidate(true);
        return r;
    }
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

} // namespace

LRESULT StaticClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<Static>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl
