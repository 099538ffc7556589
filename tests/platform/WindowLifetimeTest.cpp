// Window destruction: the order owners rely on, stale handles, and objects that outlive the
// dispatch that destroyed them.
#include "WndTestSupport.h"

namespace {

using wndtest::LogWnd;

// Follows windows, their handles and their C++ objects through destruction, a refused creation and
// a change of owner object. Small window classes report into data the test owns, because an object
// that deletes itself cannot be asked afterwards. Those that call delete this in PostNcDestroy are
// made with new and are not deleted by the test. The tests copy a handle before the window goes,
// since m_hWnd is null afterwards, and then use the copy to check what stale handles answer.
TEST(WindowLifetime, DestroySendsDestroyDownTheTreeThenNcDestroyBackUp)
{
    std::vector<std::string> log;
    const std::vector<UINT> watch{WM_DESTROY, WM_NCDESTROY};
    LogWnd parent("P", &log, watch), first("C1", &log, watch), grand("G", &log, watch), second("C2", &log, watch);
    ASSERT_TRUE(parent.CreateTop(CRect(0, 0, 200, 200)));
    ASSERT_TRUE(first.CreateChild(&parent, CRect(0, 0, 50, 50)));
    ASSERT_TRUE(grand.CreateChild(&first, CRect(0, 0, 10, 10)));
    ASSERT_TRUE(second.CreateChild(&parent, CRect(60, 0, 100, 50)));
    EXPECT_TRUE(parent.DestroyWindow());
    // WM_DESTROY visits each parent before its children, so a parent can still use them.
    // WM_NCDESTROY comes from the leaves upward, with G before C1 and P last of all.
    const std::vector<std::string> expected{"P:DESTROY",   "C1:DESTROY",   "G:DESTROY",    "C2:DESTROY",
                                            "G:NCDESTROY", "C1:NCDESTROY", "C2:NCDESTROY", "P:NCDESTROY"};
    EXPECT_EQ(log, expected);
    for (CWnd* w : {static_cast<CWnd*>(&parent), static_cast<CWnd*>(&first), static_cast<CWnd*>(&grand),
                    static_cast<CWnd*>(&second)})
        EXPECT_EQ(w->m_hWnd, nullptr);
}

// A parent whose OnDestroy closes its children itself, as the main dialog does with its panels.
class ClosingParent : public CWnd {
public:
    CWnd* m_pChild = nullptr;
    bool m_bChildAliveInDestroy = false;

protected:
    afx_msg void OnDestroy()
    {
        // Recorded before the child is closed: the parent's WM_DESTROY arrives while its children
        // still exist.
        m_bChildAliveInDestroy = ::IsWindow(m_pChild->m_hWnd) != FALSE;
        // The child goes before the base handler runs, so the rest of the parent's destruction has
        // to cope with a child that is already gone.
        m_pChild->DestroyWindow();
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClosingParent, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(WindowLifetime, AParentsOnDestroyStillReachesItsChildren)
{
    ClosingParent parent;
    CWnd child;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1));
    // OnDestroy uses this pointer without a null check, so it must be set before the parent is
    // destroyed.
    parent.m_pChild = &child;
    parent.DestroyWindow();
    EXPECT_TRUE(parent.m_bChildAliveInDestroy);
    EXPECT_EQ(child.m_hWnd, nullptr);
}

constexpr UINT WM_TEST_CLOSE_SELF = WM_APP + 10;

// Lives in the test and so outlasts the window object that fills it. The two handler flags start
// at the failing value, so a handler that never ran cannot pass the test.
struct SelfCloseReport {
    bool bDeleted = false;
    bool bDeletedInsideHandler = true;
    bool bStaleInsideHandler = false;
    int nTouchedAfterDestroy = 0;
};

// A self-owning window (like a view) that destroys itself inside one of its own handlers.
class SelfClosing : public CWnd {
public:
    explicit SelfClosing(SelfCloseReport* pReport) : m_pReport(pReport) {}
    ~SelfClosing() override
    {
        m_pReport->bDeleted = true;
        // Copies the member out at the last moment. A 7 here shows that the handler's write after
        // DestroyWindow reached a living object.
        m_pReport->nTouchedAfterDestroy = m_nTouched;
    }

protected:
    // The window owns its object. DestroyWindow inside OnCloseSelf must return before this runs,
    // because the handler still uses its members.
    void PostNcDestroy() override { delete this; }
    afx_msg LRESULT OnCloseSelf(WPARAM, LPARAM)
    {
        // Copied first because m_hWnd no longer holds the handle once the window is destroyed.
        const HWND hWnd = m_hWnd;
        DestroyWindow();
        // Still inside the handler: the object must be intact and its handle stale.
        m_pReport->bDeletedInsideHandler = m_pReport->bDeleted;
        m_pReport->bStaleInsideHandler = !::IsWindow(hWnd);
        m_nTouched = 7;
        // The sent case expects this value, so the result must also survive the destruction of the
        // window.
        return 5;
    }
    DECLARE_MESSAGE_MAP()

private:
    SelfCloseReport* m_pReport;
    int m_nTouched = 0;
};

BEGIN_MESSAGE_MAP(SelfClosing, CWnd)
    ON_MESSAGE(WM_TEST_CLOSE_SELF, OnCloseSelf)
END_MESSAGE_MAP()

class SelfDestroyTest : public ::testing::TestWithParam<bool> {};

TEST_P(SelfDestroyTest, AWindowDestroyedInItsOwnHandlerIsDeletedAfterTheDispatch)
{
    // True posts the message and lets the pump dispatch it; false sends it directly. Both ways of
    // dispatching must delay the deletion until the handler is done.
    const bool bPosted = GetParam();
    SelfCloseReport report;
    auto* pWnd = new SelfClosing(&report);
    ASSERT_TRUE(pWnd->CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const HWND hWnd = pWnd->m_hWnd;
    if (bPosted) {
        ASSERT_TRUE(::PostMessage(hWnd, WM_TEST_CLOSE_SELF, 0, 0));
        plat::PumpMessages();
    } else {
        EXPECT_EQ(::SendMessage(hWnd, WM_TEST_CLOSE_SELF, 0, 0), 5);
    }
    // From here on pWnd points to a deleted object, so only the report and the copied handle may
    // be used.
    EXPECT_FALSE(report.bDeletedInsideHandler);
    EXPECT_TRUE(report.bStaleInsideHandler);
    EXPECT_TRUE(report.bDeleted);
    EXPECT_EQ(report.nTouchedAfterDestroy, 7);
}

// Bool() supplies false and true, so the test runs once for each way of dispatching.
INSTANTIATE_TEST_SUITE_P(SentOrPosted, SelfDestroyTest, ::testing::Bool());

TEST(WindowLifetime, AStaleHandleFindsNothing)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"stale", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    const HWND hStale = wnd.m_hWnd;
    wnd.DestroyWindow();
    RECT rc;
    // Starts with text in it, so the empty string found later shows that the failed call cleared
    // the buffer.
    wchar_t text[16] = L"x";
    EXPECT_FALSE(IsWindow(hStale));
    EXPECT_FALSE(GetWindowRect(hStale, &rc));
    EXPECT_FALSE(GetClientRect(hStale, &rc));
    EXPECT_EQ(SendMessage(hStale, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(PostMessage(hStale, WM_NULL, 0, 0));
    EXPECT_FALSE(SetWindowText(hStale, L"y"));
    EXPECT_EQ(GetWindowText(hStale, text, 16), 0);
    EXPECT_EQ(text[0], L'\0');
    EXPECT_FALSE(ShowWindow(hStale, SW_SHOW));
    EXPECT_EQ(SetTimer(hStale, 1, 100, nullptr), 0u);
    EXPECT_EQ(CWnd::FromHandle(hStale), nullptr);
    EXPECT_FALSE(DestroyWindow(hStale));
    CWnd next;
    ASSERT_TRUE(next.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_NE(next.m_hWnd, hStale); // handles are not reused
}

constexpr UINT WM_TEST_WHO = WM_APP + 11;

// Answers WM_TEST_WHO with its own number.
class Numbered : public CWnd {
public:
    explicit Numbered(int nNumber) : m_nNumber(nNumber) {}

protected:
    afx_msg LRESULT OnWho(WPARAM, LPARAM) { return m_nNumber; }
    DECLARE_MESSAGE_MAP()

private:
    int m_nNumber;
};

BEGIN_MESSAGE_MAP(Numbered, CWnd)
    ON_MESSAGE(WM_TEST_WHO, OnWho)
END_MESSAGE_MAP()

// A procedure put in front of the window's own: on WM_TEST_WHO it hands the window from the
// first object to the second, then passes the message on.
struct handover_t {
    // Doubles as the flag for a handover still to come; it is set to null once that is done.
    Numbered* pFrom = nullptr;
    Numbered* pTo = nullptr;
    WNDPROC pfnOwn = nullptr;
};
// Global because a window procedure receives no pointer of the caller's.
handover_t g_handover;

LRESULT CALLBACK HandOverFirst(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TEST_WHO && g_handover.pFrom) {
        // The first object lets go before the second attaches, so the handle belongs to one object
        // at a time.
        g_handover.pFrom->Detach();
        g_handover.pTo->Attach(hWnd);
        g_handover.pFrom = nullptr;
    }
    // The window's own procedure has to look up the object for the handle now. One remembered from
    // before the handover would answer 1 instead of 2.
    return CallWindowProc(g_handover.pfnOwn, hWnd, message, wParam, lParam);
}

TEST(WindowLifetime, AMessagePassedOnAfterTheWindowChangedHandsReachesTheNewObject)
{
    Numbered first(1), second(2);
    ASSERT_TRUE(first.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const HWND hWnd = first.m_hWnd;
    EXPECT_EQ(SendMessage(hWnd, WM_TEST_WHO, 0, 0), 1);
    // The current procedure is read before it is replaced, since HandOverFirst passes every
    // message on to it.
    g_handover = handover_t{&first, &second, reinterpret_cast<WNDPROC>(GetWindowLongPtr(hWnd, GWLP_WNDPROC))};
    SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HandOverFirst));
    EXPECT_EQ(SendMessage(hWnd, WM_TEST_WHO, 0, 0), 2);
    // pFrom is null by now, so this message goes straight through and the second object keeps the
    // window.
    EXPECT_EQ(SendMessage(hWnd, WM_TEST_WHO, 0, 0), 2);
    EXPECT_EQ(first.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &second);
    // The window now belongs to second, so it is destroyed through that object; first holds no
    // handle any more.
    second.DestroyWindow();
}

class FailingCreate : public CWnd {
public:
    explicit FailingCreate(bool* pDeleted) : m_pDeleted(pDeleted) {}
    ~FailingCreate() override { *m_pDeleted = true; }

protected:
    // Returning -1 from WM_CREATE refuses the window. It is then destroyed, which leads to
    // PostNcDestroy and so to the deletion of the object.
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    bool* m_pDeleted;
};

BEGIN_MESSAGE_MAP(FailingCreate, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(WindowLifetime, ACreationRefusedInOnCreateFailsAndReleasesTheObject)
{
    bool bDeleted = false;
    auto* pWnd = new FailingCreate(&bDeleted);
    // The object is gone when this returns, so the flag outside it is all that can be read.
    EXPECT_FALSE(pWnd->CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_TRUE(bDeleted);
}

TEST(WindowLifetime, TemporaryWrappersServeForeignWindowsUntilTheyGo)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    // Made by the plain API with a system class, so no CWnd object belongs to it yet. For a child
    // window the menu argument carries the control id, here 42.
    const HWND hChild = CreateWindowEx(0, L"Static", L"label", WS_CHILD, 0, 0, 10, 10, parent.m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(42)), nullptr, nullptr);
    ASSERT_NE(hChild, nullptr);
    CWnd* pTemp = parent.GetDlgItem(42);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(pTemp->m_hWnd, hChild);
    // Asking again gives the same wrapper, not a second one for the same handle.
    EXPECT_EQ(parent.GetDlgItem(42), pTemp);
    CString text;
    pTemp->GetWindowText(text);
    EXPECT_EQ(text, L"label");
    // Destroying through the temporary wrapper destroys the real window, so the id is no longer
    // found. pTemp is not used after this, because temporary wrappers are released at idle time.
    pTemp->DestroyWindow();
    EXPECT_EQ(parent.GetDlgItem(42), nullptr);
    plat::PumpUntilIdle();
}

} // namespace
