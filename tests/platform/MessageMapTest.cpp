// Message maps route window messages, commands, control notifications, WM_NOTIFY and private
// messages to handlers with their MFC signatures, through the base classes' maps as well.
#include "WndTestSupport.h"

namespace {

// ID_RANGE_LAST + 1 is 1013, just past the range entry, and ID_UNKNOWN matches no entry in either
// map, so both serve as misses. ID_GRID is also the ID of the real control that the routing test
// creates.
constexpr UINT ID_OPEN = 1000, ID_RANGE_FIRST = 1010, ID_RANGE_LAST = 1012, ID_BUTTON = 1020, ID_EDIT = 1021,
               ID_GRID = 1022, ID_DERIVED = 1030, ID_UNKNOWN = 1099;
// Lies above WM_USER (1024), in the range left to window classes for private messages, so it
// clashes with no system message.
constexpr UINT WM_QUOTE_DATA = 1501;

class MapWnd : public CWnd {
public:
    // Public so that the tests can read and clear it; the handlers of the derived class append to
    // the same vector.
    std::vector<std::string> log;

protected:
    afx_msg void OnOpen() { log.push_back("open"); }
    // One map entry serves several IDs, so the handler is given the ID that came: command 1010
    // logs "range 1010".
    afx_msg void OnRange(UINT nID) { log.push_back("range " + std::to_string(nID)); }
    afx_msg void OnButton() { log.push_back("button"); }
    afx_msg void OnEditChange() { log.push_back("edit change"); }
    // A notification handler returns nothing; the value it leaves in *pResult becomes the result
    // of the WM_NOTIFY, so the sender gets 77.
    afx_msg void OnGridClick(NMHDR* pNMHDR, LRESULT* pResult)
    {
        log.push_back("grid click " + std::to_string(pNMHDR->idFrom));
        *pResult = 77;
    }
    // An ON_MESSAGE handler gets both parameters raw, and its return value goes back to the sender
    // as it is.
    afx_msg LRESULT OnQuoteData(WPARAM, LPARAM lParam)
    {
        log.push_back("quote " + std::to_string(lParam));
        return 99;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        log.push_back("size " + std::to_string(nType) + " " + std::to_string(cx) + " " + std::to_string(cy));
    }
    // The point is unpacked from lParam as signed halves: MAKELPARAM(-5, 7) has to arrive as -5,
    // not 65531, as it does when the mouse is left of the client area.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        log.push_back("lbutton " + std::to_string(nFlags) + " " + std::to_string(point.x) + " " + std::to_string(point.y));
    }
    // The delta is signed as well: -120 sits in the high word of wParam as 65416 and must come out
    // as -120. The BOOL returned becomes the message's result.
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
    {
        log.push_back("wheel " + std::to_string(nFlags) + " " + std::to_string(zDelta) + " " + std::to_string(pt.x) + " " +
                      std::to_string(pt.y));
        return TRUE;
    }
    // The map splits lParam: MAKELPARAM(1, 0x49) gives repeat count 1 and flags 73.
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        log.push_back("key " + std::to_string(nChar) + " " + std::to_string(nRepCnt) + " " + std::to_string(nFlags));
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { log.push_back("timer " + std::to_string(nIDEvent)); }
    // Does not call the base class, so the message ends here. pWnd comes from wParam and may be a
    // child whose menu message was passed up, hence "self" or "other".
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos)
    {
        log.push_back(std::string("context ") + (pWnd == this ? "self " : "other ") + std::to_string(pos.x));
    }
    // Answers by calling Enable on the object it is given, which is how the caller learns that the
    // state was set.
    afx_msg void OnUpdateOpen(CCmdUI* pCmdUI)
    {
        log.push_back("update open");
        pCmdUI->Enable(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};

// The second argument names the class whose map is searched when nothing here matches. The ON_WM_
// entries take no handler name, so those handlers must keep their fixed names and signatures.
BEGIN_MESSAGE_MAP(MapWnd, CWnd)
    ON_COMMAND(ID_OPEN, OnOpen)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
    ON_BN_CLICKED(ID_BUTTON, OnButton)
    ON_EN_CHANGE(ID_EDIT, OnEditChange)
    ON_NOTIFY(NM_CLICK, ID_GRID, OnGridClick)
    ON_MESSAGE(WM_QUOTE_DATA, OnQuoteData)
    ON_UPDATE_COMMAND_UI(ID_OPEN, OnUpdateOpen)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

// A derived map that takes one command over and adds one; the rest comes from the base map.
class DerivedMapWnd : public MapWnd {
protected:
    afx_msg void OnOpenDerived() { log.push_back("derived open"); }
    afx_msg void OnDerived() { log.push_back("derived"); }
    DECLARE_MESSAGE_MAP()
};

// This map is searched first: ID_OPEN is found here, so OnOpen in MapWnd is not reached, while
// 1010 is not found and goes on to the MapWnd map.
BEGIN_MESSAGE_MAP(DerivedMapWnd, MapWnd)
    ON_COMMAND(ID_OPEN, OnOpenDerived)
    ON_COMMAND(ID_DERIVED, OnDerived)
END_MESSAGE_MAP()

struct Case {
    // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
    // digits and underscores.
    const char* name;
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam; // for WM_NOTIFY: the notification code; for control messages: 1 = from a control
    // The last log line wanted; empty means that no handler may run.
    std::string expected;
    // What SendMessage must return: 1 for a command that was handled, 0 for one that was not,
    // otherwise what the handler answered.
    LRESULT lResult;
};

class MessageMapTest : public ::testing::TestWithParam<Case> {};

// Each row goes to a DerivedMapWnd, so the rows whose handlers are in MapWnd also prove that the
// search goes on to the base map.
TEST_P(MessageMapTest, RoutesToTheHandler)
{
    const Case& c = GetParam();
    DerivedMapWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CWnd control;
    // A real window, because its handle is sent along with notifications and control commands. Its
    // own ID stays 1022 while the rows put 1020 or 1021 in wParam, so commands are routed by
    // wParam.
    ASSERT_TRUE(control.Create(L"Button", nullptr, 0, CRect(0, 0, 5, 5), &wnd, ID_GRID));
    // Creating the windows can itself send messages that are logged, such as WM_SIZE; they must
    // not count for the row.
    wnd.log.clear();
    LRESULT lResult;
    if (c.nMsg == WM_NOTIFY) {
        // Notification codes such as NM_CLICK are negative; they travel through the LPARAM field
        // and are cast back to the unsigned code. The header may live on the stack because
        // SendMessage returns only after it was handled.
        NMHDR hdr{control.m_hWnd, static_cast<UINT_PTR>(c.wParam), static_cast<UINT>(c.lParam)};
        lResult = wnd.SendMessage(WM_NOTIFY, c.wParam, reinterpret_cast<LPARAM>(&hdr));
    } else if (c.nMsg == WM_COMMAND && c.lParam == 1) {
        lResult = wnd.SendMessage(WM_COMMAND, c.wParam, reinterpret_cast<LPARAM>(control.m_hWnd));
    } else {
        lResult = wnd.SendMessage(c.nMsg, c.wParam, c.lParam);
    }
    const std::string got = wnd.log.empty() ? "" : wnd.log.back();
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(lResult, c.lResult);
}

// The high word of wParam tells commands apart: MAKEWPARAM(1010, 1) is an accelerator and still
// reaches the range handler, while EN_UPDATE from the edit control finds no entry because the map
// names only EN_CHANGE.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageMapTest,
    ::testing::Values(
        Case{"DerivedCommandWins", WM_COMMAND, ID_OPEN, 0, "derived open", 1},
        Case{"DerivedOnlyCommand", WM_COMMAND, ID_DERIVED, 0, "derived", 1},
        Case{"RangeFirst", WM_COMMAND, ID_RANGE_FIRST, 0, "range 1010", 1},
        Case{"RangeLast", WM_COMMAND, ID_RANGE_LAST, 0, "range 1012", 1},
        Case{"PastTheRange", WM_COMMAND, ID_RANGE_LAST + 1, 0, "", 0},
        Case{"AcceleratorCommand", WM_COMMAND, MAKEWPARAM(ID_RANGE_FIRST, 1), 0, "range 1010", 1},
        Case{"ButtonClicked", WM_COMMAND, MAKEWPARAM(ID_BUTTON, BN_CLICKED), 1, "button", 1},
        Case{"EditChange", WM_COMMAND, MAKEWPARAM(ID_EDIT, EN_CHANGE), 1, "edit change", 1},
        Case{"EditOtherCode", WM_COMMAND, MAKEWPARAM(ID_EDIT, EN_UPDATE), 1, "", 0},
        Case{"UnknownCommand", WM_COMMAND, ID_UNKNOWN, 0, "", 0},
        Case{"NotifyClick", WM_NOTIFY, ID_GRID, static_cast<LPARAM>(NM_CLICK), "grid click 1022", 77},
        Case{"NotifyOtherCode", WM_NOTIFY, ID_GRID, static_cast<LPARAM>(NM_DBLCLK), "", 0},
        Case{"PrivateMessageFromBase", WM_QUOTE_DATA, 0, 1234, "quote 1234", 99},
        Case{"Size", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 200), "size 2 300 200", 0},
        Case{"MouseSignedCoordinates", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 7), "lbutton 1 -5 7", 0},
        Case{"Wheel", WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -120), MAKELPARAM(10, 20), "wheel 8 -120 10 20", TRUE},
        Case{"Key", WM_KEYDOWN, VK_PRIOR, MAKELPARAM(1, 0x49), "key 33 1 73", 0},
        Case{"Timer", WM_TIMER, 11, 0, "timer 11", 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// DoUpdate returns whether an update handler was found. MapWnd has one for ID_OPEN and none for
// ID_DERIVED, so the second call must answer FALSE.
TEST(MessageMap, UpdateHandlersAnswerThroughCCmdUI)
{
    MapWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CCmdUI ui;
    ui.m_nID = ID_OPEN;
    EXPECT_TRUE(ui.DoUpdate(&wnd));
    EXPECT_TRUE(ui.m_bEnableChanged);
    ui.m_nID = ID_DERIVED;
    EXPECT_FALSE(ui.DoUpdate(&wnd));
}

TEST(MessageMap, AnUnhandledContextMenuGoesUpToTheParent)
{
    MapWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    // A plain CWnd has no context menu handler, so the default procedure passes the message to the
    // parent. wParam still names the child, hence "other" in the parent's log.
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1));
    child.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(child.m_hWnd), MAKELPARAM(42, 3));
    // Fatal on purpose: back() on an empty vector is undefined.
    ASSERT_FALSE(parent.log.empty());
    EXPECT_EQ(parent.log.back(), "context other 42");
}

// Asks for its own text length (a message handled inside this one) as often as told before it
// lets the default procedure set the text.
class AskingFirst : public CWnd {
public:
    int m_nAsk = 0;

protected:
    // Default() takes no parameters and works on the message the framework holds as current. Each
    // nested SendMessage replaces that record while it runs, so the record must be put back
    // afterwards, or Default() would not set the text.
    afx_msg LRESULT OnSetText(WPARAM, LPARAM)
    {
        for (int i = 0; i < m_nAsk; ++i)
            SendMessage(WM_GETTEXTLENGTH);
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AskingFirst, CWnd)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

TEST(MessageMap, DefaultAfterMessagesHandledInsideTheHandlerDoesWhatTheHandlersOwnMessageAsks)
{
    // 0 is the plain case, 1 nests once, and 3 shows that repeated nesting leaves the outer
    // message intact too.
    for (int nAsk : {0, 1, 3}) {
        SCOPED_TRACE(nAsk);
        AskingFirst wnd;
        // The first text differs from the one set later, so a WM_SETTEXT that got lost shows up as
        // "before".
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"before", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        wnd.m_nAsk = nAsk;
        wnd.SetWindowText(L"after");
        CString text;
        wnd.GetWindowText(text);
        EXPECT_STREQ(static_cast<LPCWSTR>(text), L"after");
    }
}

} // namespace
