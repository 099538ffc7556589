// The grid on paper: pages of the printer scaled to the table's width, the headings repeated on
// every page, the header and the footer, written as PNG files by the platform's printer.
#include "GridTestSupport.h"

#include "tests/support/Snapshot.h"
#include "tests/support/TempDir.h"

#include <filesystem>

using namespace gridtest;

namespace {

class GridPrint : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        plat::SetResourceFolder(std::string(TRELLIS_SOURCE_DIR) + "/host/res");
    }

    // Prints every page the grid counts; answers the page count.
    UINT PrintAll(plat::DrawRecorder* pRecorder = nullptr)
    {
        CDC dc;
        EXPECT_TRUE(dc.CreateDC(nullptr, plat::kPrinterName, nullptr, nullptr));
        const std::wstring output = m_dir.WinPath("grid.png");
        DOCINFO info{sizeof(DOCINFO), L"grid", output.c_str(), nullptr, 0};
        EXPECT_GT(dc.StartDoc(&info), 0);
        if (pRecorder)
            plat::AttachRecorder(dc.m_hDC, pRecorder);
        CPrintInfo print;
        m_grid.OnBeginPrinting(&dc, &print);
        const UINT nPages = print.GetMaxPage();
        for (print.m_nCurPage = 1; print.m_nCurPage <= nPages; ++print.m_nCurPage) {
            dc.StartPage();
            m_grid.OnPrint(&dc, &print);
            EXPECT_GT(dc.EndPage(), 0);
        }
        m_grid.OnEndPrinting(&dc, &print);
        dc.EndDoc();
        return nPages;
    }
    std::filesystem::path Page(int n) const { return m_dir.Path() / ("grid-" + std::to_string(n) + ".png"); }

    // The usable height of a page for the rows below the headings, as the printer measures it.
    int UsableHeight()
    {
        CDC dc;
        dc.CreateDC(nullptr, plat::kPrinterName, nullptr, nullptr);
        CFont font;
        font.CreateFont(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 2, 1, DEFAULT_QUALITY, 0, L"Times New Roman");
        CFont* pOld = dc.SelectObject(&font);
        const CSize sample = dc.GetTextExtent(CString(L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ"));
        dc.SelectObject(pOld);
        const int nWidth = m_grid.GetTotalWidth() + 8 * (sample.cx / 52);
        const int nPage = ::MulDiv(nWidth, dc.GetDeviceCaps(VERTRES), dc.GetDeviceCaps(HORZRES));
        return nPage - 6 * sample.cy - m_grid.GetHeaderRowsHeight();
    }

    testsupport::TempDir m_dir;
};

TEST_F(GridPrint, APrintedPageShowsTheTitleTheHeadingsTheRowsAndTheFooter)
{
    Make(12, 6, 1, 1);
    m_host.SetWindowText(L"自选股");
    m_grid.SetItemText(0, 1, L"名称");
    ASSERT_EQ(PrintAll(), 1u);
    const std::optional<plat::Surface> page = plat::ReadPng(Page(1));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Width(), 1240);
    EXPECT_EQ(page->Height(), 1754);
    EXPECT_TRUE(testsupport::MatchesSnapshot(*page, "tests/controls/snapshots/grid-printed-page.png"));
}

TEST_F(GridPrint, RowsThatFillThePageExactlyTakeOnePageAndOnePixelMoreTakesTwo)
{
    Make(3, 4, 1, 1);
    const int nUsable = UsableHeight();
    m_grid.SetRowHeight(1, nUsable / 2);
    m_grid.SetRowHeight(2, nUsable - nUsable / 2);
    EXPECT_EQ(PrintAll(), 1u);

    m_grid.SetRowHeight(2, nUsable - nUsable / 2 + 1);
    plat::DrawRecorder recorder;
    EXPECT_EQ(PrintAll(&recorder), 2u);
    int nHeadings = 0, nRow2 = 0;
    for (const std::wstring& text : recorder.Texts()) {
        nHeadings += text == L"0:2";
        nRow2 += text == L"2:2";
    }
    EXPECT_EQ(nHeadings, 2) << "the headings on both pages";
    EXPECT_EQ(nRow2, 1) << "a row is printed on one page only";
    EXPECT_TRUE(std::filesystem::exists(Page(2)));
}

TEST_F(GridPrint, TheFooterCountsThePagesAndDatesThem)
{
    Make(60, 3, 1, 1);
    const int nUsable = UsableHeight();
    for (int r = 1; r < 60; ++r)
        m_grid.SetRowHeight(r, nUsable / 25); // 59 rows, 25 to a page
    plat::DrawRecorder recorder;
    ASSERT_EQ(PrintAll(&recorder), 3u);
    EXPECT_TRUE(recorder.FindText(L"Page 2 of 3"));
    EXPECT_TRUE(recorder.FindText(L"Page 3 of 3"));
    EXPECT_TRUE(recorder.FindText(L"11/15/23 06:13:20")) << "the local date and time of the stepped clock";
    CString strTitle;
    strTitle.LoadString(0xE000);
    EXPECT_TRUE(recorder.FindText(std::wstring(strTitle.GetString()))) << "the application's title in the header";
}

TEST_F(GridPrint, TheTableFillsThePaperWidthWhateverItsPixelWidth)
{
    for (int nWidth : {40, 160}) {
        TearDown();
        SetUp();
        Make(4, 5, 1, 1);
        for (int c = 0; c < 5; ++c)
            m_grid.SetColumnWidth(c, nWidth);
        plat::DrawRecorder recorder;
        PrintAll(&recorder);
        // The cells span the paper less a margin of four characters on either side.
        int nLeft = 1240, nRight = 0;
        for (const plat::DrawRecord& r : recorder.OfKind(plat::DrawKind::FillSolidRect)) {
            nLeft = std::min(nLeft, static_cast<int>(r.rect.left));
            nRight = std::max(nRight, static_cast<int>(r.rect.right));
        }
        EXPECT_NEAR(nLeft + nRight, 1240, 2) << nWidth;
        EXPECT_GT(nLeft, 0) << nWidth;
    }
}

// Without rows to print, without a printer or without a print job, the grid leaves the job and
// the printer as they were: the page count and the current page stand, nothing is drawn, and
// the printer keeps its font, its mapping and its origin.
TEST_F(GridPrint, NothingToPrintOrNoPrinterDoesNothing)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, plat::kPrinterName, nullptr, nullptr));
    plat::DrawRecorder recorder;
    plat::AttachRecorder(dc.m_hDC, &recorder);
    const HGDIOBJ hFontBefore = dc.GetCurrentFont()->m_hObject;
    CPrintInfo info;
    info.SetMaxPage(7);
    info.m_nCurPage = 3;
    auto expectUntouched = [&](const char* what) {
        EXPECT_EQ(info.GetMaxPage(), 7u) << what;
        EXPECT_EQ(info.m_nCurPage, 3u) << what;
        EXPECT_TRUE(recorder.Records().empty()) << what << ": something was drawn";
        EXPECT_EQ(dc.GetMapMode(), MM_TEXT) << what;
        EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0)) << what;
        EXPECT_EQ(dc.GetCurrentFont()->m_hObject, hFontBefore) << what;
    };

    Make(1, 3, 1, 1); // a header row only
    m_grid.OnBeginPrinting(&dc, &info);
    expectUntouched("a header row only");

    m_grid.SetRowCount(5); // rows to print, but no printer or no job
    m_grid.OnBeginPrinting(nullptr, &info);
    expectUntouched("begin without a printer");
    m_grid.OnBeginPrinting(&dc, nullptr);
    expectUntouched("begin without a job");
    m_grid.OnPrint(nullptr, &info);
    expectUntouched("print without a printer");
    m_grid.OnPrint(&dc, nullptr);
    expectUntouched("print without a job");
    plat::AttachRecorder(dc.m_hDC, nullptr);
}

} // namespace
