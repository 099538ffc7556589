// The date-time picker (SysDateTimePick32): a date and time shown in a format of fields
// ("yyyy-MM-dd", "MM/dd/hh:mm", ...; quoted text stays as it is), edited field by field with the
// arrow keys, digits and the wheel, and a drop-down month calendar. Every change the user makes
// tells the parent with DTN_DATETIMECHANGE; DTM_SETSYSTEMTIME changes the time without telling.
#include "platform/base/chinatime.h"
#include "platform/ctl/Control.h"
#include "platform/ctl/PaintHelpers.h"
#include "platform/ctl/commctrl.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace plat::ctl {
namespace {

enum class Field { Literal, Year, Month, Day, DayOfWeek, Hour12, Hour24, Minute, Second, AmPm };

struct Token {
    Field field = Field::Literal;
    int nWidth = 0;        // the letters of the pattern: "MM" is 2
    std::wstring strText;  // literals
};

// Splits the format into runs: a field letter repeated is one field, the rest is text.
// "yyyy-MM-dd" becomes Year of width 4, the literal "-", Month of width 2, "-" again and Day of
// width 2. m_nField and the result of FieldRects follow the indexes of this list.
std::vector<Token> ParseFormat(std::wstring_view f)
{
    std::vector<Token> tokens;
    auto literal = [&](wchar_t c) {
        if (tokens.empty() || tokens.back().field != Field::Literal)
            tokens.push_back(Token{});
        tokens.back().strText += c;
    };
    for (std::size_t i = 0; i < f.size();) {
        const wchar_t c = f[i];
        if (c == L'\'') {
            // Quoted text; '' inside it is a quote.
            ++i;
            // A quote that is never closed takes the rest of the format as text.
            while (i < f.size()) {
                if (f[i] == L'\'' && i + 1 < f.size() && f[i + 1] == L'\'') {
                    literal(L'\'');
                    i += 2;
                } else if (f[i] == L'\'') {
                    ++i;
                    break;
                } else {
                    literal(f[i++]);
                }
            }
            continue;
        }
        std::size_t n = 1;
        while (i + n < f.size() && f[i + n] == c)
            ++n;
        Token t;
        t.nWidth = static_cast<int>(n);
        switch (c) {
        case L'y': t.field = Field::Year; break;
        case L'M': t.field = Field::Month; break;
        case L'd': t.field = n >= 3 ? Field::DayOfWeek : Field::Day; break;
        case L'h': t.field = Field::Hour12; break;
        case L'H': t.field = Field::Hour24; break;
        case L'm': t.field = Field::Minute; break;
        case L's': t.field = Field::Second; break;
        case L't': t.field = Field::AmPm; break;
        default:
            for (std::size_t k = 0; k < n; ++k)
                literal(c);
            i += n;
            continue;
        }
        tokens.push_back(t);
        i += n;
    }
    return tokens;
}

std::wstring Pad(int value, int width)
{
    std::wstring s = std::to_wstring(value);
    while (static_cast<int>(s.size()) < width)
        s.insert(s.begin(), L'0');
    return s;
}

// Gives 0 for Sunday to 6 for Saturday; m must be 1 to 12, as it indexes the table. January and
// February count with the year before, which puts the leap day at the end of the counted year. For
// 1 January 2024, y becomes 2023 and 2023 + 505 - 20 + 5 + 0 + 1 = 2514 leaves 1, a Monday.
int DayOfWeek(int y, int m, int d)
{
    // Days since a Sunday, by the count of days from a fixed date (Zeller's rule in another form).
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3)
        --y;
    return (y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d) % 7;
}

// The month is tested before DaysInMonth is asked about it. The weekday isn't looked at, because
// Apply works it out itself.
bool ValidDate(const SYSTEMTIME& st)
{
    return st.wYear >= 1601 && st.wYear <= 9999 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
           st.wDay <= plat::DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60;
}

// A number for comparing times, not a count of seconds. Each factor is larger than the greatest
// value of the part it makes room for (13 for months up to 12, 32 for days up to 31), so a later
// part can't spill into an earlier one. Milliseconds and the weekday don't count.
long long Key(const SYSTEMTIME& st)
{
    return ((((static_cast<long long>(st.wYear) * 13 + st.wMonth) * 32 + st.wDay) * 24 + st.wHour) * 60 + st.wMinute) * 60 + st.wSecond;
}

class DateTimePicker;

// The month calendar that drops below the picker.
class MonthCalendar : public Control {
public:
    using Control::Control;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    static constexpr int kCell = 22;
    static constexpr int kTitle = 24;
    // Six rows of days are needed: a month of 31 days that begins on a Saturday fills cells 6 to
    // 36, and cell 36 is in the sixth row. Paint and the hit test in Proc use the same 4-pixel
    // margin and cell sizes.
    static SIZE Size() { return SIZE{7 * kCell + 8, kTitle + kCell + 6 * kCell + 6}; }

private:
    std::shared_ptr<DateTimePicker> Picker() const;
    void Paint();
};

// Holds the time in m_st and the parsed pattern in m_tokens. Keys, digits, the wheel and the
// calendar change a copy of m_st and hand it to Apply, which checks and stores it and tells the
// parent; drawing and WM_GETTEXT read m_st through TokenText.
class DateTimePicker : public Control {
public:
    using Control::Control;
    LRESULT Proc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    // Read and set by the dropped calendar.
    SYSTEMTIME m_st{};
    // Paging the calendar changes only these; m_st stays as it is until a day is clicked.
    int m_nShownYear = 0, m_nShownMonth = 0; // the calendar's month
    void Choose(int nYear, int nMonth, int nDay);
    void CloseCalendar();

private:
    std::wstring FormatOf() const;
    std::wstring Shown() const;
    std::wstring TokenText(const Token& t) const;
    std::vector<RECT> FieldRects(HDC hdc, const RECT& rcText) const;
    void Step(int nDelta);
    void Type(wchar_t ch);
    bool Apply(SYSTEMTIME st, bool bNotify);
    void Notify();
    RECT ButtonRect() const;
    RECT TextRect() const;
    void OpenCalendar();
    void Paint();

    std::wstring m_strFormat; // empty: the style's format
    std::vector<Token> m_tokens;
    // It is -1 when the format has no field to select; Step, Type and Paint test for that. It must
    // be set anew whenever m_tokens is rebuilt, or it could point past the end.
    int m_nField = -1;        // index into m_tokens of the selected field
    bool m_bNone = false;
    SYSTEMTIME m_min{1601, 1, 0, 1, 0, 0, 0, 0};
    SYSTEMTIME m_max{9999, 12, 0, 31, 23, 59, 59, 0};
    std::wstring m_typed;     // digits typed into the selected field so far
    HWND m_hCalendar = nullptr;
};

std::wstring DateTimePicker::FormatOf() const
{
    if (!m_strFormat.empty())
        return m_strFormat;
    const DWORD style = Style();
    // DTS_TIMEFORMAT has more than one bit and shares one with DTS_UPDOWN, so the whole value is
    // compared; a plain bit test would take a date picker with up and down buttons for a time
    // picker.
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
        return L"H:mm:ss";
    if (style & DTS_LONGDATEFORMAT)
        return L"yyyy'年'M'月'd'日'";
    return L"yyyy/M/d"; // the Chinese short date
}

std::wstring DateTimePicker::TokenText(const Token& t) const
{
    static const wchar_t* const kWeekDays[] = {L"星期日", L"星期一", L"星期二", L"星期三", L"星期四", L"星期五", L"星期六"};
    switch (t.field) {
    case Field::Literal: return t.strText;
    case Field::Year: return t.nWidth <= 2 ? Pad(m_st.wYear % 100, 2) : Pad(m_st.wYear, t.nWidth >= 4 ? 4 : 1);
    case Field::Month: return t.nWidth >= 3 ? std::to_wstring(m_st.wMonth) + L"月" : Pad(m_st.wMonth, t.nWidth);
    case Field::Day: return Pad(m_st.wDay, t.nWidth);
    case Field::DayOfWeek: return kWeekDays[m_st.wDayOfWeek % 7];
    case Field::Hour12: return Pad(m_st.wHour % 12 == 0 ? 12 : m_st.wHour % 12, t.nWidth);
    case Field::Hour24: return Pad(m_st.wHour, t.nWidth);
    case Field::Minute: return Pad(m_st.wMinute, t.nWidth);
    case Field::Second: return Pad(m_st.wSecond, t.nWidth);
    case Field::AmPm: return m_st.wHour < 12 ? L"上午" : L"下午";
    }
    return {};
}

std::wstring DateTimePicker::Shown() const
{
    std::wstring s;
    for (const Token& t : m_tokens)
        s += TokenText(t);
    return s;
}

RECT DateTimePicker::ButtonRect() const
{
    RECT rc = ClientRect();
    InflateRect(&rc, -2, -2);
    return RECT{std::max(rc.left, rc.right - GetSystemMetrics(SM_CXVSCROLL)), rc.top, rc.right, rc.bottom};
}

RECT DateTimePicker::TextRect() const
{
    RECT rc = ClientRect();
    InflateRect(&rc, -2, -2);
    rc.left += 2;
    rc.right = ButtonRect().left;
    return rc;
}

// Returns one rectangle per token, literals included, so an index into the result is also an index
// into m_tokens. The caller must have selected Font() into hdc, otherwise the widths don't match
// the drawn text.
std::vector<RECT> DateTimePicker::FieldRects(HDC hdc, const RECT& rcText) const
{
    std::vector<RECT> rects;
    int x = rcText.left;
    for (const Token& t : m_tokens) {
        const std::wstring s = TokenText(t);
        SIZE sz{0, 0};
        ::GetTextExtentPoint32W(hdc, s.c_str(), static_cast<int>(s.size()), &sz);
        rects.push_back(RECT{x, rcText.top, x + sz.cx, rcText.bottom});
        x += sz.cx;
    }
    return rects;
}

// After WM_CREATE, m_st changes only here. A date that doesn't exist returns false and leaves the
// control untouched; one outside the range isn't refused but moved to the limit it passed.
bool DateTimePicker::Apply(SYSTEMTIME st, bool bNotify)
{
    // A field the user changed may leave a day the month lacks: the month's last day it is. A time
    // given by message must exist.
    if (bNotify && st.wMonth >= 1 && st.wMonth <= 12 && st.wYear >= 1601)
        st.wDay = static_cast<WORD>(std::min<int>(st.wDay, plat::DaysInMonth(st.wYear, st.wMonth)));
    // A month step from 31 January 2024 gets here as 29 February, while DTM_SETSYSTEMTIME with 31
    // February is refused.
    if (!ValidDate(st))
        return false;
    if (Key(st) < Key(m_min))
        st = m_min;
    if (Key(st) > Key(m_max))
        st = m_max;
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(st.wYear, st.wMonth, st.wDay));
    // Worked out before m_st is overwritten. Leaving the state without a date counts as a change
    // even when the time is the same.
    const bool bChanged = Key(st) != Key(m_st) || m_bNone;
    m_st = st;
    m_bNone = false;
    Invalidate();
    // Told last, so a parent that asks for the time while handling the notification gets the new
    // one.
    if (bChanged && bNotify)
        Notify();
    return true;
}

void DateTimePicker::Notify()
{
    NMDATETIMECHANGE nm{};
    nm.dwFlags = m_bNone ? GDT_NONE : GDT_VALID;
    nm.st = m_st;
    NotifyParent(nm.nmhdr, DTN_DATETIMECHANGE);
}

// Steps without a carry: a minute going from 59 to 0 leaves the hour alone, and December going to
// January leaves the year. Only the year stops at its ends instead of wrapping.
void DateTimePicker::Step(int nDelta)
{
    if (m_nField < 0)
        return;
    SYSTEMTIME st = m_st;
    // % keeps the sign in C++, so the span is added before the second %. Minute 0 less 5: -5 % 60
    // is -5, plus 60 gives 55. Month 12 plus 1: (13 - 1) % 12 is 0, so the result is 1.
    auto wrap = [](int v, int lo, int hi) { return lo + ((v - lo) % (hi - lo + 1) + (hi - lo + 1)) % (hi - lo + 1); };
    switch (m_tokens[static_cast<std::size_t>(m_nField)].field) {
    case Field::Year: st.wYear = static_cast<WORD>(std::clamp(st.wYear + nDelta, 1601, 9999)); break;
    case Field::Month: st.wMonth = static_cast<WORD>(wrap(st.wMonth + nDelta, 1, 12)); break;
    case Field::Day:
    case Field::DayOfWeek: st.wDay = static_cast<WORD>(wrap(st.wDay + nDelta, 1, plat::DaysInMonth(st.wYear, st.wMonth))); break;
    case Field::Hour12:
    case Field::Hour24: st.wHour = static_cast<WORD>(wrap(st.wHour + nDelta, 0, 23)); break;
    case Field::Minute: st.wMinute = static_cast<WORD>(wrap(st.wMinute + nDelta, 0, 59)); break;
    case Field::Second: st.wSecond = static_cast<WORD>(wrap(st.wSecond + nDelta, 0, 59)); break;
    case Field::AmPm: st.wHour = static_cast<WORD>((st.wHour + 12) % 24); break;
    case Field::Literal: return;
    }
    Apply(st, true);
}

// Collects digits for the selected field and applies the number as it grows: 1 in a month field
// sets January at once, and a following 2 makes it December. m_typed is emptied when the field is
// full, so it holds at most four digits and stoi can't overflow.
void DateTimePicker::Type(wchar_t ch)
{
    if (m_nField < 0 || !std::iswdigit(static_cast<wint_t>(ch)))
        return;
    const Token& t = m_tokens[static_cast<std::size_t>(m_nField)];
    const int digits = t.field == Field::Year ? (t.nWidth <= 2 ? 2 : 4) : 2;
    m_typed += ch;
    const int value = std::stoi(m_typed);
    SYSTEMTIME st = m_st;
    switch (t.field) {
    case Field::Year:
        // A year waits for its last digit, since 2, 20 and 202 on the way to 2024 are no years
        // that ValidDate accepts. In a two-digit field, 24 means 2024.
        if (static_cast<int>(m_typed.size()) == digits)
            st.wYear = static_cast<WORD>(digits == 2 ? 2000 + value : std::max(1601, value));
        break;
    case Field::Month: st.wMonth = static_cast<WORD>(std::clamp(value, 1, 12)); break;
    case Field::Day: st.wDay = static_cast<WORD>(std::clamp(value, 1, plat::DaysInMonth(st.wYear, st.wMonth))); break;
    case Field::Hour12:
    case Field::Hour24: st.wHour = static_cast<WORD>(std::clamp(value, 0, 23)); break;
    case Field::Minute: st.wMinute = static_cast<WORD>(std::clamp(value, 0, 59)); break;
    case Field::Second: st.wSecond = static_cast<WORD>(std::clamp(value, 0, 59)); break;
    default: break;
    }
    Apply(st, true);
    if (static_cast<int>(m_typed.size()) >= digits) {
        // A full field moves on to the next one.
        m_typed.clear();
        // If no field follows, the selection stays and the next digit starts a new number.
        for (int i = m_nField + 1; i < static_cast<int>(m_tokens.size()); ++i)
            if (m_tokens[static_cast<std::size_t>(i)].field != Field::Literal) {
                m_nField = i;
                break;
            }
        Invalidate();
    }
}

// Keeps the time of day. The calendar is closed first, so the parent gets DTN_CLOSEUP before any
// DTN_DATETIMECHANGE.
void DateTimePicker::Choose(int nYear, int nMonth, int nDay)
{
    SYSTEMTIME st = m_st;
    st.wYear = static_cast<WORD>(nYear);
    st.wMonth = static_cast<WORD>(nMonth);
    st.wDay = static_cast<WORD>(nDay);
    CloseCalendar();
    Apply(st, true);
}

void DateTimePicker::OpenCalendar()
{
    if (m_hCalendar)
        return;
    NMHDR hdr{};
    // Sent before m_st is read, so a time the parent sets in answer decides which month opens.
    NotifyParent(hdr, DTN_DROPDOWN);
    RECT wr;
    ::GetWindowRect(m_hWnd, &wr);
    const SIZE sz = MonthCalendar::Size();
    m_nShownYear = m_st.wYear;
    m_nShownMonth = m_st.wMonth;
    // Lined up with the picker's right edge, but never left of 0. It is shown without being
    // activated, because losing the focus would make the picker close it again, and it takes the
    // capture so that it hears of clicks outside it.
    m_hCalendar = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"DtpMonthCal", L"", WS_POPUP | WS_BORDER,
                                   std::max<LONG>(0, wr.right - sz.cx), wr.bottom, sz.cx, sz.cy, ::GetAncestor(m_hWnd, GA_ROOT),
                                   nullptr, nullptr, nullptr);
    if (!m_hCalendar)
        return;
    ::SetWindowLongPtr(m_hCalendar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_hWnd));
    ::ShowWindow(m_hCalendar, SW_SHOWNA);
    ::SetCapture(m_hCalendar);
    Invalidate();
}

void DateTimePicker::CloseCalendar()
{
    if (!m_hCalendar)
        return;
    const HWND h = m_hCalendar;
    // Cleared before the capture is released and the window destroyed: the release sends
    // WM_CAPTURECHANGED to the calendar, which posts WM_CANCELMODE back to the picker, and that
    // later call must find nothing left to close. So DTN_CLOSEUP goes out once for each calendar
    // closed here.
    m_hCalendar = nullptr;
    if (::GetCapture() == h)
        ::ReleaseCapture();
    ::DestroyWindow(h);
    Invalidate();
    NMHDR hdr{};
    NotifyParent(hdr, DTN_CLOSEUP);
}

void DateTimePicker::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    RECT rc = ClientRect();
    const HGDIOBJ oldFont = ::SelectObject(hdc, Font());
    DrawEdge(hdc, &rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const HBRUSH hBrush = AskColors(hdc, Enabled() ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    ::FillRect(hdc, &rc, hBrush ? hBrush : GetSysColorBrush(COLOR_WINDOW));
    RECT button = ButtonRect();
    if (Style() & DTS_UPDOWN) {
        RECT up{button.left, button.top, button.right, (button.top + button.bottom) / 2};
        RECT down{button.left, up.bottom, button.right, button.bottom};
        DrawFrameControl(hdc, &up, DFC_SCROLL, DFCS_SCROLLUP | (Enabled() ? 0 : DFCS_INACTIVE));
        DrawFrameControl(hdc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | (Enabled() ? 0 : DFCS_INACTIVE));
    } else {
        DrawFrameControl(hdc, &button, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (m_hCalendar ? DFCS_PUSHED | DFCS_FLAT : 0) | (Enabled() ? 0 : DFCS_INACTIVE));
    }
    const RECT text = TextRect();
    // Read after AskColors, whose message gives the parent the chance to set the text colour on
    // hdc.
    const COLORREF color = Enabled() && !m_bNone ? ::GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    DrawLabel(hdc, Shown(), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, color);
    if (Focused() && m_nField >= 0) {
        // The selected field over the text, highlighted.
        const std::vector<RECT> rects = FieldRects(hdc, text);
        RECT field = rects[static_cast<std::size_t>(m_nField)];
        const int h = LineHeight(Font());
        field.top = text.top + (text.bottom - text.top - h) / 2;
        field.bottom = field.top + h;
        Fill(hdc, field, GetSysColor(COLOR_HIGHLIGHT));
        DrawLabel(hdc, TokenText(m_tokens[static_cast<std::size_t>(m_nField)]), field, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX,
                  GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    ::SelectObject(hdc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT DateTimePicker::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Finds the next field in direction dir, passing over text and the weekday; past either end
    // nothing is found and the selection stays. From -1 with dir 1 it finds the first field, as
    // WM_CREATE and DTM_SETFORMATW need.
    auto moveField = [&](int dir) {
        m_typed.clear();
        for (int i = m_nField + dir; i >= 0 && i < static_cast<int>(m_tokens.size()); i += dir)
            if (m_tokens[static_cast<std::size_t>(i)].field != Field::Literal && m_tokens[static_cast<std::size_t>(i)].field != Field::DayOfWeek) {
                m_nField = i;
                break;
            }
        Invalidate();
    };
    switch (nMsg) {
    case WM_CREATE:
        GetLocalTime(&m_st);
        m_st.wMilliseconds = 0;
        m_tokens = ParseFormat(FormatOf());
        m_nField = -1;
        moveField(1);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the client area itself, so erasing first would only add flicker.
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_typed.clear();
        if (nMsg == WM_KILLFOCUS)
            CloseCalendar();
        Invalidate();
        return 0;
    case WM_LBUTTONDOWN: {
        if (!Focused())
            ::SetFocus(m_hWnd);
        const RECT button = ButtonRect();
        if (PtInRect(&button, pt)) {
            if (Style() & DTS_UPDOWN)
                Step(pt.y < (button.top + button.bottom) / 2 ? 1 : -1);
            else if (m_hCalendar)
                CloseCalendar();
            else
                OpenCalendar();
            return 0;
        }
        const HDC hdc = ::GetDC(m_hWnd);
        const HGDIOBJ old = ::SelectObject(hdc, Font());
        const std::vector<RECT> rects = FieldRects(hdc, TextRect());
        ::SelectObject(hdc, old);
        ::ReleaseDC(m_hWnd, hdc);
        for (std::size_t i = 0; i < rects.size(); ++i)
            if (m_tokens[i].field != Field::Literal && m_tokens[i].field != Field::DayOfWeek && pt.x >= rects[i].left && pt.x < rects[i].right) {
                m_nField = static_cast<int>(i);
                m_typed.clear();
                Invalidate();
            }
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT: moveField(-1); break;
        case VK_RIGHT: moveField(1); break;
        case VK_UP: Step(1); break;
        case VK_DOWN: Step(-1); break;
        case VK_PRIOR: Step(5); break;
        case VK_NEXT: Step(-5); break;
        case VK_F4: OpenCalendar(); break;
        default: break;
        }
        return 0;
    case WM_CHAR:
        Type(static_cast<wchar_t>(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // The high word is signed: -120 arrives as 65416, and the cast turns it back. One message
        // makes one step, however far the wheel turned.
        if (Focused())
            Step(static_cast<short>(HIWORD(wParam)) > 0 ? 1 : -1);
        return 0;
    case WM_DESTROY:
        // Doesn't go through CloseCalendar, which would redraw and notify for a window that is
        // going away.
        if (m_hCalendar) {
            const HWND h = m_hCalendar;
            m_hCalendar = nullptr;
            ::DestroyWindow(h);
        }
        return 0;
    case WM_CANCELMODE:
        CloseCalendar();
        return 0;
    case WM_GETTEXT:
        return CopyTextOut(Shown(), reinterpret_cast<LPWSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(Shown().size());
    case DTM_GETSYSTEMTIME:
        if (m_bNone)
            return GDT_NONE;
        if (lParam)
            *reinterpret_cast<SYSTEMTIME*>(lParam) = m_st;
        return GDT_VALID;
    case DTM_SETSYSTEMTIME:
        if (wParam == GDT_NONE) {
            if (!(Style() & DTS_SHOWNONE))
                return FALSE;
            // m_st keeps its last value and is drawn grey; the next time that Apply accepts ends
            // this state.
            m_bNone = true;
            Invalidate();
            return TRUE;
        }
        return lParam && Apply(*reinterpret_cast<const SYSTEMTIME*>(lParam), false) ? TRUE : FALSE;
    case DTM_SETFORMATW:
        m_strFormat = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        m_tokens = ParseFormat(FormatOf());
        m_nField = -1;
        moveField(1);
        Invalidate(true);
        return TRUE;
    case DTM_SETRANGE: {
        const auto* range = reinterpret_cast<const SYSTEMTIME*>(lParam);
        if (!range)
            return FALSE;
        // lParam points to two times, the lower limit first. A limit without its flag keeps its
        // old value, and its element isn't read.
        if (wParam & GDTR_MIN)
            m_min = range[0];
        if (wParam & GDTR_MAX)
            m_max = range[1];
        Apply(m_st, false);
        return TRUE;
    }
    case DTM_GETRANGE: {
        auto* range = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (range) {
            range[0] = m_min;
            range[1] = m_max;
        }
        return GDTR_MIN | GDTR_MAX;
    }
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

// Finds the picker by the window handle that OpenCalendar stores once the calendar exists. Callers
// must test for null.
std::shared_ptr<DateTimePicker> MonthCalendar::Picker() const
{
    return ControlOf<DateTimePicker>(reinterpret_cast<HWND>(::GetWindowLongPtr(m_hWnd, GWLP_USERDATA)));
}

void MonthCalendar::Paint()
{
    PAINTSTRUCT ps;
    const HDC hdc = ::BeginPaint(m_hWnd, &ps);
    const RECT rc = ClientRect();
    Fill(hdc, rc, GetSysColor(COLOR_WINDOW));
    const auto picker = Picker();
    if (picker) {
        const HGDIOBJ oldFont = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
        const int y = picker->m_nShownYear, m = picker->m_nShownMonth;
        const RECT title{0, 0, rc.right, kTitle};
        Fill(hdc, title, GetSysColor(COLOR_ACTIVECAPTION));
        RECT prev{2, 2, kTitle - 2, kTitle - 2}, next{rc.right - kTitle + 2, 2, rc.right - 2, kTitle - 2};
        DrawFrameControl(hdc, &prev, DFC_SCROLL, DFCS_SCROLLLEFT);
        DrawFrameControl(hdc, &next, DFC_SCROLL, DFCS_SCROLLRIGHT);
        DrawLabel(hdc, std::to_wstring(y) + L"年" + std::to_wstring(m) + L"月", title, DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                  GetSysColor(COLOR_CAPTIONTEXT));
        static const wchar_t* const kDays[] = {L"日", L"一", L"二", L"三", L"四", L"五", L"六"};
        for (int d = 0; d < 7; ++d)
            DrawLabel(hdc, kDays[d], RECT{4 + d * kCell, kTitle, 4 + (d + 1) * kCell, kTitle + kCell},
                      DT_SINGLELINE | DT_VCENTER | DT_CENTER, GetSysColor(COLOR_GRAYTEXT));
        HLine(hdc, 4, rc.right - 4, kTitle + kCell - 1, GetSysColor(COLOR_3DSHADOW));
        const int first = DayOfWeek(y, m, 1);
        for (int day = 1; day <= plat::DaysInMonth(y, m); ++day) {
            // The weekday of the 1st is the number of blank cells before it: 1 June 2024 is a
            // Saturday, so day 1 lies in cell 6 (row 0, column 6) and day 2 in cell 7 (row 1,
            // column 0).
            const int cell = first + day - 1;
            const RECT r{4 + (cell % 7) * kCell, kTitle + kCell + (cell / 7) * kCell, 4 + (cell % 7 + 1) * kCell,
                         kTitle + kCell + (cell / 7 + 1) * kCell};
            const bool bChosen = y == picker->m_st.wYear && m == picker->m_st.wMonth && day == picker->m_st.wDay;
            if (bChosen)
                Fill(hdc, r, GetSysColor(COLOR_HIGHLIGHT));
            DrawLabel(hdc, std::to_wstring(day), r, DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                      GetSysColor(bChosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        }
        ::SelectObject(hdc, oldFont);
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT MonthCalendar::Proc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (nMsg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        // Without this a click could activate the calendar, and the picker, losing the focus,
        // would close it before the click is handled.
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN: {
        const auto picker = Picker();
        if (!picker)
            return 0;
        const RECT rc = ClientRect();
        // With the capture held, clicks outside the window arrive here too, with coordinates
        // beyond the client area.
        if (!PtInRect(&rc, pt)) {
            picker->CloseCalendar(); // a click elsewhere closes the calendar
            return 0;
        }
        if (pt.y < kTitle) {
            int step = pt.x < kTitle ? -1 : pt.x >= rc.right - kTitle ? 1 : 0;
            if (step) {
                int m = picker->m_nShownMonth + step, y = picker->m_nShownYear;
                if (m < 1)
                    m = 12, --y;
                if (m > 12)
                    m = 1, ++y;
                picker->m_nShownMonth = m;
                picker->m_nShownYear = std::clamp(y, 1601, 9999);
                Invalidate();
            }
            return 0;
        }
        const int col = (pt.x - 4) / kCell, row = (pt.y - kTitle - kCell) / kCell;
        if (pt.y < kTitle + kCell || col < 0 || col > 6)
            return 0;
        // Undoes the cell sum in Paint: in June 2024 a click in row 1, column 0 gives 7 + 0 - 6 +
        // 1 = 2. Blank cells give numbers below 1 or beyond the month's last day, which the next
        // test drops.
        const int day = row * 7 + col - DayOfWeek(picker->m_nShownYear, picker->m_nShownMonth, 1) + 1;
        if (day >= 1 && day <= plat::DaysInMonth(picker->m_nShownYear, picker->m_nShownMonth))
            picker->Choose(picker->m_nShownYear, picker->m_nShownMonth, day);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // lParam is the window that takes the capture. The closing is posted, not called, so the
        // calendar isn't destroyed while it is still handling this message.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd)
            ::PostMessage(reinterpret_cast<HWND>(::GetWindowLongPtr(m_hWnd, GWLP_USERDATA)), WM_CANCELMODE, 0, 0);
        return 0;
    default:
        return Control::Proc(nMsg, wParam, lParam);
    }
}

} // namespace

LRESULT DateTimeClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<DateTimePicker>(hWnd, nMsg, wParam, lParam);
}

// Serves the class "DtpMonthCal"; the class table and the CreateWindowEx call in OpenCalendar must
// use the same name, or no calendar opens.
LRESULT MonthCalendarClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc<MonthCalendar>(hWnd, nMsg, wParam, lParam);
}

} // namespace plat::ctl
