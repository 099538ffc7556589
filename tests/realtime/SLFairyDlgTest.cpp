// The short-term alert window through its doors: alert packets pushed by the data service, the
// colour scheme changing, the mouse on its list (wheel, double click, context menu), the filter
// dialog answered as a user would, and the keys that must not close it.
#include "core/ColorFont.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/gdi/Surface.h"
#include "platform/mfc.h"
#include "realtime/AlertFilter.h"
#include "realtime/AlertLine.h"
#include "realtime/FilterDlg.h"
#include "realtime/SLFairyDlg.h"
#include "tests/realtime/DetailRecords.h"
#include "tests/realtime/DetailRequestLog.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SpyPanels.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using detailtest::CDetailRequestLog;

alert_t Alert(WORD wTime, DWORD dwMarket, const char* szCode, int nType, float fPrice)
{
    alert_t a{};
    a.m_wTime = wTime;
    a.m_dwMarket = dwMarket;
    std::memcpy(a.m_code, szCode, std::strlen(szCode));
    const std::string name = testsupport::Gbk(L"浦发银行");
    std::memcpy(a.m_name, name.data(), name.size());
    a.m_nType = static_cast<signed char>(nType);
    a.m_fPrice = fPrice;
    return a;
}

COLORREF Role(int n) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(n)]; }

class SLFairyDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        ::GetCurrentDirectoryW(MAX_PATH, m_szOldDir);
        ::SetCurrentDirectoryW(m_dir.WinPath("").c_str());
        // The quote-detail view's column, with the window placed in it as the view places it.
        ASSERT_TRUE(m_view.CreateEx(0, nullptr, L"view", WS_POPUP | WS_VISIBLE, 0, 0, 204, 420, nullptr, nullptr));
        auto pDlg = std::make_unique<CSLFairyDlg>();
        pDlg->m_pDataRequest = &m_log;
        ASSERT_TRUE(pDlg->Create(IDD_SLFAIRY, &m_view));
        pDlg->m_bDeleteWithWindow = TRUE;
        m_pDlg = pDlg.release();
        m_pDlg->SetWindowPos(nullptr, 2, 2, 200, 398, SWP_NOACTIVATE | SWP_NOZORDER);
    }
    void TearDown() override
    {
        if (m_view.GetSafeHwnd())
            m_view.DestroyWindow();
        ::SetCurrentDirectoryW(m_szOldDir);
    }
    void Push(const std::vector<alert_t>& alerts, int nCount = -1, std::size_t nBytes = SIZE_MAX)
    {
        std::vector<BYTE> bytes(alerts.size() * sizeof(alert_t));
        if (!bytes.empty())
            std::memcpy(bytes.data(), alerts.data(), bytes.size());
        m_log.Deliver(PK_ALERT, nCount < 0 ? static_cast<int>(alerts.size()) : nCount, bytes.data(),
                      std::min(nBytes, bytes.size()));
    }
    CSLListBox& List() { return m_pDlg->m_list; }
    std::vector<std::wstring> Lines()
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < List().GetCount(); ++i) {
            CString s;
            List().GetText(i, s);
            out.emplace_back(s.GetString());
        }
        return out;
    }
    COLORREF LineColor(int i) { return static_cast<COLORREF>(List().GetItemData(i)); }
    // The scroll steps and wheel notes posted to the window and its list, taken off the queue in
    // order; every other message is dispatched (a pending WM_PAINT stays queued until painted).
    std::vector<MSG> TakePosted()
    {
        std::vector<MSG> out;
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const bool bOurs = msg.hwnd == List().GetSafeHwnd() || msg.hwnd == m_pDlg->GetSafeHwnd();
            if (bOurs && (msg.message == WM_VSCROLL || msg.message == WM_MOUSEWHEEL))
                out.push_back(msg);
            else
                ::DispatchMessage(&msg);
        }
        return out;
    }

    testsupport::TempDir m_dir;
    wchar_t m_szOldDir[MAX_PATH]{};
    CDetailRequestLog m_log;
    CWnd m_view;
    CSLFairyDlg* m_pDlg = nullptr; // owned by its window
};

// Pushes ---------------------------------------------------------------------------------------

TEST_F(SLFairyDlgTest, EachAlertPacketAddsTheLineOfItsFirstRecordAtTheTop)
{
    ASSERT_EQ(m_log.CallBacks().size(), 1u);
    Push({Alert(0x0905, MARKET_SHSE, "600000", 3, 12.34f)});
    Push({Alert(0x0E1E, MARKET_SZSE, "000001", 1, 8.5f), Alert(0x0E1F, MARKET_SZSE, "000002", 2, 9.0f)});
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{
                           L"14:30 浦发银行 火箭发射 8.500000          1163090515l 000001",
                           L"9:05 浦发银行 高台跳水 12.340000          1163085907l 600000",
                       }));
    EXPECT_EQ(LineColor(0), Role(CColorFont::clrRise));
    EXPECT_EQ(LineColor(1), Role(CColorFont::clrFall));
}

TEST_F(SLFairyDlgTest, PacketsWithoutAWholeAlertAreIgnored)
{
    const alert_t a = Alert(0x0931, MARKET_SHSE, "600000", 5, 1.0f);
    const struct {
        const char* szCase;
        int nCount;
        std::size_t nBytes;
    } cases[] = {
        {"a count of 0", 0, sizeof(alert_t)},
        {"a record cut short", 1, sizeof(alert_t) - 1},
        {"no data", 1, 0},
    };
    for (const auto& c : cases) {
        Push({a}, c.nCount, c.nBytes);
        EXPECT_EQ(List().GetCount(), 0) << c.szCase;
    }
    // Another kind of packet is not an alert.
    m_log.Deliver(PK_REPORT, 1, &a, sizeof a);
    EXPECT_EQ(List().GetCount(), 0);
}

TEST_F(SLFairyDlgTest, TheListKeepsTheNewestLinesUpToItsBound)
{
    for (int i = 0; i < ALERT_MAX_LINES + 3; ++i)
        Push({Alert(static_cast<WORD>(0x0900 + i % 60), MARKET_SHSE, "600000", 1 + i % 24, static_cast<float>(i))});
    const std::vector<std::wstring> lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(ALERT_MAX_LINES));
    EXPECT_NE(lines.front().find(std::to_wstring(ALERT_MAX_LINES + 2) + L".000000"), std::wstring::npos);
    EXPECT_NE(lines.back().find(L" 3.000000"), std::wstring::npos); // the three oldest went
}

TEST_F(SLFairyDlgTest, AColourSchemeChangeRecoloursRiseAndFallLinesOnly)
{
    Push({Alert(0x0930, MARKET_SHSE, "600000", 0, 1.0f)});
    Push({Alert(0x0931, MARKET_SHSE, "600000", 3, 1.0f)});
    Push({Alert(0x0932, MARKET_SHSE, "600000", 1, 1.0f)});
    CColorFont* pColors = GetColorFont();
    const auto saved = pColors->m_clrRoles;
    pColors->m_clrRoles[CColorFont::clrRise] = RGB(1, 2, 3);
    pColors->m_clrRoles[CColorFont::clrFall] = RGB(4, 5, 6);
    m_pDlg->RefreshColors();
    EXPECT_EQ(LineColor(0), RGB(1, 2, 3));
    EXPECT_EQ(LineColor(1), RGB(4, 5, 6));
    EXPECT_EQ(LineColor(2), saved[CColorFont::clrText]);
    // A second change starts from the colours the lines were last given.
    pColors->m_clrRoles[CColorFont::clrRise] = RGB(7, 8, 9);
    m_pDlg->RefreshColors();
    EXPECT_EQ(LineColor(0), RGB(7, 8, 9));
    EXPECT_EQ(LineColor(1), RGB(4, 5, 6));
    pColors->m_clrRoles = saved;
}

TEST_F(SLFairyDlgTest, LinesAreDrawnInTheirColourOnBlackAndTheSelectedOneOnNavy)
{
    Push({Alert(0x0930, MARKET_SHSE, "600000", 3, 1.0f)});
    Push({Alert(0x0931, MARKET_SHSE, "600000", 1, 1.0f)});
    m_pDlg->ShowWindow(SW_SHOW);
    List().SetCurSel(1);
    plat::RenderWindow(m_view.GetSafeHwnd());
    const plat::Surface& px = *plat::GetWindowSurface(m_view.GetSafeHwnd());
    CRect rcLine0, rcLine1;
    List().GetItemRect(0, &rcLine0);
    List().GetItemRect(1, &rcLine1);
    // The list sits at (2, 2) of the view.
    auto colours = [&](const CRect& rc) {
        std::map<std::uint32_t, int> counts;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                ++counts[px.At(x + 2, y + 2)];
        return counts;
    };
    const auto line0 = colours(rcLine0), line1 = colours(rcLine1);
    EXPECT_GT(line0.count(plat::ToPixel(Role(CColorFont::clrRise))), 0u);
    EXPECT_GT(line0.count(0x000000u), 0u);
    EXPECT_EQ(line0.count(plat::ToPixel(Role(CColorFont::clrFall))), 0u);
    EXPECT_GT(line1.count(plat::ToPixel(Role(CColorFont::clrFall))), 0u);
    EXPECT_GT(line1.count(0x000080u), 0u); // navy behind the selected line
    EXPECT_EQ(line1.count(0x000000u), 0u);
    // Below the lines the list stays black.
    EXPECT_EQ(px.At(20, rcLine1.bottom + 10), 0x000000u);
}

TEST_F(SLFairyDlgTest, ClosingTheViewUnregistersTheWindow)
{
    m_view.DestroyWindow();
    EXPECT_TRUE(m_log.CallBacks().empty());
}

// Mouse and keys -------------------------------------------------------------------------------

TEST_F(SLFairyDlgTest, TheWheelStepsTheListByThreeLinesANotchBeforeTheWindowHearsOfIt)
{
    const struct {
        short nDelta;
        int nLineUps, nLineDowns;
    } cases[] = {{120, 3, 0}, {-240, 0, 6}, {30, 0, 0}};
    for (const auto& c : cases) {
        TakePosted();
        List().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(c.nDelta)), MAKELPARAM(50, 60));
        const std::vector<MSG> posted = TakePosted();
        int nUps = 0, nDowns = 0;
        std::size_t nWheelAt = posted.size();
        for (std::size_t i = 0; i < posted.size(); ++i) {
            const MSG& m = posted[i];
            if (m.message == WM_VSCROLL && m.hwnd == List().GetSafeHwnd() && nWheelAt == posted.size())
                (m.wParam == SB_LINEUP ? nUps : nDowns) += 1;
            if (m.message == WM_MOUSEWHEEL && m.hwnd == m_pDlg->GetSafeHwnd()) {
                nWheelAt = i;
                EXPECT_EQ(m.wParam, static_cast<WPARAM>(MK_SHIFT)) << c.nDelta; // the key flags alone
                EXPECT_EQ(m.lParam, MAKELPARAM(50, 60)) << c.nDelta;
            }
        }
        EXPECT_EQ(nUps, c.nLineUps) << c.nDelta;
        EXPECT_EQ(nDowns, c.nLineDowns) << c.nDelta;
        EXPECT_LT(nWheelAt, posted.size()) << c.nDelta;
    }
}

TEST_F(SLFairyDlgTest, EnterAndEscapeLeaveTheWindowOpen)
{
    Push({Alert(0x0930, MARKET_SHSE, "600000", 3, 1.0f)});
    m_pDlg->ShowWindow(SW_SHOW);
    List().SetFocus();
    for (UINT nKey : {VK_RETURN, VK_ESCAPE}) {
        plat::SendKeyInput(m_view.GetSafeHwnd(), nKey, true);
        plat::SendKeyInput(m_view.GetSafeHwnd(), nKey, false);
        EXPECT_TRUE(m_pDlg->IsWindowVisible()) << nKey;
        EXPECT_EQ(List().GetCount(), 1) << nKey;
    }
}

TEST_F(SLFairyDlgTest, TheFilterFromTheContextMenuShowsAndSavesTheChoiceWithoutResubscribing)
{
    m_dir.Write("sl.ini", testsupport::Gbk(L"[火箭发射]\r\nName=1\r\n[高台跳水]\r\nName=2\r\n"));
    m_pDlg->Show(1);
    ASSERT_EQ(m_log.CallsOf("SubscribeAlerts").size(), 1u);
    EXPECT_EQ(m_log.CallsOf("SubscribeAlerts")[0].dwMask, 0b101u);

    const struct {
        const char* szCase;
        int nAnswer;
        DWORD dwMaskAfter;
    } cases[] = {
        {"Cancel writes nothing", IDCANCEL, 0b101u},
        {"OK writes the boxes as shown", IDOK, 0b10001u}, // the value 2 showed unchecked
    };
    for (const auto& c : cases) {
        std::vector<UINT> templates;
        std::vector<int> shownChecked;
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalKind::PopupMenu)
                return static_cast<int>(ID_ALERT_FILTER);
            templates.push_back(r.nTemplateId);
            auto* pList = dynamic_cast<CCheckListBox*>(CWnd::FromHandlePermanent(::GetDlgItem(r.hWnd, IDC_ALERT_TYPES)));
            if (!pList)
                return 0;
            EXPECT_EQ(pList->GetCount(), ALERT_TYPE_COUNT) << c.szCase;
            for (int i = 0; i < pList->GetCount(); ++i)
                if (pList->GetCheck(i))
                    shownChecked.push_back(i);
            // The user ticks 大笔买入 by its box.
            CRect rc;
            pList->GetItemRect(4, &rc);
            plat::SendScreenMouseInput(plat::MouseAction::Down, plat::MouseButton::Left, [&] {
                CPoint pt(rc.left + 8, rc.CenterPoint().y);
                pList->ClientToScreen(&pt);
                return pt;
            }());
            plat::SendScreenMouseInput(plat::MouseAction::Up, plat::MouseButton::Left, [&] {
                CPoint pt(rc.left + 8, rc.CenterPoint().y);
                pList->ClientToScreen(&pt);
                return pt;
            }());
            EXPECT_EQ(pList->GetCheck(4), BST_CHECKED) << c.szCase;
            return c.nAnswer;
        });
        List().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !templates.empty(); })) << c.szCase;
        EXPECT_EQ(templates, std::vector<UINT>{IDD_ALERT_FILTER}) << c.szCase;
        EXPECT_EQ(shownChecked, std::vector<int>{0}) << c.szCase;
        EXPECT_EQ(ReadAlertTypeMask(), c.dwMaskAfter) << c.szCase;
        // The subscription waits for the next showing of the window.
        EXPECT_EQ(m_log.CallsOf("SubscribeAlerts").size(), 1u) << c.szCase;
    }
    m_pDlg->Show(1);
    ASSERT_EQ(m_log.CallsOf("SubscribeAlerts").size(), 2u);
    EXPECT_EQ(m_log.CallsOf("SubscribeAlerts")[1].dwMask, 0b10001u);
}

// The skinned bar beside the list: a child of the view, it scrolls the list by its arrows, its
// track and its thumb, and its thumb follows the list when the list scrolls by the wheel or keys.
class SLFairyBarTest : public SLFairyDlgTest {
protected:
    void SetUp() override
    {
        plat::SetClock(plat::ClockMode::Stepped, 1'704'853'800'000);
        SLFairyDlgTest::SetUp();
        for (int i = 0; i < 60; ++i)
            Push({Alert(static_cast<WORD>(0x0900 + i), MARKET_SHSE, "600000", 1 + i % 24, static_cast<float>(i))});
        m_pDlg->ShowWindow(SW_SHOW);
        plat::RenderWindow(m_view.GetSafeHwnd());
    }
    void TearDown() override
    {
        SLFairyDlgTest::TearDown();
        plat::SetClock(plat::ClockMode::Real);
    }
    CSLVScrollbar& Bar() { return m_pDlg->m_scrollBar; }
    int Limit() { return List().GetScrollLimit(SB_VERT); }
    // Where the thumb of a bar n high stands for a list position: positions spread over n - 74
    // pixels below the up arrow, the thumb kept clear of the down arrow.
    int ThumbFor(int nPos)
    {
        CRect rc;
        Bar().GetClientRect(&rc);
        const int n = rc.Height();
        const int nThumb = 17 + static_cast<int>(static_cast<double>(n - 74) / Limit() * nPos);
        return std::clamp(nThumb, 17, n - 57);
    }
    // A left press and release of the mouse at a point of the view.
    void Click(CPoint pt)
    {
        plat::SendMouseInput(m_view.m_hWnd, plat::MouseAction::Down, plat::MouseButton::Left, pt);
        plat::SendMouseInput(m_view.m_hWnd, plat::MouseAction::Up, plat::MouseButton::Left, pt);
        plat::PumpUntilIdle();
    }
};

TEST_F(SLFairyBarTest, TheBarScrollsTheListByItsArrowsItsTrackAndItsThumb)
{
    // The bar stands in the view, its left edge on the list's right edge.
    ASSERT_EQ(Bar().GetParent(), &m_view);
    CRect rcBar, rcList;
    Bar().GetWindowRect(&rcBar);
    List().GetWindowRect(&rcList);
    EXPECT_EQ(rcBar, CRect(184, 1, 200, 399)); // the window's client numbers, taken in the view
    EXPECT_EQ(rcBar.left, rcList.right);
    ASSERT_GT(Limit(), 10);

    // The down arrow steps one line, the up arrow one back.
    Click(CPoint(192, rcBar.bottom - 8));
    EXPECT_EQ(List().GetTopIndex(), 1);
    EXPECT_EQ(Bar().GetThumbPosition(), ThumbFor(1));
    Click(CPoint(192, rcBar.top + 8));
    EXPECT_EQ(List().GetTopIndex(), 0);
    EXPECT_EQ(Bar().GetThumbPosition(), 17);

    // The track below the thumb pages down.
    Click(CPoint(192, rcBar.top + 200));
    const int nPage = List().GetTopIndex();
    EXPECT_GT(nPage, 1);
    EXPECT_EQ(Bar().GetThumbPosition(), ThumbFor(nPage));

    // The thumb dragged past the bottom shows the oldest lines, and back past the top the newest.
    const CPoint ptThumb(192, rcBar.top + Bar().GetThumbPosition() + 20);
    plat::SendMouseInput(m_view.m_hWnd, plat::MouseAction::Down, plat::MouseButton::Left, ptThumb);
    plat::SendMouseInput(m_view.m_hWnd, plat::MouseAction::Move, plat::MouseButton::None, CPoint(192, 415));
    EXPECT_EQ(List().GetTopIndex(), Limit());
    EXPECT_EQ(Bar().GetThumbPosition(), ThumbFor(Limit()));
    plat::SendMouseInput(m_view.m_hWnd, plat::MouseAction::Move, plat::MouseButton::None, CPoint(192, 0));
    EXPECT_EQ(List().GetTopIndex(), 0);
    plat::SendMouseInput(m_view.m_hWnd, plat::MouseAction::Up, plat::MouseButton::Left, CPoint(192, 0));
    plat::PumpUntilIdle();
    EXPECT_EQ(List().GetTopIndex(), 0);
    EXPECT_EQ(Bar().GetThumbPosition(), 17);
}

TEST_F(SLFairyBarTest, TheThumbFollowsTheListScrolledByTheWheelOrTheKeys)
{
    const CPoint ptList(90, 200);
    plat::SendMouseInput(m_view.m_hWnd, plat::MouseAction::Move, plat::MouseButton::None, ptList);
    plat::PumpUntilIdle();
    List().SetFocus();
    plat::SendMouseInput(m_view.m_hWnd, plat::MouseAction::Wheel, plat::MouseButton::None, ptList, 0, -WHEEL_DELTA);
    plat::PumpUntilIdle();
    const int nAfterWheel = List().GetTopIndex();
    EXPECT_GT(nAfterWheel, 0);
    EXPECT_EQ(Bar().GetThumbPosition(), ThumbFor(nAfterWheel));

    // Keys scroll the list without the bar hearing of it; the mouse over the list brings the
    // thumb along.
    plat::SendKeyInput(m_view.m_hWnd, VK_END, true);
    plat::SendKeyInput(m_view.m_hWnd, VK_END, false);
    plat::PumpUntilIdle();
    ASSERT_EQ(List().GetTopIndex(), Limit());
    plat::SendMouseInput(m_view.m_hWnd, plat::MouseAction::Move, plat::MouseButton::None, ptList + CPoint(1, 0));
    plat::PumpUntilIdle();
    EXPECT_EQ(Bar().GetThumbPosition(), ThumbFor(Limit()));
}

// Double clicks open the minute chart of the line's stock in the main window.
class SLFairyDblClkTest : public SLFairyDlgTest {
protected:
    void SetUp() override
    {
        SLFairyDlgTest::SetUp();
        m_host.Send(WM_MODULE_SET_DATAREQUEST, static_cast<IDataRequest*>(&m_log), sizeof(void*));
        ASSERT_EQ(m_host.CreateMainWnd(), 1);
    }
    void TearDown() override
    {
        SLFairyDlgTest::TearDown();
        DeleteMainDlg();
    }
    // The commands the panels have received since the last call.
    std::vector<viewcmd_t> TakeCommands()
    {
        std::vector<viewcmd_t> out;
        for (CPanel* p : GetExistingMainDlg()->m_PanelMag.GetPanels())
            if (auto* spy = dynamic_cast<testsupport::CSpyPanel*>(p)) {
                out.insert(out.end(), spy->m_vecCommands.begin(), spy->m_vecCommands.end());
                spy->m_vecCommands.clear();
            }
        return out;
    }

    testsupport::ScopedSpyPanels m_spies;
    testsupport::ScriptedHost m_host;
};

TEST_F(SLFairyDblClkTest, ADoubleClickOpensTheStockOrIndexOfTheLine)
{
    Push({Alert(0x0930, MARKET_SHSE, "000001", 13, 3000.0f)});
    Push({Alert(0x0931, MARKET_SZSE, "000002", 5, 10.0f)});
    m_pDlg->ShowWindow(SW_SHOW);
    const struct {
        const char* szCase;
        int nLine;
        int nViewId; // 0: nothing opens
        DWORD dwMarket;
        const char* szCode;
    } cases[] = {
        {"a Shenzhen stock", 0, VIEW_STOCK_REALTIME, MARKET_SZSE, "000002"},
        {"the Shanghai composite", 1, VIEW_INDEX_REALTIME, MARKET_SHSE, "000001"},
        {"no line selected", -1, 0, 0, ""},
    };
    for (const auto& c : cases) {
        TakeCommands();
        List().SetCurSel(c.nLine);
        List().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 300));
        const std::vector<viewcmd_t> commands = TakeCommands();
        if (c.nViewId == 0) {
            EXPECT_TRUE(commands.empty()) << c.szCase;
            continue;
        }
        ASSERT_EQ(commands.size(), 1u) << c.szCase;
        EXPECT_EQ(commands[0].nKind, 1) << c.szCase;
        EXPECT_EQ(commands[0].nViewId, c.nViewId) << c.szCase;
        EXPECT_EQ(commands[0].dwMarket, c.dwMarket) << c.szCase;
        EXPECT_STREQ(commands[0].szCode, c.szCode) << c.szCase;
    }
}

} // namespace
