// The overlay picker and the sectors dialog over the simulated market's categories and code
// table, driven through their trees, button rows and list double clicks.
#include "core/ChartDialogs.h"
#include "core/HostObjects.h"
#include "host/market/CSimDataRequest.h"
#include "kline/KLineItem.h"
#include "kline/StockPickDlgs.h"
#include "outside/ticksmith/Ticksmith.h"
#include "platform/wnd/ModalHook.h"
#include "tests/kline/KLineFixture.h"
#include "tests/kline/KLineRequestLog.h"
#include "tests/support/ScriptedHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace klinetest;

// Each list line is a two-letter market prefix and a six-digit code. A line with another prefix
// (HK) or too few digits (SZ0001) is dropped alone, and reading goes on with the next one.
TEST(StockListText, LinesAreReadWithinTheirLengthAndOddLinesSkipped)
{
    const struct {
        std::string text;
        int nLength;
        std::vector<std::string> keys;
    } cases[] = {
        {"SH600000\nSZ000001\nBI500475", 26, {"SHSE600000", "SZSE000001", "CNBI500475"}},
        {"SH600000\nHK000700\nSZ0001\nSZ000002\n", 36, {"SHSE600000", "SZSE000002"}},
        {"SH600000\nSZ000001", 12, {"SHSE600000"}}, // the length ends inside the second line
        {"SH60", 4, {}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        // The parser gets a bare pointer and a length, so the length has to stop it: 12 covers the
        // first line (8), its break (1) and only "SZ0" of the second, which yields no key.
        for (const stockkey_t& key : ParseStockList(c.text.c_str(), c.nLength))
            got.push_back(KeyText(key));
        EXPECT_EQ(got, c.keys) << c.text;
    }
}

// The chart item sends its requests to m_log, which is built over m_market, so a test can both get
// real answers and check which calls were made.
class StockPickDlgsTest : public KLineTest {
protected:
    void SetUp() override
    {
        KLineTest::SetUp();
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        // PeekMessage delivers messages sent from other threads even with PM_NOREMOVE, while
        // posted ones stay in the queue for the test's own pumping.
        m_market.SetSentMessagePump([] {
            MSG msg;
            PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
        m_market.Start();
        m_market.RegisterWithTicksmith();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr));
        m_pItem = new CKLineItem; // deletes itself with its window
        // Set before Create, so that whatever the window requests from its creation on passes
        // through the log.
        m_pItem->m_pDataRequest = &m_log;
        ASSERT_TRUE(m_pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &m_parent, 100));
    }
    void TearDown() override
    {
        // The windows go first, and the item with them as a child, while the market it may still
        // call is running. Only then is the market stopped and its registration withdrawn.
        m_parent.DestroyWindow();
        m_market.Stop();
        TicksmithRegister(nullptr);
        KLineTest::TearDown();
    }
    // Opens the stock and lets its answers arrive (and the requests they lead to be answered), so
    // that the calls a dialog makes are logged alone, however long the market takes to answer.
    void Open(const stockkey_t& key)
    {
        m_pItem->SetStock(key, 0);
        m_pItem->Reload();
        // An idle market is not enough: the window must still handle the answers, and that may
        // send new requests. Each round therefore waits for idle and then pumps for 50 ms more.
        for (int i = 0; i < 3; ++i) {
            testsupport::PumpUntil([&] { return m_market.IsIdle(); }, 20000);
            testsupport::PumpUntil([] { return false; }, 50);
        }
        m_log.Clear();
    }
    // A view command that opens the dialog of the template; f looks at it and answers.
    template <class TDlg>
    void Run(UINT nCommand, UINT nTemplate, const std::function<int(TDlg&)>& f)
    {
        bool bOpened = false;
        // The hook plays the user: f's result becomes the dialog's answer. Modal requests of
        // another kind or template get 0 and do not count as opened.
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            if (r.kind != plat::ModalKind::Dialog || r.nTemplateId != nTemplate)
                return 0;
            bOpened = true;
            auto* pDlg = dynamic_cast<TDlg*>(CWnd::FromHandlePermanent(r.hWnd));
            return pDlg ? f(*pDlg) : 0;
        });
        // SendMessage returns only after the command is handled, so the hook and the locals it
        // captures by reference outlive the dialog.
        m_pItem->SendMessage(WM_COMMAND, nCommand, 0);
        EXPECT_TRUE(bOpened);
    }
    static std::vector<CString> TreeTexts(CAddIndexDlg& dlg)
    {
        std::vector<CString> out;
        for (HTREEITEM h = dlg.m_tree.GetRootItem(); h; h = dlg.m_tree.GetNextSiblingItem(h))
            out.push_back(dlg.m_tree.GetItemText(h));
        return out;
    }
    // Selects among root nodes only. A text that matches none leaves the selection as it was, so
    // the caller's next check sees the old list.
    static void Choose(CAddIndexDlg& dlg, const CString& strItem)
    {
        for (HTREEITEM h = dlg.m_tree.GetRootItem(); h; h = dlg.m_tree.GetNextSiblingItem(h))
            if (dlg.m_tree.GetItemText(h) == strItem)
                dlg.m_tree.SelectItem(h);
    }
    // The index in m_rowKeys serves as the list row, which holds only while both have the same
    // length and order; -1 means the stock is absent.
    static int Row(CAddIndexDlg& dlg, const stockkey_t& key)
    {
        for (std::size_t i = 0; i < dlg.m_rowKeys.size(); ++i)
            if (IsSameStockKey(&dlg.m_rowKeys[i], key))
                return static_cast<int>(i);
        return -1;
    }
    // Sends the dialog the notification its list control would send. The call is synchronous, so
    // the structure may live on the stack.
    static void DoubleClick(CDialog& dlg, UINT nList, int nRow)
    {
        NMITEMACTIVATE nm{};
        nm.hdr.hwndFrom = dlg.GetDlgItem(static_cast<int>(nList))->GetSafeHwnd();
        nm.hdr.idFrom = nList;
        nm.hdr.code = NM_DBLCLK;
        nm.iItem = nRow;
        dlg.SendMessage(WM_NOTIFY, nList, reinterpret_cast<LPARAM>(&nm));
    }

    // Declared ahead of m_log, which takes its address and must be destroyed first.
    CSimDataRequest m_market{3};
    CKLineRequestLog m_log{&m_market};
    CWnd m_parent;
    CKLineItem* m_pItem = nullptr;
};

TEST_F(StockPickDlgsTest, TheTreeNamesTheRelatedStocksOrTheIndexTrend)
{
    const struct {
        stockkey_t key;
        std::vector<CString> texts;
    } cases[] = {
        {Key(MARKET_SHSE, "000001"), {L"大盘指数", L"自选股", L"个股走势", L"板块指数"}},
        {Sh600000(), {L"大盘指数", L"自选股", L"关联个股", L"板块指数"}},
    };
    for (const auto& c : cases) {
        Open(c.key);
        Run<CAddIndexDlg>(ID_KLINE_OVERLAY_ADD, IDD_ADDINDEX, [&](CAddIndexDlg& dlg) {
            EXPECT_EQ(TreeTexts(dlg), c.texts);
            return IDOK;
        });
        EXPECT_FALSE(m_pItem->m_graph.m_bOverlay); // closed without a pick
        // Open cleared the log, so an empty one shows that building the tree and closing the
        // dialog requested nothing.
        EXPECT_EQ(m_log.Calls(), std::vector<std::string>{});
    }
}

TEST_F(StockPickDlgsTest, TheOverlayPickerLaysSz000001OverSh600000)
{
    m_market.AddSelfSelectStk("600036", MARKET_SHSE);
    m_market.AddSelfSelectStk("000001", MARKET_SZSE);
    Open(Sh600000());
    Run<CAddIndexDlg>(ID_KLINE_OVERLAY_ADD, IDD_ADDINDEX, [&](CAddIndexDlg& dlg) {
        Choose(dlg, L"大盘指数");
        EXPECT_GT(dlg.m_list.GetItemCount(), 1);
        Choose(dlg, L"自选股");
        EXPECT_EQ(dlg.m_list.GetItemCount(), static_cast<int>(dlg.m_rowKeys.size()));
        // The code 000001 occurs in both markets, so the row is looked up by market and code
        // together.
        const int nRow = Row(dlg, Key(MARKET_SZSE, "000001"));
        EXPECT_GE(nRow, 0);
        DoubleClick(dlg, IDC_ADDINDEX_LIST, nRow);
        return plat::kModalNoAnswer; // the double click closed it
    });
    stockkey_t overlay{};
    m_pItem->m_graph.GetOverlayKey(&overlay);
    EXPECT_EQ(KeyText(overlay), "SZSE000001");
    // Exactly one day request, for the overlay: the chart's own stock is not loaded again.
    EXPECT_EQ(m_log.CallsOf("RequestKDataDay"), std::vector<std::string>{"RequestKDataDay SZSE000001 20240315 0 0"});
    // Its bars arrive and are drawn beside the chart's own.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return m_pItem->m_graph.m_stockOverlay.GetKDataDay().GetSize() > 0; }));
}

TEST_F(StockPickDlgsTest, SectorButtonsAreTenAtMostAndEveryOneFillsTheList)
{
    Open(Sh600000());
    Run<CAddIndexDlg>(ID_KLINE_OVERLAY_ADD, IDD_ADDINDEX, [&](CAddIndexDlg& dlg) {
        for (int nBuild = 0; nBuild < 2; ++nBuild) { // a second build replaces the first one's buttons
            // Selecting a node that is already selected brings no change notification, so another
            // node is chosen in between to force the second build.
            Choose(dlg, L"自选股");
            Choose(dlg, L"板块指数");
        }
        int nButtons = 0;
        for (auto& p : dlg.m_sectorButtons)
            nButtons += p && p->GetSafeHwnd() ? 1 : 0;
        EXPECT_GT(nButtons, 0);
        EXPECT_LE(nButtons, 10);
        int nChildren = 0;
        // Counts the real child windows by their ids, 20000 to 20009, because a button left from
        // the first build would no longer show in m_sectorButtons.
        for (HWND h = ::GetWindow(dlg.GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            const int nId = ::GetDlgCtrlID(h);
            nChildren += nId >= 20000 && nId < 20010 ? 1 : 0;
        }
        EXPECT_EQ(nChildren, nButtons); // the first build's buttons are gone
        // The last button fills the list with its sector's stocks.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SECTOR_BUTTON_FIRST + nButtons - 1, BN_CLICKED), 0);
        EXPECT_GT(dlg.m_list.GetItemCount(), 0) << nButtons;
        return 0;
    });
}

TEST_F(StockPickDlgsTest, TheSectorsDialogPairsTheStocksSectorsWithTheClasses)
{
    Open(Sh600000());
    Run<CBlockDlg>(ID_KLINE_SECTORS, IDD_BLOCK, [&](CBlockDlg& dlg) {
        CString strTitle;
        dlg.GetWindowText(strTitle);
        // The compared tail is 12 characters: 8 for the code in brackets and 4 for the words after
        // it. Whatever precedes it in the title is left unchecked.
        EXPECT_EQ(strTitle.Right(12), CString(L"(600000)所属板块"));
        EXPECT_GT(dlg.m_list.GetItemCount(), 0);
        EXPECT_FALSE(dlg.m_list.GetItemText(0, 1).IsEmpty());
        return 0;
    });
}

} // namespace
