// The "Button" class: push buttons (the default one drawn with a dark frame), check boxes,
// three-state boxes, radio buttons, group boxes and owner-drawn buttons. A click is a press and a
// release inside the button, or the space bar; automatic boxes and radio buttons change their
// state before BN_CLICKED reaches the parent.
#include "platform/ctl/Control.h"
#include "platform/ctl/PaintHelpers.h"

#include <vector>

namespace plat::ctl {
namespace {

// Width of the drawn box or radio mark in pixels. PaintCheck gives the mark the full height of the
// client area, so only the width is fixed here.
constexpr int kBoxSize = 13;
constexpr int kBoxGap = 4; // between the box and the text

// Input messages change three flags that work together: m_bMouseDown and m_bSpaceDown say which
// press is under way, and m_bPushed says whether the button looks pressed at the moment. A mouse
// press that ends with m_bPushed still set becomes a Click. The kind of button is worked out from
// the style at each use and not stored, so a BM_SETSTYLE needs no further update here.
class Button : public Control {
public:
    using Control::Control;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    // The kind is a number in the low bits, not a set of flags: BS_DEFPUSHBUTTON is 1, BS_CHECKBOX
    // 2 and BS_AUTOCHECKBOX 3. It must be masked out and compared with ==, since testing single
    // bits would mix the kinds up.
    DWORD Type() const { return Style() & BS_TYPEMASK; }
    bool IsPush() const { return Type() == BS_PUSHBUTTON || Type() == BS_DEFPUSHBUTTON; }
    bool IsCheck() const
    {
        const DWORD t = Type();
        return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
    }
    bool IsRadio() const { return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON; }
    UINT DlgCode() const;
    void SetPushed(bool bPushed);
    void Click();
    void CheckAlone();
    bool DrawsAsDefault() const;
    void RepaintDefaultButtons() const;
    void Paint();
    void PaintPush(HDC hdc, RECT rc, bool bPushedLook);
    void PaintCheck(HDC hdc, const RECT& rc);
    void PaintGroup(HDC hdc, const RECT& rc);
    void PaintOwnerDrawn(HDC hdc, const RECT& rc, UINT nAction);
    UINT TextFormat() const;

    // Stays within 0 to 2 (unchecked, checked, indeterminate): BM_SETCHECK forces values into that
    // range and Click wraps around. BM_GETSTATE relies on this when it adds flags above these
    // bits.
    int m_nCheck = BST_UNCHECKED;
    bool m_bPushed = false;   // drawn pressed (mouse held inside, space held, BM_SETSTATE)
    bool m_bMouseDown = false;
    bool m_bSpaceDown = false;
};

// The other buttons depend on these answers as well as the dialog: CheckAlone looks for
// DLGC_RADIOBUTTON, and DrawsAsDefault and RepaintDefaultButtons look for the push button codes.
// An owner-drawn button answers plain DLGC_BUTTON, so focus on it does not take the dark frame
// from the default button.
UINT Button::DlgCode() const
{
    switch (Type()) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

// Changes the pressed look only. No notification is sent, and a call that changes nothing returns
// at once, so repeated mouse moves and key repeats cause no repainting.
void Button::SetPushed(bool bPushed)
{
    if (m_bPushed == bPushed)
        return;
    m_bPushed = bPushed;
    // An owner-drawn button is drawn at once through a DC of its own, with ODA_SELECT, so that the
    // parent can tell a change of the pressed look from a full paint. The background brush of
    // Paint is not applied on this path.
    if (Type() == BS_OWNERDRAW) {
        const HDC hdc = ::GetDC(m_hWnd);
        PaintOwnerDrawn(hdc, ClientRect(), ODA_SELECT);
        ::ReleaseDC(m_hWnd, hdc);
        return;
    }
    Invalidate();
}

// Checks this radio button and clears the automatic ones of its group.
void Button::CheckAlone()
{
    m_nCheck = BST_CHECKED;
    Invalidate();
    const HWND hParent = Parent();
    if (!hParent)
        return;
    // The group walk is circular, so it ends when it comes back to this button. The others are
    // cleared with BM_SETCHECK, which sends no BN_CLICKED: the parent hears only of the button
    // that was clicked.
    for (HWND h = ::GetNextDlgGroupItem(hParent, m_hWnd, FALSE); h && h != m_hWnd;
         h = ::GetNextDlgGroupItem(hParent, h, FALSE)) {
        if ((::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
            (static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE)) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            ::SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// Common end of a mouse click, the space bar and BM_CLICK. Kinds that are not automatic keep their
// state, and the parent has to set it in answer to BN_CLICKED.
void Button::Click()
{
    switch (Type()) {
    case BS_AUTOCHECKBOX:
        m_nCheck = m_nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        Invalidate();
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked, checked, indeterminate and back: 0, 1, 2, 0.
        m_nCheck = (m_nCheck + 1) % 3;
        Invalidate();
        break;
    case BS_AUTORADIOBUTTON:
        CheckAlone();
        break;
    default:
        break;
    }
    NotifyCommand(BN_CLICKED);
}

// Decides on the dark frame. A focused push button has it whatever its style; a BS_DEFPUSHBUTTON
// without the focus has it unless a push button under the same parent holds the focus. With OK as
// default and Cancel focused, Cancel is framed and OK is not.
bool Button::DrawsAsDefault() const
{
    if (!IsPush())
        return false;
    if (Focused())
        return true;
    if (Type() != BS_DEFPUSHBUTTON)
        return false;
    // While another push button of the dialog has the focus, that one is the default.
    const HWND hFocus = ::GetFocus();
    return !hFocus || ::GetParent(hFocus) != Parent() ||
           !(::SendMessage(hFocus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

// Focus coming or going can change what DrawsAsDefault answers for the siblings, which get no
// message of their own about it. Those that report DLGC_DEFPUSHBUTTON are therefore repainted from
// here.
void Button::RepaintDefaultButtons() const
{
    if (!IsPush())
        return;
    for (HWND h = ::GetWindow(Parent(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (h != m_hWnd && (::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            ::InvalidateRect(h, nullptr, FALSE);
}

UINT Button::TextFormat() const
{
    const DWORD style = Style();
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together.
    // Each mask thus cuts out a two-bit field that is compared as a whole; testing the bits singly
    // would take centred text for left-aligned.
    const DWORD horz = style & BS_CENTER;
    const DWORD vert = style & BS_VCENTER;
    const bool bPushLike = IsPush() || (style & BS_PUSHLIKE) || Type() == BS_OWNERDRAW;
    // With no horizontal style, push-like and owner-drawn buttons centre their text, while boxes
    // and radio buttons add no flag and stay at the left.
    if (horz == BS_LEFT)
        format |= DT_LEFT;
    else if (horz == BS_RIGHT)
        format |= DT_RIGHT;
    else if (horz == BS_CENTER || (horz == 0 && bPushLike))
        format |= DT_CENTER;
    if (vert == BS_TOP)
        format |= DT_TOP;
    else if (vert == BS_BOTTOM)
        format |= DT_BOTTOM;
    else
        format |= DT_VCENTER;
    return format;
}

// Also draws boxes and radio buttons that have BS_PUSHLIKE. These are not push buttons to
// DrawsAsDefault, so they get no dark frame.
void Button::PaintPush(HDC hdc, RECT rc, bool bPushedLook)
{
    const bool bDefault = DrawsAsDefault();
    if (bDefault) {
        Frame(hdc, rc, GetSysColor(COLOR_WINDOWFRAME));
        InflateRect(&rc, -1, -1);
    }
    RECT face = rc;
    // DFCS_ADJUSTRECT shrinks face to the area inside the edges, which is where the text goes. The
    // focus frame further down is measured from rc, which keeps its size.
    DrawFrameControl(hdc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (bPushedLook ? DFCS_PUSHED : 0));
    RECT rcText = face;
    InflateRect(&rcText, -2, 0);
    if (bPushedLook)
        OffsetRect(&rcText, 1, 1);
    const std::wstring text = Text();
    if (Enabled()) {
        DrawLabel(hdc, text, rcText, TextFormat(), GetSysColor(COLOR_BTNTEXT));
    } else {
        // Disabled text looks engraved: a highlight copy one pixel down and right, then the shadow
        // copy over it. The order matters, as the highlight would otherwise cover the shadow text.
        RECT emboss = rcText;
        OffsetRect(&emboss, 1, 1);
        DrawLabel(hdc, text, emboss, TextFormat(), GetSysColor(COLOR_3DHILIGHT));
        DrawLabel(hdc, text, rcText, TextFormat(), GetSysColor(COLOR_3DSHADOW));
    }
    if (Focused()) {
        RECT focus = rc;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(hdc, &focus);
    }
}

void Button::PaintCheck(HDC hdc, const RECT& rc)
{
    const DWORD style = Style();
    if (style & BS_PUSHLIKE) {
        // A push-like box shows its checked state by staying down, and an indeterminate one looks
        // the same as a checked one.
        PaintPush(hdc, rc, m_bPushed || m_nCheck != BST_UNCHECKED);
        return;
    }
    const bool bRight = (style & BS_LEFTTEXT) != 0;
    // With BS_LEFTTEXT the box stands at the right edge. In a client area 100 wide it then covers
    // 87 to 100 and the text ends at 83; otherwise the box covers 0 to 13 and the text starts at
    // 17.
    RECT box{bRight ? rc.right - kBoxSize : rc.left, rc.top, 0, rc.bottom};
    box.right = box.left + kBoxSize;
    // The three-state picture is used only while the state is indeterminate; checked and unchecked
    // three-state boxes look like ordinary ones.
    UINT state = IsRadio() ? DFCS_BUTTONRADIO : (Type() == BS_3STATE || Type() == BS_AUTO3STATE) && m_nCheck == BST_INDETERMINATE
                                                   ? DFCS_BUTTON3STATE
                                                   : DFCS_BUTTONCHECK;
    if (m_nCheck != BST_UNCHECKED)
        state |= DFCS_CHECKED;
    if (m_bPushed)
        state |= DFCS_PUSHED;
    if (!Enabled())
        state |= DFCS_INACTIVE;
    DrawFrameControl(hdc, &box, DFC_BUTTON, state);
    RECT rcText = rc;
    if (bRight)
        rcText.right = box.left - kBoxGap;
    else
        rcText.left = box.right + kBoxGap;
    const std::wstring text = Text();
    const UINT format = TextFormat();
    const COLORREF color = Enabled() ? ::GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    DrawLabel(hdc, text, rcText, format, color);
    if (Focused() && !text.empty()) {
        // The focus frame hugs the text.
        RECT calc = rcText;
        ::DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &calc, format | DT_CALCRECT);
        // DT_CALCRECT only measured the text. Its height is centred in the text area: with 20
        // pixels of room and text 16 high, the frame starts 2 pixels down.
        const int h = calc.bottom - calc.top, w = calc.right - calc.left;
        RECT focus{rcText.left, rcText.top + (rcText.bottom - rcText.top - h) / 2, rcText.left + w, 0};
        if (format & DT_RIGHT)
            OffsetRect(&focus, rcText.right - rcText.left - w, 0);
        focus.bottom = focus.top + h;
        InflateRect(&focus, 1, 1);
        // The frame was widened by a pixel on each side, so it is cut back to the client area.
        IntersectRect(&focus, &focus, &rc);
        DrawFocusRect(hdc, &focus);
    }
}

void Button::PaintGroup(HDC hdc, const RECT& rc)
{
    const std::wstring text = Text();
    TEXTMETRICW tm{};
    ::GetTextMetricsW(hdc, &tm);
    // The top line runs through the middle of the caption: with a font 16 high it lies 8 pixels
    // below the top.
    const int top = rc.top + tm.tmHeight / 2;
    RECT frame{rc.left, top, rc.right, rc.bottom};
    // An etched frame: a shadow line with a highlight line below and right of it.
    RECT outer{frame.left, frame.top, frame.right - 1, frame.bottom - 1};
    Frame(hdc, outer, GetSysColor(COLOR_3DSHADOW));
    RECT inner{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
    HLine(hdc, inner.left, inner.right - 1, inner.top, GetSysColor(COLOR_3DHILIGHT));
    VLine(hdc, inner.left, inner.top, inner.bottom - 1, GetSysColor(COLOR_3DHILIGHT));
    HLine(hdc, rc.left, rc.right, rc.bottom - 1, GetSysColor(COLOR_3DHILIGHT));
    VLine(hdc, rc.right - 1, top, rc.bottom, GetSysColor(COLOR_3DHILIGHT));
    if (text.empty())
        return;
    RECT rcText{rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight};
    RECT calc = rcText;
    ::DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
    // Clears the part of the top line behind the caption, so it must come after the lines and
    // before the text. A caption 40 wide in a box starting at 0 clears 6 to 50; a long one stops 6
    // pixels short of the right edge.
    RECT behind{calc.left - 2, rc.top, std::min(calc.right + 2, rc.right - 6), rc.top + tm.tmHeight};
    Fill(hdc, behind, ::GetBkColor(hdc));
    DrawLabel(hdc, text, rcText, DT_SINGLELINE | DT_LEFT | DT_TOP,
              Enabled() ? ::GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT));
}

// Leaves the drawing to the parent through WM_DRAWITEM; without a parent nothing is drawn. The
// control's font is selected for the call and the former one put back afterwards, as the DC
// belongs to the caller.
void Button::PaintOwnerDrawn(HDC hdc, const RECT& rc, UINT nAction)
{
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(Id());
    dis.itemID = 0;
    dis.itemAction = nAction;
    dis.itemState = (m_bPushed ? ODS_SELECTED : 0) | (Focused() ? ODS_FOCUS : 0) | (Enabled() ? 0 : ODS_DISABLED);
    dis.hwndItem = m_hWnd;
    dis.hDC = hdc;
    dis.rcItem = rc;
    const HGDIOBJ oldFont = ::SelectObject(hdc, Font());
    if (const HWND hParent = Parent())
        ::SendMessage(hParent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    ::SelectObject(hdc, oldFont);
}

void Button::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    const RECT rc = ClientRect();
    const HGDIOBJ oldFont = ::SelectObject(hdc, Font());
    const bool bPushLook = IsPush() || Type() == BS_OWNERDRAW || (Style() & BS_PUSHLIKE);
    // Asked before any drawing because PaintCheck and PaintGroup read the text and background
    // colours from the DC.
    const HBRUSH hBrush = AskColors(hdc, bPushLook ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    // A group box leaves its inside alone: the controls it groups show there.
    if (hBrush && Type() != BS_GROUPBOX)
        ::FillRect(hdc, &rc, hBrush);
    if (Type() == BS_OWNERDRAW) {
        ::SelectObject(hdc, oldFont);
        PaintOwnerDrawn(hdc, rc, ODA_DRAWENTIRE);
    } else {
        if (IsCheck() || IsRadio())
            PaintCheck(hdc, rc);
        else if (Type() == BS_GROUPBOX)
            PaintGroup(hdc, rc);
        else
            PaintPush(hdc, rc, m_bPushed);
        ::SelectObject(hdc, oldFont);
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT Button::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint fills the background itself
    case WM_NCHITTEST:
        // Lets the mouse through to the controls that lie inside the frame.
        if (Type() == BS_GROUPBOX)
            return HTTRANSPARENT;
        return Control::Proc(nMsg, wParam, lParam);
    case WM_GETDLGCODE:
        return DlgCode();
    case WM_LBUTTONDBLCLK:
        if ((Style() & BS_NOTIFY) || IsRadio() || Type() == BS_OWNERDRAW)
            NotifyCommand(BN_DOUBLECLICKED);
        // The second press of a double click is also an ordinary press, so two quick clicks on an
        // automatic check box toggle it twice.
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (Type() == BS_GROUPBOX)
            return 0;
        if (!Focused())
            ::SetFocus(m_hWnd);
        ::SetCapture(m_hWnd);
        m_bMouseDown = true;
        SetPushed(true);
        return 0;
    case WM_MOUSEMOVE:
        if (m_bMouseDown) {
            const RECT rc = ClientRect();
            // Dragging out of the button releases its look and dragging back presses it again.
            // This is what makes a release outside no click.
            SetPushed(PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_bMouseDown) {
            // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be taken for
            // a lost press. The pressed look is saved first because SetPushed(false) wipes it.
            m_bMouseDown = false;
            const bool bClick = m_bPushed;
            SetPushed(false);
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            if (bClick)
                Click();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse during a press: the press is dropped without a click.
        if (m_bMouseDown && reinterpret_cast<HWND>(lParam) != m_hWnd) {
            m_bMouseDown = false;
            SetPushed(false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && Type() != BS_GROUPBOX) {
            m_bSpaceDown = true;
            SetPushed(true);
            return 0;
        }
        return Control::Proc(nMsg, wParam, lParam);
    case WM_KEYUP:
        // Only a space that went down here counts. If it was pressed in another control, or the
        // focus left in between, its release does nothing.
        if (wParam == VK_SPACE && m_bSpaceDown) {
            m_bSpaceDown = false;
            SetPushed(false);
            Click();
            return 0;
        }
        return Control::Proc(nMsg, wParam, lParam);
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
        Invalidate();
        RepaintDefaultButtons();
        if (Style() & BS_NOTIFY)
            NotifyCommand(BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_bSpaceDown = false;
        // While the mouse is held, the look follows the pointer and not the focus.
        if (!m_bMouseDown)
            SetPushed(false);
        Invalidate();
        RepaintDefaultButtons();
        if (Style() & BS_NOTIFY)
            NotifyCommand(BN_KILLFOCUS);
        return 0;
    case WM_SETTEXT: {
        const LRESULT r = Control::Proc(nMsg, wParam, lParam);
        Invalidate();
        return r;
    }
    case BM_GETCHECK:
        return (IsCheck() || IsRadio()) ? m_nCheck : BST_UNCHECKED;
    case BM_SETCHECK: {
        if (!IsCheck() && !IsRadio())
            return 0;
        int nCheck = static_cast<int>(wParam);
        // A two-state box or radio button has no indeterminate state and takes it as checked.
        // Other values outside 0 to 2 become unchecked.
        if (nCheck == BST_INDETERMINATE && Type() != BS_3STATE && Type() != BS_AUTO3STATE)
            nCheck = BST_CHECKED;
        nCheck = nCheck < 0 || nCheck > 2 ? BST_UNCHECKED : nCheck;
        if (nCheck != m_nCheck) {
            m_nCheck = nCheck;
            Invalidate();
        }
        return 0;
    }
    case BM_GETSTATE:
        // The parts use separate bits: a checked button with the focus gives 1 | 8 = 9.
        return m_nCheck | (m_bPushed ? BST_PUSHED : 0) | (Focused() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        // Changes the look without starting a press, so no click follows from it.
        SetPushed(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const DWORD dwOld = Style();
        ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>((dwOld & 0xFFFF0000u) | LOWORD(wParam)));
        if (lParam)
            Invalidate(true);
        return 0;
    }
    case BM_CLICK:
        // Clicks without showing the button pressed or moving the focus to it.
        if (Enabled() && Type() != BS_GROUPBOX)
            Click();
        return 0;
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

} // namespace

LRESULT ButtonClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<Button>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl
