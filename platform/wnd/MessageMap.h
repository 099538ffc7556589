// Message maps: per-class tables that route window messages, commands and notifications to
// member functions with MFC's handler signatures.
//
// Each entry holds a small adapter instantiated for the handler; the adapter unpacks wParam and
// lParam the way the message defines them and checks at compile time that the handler has the
// message's signature (a mismatch is a compile error, not a wrong call). At the use site the map
// reads like MFC:
//
//     BEGIN_MESSAGE_MAP(CMyView, CView)
//         ON_WM_SIZE()
//         ON_MESSAGE(WM_QUOTE_DATA, OnQuoteData)
//         ON_COMMAND(ID_MAIN_RANKLIST, OnRankList)
//     END_MESSAGE_MAP()
#pragma once

#include "platform/wnd/winuser.h"

#include <type_traits>
#include <utility>

class CCmdTarget;
class CWnd;
class CDC;
class CCmdUI;
class CScrollBar;
struct NCCALCSIZE_PARAMS;

namespace plat {

// What an adapter receives: the message and, for commands and notifications, the id and the
// routing's extra data (AFX_NOTIFY* for WM_NOTIFY, CCmdUI* for update handlers).
struct MsgCall {
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    void* pExtra;
};

using MsgHandler = LRESULT (*)(CCmdTarget* pTarget, const MsgCall& call);

} // namespace plat

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;   // window message; WM_COMMAND or WM_NOTIFY for command entries
    UINT nCode;      // control notification or WM_NOTIFY code; 0 for window messages
    UINT nID;        // first command id; 0 for window messages
    UINT nLastID;    // last command id of a range
    plat::MsgHandler pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries; // ends with an entry whose pfn is NULL
};

// The extra data of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    plat::MsgHandler pfn;
};

namespace plat::msg {

template <class F>
struct MemberSig;
template <class C, class R, class... A>
struct MemberSig<R (C::*)(A...)> {
    using Class = C;
    using Type = R(A...);
};

template <class T, auto F, class Expected>
constexpr void Check()
{
    using Sig = MemberSig<decltype(F)>;
    static_assert(std::is_same_v<typename Sig::Type, Expected>, "the handler's signature differs from the message's");
    static_assert(std::is_base_of_v<typename Sig::Class, T>, "the handler is no member of the class");
}

template <class T, auto F, class... A>
decltype(auto) Invoke(CCmdTarget* p, A&&... args)
{
    return (static_cast<T*>(p)->*F)(std::forward<A>(args)...);
}

// Makes a type depend on T, so that a complete CDC is needed only where an adapter is used.
template <class T, class U>
using Dependent = std::conditional_t<sizeof(T*) != 0, U, void>;

CWnd* WndFromHandle(HWND hWnd);

template <class T, auto F>
LRESULT Void(CCmdTarget* p, const MsgCall&)
{
    Check<T, F, void()>();
    Invoke<T, F>(p);
    return 0;
}
template <class T, auto F>
LRESULT Create(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, int(LPCREATESTRUCT)>();
    return Invoke<T, F>(p, reinterpret_cast<LPCREATESTRUCT>(c.lParam));
}
template <class T, auto F>
LRESULT Size(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(UINT, int, int)>();
    Invoke<T, F>(p, static_cast<UINT>(c.wParam), static_cast<int>(static_cast<short>(LOWORD(c.lParam))),
                 static_cast<int>(static_cast<short>(HIWORD(c.lParam))));
    return 0;
}
template <class T, auto F>
LRESULT Move(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(int, int)>();
    Invoke<T, F>(p, GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
    return 0;
}
template <class T, auto F>
LRESULT Timer(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(UINT_PTR)>();
    Invoke<T, F>(p, static_cast<UINT_PTR>(c.wParam));
    return 0;
}
template <class T, auto F>
LRESULT EraseBkgnd(CCmdTarget* p, const MsgCall& c)
{
    using DC = Dependent<T, CDC>;
    Check<T, F, BOOL(DC*)>();
    return Invoke<T, F>(p, DC::FromHandle(reinterpret_cast<HDC>(c.wParam)));
}
template <class T, auto F>
LRESULT Mouse(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(UINT, CPoint)>();
    Invoke<T, F>(p, static_cast<UINT>(c.wParam), CPoint(c.lParam));
    return 0;
}
template <class T, auto F>
LRESULT MouseWheel(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, BOOL(UINT, short, CPoint)>();
    return Invoke<T, F>(p, static_cast<UINT>(LOWORD(c.wParam)), static_cast<short>(HIWORD(c.wParam)), CPoint(c.lParam));
}
template <class T, auto F>
LRESULT Key(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(UINT, UINT, UINT)>();
    Invoke<T, F>(p, static_cast<UINT>(c.wParam), static_cast<UINT>(LOWORD(c.lParam)), static_cast<UINT>(HIWORD(c.lParam)));
    return 0;
}
template <class T, auto F>
LRESULT Activate(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(UINT, CWnd*, BOOL)>();
    Invoke<T, F>(p, static_cast<UINT>(LOWORD(c.wParam)), WndFromHandle(reinterpret_cast<HWND>(c.lParam)),
                 static_cast<BOOL>(HIWORD(c.wParam)));
    return 0;
}
template <class T, auto F>
LRESULT FocusChange(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(CWnd*)>();
    Invoke<T, F>(p, WndFromHandle(reinterpret_cast<HWND>(c.wParam)));
    return 0;
}
template <class T, auto F>
LRESULT CaptureChanged(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(CWnd*)>();
    Invoke<T, F>(p, WndFromHandle(reinterpret_cast<HWND>(c.lParam)));
    return 0;
}
template <class T, auto F>
LRESULT ContextMenu(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(CWnd*, CPoint)>();
    Invoke<T, F>(p, WndFromHandle(reinterpret_cast<HWND>(c.wParam)), CPoint(c.lParam));
    return 0;
}
template <class T, auto F>
LRESULT SetCursor(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, BOOL(CWnd*, UINT, UINT)>();
    return Invoke<T, F>(p, WndFromHandle(reinterpret_cast<HWND>(c.wParam)), static_cast<UINT>(LOWORD(c.lParam)),
                        static_cast<UINT>(HIWORD(c.lParam)));
}
template <class T, auto F>
LRESULT SysCommand(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(UINT, LPARAM)>();
    Invoke<T, F>(p, static_cast<UINT>(c.wParam), c.lParam);
    return 0;
}
template <class T, auto F>
LRESULT ShowWindow(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(BOOL, UINT)>();
    Invoke<T, F>(p, static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam));
    return 0;
}
template <class T, auto F>
LRESULT QueryDragIcon(CCmdTarget* p, const MsgCall&)
{
    Check<T, F, HCURSOR()>();
    return reinterpret_cast<LRESULT>(Invoke<T, F>(p));
}
template <class T, auto F>
LRESULT Message(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, LRESULT(WPARAM, LPARAM)>();
    return Invoke<T, F>(p, c.wParam, c.lParam);
}
template <class T, auto F>
LRESULT CommandRange(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(UINT)>();
    Invoke<T, F>(p, c.nID);
    return 0;
}
template <class T, auto F>
LRESULT UpdateCommandUI(CCmdTarget* p, const MsgCall& c)
{
    using UI = Dependent<T, CCmdUI>;
    Check<T, F, void(UI*)>();
    Invoke<T, F>(p, static_cast<UI*>(c.pExtra));
    return 0;
}
template <class T, auto F>
LRESULT Notify(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(NMHDR*, LRESULT*)>();
    auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
    Invoke<T, F>(p, n->pNMHDR, n->pResult);
    return 0;
}
template <class T, auto F>
LRESULT NotifyRange(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(UINT, NMHDR*, LRESULT*)>();
    auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
    Invoke<T, F>(p, c.nID, n->pNMHDR, n->pResult);
    return 0;
}

template <class T, auto F>
LRESULT CtlColor(CCmdTarget* p, const MsgCall& c)
{
    using DC = Dependent<T, CDC>;
    Check<T, F, HBRUSH(DC*, CWnd*, UINT)>();
    return reinterpret_cast<LRESULT>(Invoke<T, F>(p, DC::FromHandle(reinterpret_cast<HDC>(c.wParam)),
                                                  WndFromHandle(reinterpret_cast<HWND>(c.lParam)),
                                                  static_cast<UINT>(c.nMsg - WM_CTLCOLORMSGBOX)));
}
// The scroll bar control of WM_HSCROLL and WM_VSCROLL, NULL for a window's own bars. CScrollBar
// adds no state to CWnd, so the window's wrapper serves as one, as in MFC.
template <class T, auto F>
LRESULT Scroll(CCmdTarget* p, const MsgCall& c)
{
    using SB = Dependent<T, CScrollBar>;
    Check<T, F, void(UINT, UINT, SB*)>();
    Invoke<T, F>(p, static_cast<UINT>(LOWORD(c.wParam)), static_cast<UINT>(static_cast<short>(HIWORD(c.wParam))),
                 c.lParam ? reinterpret_cast<SB*>(WndFromHandle(reinterpret_cast<HWND>(c.lParam))) : nullptr);
    return 0;
}
template <class T, auto F>
LRESULT DrawItem(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(int, LPDRAWITEMSTRUCT)>();
    Invoke<T, F>(p, static_cast<int>(c.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(c.lParam));
    return TRUE;
}
template <class T, auto F>
LRESULT MeasureItem(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(int, LPMEASUREITEMSTRUCT)>();
    Invoke<T, F>(p, static_cast<int>(c.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(c.lParam));
    return TRUE;
}
template <class T, auto F>
LRESULT GetDlgCode(CCmdTarget* p, const MsgCall&)
{
    Check<T, F, UINT()>();
    return static_cast<LRESULT>(Invoke<T, F>(p));
}
template <class T, auto F>
LRESULT NcCalcSize(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(BOOL, NCCALCSIZE_PARAMS*)>();
    Invoke<T, F>(p, static_cast<BOOL>(c.wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(c.lParam));
    return 0;
}
template <class T, auto F>
LRESULT Enable(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(BOOL)>();
    Invoke<T, F>(p, static_cast<BOOL>(c.wParam));
    return 0;
}

// Reflected notifications: what a control's parent got, offered to the control itself. The
// answer tells whether the control took the notification away from the parent.
template <class T, auto F>
LRESULT ReflectControl(CCmdTarget* p, const MsgCall&)
{
    Check<T, F, void()>();
    Invoke<T, F>(p);
    return TRUE;
}
template <class T, auto F>
LRESULT ReflectControlEx(CCmdTarget* p, const MsgCall&)
{
    Check<T, F, BOOL()>();
    return Invoke<T, F>(p);
}
template <class T, auto F>
LRESULT ReflectNotify(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, void(NMHDR*, LRESULT*)>();
    auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
    Invoke<T, F>(p, n->pNMHDR, n->pResult);
    return TRUE;
}
template <class T, auto F>
LRESULT ReflectNotifyEx(CCmdTarget* p, const MsgCall& c)
{
    Check<T, F, BOOL(NMHDR*, LRESULT*)>();
    auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
    return Invoke<T, F>(p, n->pNMHDR, n->pResult);
}
// Answers the brush, NULL to leave the colours to the parent.
template <class T, auto F>
LRESULT ReflectCtlColor(CCmdTarget* p, const MsgCall& c)
{
    using DC = Dependent<T, CDC>;
    Check<T, F, HBRUSH(DC*, UINT)>();
    return reinterpret_cast<LRESULT>(Invoke<T, F>(p, DC::FromHandle(reinterpret_cast<HDC>(c.wParam)),
                                                  static_cast<UINT>(c.nMsg - WM_CTLCOLORMSGBOX)));
}

} // namespace plat::msg

// Leaves the class in its protected section, as MFC's does.
#define DECLARE_MESSAGE_MAP()                         \
protected:                                            \
    static const AFX_MSGMAP* GetThisMessageMap();     \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                 \
    {                                                                               \
        using ThisClass = theClass;                                                 \
        using TheBaseClass = baseClass;                                             \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                      \
    {0, 0, 0, 0, nullptr}                                                      \
    }                                                                          \
    ;                                                                          \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, entries}; \
    (void)sizeof(ThisClass*);                                                  \
    return &messageMap;                                                        \
    }

#define TRELLIS_ON_MSG(message, adapter, fn) {message, 0, 0, 0, &::plat::msg::adapter<ThisClass, &ThisClass::fn>},

#define ON_WM_CREATE() TRELLIS_ON_MSG(WM_CREATE, Create, OnCreate)
#define ON_WM_DESTROY() TRELLIS_ON_MSG(WM_DESTROY, Void, OnDestroy)
#define ON_WM_CLOSE() TRELLIS_ON_MSG(WM_CLOSE, Void, OnClose)
#define ON_WM_PAINT() TRELLIS_ON_MSG(WM_PAINT, Void, OnPaint)
#define ON_WM_SIZE() TRELLIS_ON_MSG(WM_SIZE, Size, OnSize)
#define ON_WM_MOVE() TRELLIS_ON_MSG(WM_MOVE, Move, OnMove)
#define ON_WM_TIMER() TRELLIS_ON_MSG(WM_TIMER, Timer, OnTimer)
#define ON_WM_ERASEBKGND() TRELLIS_ON_MSG(WM_ERASEBKGND, EraseBkgnd, OnEraseBkgnd)
#define ON_WM_MOUSEMOVE() TRELLIS_ON_MSG(WM_MOUSEMOVE, Mouse, OnMouseMove)
#define ON_WM_LBUTTONDOWN() TRELLIS_ON_MSG(WM_LBUTTONDOWN, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() TRELLIS_ON_MSG(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() TRELLIS_ON_MSG(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() TRELLIS_ON_MSG(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() TRELLIS_ON_MSG(WM_RBUTTONUP, Mouse, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() TRELLIS_ON_MSG(WM_RBUTTONDBLCLK, Mouse, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() TRELLIS_ON_MSG(WM_MBUTTONDOWN, Mouse, OnMButtonDown)
#define ON_WM_MBUTTONUP() TRELLIS_ON_MSG(WM_MBUTTONUP, Mouse, OnMButtonUp)
#define ON_WM_MOUSEWHEEL() TRELLIS_ON_MSG(WM_MOUSEWHEEL, MouseWheel, OnMouseWheel)
#define ON_WM_KEYDOWN() TRELLIS_ON_MSG(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() TRELLIS_ON_MSG(WM_KEYUP, Key, OnKeyUp)
#define ON_WM_SYSKEYDOWN() TRELLIS_ON_MSG(WM_SYSKEYDOWN, Key, OnSysKeyDown)
#define ON_WM_SYSKEYUP() TRELLIS_ON_MSG(WM_SYSKEYUP, Key, OnSysKeyUp)
#define ON_WM_CHAR() TRELLIS_ON_MSG(WM_CHAR, Key, OnChar)
#define ON_WM_ACTIVATE() TRELLIS_ON_MSG(WM_ACTIVATE, Activate, OnActivate)
#define ON_WM_SETFOCUS() TRELLIS_ON_MSG(WM_SETFOCUS, FocusChange, OnSetFocus)
#define ON_WM_KILLFOCUS() TRELLIS_ON_MSG(WM_KILLFOCUS, FocusChange, OnKillFocus)
#define ON_WM_CAPTURECHANGED() TRELLIS_ON_MSG(WM_CAPTURECHANGED, CaptureChanged, OnCaptureChanged)
#define ON_WM_CONTEXTMENU() TRELLIS_ON_MSG(WM_CONTEXTMENU, ContextMenu, OnContextMenu)
#define ON_WM_SETCURSOR() TRELLIS_ON_MSG(WM_SETCURSOR, SetCursor, OnSetCursor)
#define ON_WM_SYSCOMMAND() TRELLIS_ON_MSG(WM_SYSCOMMAND, SysCommand, OnSysCommand)
#define ON_WM_SHOWWINDOW() TRELLIS_ON_MSG(WM_SHOWWINDOW, ShowWindow, OnShowWindow)
#define ON_WM_QUERYDRAGICON() TRELLIS_ON_MSG(WM_QUERYDRAGICON, QueryDragIcon, OnQueryDragIcon)
// Every WM_CTLCOLORxxx: HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor), nCtlColor CTLCOLOR_*.
#define ON_WM_CTLCOLOR()                                      \
    TRELLIS_ON_MSG(WM_CTLCOLORMSGBOX, CtlColor, OnCtlColor)   \
    TRELLIS_ON_MSG(WM_CTLCOLOREDIT, CtlColor, OnCtlColor)     \
    TRELLIS_ON_MSG(WM_CTLCOLORLISTBOX, CtlColor, OnCtlColor)  \
    TRELLIS_ON_MSG(WM_CTLCOLORBTN, CtlColor, OnCtlColor)      \
    TRELLIS_ON_MSG(WM_CTLCOLORDLG, CtlColor, OnCtlColor)      \
    TRELLIS_ON_MSG(WM_CTLCOLORSCROLLBAR, CtlColor, OnCtlColor) \
    TRELLIS_ON_MSG(WM_CTLCOLORSTATIC, CtlColor, OnCtlColor)
#define ON_WM_HSCROLL() TRELLIS_ON_MSG(WM_HSCROLL, Scroll, OnHScroll)
#define ON_WM_VSCROLL() TRELLIS_ON_MSG(WM_VSCROLL, Scroll, OnVScroll)
#define ON_WM_DRAWITEM() TRELLIS_ON_MSG(WM_DRAWITEM, DrawItem, OnDrawItem)
#define ON_WM_MEASUREITEM() TRELLIS_ON_MSG(WM_MEASUREITEM, MeasureItem, OnMeasureItem)
#define ON_WM_GETDLGCODE() TRELLIS_ON_MSG(WM_GETDLGCODE, GetDlgCode, OnGetDlgCode)
#define ON_WM_MOUSELEAVE() TRELLIS_ON_MSG(WM_MOUSELEAVE, Void, OnMouseLeave)
#define ON_WM_NCCALCSIZE() TRELLIS_ON_MSG(WM_NCCALCSIZE, NcCalcSize, OnNcCalcSize)
#define ON_WM_ENABLE() TRELLIS_ON_MSG(WM_ENABLE, Enable, OnEnable)
#define ON_WM_CANCELMODE() TRELLIS_ON_MSG(WM_CANCELMODE, Void, OnCancelMode)

// A private or any other message: LRESULT OnXxx(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) {message, 0, 0, 0, &::plat::msg::Message<ThisClass, &ThisClass::memberFxn>},
// A menu or accelerator command (and BN_CLICKED, which shares code 0): void OnXxx().
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), &::plat::msg::Void<ThisClass, &ThisClass::memberFxn>},
// Commands id1..id2: void OnXxx(UINT nID).
#define ON_COMMAND_RANGE(id1, id2, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id1), (UINT)(id2), &::plat::msg::CommandRange<ThisClass, &ThisClass::memberFxn>},
// void OnUpdateXxx(CCmdUI* pCmdUI).
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {WM_COMMAND, (UINT)CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), &::plat::msg::UpdateCommandUI<ThisClass, &ThisClass::memberFxn>},
// A control notification by WM_COMMAND: void OnXxx().
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    {WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), &::plat::msg::Void<ThisClass, &ThisClass::memberFxn>},
#define ON_CONTROL_RANGE(wNotifyCode, id1, id2, memberFxn) \
    {WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id1), (UINT)(id2), &::plat::msg::CommandRange<ThisClass, &ThisClass::memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// A WM_NOTIFY notification: void OnXxx(NMHDR* pNMHDR, LRESULT* pResult).
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), &::plat::msg::Notify<ThisClass, &ThisClass::memberFxn>},
#define ON_NOTIFY_RANGE(wNotifyCode, id1, id2, memberFxn) \
    {WM_NOTIFY, (UINT)(WORD)(wNotifyCode), (UINT)(id1), (UINT)(id2), &::plat::msg::NotifyRange<ThisClass, &ThisClass::memberFxn>},
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// Reflected entries live in the control's own map under WM_REFLECT_BASE + the parent's message;
// nLastID 1 marks the _EX forms, whose handler answers whether the parent is spared it.
#define WM_REFLECT_BASE 0xBC00
// A control's notification by WM_COMMAND, handled by the control itself: void OnXxx().
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(wNotifyCode), 0, 0, &::plat::msg::ReflectControl<ThisClass, &ThisClass::memberFxn>},
// BOOL OnXxx(): FALSE lets the parent handle the notification too.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(wNotifyCode), 0, 1, &::plat::msg::ReflectControlEx<ThisClass, &ThisClass::memberFxn>},
#define ON_BN_CLICKED_REFLECT(memberFxn) ON_CONTROL_REFLECT(BN_CLICKED, memberFxn)
// A WM_NOTIFY notification handled by the control itself: void OnXxx(NMHDR*, LRESULT*).
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(WORD)(wNotifyCode), 0, 0, &::plat::msg::ReflectNotify<ThisClass, &ThisClass::memberFxn>},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(WORD)(wNotifyCode), 0, 1, &::plat::msg::ReflectNotifyEx<ThisClass, &ThisClass::memberFxn>},
// The control's own colours: HBRUSH CtlColor(CDC* pDC, UINT nCtlColor); NULL leaves them to the parent.
#define ON_WM_CTLCOLOR_REFLECT() \
    {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, &::plat::msg::ReflectCtlColor<ThisClass, &ThisClass::CtlColor>},

#include "platform/wnd/MessageMapFrame.h"
