// The stock list's grid makes a row's cells where they are first looked at (painted, read): a
// market's list of thousands of rows makes those of the rows on screen. Whatever came before
// (quotes, the server's order, bigger fonts, another colour table, a paint), a cell made late
// must show what it would show had it been made with the rows and kept up to date since.
#include "core/CategoryIds.h"
#include "core/Panel.h"
#include "core/ViewRecords.h"
#include "panels/ListItem.h"
#include "platform/base/clock.h"
#include "platform/base/textcodec.h"
#include "platform/wnd/Composition.h"
#include "tests/panels/ListFakes.h"
#include "tests/support/ColorFontFile.h"
#include "tests/support/RecordingDataRequest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs two lists over the same 60 stocks through the same steps and compares them cell by cell at
// the end. Both hang on one data-request object, so a delivered packet reaches the two of them.
// After each step the test reads every cell of the first list, while the second is read in full
// once the steps are over. Text, format, colours and font must then agree, and the data cells must
// also match the colour table's own values. The row count sizes the member list, the quotes and
// the server's answer alike.
constexpr int kRows = 60;

// Gives the lists a parent panel that draws nothing and ignores commands, so what is compared
// comes from the lists.
class CQuietPanel : public CPanel {
public:
    void SetViewId(int) override {}
    void OnViewCommand(viewcmd_t*) override {}
    void OnDraw(CDC*) override {}
};

// Each argument fills one channel of one entry: (255, 255, 0) gives a rise colour of 255,0,0, a
// fall colour of 0,255,0 and a name colour of 220,220,0.
std::wstring ColourTable(int nRiseRed, int nFallGreen, int nNameBlue)
{
    using testsupport::ColorSection;
    using testsupport::FontSection;
    // The background and both font sections do not depend on the arguments. The look check in the
    // test repeats these numbers, so a change here needs the same change there.
    return ColorSection(L"clrBaseBK", 0, 0, 16) + ColorSection(L"clrRise", nRiseRed, 0, 0) +
           ColorSection(L"clrFall", 0, nFallGreen, 0) + ColorSection(L"clrPlane", 200, 200, 200) +
           ColorSection(L"clrListCodeName", 220, 220, nNameBlue) + ColorSection(L"clrListOther", 90, 90, 200) +
           FontSection(L"lfListText", -12, 400, L"宋体", -16, 700, L"宋体") +
           FontSection(L"lfSystem", -13, 400, L"Arial", -17, 700, L"Arial");
}

// The test also calls SetUp and TearDown itself, between its cases, so the pair must work several
// times on one fixture object.
class ListCellsTest : public ::testing::Test {
protected:
    // The colour table and the category tree are in place before either list is created.
    void SetUp() override
    {
        m_pColours = std::make_unique<testsupport::ScopedColorTable>(ColourTable(255, 255, 0));
        m_tree.Add(nullptr, CATEGORY_HS_A, L"沪深A股", listfakes::Members(kRows));
        m_request.SetCategory(1, &m_tree);
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 0, 0, 1300, 500, nullptr, nullptr));
        m_pPanel = new CQuietPanel;
        ASSERT_TRUE(m_pPanel->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1300, 500), &m_top, 1));
        // Two lists of the same rows: every cell of the first is looked at after every step.
        for (int i = 0; i < 2; ++i) {
            // A reference to the member pointer lets one loop body create both lists, so they
            // cannot differ in setup.
            CListItem*& pList = i == 0 ? m_pAtOnce : m_pLate;
            pList = static_cast<CListItem*>(RUNTIME_CLASS(CListItem)->CreateObject());
            pList->m_pDataRequest = &m_request;
            // Kind 1 takes its categories from source 1, where the tree was registered above.
            pList->SetListKind(1);
            // The lists lie side by side at 0 to 640 and 650 to 1290, within the 1300 wide panel,
            // so neither covers the other when the window is painted.
            ASSERT_TRUE(pList->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(i * 650, 0, i * 650 + 640, 400), m_pPanel,
                                      330 + i));
        }
        LookAtEveryCell();
    }
    // Destroys from the inside out: lists, panel, top window, and the colour table once no window
    // is left that could use it.
    void TearDown() override
    {
        for (CListItem* pList : {m_pAtOnce, m_pLate})
            if (pList && ::IsWindow(pList->GetSafeHwnd()))
                pList->DestroyWindow();
        if (::IsWindow(m_pPanel->GetSafeHwnd()))
            m_pPanel->DestroyWindow();
        m_top.DestroyWindow();
        m_pColours.reset();
        plat::SetClock(plat::ClockMode::Real);
    }

    // GetCell makes a cell that does not exist yet, so the result can be dropped. It touches the
    // first list alone; reading the second here would make its cells early and leave nothing to
    // compare.
    void LookAtEveryCell()
    {
        CGridCtrl& grid = m_pAtOnce->m_Grid;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            for (int c = 0; c < grid.GetColumnCount(); ++c)
                grid.GetCell(r, c);
    }
    void Both(const std::function<void(CListItem&)>& step)
    {
        step(*m_pAtOnce);
        step(*m_pLate);
    }
    // Quotes for every row: prices above, at or below the close by row.
    void Quotes(float fShift)
    {
        std::vector<report_t> quotes(kRows);
        for (int i = 0; i < kRows; ++i) {
            report_t& q = quotes[static_cast<std::size_t>(i)];
            q.m_dwMarket = MARKET_SHSE;
            // The same codes as the member text, so every quote finds its row.
            std::snprintf(q.m_szCode, sizeof q.m_szCode, "%d", 600000 + i);
            q.m_fPrevClose = 10.0f;
            // The open cycles by 3 and the price by 5, so 15 rows pass before a pairing of the two
            // repeats.
            q.m_fOpen = 10.0f + static_cast<float>(i % 3 - 1) * 0.1f;
            q.m_fHigh = 11.0f;
            q.m_fLow = 9.0f;
            // With no shift the prices run 9.5, 9.75, 10, 10.25, 10.5 around a close of 10. A
            // shift of -0.3 takes 10.25 to 9.95 and 10 to 9.7, so some rows change sides and need
            // another colour.
            q.m_fPrice = 10.0f + static_cast<float>(i % 5 - 2) * 0.25f + fShift;
            q.m_fVolume = 1e5f * static_cast<float>(i + 1);
            q.m_fAmount = 1e6f * static_cast<float>(i + 1);
        }
        quote_packet_t packet = listfakes::MakePacket(PK_REPORT, quotes);
        // The packet points into the local vector, which must stay alive and unchanged until
        // Deliver returns.
        m_request.Deliver(&packet);
    }
    // The server's order, rows turned round (or not).
    void Order(bool bReverse)
    {
        std::vector<std::string> codes;
        // 7 and 60 share no factor, so i * 7 % 60 names each stock once: 0, 7, ... 56, 3 and so
        // on. The reverse order runs from 600059 down to 600000.
        for (int i = 0; i < kRows; ++i)
            codes.push_back(std::to_string(600000 + (bReverse ? kRows - 1 - i : (i * 7) % kRows)));
        // An accepted answer ends the wait, so the flag is set again before each order; the second
        // of two orders then meets both lists waiting as well.
        Both([](CListItem& list) { list.m_bSortPending = TRUE; });
        // The category and item are read from one list but fit both, as they have the same kind
        // and tree.
        std::vector<sortresult_t> records = listfakes::SortAnswer(codes, m_pLate->m_nCategoryId, m_pLate->ReportItem, 1);
        quote_packet_t packet = listfakes::MakePacket(PK_SORT_RESULT, records);
        m_request.Deliver(&packet);
    }

    std::unique_ptr<testsupport::ScopedColorTable> m_pColours;
    listfakes::CTree m_tree;
    testsupport::CRecordingDataRequest m_request;
    CWnd m_top;
    CQuietPanel* m_pPanel = nullptr;
    CListItem* m_pAtOnce = nullptr; // each deletes itself with its window
    CListItem* m_pLate = nullptr;
};

// Each case opens new lists, runs its steps, checks both grids against the colour table and then
// against each other. The first check catches an error the two lists share, which the comparison
// alone would miss.
TEST_F(ListCellsTest, ACellMadeWhenFirstLookedAtShowsWhatACellMadeWithItsRowShows)
{
    using Step = std::function<void()>;
    const Step quotes = [this] { Quotes(0); };
    const Step otherQuotes = [this] { Quotes(-0.3f); };
    const Step order = [this] { Order(false); };
    const Step reverse = [this] { Order(true); };
    // Painting makes the second list's visible cells midway, so later steps meet a mix of cells
    // already made and cells still to come.
    const Step paint = [this] { plat::RenderWindow(m_top.GetSafeHwnd()); };
    const Step bigFonts = [this] { Both([](CListItem& list) { list.SetMode(1); }); };
    const Step otherColours = [this] {
        // Assigning directly would construct the new scope before destroying the old one. The
        // reset makes sure the old destructor has run before the new table is set.
        m_pColours.reset();
        // Rise, fall and name colours change while background and fonts stay, so the look check
        // holds for this case too.
        m_pColours = std::make_unique<testsupport::ScopedColorTable>(ColourTable(180, 140, 255));
        Both([](CListItem& list) { list.RecolourCells(); });
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool bBigFonts = false; // the list's large mode is on at the end
    };
    const std::vector<Case> cases = {
        {"opened", {}},
        {"quotes", {quotes}},
        {"quotes, then other quotes", {quotes, otherQuotes}},
        {"the server's order, then quotes", {order, quotes}},
        {"quotes, then the server's order twice", {quotes, order, reverse}},
        {"painted, then quotes and the order", {paint, quotes, reverse, paint, otherQuotes}},
        {"bigger fonts", {quotes, bigFonts, otherQuotes}, true},
        {"painted, then bigger fonts", {quotes, paint, bigFonts, reverse}, true},
        {"another colour table", {quotes, reverse, otherColours}},
    };
    // Every data cell of both lists shows one of the colour table's two list fonts of the mode
    // (the names' and the figures'), over the table's background.
    const auto expectTheTablesLook = [](CGridCtrl& grid, bool bBig, const char* szCase) {
        // Stops at three wrong cells, so one broken font does not report the whole grid. Row 0,
        // the header, is left to the comparison below.
        int nWrong = 0;
        for (int r = 1; r < grid.GetRowCount() && nWrong < 3; ++r)
            for (int c = 0; c < grid.GetColumnCount() && nWrong < 3; ++c) {
                const CGridCell* pCell = grid.GetCell(r, c);
                // An ASSERT leaves just this lambda; the case itself goes on.
                ASSERT_TRUE(pCell) << szCase;
                const LOGFONT& lf = pCell->m_lfFont;
                const std::wstring face = lf.lfFaceName;
                const bool bText = face == L"宋体" && lf.lfHeight == (bBig ? -16 : -12) && lf.lfWeight == (bBig ? 700 : 400);
                const bool bFigures = face == L"Arial" && lf.lfHeight == (bBig ? -17 : -13) && lf.lfWeight == (bBig ? 700 : 400);
                const bool bRight = (bText || bFigures) && pCell->m_crBkClr == RGB(0, 0, 16);
                nWrong += bRight ? 0 : 1;
                EXPECT_TRUE(bRight) << szCase << ": row " << r << " column " << c << " in " << plat::WideToUtf8(face)
                                    << " " << lf.lfHeight << " weight " << lf.lfWeight << " over " << std::hex
                                    << pCell->m_crBkClr << std::dec;
            }
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so the first pass replaces those lists. The
        // last pair is taken down by the framework.
        TearDown();
        SetUp();
        for (const Step& step : c.steps) {
            step();
            LookAtEveryCell();
        }
        CGridCtrl& atOnce = m_pAtOnce->m_Grid;
        CGridCtrl& late = m_pLate->m_Grid;
        expectTheTablesLook(atOnce, c.bBigFonts, c.name);
        // For the second list this is the first full read, and it makes the cells that are still
        // missing.
        expectTheTablesLook(late, c.bBigFonts, c.name);
        ASSERT_EQ(late.GetRowCount(), atOnce.GetRowCount()) << c.name;
        ASSERT_EQ(late.GetColumnCount(), atOnce.GetColumnCount()) << c.name;
        int nDifferent = 0;
        for (int r = 0; r < atOnce.GetRowCount() && nDifferent < 5; ++r) {
            for (int c2 = 0; c2 < atOnce.GetColumnCount() && nDifferent < 5; ++c2) {
                const CGridCell* pA = atOnce.GetCell(r, c2);
                const CGridCell* pB = late.GetCell(r, c2);
                ASSERT_TRUE(pA && pB) << c.name;
                // memcmp covers the whole LOGFONT, including the characters behind the face name's
                // terminator, so both lists must fill the structure alike.
                const bool bSame = pA->m_strText == pB->m_strText && pA->m_nFormat == pB->m_nFormat &&
                                   pA->m_crFgClr == pB->m_crFgClr && pA->m_crBkClr == pB->m_crBkClr &&
                                   std::memcmp(&pA->m_lfFont, &pB->m_lfFont, sizeof(LOGFONT)) == 0;
                if (!bSame)
                    ++nDifferent;
                EXPECT_TRUE(bSame) << c.name << ": row " << r << " column " << c2 << " shows \""
                                   << plat::WideToUtf8(pB->m_strText.str()) << "\" in " << std::hex << pB->m_crFgClr
                                   << " where \"" << plat::WideToUtf8(pA->m_strText.str()) << "\" in " << pA->m_crFgClr
                                   << std::dec;
            }
        }
    }
}

} // namespace
