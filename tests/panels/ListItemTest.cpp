// The stock list against a small host of its own: the server's order applied in place (also when
// the answer names stocks the list lacks or ranks that do not exist), going to a stock, the
// trees it holds, packets whose counts overstate their bytes, the header commands, the keyboard,
// the category popups, and reading member texts and names.
#include "core/CategoryIds.h"
#include "core/DataRequest.h"
#include "core/HostInterfaces.h"
#include "core/Panel.h"
#include "core/StockProfile.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "panels/ListCodeText.h"
#include "panels/ListItem.h"
#include "panels/RankingCategories.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/base/textcodec.h"
#include "platform/wnd/Composition.h"
#include "platform/wnd/Input.h"
#include "platform/wnd/ModalHook.h"
#include "tests/panels/ListFakes.h"
#include "tests/support/RecordingDataRequest.h"
#include "tests/support/ScriptedHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using listfakes::CTree;
using listfakes::Members;
using listfakes::SortAnswer;
using testsupport::PumpUntil;

// A panel that keeps the stock its list gives it; it deletes itself with its window.
class CHoldingPanel : public CPanel {
public:
    void SetViewId(int nViewId) override { m_nViewId = nViewId; }
    void OnViewCommand(viewcmd_t*) override {}
    void OnDraw(CDC*) override {}
};

// Holds a popup window, a panel in it and a tree of two categories. A test changes the tree or
// request object as needed, calls Open, feeds packets through m_request and reads the result from
// the grid or the recorded calls.
class ListItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept so that tests can replace the member text. The tree stores nodes in a deque, so
        // this address survives later Adds.
        m_all = &m_tree.Add(nullptr, CATEGORY_HS_A, L"沪深A股", Members(5));
        // Stocks 600100 to 600102, none of them in the first category.
        m_tree.Add(nullptr, 110002, L"上证A股", Members(3, 600100));
        m_request.SetCategory(1, &m_tree);
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
        m_pPanel = new CHoldingPanel;
        ASSERT_TRUE(m_pPanel->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &m_top, 1));
    }
    // The list deletes itself with its window, so a test that destroys it early must set m_pList
    // to null, or the check here would read a deleted object.
    void TearDown() override
    {
        if (m_pList && ::IsWindow(m_pList->GetSafeHwnd()))
            m_pList->DestroyWindow();
        if (::IsWindow(m_pPanel->GetSafeHwnd()))
            m_pPanel->DestroyWindow();
        m_top.DestroyWindow();
        // Some tests step the clock by hand; later tests need real time back.
        plat::SetClock(plat::ClockMode::Real);
    }
    // Request object and kind are set before Create, which loads the category. The fixture
    // remembers one list, so a test that opens a second must destroy the first.
    CListItem& Open(int nListType, CRect rc = CRect(0, 0, 600, 400))
    {
        m_pList = static_cast<CListItem*>(RUNTIME_CLASS(CListItem)->CreateObject());
        m_pList->m_pDataRequest = &m_request;
        m_pList->SetListKind(nListType);
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
        EXPECT_TRUE(m_pList->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, m_pPanel, 330));
        return *m_pList;
    }
    // Reads the codes through the row links stored as item data of column 0. Row 0 is the header,
    // so element i belongs to grid row i + 1. Each call also checks that a link's row number is
    // the row it was found in; a row without a link reads as "?".
    std::vector<std::string> Codes()
    {
        std::vector<std::string> codes;
        for (int r = 1; r < m_pList->m_Grid.GetRowCount(); ++r) {
            const auto* pLink = reinterpret_cast<const rowlink_t*>(m_pList->m_Grid.GetItemData(r, 0));
            codes.push_back(pLink && pLink->pRow ? pLink->pRow->m_report.m_szCode : "?");
            EXPECT_TRUE(pLink && pLink->nGridRow == r) << "row " << r;
        }
        return codes;
    }
    // Takes category and item from the open list, so the answer fits it unless the caller passes
    // another direction. It may name fewer stocks than there are rows.
    void Answer(const std::vector<std::string>& codes, int nOrder = 1)
    {
        std::vector<sortresult_t> records = SortAnswer(codes, m_pList->m_nCategoryId, m_pList->ReportItem, nOrder);
        quote_packet_t packet = listfakes::MakePacket(PK_SORT_RESULT, records);
        m_request.Deliver(&packet);
    }

    // The server orders asked for, and the key counts of the subscriptions, in order.
    std::vector<testsupport::RequestCall> Sorts() const
    {
        std::vector<testsupport::RequestCall> sorts;
        // Calls keep their recorded order, so back() is the latest request. They are copies and
        // stay valid when more calls are recorded.
        for (const testsupport::RequestCall& call : m_request.Requests())
            if (call.strName == "RequestSort" || call.strName == "RequestSortEx")
                sorts.push_back(call);
        return sorts;
    }
    std::vector<int> Subscribed() const
    {
        std::vector<int> counts;
        // Three kinds of call subscribe; what counts here is how many keys each one names,
        // whichever it is.
        for (const testsupport::RequestCall& call : m_request.Requests())
            if (call.strName == "Subscribe" || call.strName == "SubscribeFields" || call.strName == "SubscribeFundFlowList")
                counts.push_back(call.nCount);
        return counts;
    }

    CTree m_tree;
    listfakes::CNode* m_all = nullptr;
    testsupport::CRecordingDataRequest m_request;
    CWnd m_top;
    CHoldingPanel* m_pPanel = nullptr;
    CListItem* m_pList = nullptr; // deletes itself with its window
};

// Six grid rows are the header and five stocks. The request asks for item 6 in direction 1 and all
// five places, and the list goes on waiting because no answer is delivered.
TEST_F(ListItemTest, OpensOnAllASharesAndAsksTheServerForItsOrder)
{
    CListItem& list = Open(1);
    EXPECT_EQ(list.m_nCategoryId, CATEGORY_HS_A);
    EXPECT_EQ(GetStockProfile()->m_nCurCategory, CATEGORY_HS_A);
    EXPECT_EQ(list.m_Grid.GetRowCount(), 6);
    EXPECT_EQ(list.GetSortColumnId(), 6);
    ASSERT_FALSE(Sorts().empty());
    // Copied, because Sorts returns a temporary vector.
    const testsupport::RequestCall sort = Sorts().back();
    EXPECT_EQ(sort.nCategory, CATEGORY_HS_A);
    EXPECT_EQ(sort.nOrder, 1);
    EXPECT_EQ(sort.nCount, 5);
    EXPECT_TRUE(list.m_bSortPending);
}

// The host's tables of one stock, 600000: its finance, rating and code-table entries.
struct OneStockTables {
    OneStockTables()
    {
        // Seven bytes take in the terminator.
        std::memcpy(finance.m_szCode, "600000", 7);
        finance.m_fEps = 1.25f;
        std::memcpy(rating.m_szCode, "600000", 7);
        rating.m_nRatingStars = 4;
        code.m_strCode = "600000";
        code.m_strName = "PFYH";
    }
    // The market is not looked at, and a null code belongs to no stock.
    static bool Ours(const char* szCode) { return szCode && std::strcmp(szCode, "600000") == 0; }

    struct CFinance final : IFinanceTable {
        explicit CFinance(const OneStockTables* pOwner) : p(pOwner) {}
        const OneStockTables* p;
        const stockfinance_t* FindByCode(const char* szCode, DWORD) override { return Ours(szCode) ? &p->finance : nullptr; }
        const stockfinance_t* Find(stockkey_t key) override { return Ours(key.m_szCode) ? &p->finance : nullptr; }
    };
    struct CRatings final : IRatingTable {
        explicit CRatings(const OneStockTables* pOwner) : p(pOwner) {}
        const OneStockTables* p;
        const stockrating_t* Find(stockkey_t key) override { return Ours(key.m_szCode) ? &p->rating : nullptr; }
    };
    struct CCodes final : IStkCodeTable {
        explicit CCodes(const OneStockTables* pOwner) : p(pOwner) {}
        const OneStockTables* p;
        const stkcode_t* Find(const char* szCode, DWORD) override { return Ours(szCode) ? &p->code : nullptr; }
        const stkcode_t* FindByKey(stockkey_t key) override { return Ours(key.m_szCode) ? &p->code : nullptr; }
    };

    stockfinance_t finance{};
    stockrating_t rating{};
    stkcode_t code;
    // The three tables point back at the object that holds them. A copy of the whole would still
    // answer from the original, so it is used in place.
    CFinance finances{this};
    CRatings ratings{this};
    CCodes codes{this};
};

// A code list may name a stock twice: the list shows it once, in its first place, with what the
// host's tables hold of it, as a stock named once.
TEST_F(ListItemTest, AStockNamedTwiceInTheCodeListShowsOnceWithItsTablesData)
{
    OneStockTables tables;
    m_request.SetFinanceTable(&tables.finances);
    m_request.SetRatingTable(&tables.ratings);
    m_request.SetCodeTable(&tables.codes);
    // The repeat stands last, behind another stock, so the expected order tells whether the first
    // place was kept.
    m_all->m_strMembers = "SH600000\nSZ000001\nSH600000";
    CListItem& list = Open(1);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"600000", "000001"}));
    for (int r = 1; r < list.m_Grid.GetRowCount(); ++r) {
        const auto* pLink = reinterpret_cast<const rowlink_t*>(list.m_Grid.GetItemData(r, 0));
        ASSERT_TRUE(pLink && pLink->pRow);
        const stock_row_t& row = *pLink->pRow;
        // 000001 is in none of the tables. Its fields must stay zero or empty, which shows that
        // one stock's data does not spill into its neighbour's row.
        const bool bOurs = std::strcmp(row.m_report.m_szCode, "600000") == 0;
        SCOPED_TRACE(row.m_report.m_szCode);
        EXPECT_EQ(row.m_finance.m_fEps, bOurs ? 1.25f : 0.0f);
        EXPECT_EQ(row.m_rating.m_nRatingStars, bOurs ? 4 : 0);
        EXPECT_EQ(row.m_code.m_strName, bOurs ? "PFYH" : "");
        // The quote's name is filled from the code table, as no quote has been delivered.
        EXPECT_STREQ(row.m_report.m_szName, bOurs ? "PFYH" : "");
    }
    list.DestroyWindow(); // before its tables go
    m_pList = nullptr;
    // The request object belongs to the fixture and outlives the local tables, so its pointers to
    // them are cleared.
    m_request.SetFinanceTable(nullptr);
    m_request.SetRatingTable(nullptr);
    m_request.SetCodeTable(nullptr);
}

// An answer counts only if its direction is the list's and it has no more records than the list
// has rows. Otherwise rows and wait flag stay as they were.
TEST_F(ListItemTest, TheServerOrderMovesRowsInPlace)
{
    struct Case {
        const char* what;
        std::vector<std::string> answer;
        int nOrder;
        std::vector<std::string> rows;
        bool bPendingAfter;
    };
    // Rows move by trading places. In the second case 600003 swaps with 600000, giving 3, 1, 2, 0,
    // 4; 699999 is absent, so 600001 takes the second place, where it already stands. Shifting the
    // rows down instead would end in 3, 1, 0, 2, 4.
    const std::vector<Case> cases = {
        {"a whole order", {"600002", "600000", "600004", "600001", "600003"}, 1,
         {"600002", "600000", "600004", "600001", "600003"}, false},
        {"a stock the list lacks moves the later ranks up", {"600003", "699999", "600001"}, 1,
         {"600003", "600001", "600002", "600000", "600004"}, false},
        {"a rank past the last row is skipped, the rest applies", {"600004", "600003", "600002", "600001", "600000"}, 1,
         {"600004", "600003", "600002", "600001", "600000"}, false}, // 600003's rank is made 9 below
        {"the other direction is not this list's answer", {"600004", "600003"}, 0,
         {"600000", "600001", "600002", "600003", "600004"}, true},
        {"more records than rows is no answer for this list",
         {"600004", "600003", "600002", "600001", "600000", "600005"}, 1,
         {"600000", "600001", "600002", "600003", "600004"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListItem& list = Open(1);
        std::vector<sortresult_t> records = SortAnswer(c.answer, list.m_nCategoryId, list.ReportItem, c.nOrder);
        // Chosen by the case's text, so its wording must keep this phrase. 600004 swaps with
        // 600000, giving 4, 1, 2, 3, 0; 600003 is skipped; 600002 is in place; 600001 swaps with
        // 600003, giving 4, 3, 2, 1, 0. Here the later ranks are not moved up, unlike after a
        // stock the list lacks.
        if (std::string(c.what).find("past the last") != std::string::npos)
            records[1].m_nPosition = 9; // 600003 at a rank that does not exist
        quote_packet_t packet = listfakes::MakePacket(PK_SORT_RESULT, records);
        m_request.Deliver(&packet);
        EXPECT_EQ(Codes(), c.rows);
        EXPECT_EQ(list.m_bSortPending, c.bPendingAfter ? TRUE : FALSE);
        // The number column follows the rows.
        EXPECT_EQ(list.m_Grid.GetItemText(1, 0), CString(L"1"));
        EXPECT_EQ(list.m_Grid.GetItemText(5, 0), CString(L"5"));
        // The next case opens its own list, and the fixture can hold just one.
        list.DestroyWindow();
        m_pList = nullptr;
    }
}

// While the server's order is outstanding, rows may still move, so a request to go to a stock is
// kept until the order is settled.
TEST_F(ListItemTest, AParkedGoToRunsOnceTheOrderIsSettled)
{
    // At 120 pixels high the list cannot show 40 rows, so reaching 600030 takes a real scroll.
    CListItem& list = Open(1, CRect(0, 0, 600, 120));
    m_all->m_strMembers = Members(40);
    // The changed member text takes effect when the category is loaded again, and that leaves an
    // order outstanding.
    list.LoadCategory(m_all);
    ASSERT_TRUE(list.m_bSortPending);
    const stockkey_t key = MakeStockKey(MARKET_SHSE, "600030");
    list.GoToStockCode(key);
    EXPECT_TRUE(list.m_bGotoPending);
    // The user sorts by a column the server does not rank: nothing is outstanding any more.
    list.SetSortColumnById(2);
    list.RequestSort();
    EXPECT_FALSE(list.m_bSortPending);
    EXPECT_FALSE(list.m_bGotoPending);
    // The kept request ran inside RequestSort. The row is looked up by its code, since the local
    // sort decides where the stock stands.
    const int nRow = list.m_Grid.GetFocusCell().row;
    ASSERT_GT(nRow, 0);
    EXPECT_EQ(Codes()[static_cast<std::size_t>(nRow - 1)], "600030");
    EXPECT_TRUE(list.m_Grid.IsCellShown(nRow, 0));
}

TEST_F(ListItemTest, GoingToTheLastOfFiveThousandRowsShowsIt)
{
    m_all->m_strMembers = Members(5000);
    CListItem& list = Open(1);
    // One record is enough to end the wait. 600000 already stands first, so no row moves.
    Answer({"600000"}); // settles the pending order
    ASSERT_FALSE(list.m_bSortPending);
    list.GoToStockCode(MakeStockKey(MARKET_SHSE, "604990"));
    const int nRow = list.m_Grid.GetFocusCell().row;
    // The focus must agree with the list's own lookup; the scroll position is printed when the row
    // is not in view.
    ASSERT_EQ(nRow, list.FindGridRow(MakeStockKey(MARKET_SHSE, "604990")));
    EXPECT_TRUE(list.m_Grid.IsCellShown(nRow, 0)) << list.m_Grid.GetScrollPosition(SB_VERT);
}

// CTree::Release counts calls and deletes nothing, so the test can see exactly when the list gives
// up a tree. Both trees are locals, so the list has to be gone before they are.
TEST_F(ListItemTest, ATreeGivenUpIsReleased)
{
    CTree first, second;
    first.Add(nullptr, 500001, L"银行", Members(2));
    second.Add(nullptr, 500002, L"证券", Members(2, 600500));
    m_request.SetStockCategories(&first);
    CListItem& list = Open(12);
    // Finds the category whose members include the stock: 600000 is in the first tree's 500001,
    // 600500 in the second tree's 500002.
    list.ShowBlock(MakeStockKey(MARKET_SHSE, "600000"));
    EXPECT_EQ(list.m_nCategoryId, 500001);
    m_request.SetStockCategories(&second);
    // The list takes the new tree at this call and releases the old one, once. The tree in use is
    // released when the window is destroyed.
    list.ShowBlock(MakeStockKey(MARKET_SHSE, "600500"));
    EXPECT_EQ(list.m_nCategoryId, 500002);
    EXPECT_EQ(first.m_nReleased, 1);
    EXPECT_EQ(second.m_nReleased, 0);
    list.DestroyWindow();
    m_pList = nullptr;
    EXPECT_EQ(second.m_nReleased, 1);
}

// The bytes delivered, not the stated count, must limit the reading. One whole record is there and
// has to be applied; going by the count would read 999 records past the buffer.
TEST_F(ListItemTest, QuoteFieldsBeyondThePacketAreNotRead)
{
    CListItem& list = Open(2);
    // A head that claims 1000 records in front of the bytes of one.
    std::vector<BYTE> bytes(sizeof(report_fields_head_t) + sizeof(report_t));
    report_fields_head_t head{0xFFFFFFFFu, 1000};
    report_t quote{};
    quote.m_dwMarket = MARKET_SHSE;
    std::strcpy(quote.m_szCode, "600001");
    quote.m_fPrice = 12.5f;
    // The head and the record are copied in as bytes, one directly behind the other.
    std::memcpy(bytes.data(), &head, sizeof head);
    std::memcpy(bytes.data() + sizeof head, &quote, sizeof quote);
    quote_packet_t packet{};
    packet.m_nType = PK_REPORT_FIELDS;
    packet.m_nCount = 1000;
    packet.m_pData = bytes.data();
    // The true length, which contradicts both counts of 1000.
    packet.m_nDataLen = bytes.size();
    m_request.Deliver(&packet);
    stock_row_t row;
    ASSERT_TRUE(list.m_StockList.Find(MakeStockKey(MARKET_SHSE, "600001"), &row, nullptr));
    EXPECT_FLOAT_EQ(row.m_report.m_fPrice, 12.5f);
}

// Column 0's cells carry the row links, so deleting it would cut the rows from their stocks.
// Deleting another column must leave those links alone.
TEST_F(ListItemTest, TheFirstColumnHoldsTheRowsAndIsNeverDeleted)
{
    CListItem& list = Open(1);
    const int nCols = list.m_Grid.GetColumnCount();
    // The delete command works on the column under the remembered menu point, kept in screen
    // coordinates. Setting it to the middle of a header cell stands in for a right click there.
    const auto pressHeader = [&](int nCol) {
        CRect rc;
        list.m_Grid.GetCellRect(0, nCol, &rc);
        CPoint pt = rc.CenterPoint();
        list.m_Grid.ClientToScreen(&pt);
        list.m_ptHeaderMenu = pt;
    };
    pressHeader(0);
    list.SendMessage(WM_COMMAND, ID_LIST_DELETE_COLUMN, 0);
    EXPECT_EQ(list.m_Grid.GetColumnCount(), nCols);
    // The header cell's item data is the column's id; id 1 shows that the first column is still in
    // its place.
    EXPECT_EQ(list.m_Grid.GetItemData(0, 0), 1);
    pressHeader(4);
    list.SendMessage(WM_COMMAND, ID_LIST_DELETE_COLUMN, 0);
    EXPECT_EQ(list.m_Grid.GetColumnCount(), nCols - 1);
    EXPECT_NE(list.m_Grid.GetItemData(1, 0), 0);
}

// A key message also has an lParam, and this one is filled with a point in row 4. The list must go
// by the focused row 2.
TEST_F(ListItemTest, EnterOpensTheRowTheKeyboardIsOn)
{
    CListItem& list = Open(1);
    list.m_Grid.SelectRowSpan(CCellID(2, 0));
    list.m_Grid.MoveFocusCell(2, 0);
    // The mouse pointer rests over row 4 while Enter is pressed.
    CRect rc;
    list.m_Grid.GetCellRect(4, 1, &rc);
    MSG msg{list.m_Grid.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y), 0, {}};
    // Called directly, without a message loop, so the panel has its stock when this returns.
    list.PreTranslateMessage(&msg);
    stockkey_t key{};
    ASSERT_TRUE(m_pPanel->GetStockKey(&key));
    // Element 1 is grid row 2.
    EXPECT_EQ(std::string(key.m_szCode), Codes()[1]);
}

TEST_F(ListItemTest, AGroupTabOffersEveryOneOfItsCategories)
{
    CTree tree;
    // The reference stays valid through the 600 Adds below because the deque does not move its
    // nodes.
    auto& group = tree.Add(nullptr, 9701, L"行业板块");
    for (int i = 0; i < 600; ++i)
        tree.Add(&group, 500000 + i, L"板块" + std::to_wstring(i), Members(1, 600000 + i));
    auto& plain = tree.Add(nullptr, 990001, L"指数", Members(2));
    (void)plain;
    // Kind 14 reads its categories from source 3.
    m_request.SetCategory(3, &tree);
    CListItem& list = Open(14);
    ASSERT_EQ(list.m_TabCtrl.GetItemCount(), 2);
    int nItems = 0;
    // Answers the popup in place of a user: it notes the number of entries and returns the command
    // of the last one. Other modal requests get 0. The hook lasts until the end of the test.
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        if (r.kind != plat::ModalKind::PopupMenu)
            return 0;
        nItems = static_cast<int>(CMenu::FromHandle(r.hMenu)->GetMenuItemCount());
        return static_cast<int>(ID_LIST_CATEGORY_FIRST + 599);
    });
    list.SelectTab(0);
    // Waits up to two seconds for the choice to take effect. Commands count from
    // ID_LIST_CATEGORY_FIRST, so 599 leads to category 500599.
    PumpUntil([&] { return list.m_nCategoryId == 500599; }, 2000);
    EXPECT_EQ(nItems, 600);
    EXPECT_EQ(list.m_nCategoryId, 500599);
    EXPECT_EQ(list.m_nCheckedCmd, static_cast<int>(ID_LIST_CATEGORY_FIRST + 599));
    list.DestroyWindow(); // before its tree goes
    m_pList = nullptr;
}

// The profile is shared and outlives a list, so it must not go on pointing at the grid of a
// destroyed one.
TEST_F(ListItemTest, TheProfileForgetsTheGridOfADestroyedList)
{
    CListItem& list = Open(1);
    EXPECT_EQ(GetStockProfile()->m_pLastListGrid.Get(), &list.m_Grid);
    list.DestroyWindow();
    m_pList = nullptr;
    EXPECT_EQ(GetStockProfile()->m_pLastListGrid.Get(), nullptr);
}

// Its rows come from the answer: 600000 to 600009 are not among the category's members 600100 to
// 600102, yet all ten must show. An ordinary list leaves out stocks it lacks.
TEST_F(ListItemTest, ATopTenListShowsTheServersTenInItsOrder)
{
    CListItem& list = Open(16);
    EXPECT_TRUE(list.IsTopList());
    EXPECT_EQ(list.m_nCategoryId, 110002);
    if (list.GetSortColumnId() != 6)
        GTEST_SKIP() << "the top-ten column set has no change column";
    ASSERT_FALSE(Sorts().empty());
    EXPECT_EQ(Sorts().back().nCategory, 110002);
    EXPECT_EQ(Sorts().back().nCount, 10);
    const std::vector<std::string> ten = {"600009", "600003", "600007", "600001", "600005",
                                          "600000", "600002", "600004", "600006", "600008"};
    Answer(ten);
    EXPECT_EQ(Codes(), ten);
    EXPECT_FALSE(list.m_bSortPending);
    // A quote never re-orders a top-ten list.
    const std::size_t nSorts = Sorts().size();
    std::vector<report_t> quotes(1);
    quotes[0].m_dwMarket = MARKET_SHSE;
    std::strcpy(quotes[0].m_szCode, "600008");
    quotes[0].m_fPrice = 99.0f;
    quote_packet_t packet = listfakes::MakePacket(PK_REPORT, quotes);
    m_request.Deliver(&packet);
    // Neither a new request nor a moved row, although 600008 now has a far higher price.
    EXPECT_EQ(Sorts().size(), nSorts);
    EXPECT_EQ(Codes(), ten);
}

// A marked row of a top-ten list keeps its mark on its stock through the refresh's new ten.
TEST_F(ListItemTest, ATopTenMarkFollowsItsStockThroughTheNextTen)
{
    CListItem& list = Open(16);
    if (list.GetSortColumnId() != 6)
        GTEST_SKIP() << "the top-ten column set has no change column";
    Answer({"600009", "600003", "600007", "600001", "600005", "600000", "600002", "600004", "600006", "600008"});
    CRect rc;
    ASSERT_TRUE(list.m_Grid.GetCellRect(3, 1, &rc));
    CPoint pt = rc.CenterPoint();
    list.m_Grid.ClientToScreen(&pt);
    // Mouse input enters at the top window, so the point goes from grid to screen to top window.
    m_top.ScreenToClient(&pt);
    plat::SendMouseInput(m_top.GetSafeHwnd(), plat::MouseAction::Down, plat::MouseButton::Left, pt);
    plat::SendMouseInput(m_top.GetSafeHwnd(), plat::MouseAction::Up, plat::MouseButton::Left, pt);
    ASSERT_EQ(list.m_Grid.GetFocusCell().row, 3);
    ASSERT_EQ(Codes()[2], "600007");

    list.RequestSort(); // the refresh of the session
    Answer({"600003", "600009", "600001", "600005", "600000", "600002", "600004", "600006", "600007", "600008"});
    // 600007 was third and is now ninth. Focus and selection must both be on row 9, and row 3 must
    // have lost its mark.
    EXPECT_EQ(list.m_Grid.GetFocusCell().row, 9);
    EXPECT_TRUE(list.m_Grid.GetItemState(9, 1) & GCS_SELECTED);
    EXPECT_FALSE(list.m_Grid.GetItemState(3, 1) & GCS_SELECTED);
    EXPECT_EQ(Codes()[8], "600007");

    // A stock that left the ten takes its mark with it.
    list.RequestSort();
    // 600010 takes the place of 600007, so no row may be marked, not even the one where the mark
    // stood.
    Answer({"600003", "600009", "600001", "600005", "600000", "600002", "600004", "600006", "600010", "600008"});
    for (int r = 1; r < list.m_Grid.GetRowCount(); ++r)
        EXPECT_FALSE(list.m_Grid.GetItemState(r, 1) & GCS_SELECTED) << r;
}

// In a narrow list the category tabs keep left of a horizontal bar that can still be used, and
// their buttons page them, so that the last tab can be chosen; each caption stays on its tab.
TEST_F(ListItemTest, ANarrowListPagesItsTabsAndKeepsItsBar)
{
    const wchar_t* const names[] = {L"上证B股", L"深证A股", L"深证B股", L"上证债券", L"深证债券", L"上证基金",
                                    L"深证基金", L"中小企业", L"创业板", L"板块指数"};
    // Ten more categories beside the fixture's two make more tabs than 420 pixels can show.
    int nId = 120001;
    for (const wchar_t* szName : names)
        m_tree.Add(nullptr, nId++, szName, Members(2, 600200));
    CListItem& list = Open(1, CRect(0, 0, 420, 300));
    ASSERT_GT(list.m_TabCtrl.GetItemCount(), 10);
    list.UpdateWindow();
    CRect rcTabs, rcBar;
    list.m_TabCtrl.GetWindowRect(&rcTabs);
    list.m_HScroll.GetWindowRect(&rcBar);
    EXPECT_LE(rcTabs.right, rcBar.left + 1) << "the strip ends where the bar begins";
    EXPECT_GE(rcBar.Width(), 32) << "the bar keeps its two arrows";
    ASSERT_NE(list.m_TabCtrl.GetNextButtonState(), 0) << "the strip pages with its buttons";

    // Takes a point in the tab strip's coordinates and clicks there through the top window.
    const auto press = [&](CPoint pt) {
        list.m_TabCtrl.ClientToScreen(&pt);
        m_top.ScreenToClient(&pt);
        plat::SendMouseInput(m_top.GetSafeHwnd(), plat::MouseAction::Down, plat::MouseButton::Left, pt);
        plat::SendMouseInput(m_top.GetSafeHwnd(), plat::MouseAction::Up, plat::MouseButton::Left, pt);
    };
    CRect rcClient;
    list.m_TabCtrl.GetClientRect(&rcClient);
    CPoint ptNext(-1, -1);
    // Finds the paging button by asking the strip for each pixel along its middle line, so the
    // test does not depend on the button's place or size.
    for (int x = rcClient.left; x < rcClient.right && ptNext.x < 0; ++x)
        if (list.m_TabCtrl.HitTest(CPoint(x, rcClient.CenterPoint().y)) == TABHIT_NEXT)
            ptNext = CPoint(x, rcClient.CenterPoint().y);
    ASSERT_GE(ptNext.x, 0);
    const int nLast = list.m_TabCtrl.GetItemCount() - 1;
    // An empty text rectangle counts as not shown, and so does a caption that runs past the
    // strip's right edge.
    const auto lastShown = [&] {
        const CCustomTabCtrlItem* pItem = list.m_TabCtrl.GetItem(nLast);
        return pItem && !pItem->m_rectText.IsRectEmpty() && pItem->m_rectText.right <= rcClient.right;
    };
    // The limit of 20 presses ends the loop even if paging stops short of the last tab.
    for (int i = 0; i < 20 && !lastShown(); ++i)
        press(ptNext);
    ASSERT_TRUE(lastShown());
    press(list.m_TabCtrl.GetItem(nLast)->m_rectText.CenterPoint());
    EXPECT_EQ(list.m_nCurTab, nLast);
    // Tab i opens entry i of m_arrTabCategory.
    EXPECT_EQ(list.m_nCategoryId, list.m_arrTabCategory[static_cast<std::size_t>(nLast)]);

    // The list repaints (as it does once the category came) and every tab the strip shows whole
    // still has its caption on it: a click on the caption chooses that tab.
    int nCaptions = 0;
    const int y = rcClient.CenterPoint().y;
    for (int i = 0; i <= nLast; ++i) {
        // Painted anew for each tab, because the click of the previous turn may have scrolled the
        // strip. Hit range and caption are then read from the same layout.
        plat::RenderWindow(m_top.GetSafeHwnd());
        // Starting with left beyond right marks a tab that no pixel answers for.
        int nLeft = rcClient.right, nRight = -1; // where the strip answers for tab i
        for (int x = rcClient.left; x < rcClient.right; ++x)
            if (list.m_TabCtrl.HitTest(CPoint(x, y)) == i) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
            }
        const CCustomTabCtrlItem* pItem = list.m_TabCtrl.GetItem(i);
        ASSERT_NE(pItem, nullptr);
        if (nRight < nLeft || nRight >= rcClient.right - 1 || (pItem->m_bShape != TAB_SHAPE_FULL && pItem->m_bShape != TAB_SHAPE_FULL_COVERED))
            continue; // scrolled away, cut by the strip's end, or the narrow part before the first
        ++nCaptions;
        const std::string strName = plat::WideToUtf8(pItem->m_strText.GetString());
        const CPoint ptCaption = pItem->m_rectText.CenterPoint();
        EXPECT_TRUE(ptCaption.x >= nLeft && ptCaption.x <= nRight)
            << strName << " is drawn at " << ptCaption.x << ", its tab lies from " << nLeft << " to " << nRight;
        press(ptCaption);
        EXPECT_EQ(list.m_nCurTab, i) << "a click on the caption " << strName;
    }
    // Without a minimum the loop could skip every tab and still pass.
    EXPECT_GE(nCaptions, 3) << "the strip shows captions";
}

// Scrolls come at 0, 40 and 80 ms, each restarting the wait. After the loop the clock is at 120
// but only 40 past the last scroll, so nothing is sent. Another 100 makes 140, and exactly one
// subscription follows.
TEST_F(ListItemTest, ScrollingSubscribesOnceItHasRestedForATenthOfASecond)
{
    plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000);
    m_all->m_strMembers = Members(300);
    CListItem& list = Open(1);
    const std::size_t nBefore = Subscribed().size();
    for (int i = 0; i < 3; ++i) {
        list.SendMessage(WM_GRID_VSCROLLED, 0, 0);
        plat::StepClock(40);
        // A condition that stays false makes the pump run for its full time, so a due timer would
        // get its chance to fire.
        PumpUntil([] { return false; }, 5);
    }
    EXPECT_EQ(Subscribed().size(), nBefore);
    plat::StepClock(100);
    PumpUntil([&] { return Subscribed().size() > nBefore; }, 1000);
    EXPECT_EQ(Subscribed().size(), nBefore + 1);
    // The shown rows and a margin, not the whole category.
    EXPECT_LT(Subscribed().back(), 40);
}

// A list of the user's own stocks orders its rows itself: it sends no order request, subscribes
// all rows and sorts again when quotes arrive.
TEST_F(ListItemTest, OwnStocksSortLocallyAndFollowEveryQuote)
{
    CTree tree;
    auto& own = tree.Add(nullptr, CATEGORY_MY_STOCKS, L"自选股", Members(3));
    m_request.SetCategory(5, &tree);
    CListItem& list = Open(8);
    ASSERT_EQ(list.m_nCategoryId, CATEGORY_MY_STOCKS);
    EXPECT_FALSE(list.IsWindowedCategory());
    EXPECT_TRUE(Sorts().empty()); // never asks the server
    ASSERT_FALSE(Subscribed().empty());
    EXPECT_EQ(Subscribed().back(), 3); // every row
    list.SetSortColumnById(4);
    // A quote that makes the last stock the dearest moves it to the top (descending).
    std::vector<report_t> quotes(3);
    for (int i = 0; i < 3; ++i) {
        quotes[static_cast<std::size_t>(i)].m_dwMarket = MARKET_SHSE;
        // Six digits and the terminator take seven of the eight bytes allowed.
        std::snprintf(quotes[static_cast<std::size_t>(i)].m_szCode, 8, "%d", 600000 + i);
        quotes[static_cast<std::size_t>(i)].m_fPrice = 10.0f + static_cast<float>(i);
    }
    quote_packet_t packet = listfakes::MakePacket(PK_REPORT, quotes);
    m_request.Deliver(&packet);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"600002", "600001", "600000"}));
    quotes.resize(1);
    quotes[0].m_fPrice = 50.0f; // 600000
    // The packet stores count, length and pointer from when it was made, so it is built again
    // after the vector shrinks.
    packet = listfakes::MakePacket(PK_REPORT, quotes);
    m_request.Deliver(&packet);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"600000", "600002", "600001"}));
    // Hidden, the list drops what comes.
    list.ShowWindow(SW_HIDE);
    // Had this price been taken, 600000 would have dropped to the last row.
    quotes[0].m_fPrice = 1.0f;
    packet = listfakes::MakePacket(PK_REPORT, quotes);
    m_request.Deliver(&packet);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"600000", "600002", "600001"}));
    (void)own;
    list.DestroyWindow(); // before its tree goes
    m_pList = nullptr;
}

// The list opens with an order outstanding. Asking to sort by column 0, the number column, sends
// nothing and also ends that wait.
TEST_F(ListItemTest, KindsOutsideTheTableChangeNothingAndTheNumberColumnNeverSorts)
{
    CListItem& list = Open(1);
    // Values below, above and at zero; kind and category source must both stay those of kind 1.
    for (int nKind : {0, 20, -3}) {
        list.SetListKind(nKind);
        EXPECT_EQ(list.ListType, 1) << nKind;
        EXPECT_EQ(list.m_nCategorySource, 1) << nKind;
    }
    ASSERT_EQ(list.m_Grid.GetItemData(0, 0), 1);
    const std::size_t nSorts = Sorts().size();
    list.nColSort = 0;
    list.RequestSort();
    EXPECT_EQ(Sorts().size(), nSorts);
    EXPECT_FALSE(list.m_bSortPending);
}

TEST_F(ListItemTest, ColumnsTakeTheirWidthsAndTheGridLeavesRoomForTheTabs)
{
    // A reference into the shared profile. The set is saved, replaced for this test and put back,
    // so that later lists find their usual columns.
    CSPDWordArray& set = GetStockProfile()->GetColumnSet(19);
    CSPDWordArray saved;
    saved.Copy(set);
    set.RemoveAll();
    for (DWORD id : {1u, 2u, 3u, 7u, 53u, 120u, 121u})
        set.Add(id);
    CListItem& list = Open(19);
    // One width for each id above, in the same order: id 1 takes 45, id 53 takes 130, id 120 takes
    // 260.
    const int widths[] = {45, 70, 90, 75, 130, 260, 80};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(list.m_Grid.GetColumnWidth(c), widths[c]) << c;
    set.Copy(saved);
    // Without a tree there are no tabs: the grid is only 2 pixels shorter than the list.
    CRect rcList, rcGrid;
    list.GetClientRect(&rcList);
    list.m_Grid.GetWindowRect(&rcGrid);
    EXPECT_EQ(rcGrid.Height(), rcList.Height() - 2);
    list.DestroyWindow();
    m_pList = nullptr;
    // A market list with its tabs: 20 pixels for them, and 55 more before the horizontal bar.
    CListItem& market = Open(1);
    market.GetClientRect(&rcList);
    market.m_Grid.GetWindowRect(&rcGrid);
    EXPECT_EQ(rcGrid.Height(), rcList.Height() - 20);
    // The strip's width is what its tabs need plus the 55 pixels.
    EXPECT_EQ(market.GetTabStripWidth(), market.m_TabCtrl.CalcItemRects() + 55);
}

// A left press and release at a point of a child window of the list.
class ListItemRecordedTest : public ListItemTest {
protected:
    // The point is in the child's client coordinates and taken by value, so the caller's copy is
    // not converted. The click enters at the top window and must find its way to the child.
    void Click(CWnd& wnd, CPoint pt)
    {
        wnd.ClientToScreen(&pt);
        m_top.ScreenToClient(&pt);
        plat::SendMouseInput(m_top.GetSafeHwnd(), plat::MouseAction::Down, plat::MouseButton::Left, pt);
        plat::SendMouseInput(m_top.GetSafeHwnd(), plat::MouseAction::Up, plat::MouseButton::Left, pt);
    }
};

// The mark belongs to the stock, not to the row number. 600002 is marked in row 3; the next order
// puts it first, so focus and selection must move to row 1.
TEST_F(ListItemRecordedTest, TheHighlightFollowsItsStockThroughTheServersOrder)
{
    CListItem& list = Open(1);
    // The same order as the rows already have: it ends the opening request without moving
    // anything.
    Answer({"600000", "600001", "600002", "600003", "600004"});
    // A press on the third row marks 600002.
    CRect rc;
    list.m_Grid.GetCellRect(3, 1, &rc);
    Click(list.m_Grid, rc.CenterPoint());
    ASSERT_EQ(list.m_Grid.GetFocusCell().row, 3);
    ASSERT_EQ(Codes()[2], "600002");
    // The next order (the refresh of the session) ranks it first.
    list.RequestSort();
    Answer({"600002", "600004", "600000", "600003", "600001"});
    // Row 3 now holds another stock, so a mark left behind would be on the wrong one.
    ASSERT_EQ(Codes()[2], "600000");
    EXPECT_EQ(list.m_Grid.GetFocusCell().row, 1);
    EXPECT_TRUE(list.m_Grid.GetItemState(1, 1) & GCS_SELECTED);
    EXPECT_FALSE(list.m_Grid.GetItemState(3, 1) & GCS_SELECTED);
    // Enter opens the stock the highlight is on.
    MSG msg{list.m_Grid.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    list.PreTranslateMessage(&msg);
    stockkey_t key{};
    ASSERT_TRUE(m_pPanel->GetStockKey(&key));
    EXPECT_EQ(std::string(key.m_szCode), "600002");
}

// The second tab follows a linked stock, and none is set. The list then has category -1 and just
// its header row, and its refresh must request no order and subscribe no keys.
TEST_F(ListItemRecordedTest, TheOwnStocksTabWithoutALinkedStockAsksForNothing)
{
    // The panorama's bottom list: all A shares, and the stocks related to the own stock chosen.
    CTree tree;
    tree.Add(nullptr, CATEGORY_HS_A, L"沪深A股", Members(5));
    tree.Add(nullptr, CATEGORY_MY_STOCKS, L"自选股", Members(2));
    m_request.SetCategory(6, &tree);
    // A weekday morning, so the ticks fall into trading hours. The local time is in seconds and
    // the clock takes milliseconds.
    plat::SetClock(plat::ClockMode::Stepped, *plat::MakeLocalTimeStrict(2024, 1, 10, 10, 30) * 1000);
    CListItem& list = Open(18);
    ASSERT_EQ(list.m_nCategoryId, CATEGORY_HS_A);
    ASSERT_EQ(list.m_TabCtrl.GetItemCount(), 2);
    list.SetTimer(IDT_LIST_REFRESH, LIST_REFRESH_MS, nullptr); // as the shown panel runs it
    Click(list.m_TabCtrl, list.m_TabCtrl.GetItem(1)->m_rectText.CenterPoint());
    ASSERT_EQ(list.m_nCurTab, 1);
    EXPECT_EQ(list.m_nCategoryId, -1);
    EXPECT_EQ(list.m_Grid.GetRowCount(), 1);
    // Drops the calls made while opening and switching, leaving those of the ticks.
    m_request.Clear();
    // Ticks of the refresh during the session.
    for (int i = 0; i < 2; ++i) {
        // One full interval for each turn makes the refresh timer due, and the pump delivers it.
        plat::StepClock(LIST_REFRESH_MS);
        PumpUntil([] { return false; }, 10);
    }
    for (const testsupport::RequestCall& call : m_request.Requests()) {
        // rfind from position 0 matches at the start of the name only, so this covers
        // RequestSortEx too.
        EXPECT_EQ(call.strName.rfind("RequestSort", 0), std::string::npos) << "category " << call.nCategory;
        EXPECT_TRUE(call.keys.empty()) << call.strName << " of " << call.keys.size() << " keys";
    }
    list.DestroyWindow(); // before its tree goes
    m_pList = nullptr;
}

// One click on the horizontal bar's right arrow: the list passes the press on to the bar, which
// takes the mouse and holds the arrow; the release that follows must reach the bar and end it.
// The list then stands one column further on, however long one waits, and the next click is the
// grid's again.
TEST_F(ListItemTest, OneClickOnTheHorizontalBarsArrowStepsOneColumnAndLetsTheMouseGo)
{
    plat::SetClock(plat::ClockMode::Stepped, 1'700'000'000'000);
    m_all->m_strMembers = Members(60);
    CListItem& list = Open(1);
    PumpUntil([] { return false; }, 5);
    // If the grid could scroll no further than one column, a run to the end would look like a
    // single step.
    ASSERT_GT(list.m_Grid.GetScrollLimit(SB_HORZ), 1) << "the columns are wider than the list";
    CRect rcBar;
    list.m_HScroll.GetWindowRect(&rcBar);
    m_top.ScreenToClient(&rcBar);
    // Six pixels in from the right end and eight down, which lies on the right arrow.
    const POINT ptArrow{rcBar.right - 6, rcBar.top + 8};
    plat::SendMouseInput(m_top, plat::MouseAction::Down, plat::MouseButton::Left, ptArrow);
    plat::SendMouseInput(m_top, plat::MouseAction::Up, plat::MouseButton::Left, ptArrow);
    // Three seconds of stepped time. An arrow still held would go on scrolling during it.
    for (int i = 0; i < 60; ++i) {
        plat::StepClock(50);
        PumpUntil([] { return false; }, 1);
    }
    // The first column after the fixed ones is the one a single step scrolls away.
    const int nFirstColumn = list.m_Grid.GetColumnWidth(list.m_Grid.GetFixedColumnCount());
    EXPECT_EQ(list.m_Grid.GetScrollPos(SB_HORZ), nFirstColumn) << "one column, not a run to the right end";
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    CRect rcGrid;
    list.m_Grid.GetWindowRect(&rcGrid);
    m_top.ScreenToClient(&rcGrid);
    // Below the header and three whole rows, 5 pixels into the next: grid row 4.
    const POINT ptRow{rcGrid.left + 20, rcGrid.top + list.m_Grid.GetRowHeight(0) + 3 * list.m_Grid.GetRowHeight(1) + 5};
    plat::SendMouseInput(m_top, plat::MouseAction::Down, plat::MouseButton::Left, ptRow);
    plat::SendMouseInput(m_top, plat::MouseAction::Up, plat::MouseButton::Left, ptRow);
    EXPECT_EQ(list.m_Grid.GetFocusCell().row, 4) << "the next click selects the row under it";
}

// Lines may end in LF or CRLF, and a line break at the end adds no stock. Empty lines and a code
// that is too short, such as SZ00, are dropped. An unknown prefix, as in XX123456, gives a
// Shanghai stock.
TEST(ListCodeText, MemberTextsGiveTheirStocks)
{
    struct Case {
        const char* text;
        std::vector<std::pair<DWORD, std::string>> keys;
    };
    const std::vector<Case> cases = {
        {"SH600000\nSZ000001\nBI500475", {{MARKET_SHSE, "600000"}, {MARKET_SZSE, "000001"}, {MARKET_CNBI, "500475"}}},
        {"SH600000\r\nSZ000001\r\n", {{MARKET_SHSE, "600000"}, {MARKET_SZSE, "000001"}}},
        {"SH600000\n\nSZ00\nXX123456", {{MARKET_SHSE, "600000"}, {MARKET_SHSE, "123456"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::vector<stockkey_t> keys = ParseCodeText(c.text);
        // An ASSERT, because the loop below indexes both vectors by the same i.
        ASSERT_EQ(keys.size(), c.keys.size()) << c.text;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].m_dwMarket, c.keys[i].first) << c.text;
            EXPECT_EQ(std::string(keys[i].m_szCode), c.keys[i].second) << c.text;
        }
    }
}

// A GBK Chinese character takes two bytes, and half of one at the end of a field would show as a
// wrong character. The copy stops before a character that does not fit whole.
TEST(ListCodeText, NamesAreCutBetweenCharacters)
{
    const std::string name = plat::WideToGbk(L"中华人民共和国银行股份"); // 22 bytes
    char field[16];
    // Filled with a visible letter, so a missing terminator would show in the comparison.
    std::memset(field, 'x', sizeof field);
    CopyGbkField(field, sizeof field, name);
    // Of 16 bytes one is for the terminator. Seven characters take 14, and the eighth would need
    // bytes 15 and 16.
    EXPECT_EQ(std::string(field), plat::WideToGbk(L"中华人民共和国")); // 14 bytes, not 15
    CopyGbkField(field, sizeof field, "ST");
    // A short name after a long one must hide the rest of the old text.
    EXPECT_STREQ(field, "ST");
    const std::string mixed = "A" + plat::WideToGbk(L"中华人民共和国银"); // 1 + 16 bytes
    CopyGbkField(field, sizeof field, mixed);
    // The single byte in front shifts the pairs: 1 + 14 fills the 15 bytes exactly, so seven
    // characters fit again.
    EXPECT_EQ(std::string(field), "A" + plat::WideToGbk(L"中华人民共和国"));
}

TEST(RankCategories, EachEntryOpensItsOwnCategory)
{
    EXPECT_EQ(RankCommandToCategory(65016), 520520); // 社会保仓
    EXPECT_EQ(RankCommandToCategory(65018), 500462); // 保险重仓, apart from it
    EXPECT_EQ(RankCommandToCategory(65008), 110001);
    EXPECT_EQ(RankCommandToCategory(65019), 999999);
    // Commands without a category give -1, whether they lie between known ones or below them.
    for (UINT nCmd : {65010u, 65011u, 65014u, 64999u})
        EXPECT_EQ(RankCommandToCategory(nCmd), -1) << nCmd;
}

} // namespace

namespace {

// A figure that rounds to zero reads as zero, whichever side of zero it came from: the fund-flow
// set of a stock whose flows are all a hair below zero.
TEST_F(ListItemTest, FiguresThatRoundToZeroShowNoMinusSign)
{
    CListItem& list = Open(2);
    ASSERT_EQ(list.m_Grid.GetRowCount(), 6);
    std::vector<fflist_t> flows(1);
    fflist_t& flow = flows[0];
    flow.m_dwMarket = MARKET_SHSE;
    std::strcpy(flow.m_szCode, "600000");
    // Printed with two decimals, -0.0001 would come out as "-0.00". Every flow figure gets this
    // value, so that many columns are tested at once.
    for (float* p : {&flow.m_fAmount, &flow.m_fSellAmount, &flow.m_fBuyAmount, &flow.m_fStrength, &flow.m_fBigStrength,
                     &flow.m_fNetInflow, &flow.m_fNetInflowLastWeek})
        *p = -0.0001f;
    for (float& f : flow.m_fNetInflowDays)
        f = -0.0001f;
    for (float& f : flow.m_fStrengthDays)
        f = -0.0001f;
    for (float& f : flow.m_fClassNetInflow)
        f = -0.0001f;
    for (float& f : flow.m_fClassStrength)
        f = -0.0001f;
    quote_packet_t packet = listfakes::MakePacket(PK_FF_LIST, flows);
    m_request.Deliver(&packet);
    int nRow = -1;
    // The row is found by its code through the row link, so the test does not depend on the list's
    // order.
    for (int r = 1; r < list.m_Grid.GetRowCount(); ++r) {
        const auto* pLink = reinterpret_cast<const rowlink_t*>(list.m_Grid.GetItemData(r, 0));
        if (pLink && pLink->pRow && std::string(pLink->pRow->m_report.m_szCode) == "600000")
            nRow = r;
    }
    ASSERT_GT(nRow, 0);
    int nZeros = 0;
    for (int c = 0; c < list.m_Grid.GetColumnCount(); ++c) {
        const std::wstring text = list.m_Grid.GetItemText(nRow, c).GetString();
        // A zero consists of nothing but sign, zeros, point, percent and the units for ten
        // thousand and hundred million, and has at least one 0. The last condition keeps dashes
        // for an empty figure from counting.
        const bool bZero = !text.empty() && text.find_first_not_of(L"-0.%万亿") == std::wstring::npos &&
                           text.find(L'0') != std::wstring::npos;
        if (!bZero)
            continue;
        ++nZeros;
        EXPECT_NE(text[0], L'-') << "column " << list.m_Grid.GetItemData(0, c) << ": " << plat::WideToUtf8(text);
    }
    // Makes sure the sign check ran on several columns and did not pass because no zero was found.
    EXPECT_GT(nZeros, 5) << "the flows show as zeros";
}

} // namespace
