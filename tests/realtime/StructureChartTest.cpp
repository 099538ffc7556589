// The buy and sell structure discs and their view: which amounts each disc takes, how the disc
// divides into slices (pixel by pixel), the empty cases, and the view's legend and requests.
#include "core/ColorFont.h"
#include "platform/gdi/DrawRecorder.h"
#include "platform/mfc.h"
#include "realtime/VolChartItem.h"
#include "tests/realtime/DetailRequestLog.h"
#include "tests/realtime/FundFlowRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace detailtest;

const stockkey_t kStock = MakeStockKey(MARKET_SHSE, "600000");
const stockkey_t kOther = MakeStockKey(MARKET_SZSE, "000001");

COLORREF Role(int n) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(n)]; }

class StructureChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 0, 0, 400, 240, nullptr, nullptr));
    }
    void TearDown() override
    {
        if (m_top.GetSafeHwnd())
            m_top.DestroyWindow();
    }
    CVolChartItem* Create(IDataRequest* pRequest)
    {
        auto* pItem = static_cast<CVolChartItem*>(RUNTIME_CLASS(CVolChartItem)->CreateObject());
        pItem->m_pDataRequest = pRequest;
        if (!pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 240), &m_top, 348))
            return nullptr;
        return pItem;
    }
    void Push(const std::vector<ffsnap_t>& snaps)
    {
        quote_packet_t packet = FundFlowPacket(snaps);
        m_log.Deliver(&packet);
    }
    const plat::Surface& Render()
    {
        m_recorder.Clear();
        plat::ScopedDrawRecording recording(m_recorder);
        plat::RenderWindow(m_top.GetSafeHwnd());
        return *plat::GetWindowSurface(m_top.GetSafeHwnd());
    }

    CDetailRequestLog m_log;
    CWnd m_top;
    plat::DrawRecorder m_recorder;
};

TEST_F(StructureChartTest, EachDiscTakesItsSideOfTheSnapshot)
{
    CVolChartItem* pItem = Create(&m_log);
    ASSERT_NE(pItem, nullptr);
    pItem->SetStock(kStock, 0);
    pItem->Reload();
    class_amounts_t a{{52, 44, 36, 28, 20}, {48, 40, 32, 24, 16}};
    class_amounts_t b{{5, 4, 3, 2, 1}, {10, 20, 30, 40, 50}};
    Push({Snap(kStock, a), Snap(kOther, {{9, 9, 9, 9, 9}, {9, 9, 9, 9, 9}}), Snap(kStock, b)});
    ASSERT_EQ(pItem->m_buyChart.m_values.size(), 5u);
    ASSERT_EQ(pItem->m_soldChart.m_values.size(), 5u);
    const wchar_t* kLabels[] = {L"超级机构", L"机构", L"大户", L"中户", L"散户"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pItem->m_buyChart.m_values[i]->strLabel, CString(kLabels[i]));
        EXPECT_EQ(pItem->m_buyChart.m_values[i]->dValue, b.fBuy[i]) << i; // the second record wins
        EXPECT_EQ(pItem->m_soldChart.m_values[i]->dValue, b.fSell[i]) << i;
    }
    EXPECT_EQ(pItem->m_buyChart.m_dTotal, 15);
    EXPECT_EQ(pItem->m_soldChart.m_dTotal, 150);

    Push({Snap(kOther, a)});
    EXPECT_EQ(pItem->m_buyChart.m_dTotal, 15);
}

TEST_F(StructureChartTest, SlicesRunCounterClockwiseAndEachFillsOnlyItsSector)
{
    CVolChartItem* pItem = Create(&m_log);
    ASSERT_NE(pItem, nullptr);
    pItem->SetStock(kStock, 0);
    pItem->Reload();
    Push({Snap(kStock, {{400, 300, 200, 100, 0}, {1, 1, 1, 1, 1}})});
    const plat::Surface& px = Render();
    // The buy disc stands in the left half (0, 0, 200, 200): radius 50 round (100, 101).
    const int cx = 100, cy = 101;
    const double r = 50;
    const std::vector<std::wstring> shares = [&] {
        std::vector<std::wstring> out;
        for (const plat::DrawRecord& t : m_recorder.OfKind(plat::DrawKind::Text))
            if (t.text.find(L'%') != std::wstring::npos)
                out.push_back(t.text);
        return out;
    }();
    // The buy disc is drawn first, then the sell disc of five equal amounts.
    EXPECT_EQ(shares, (std::vector<std::wstring>{L"40.0%", L"30.0%", L"20.0%", L"10.0%", L"0.0%", L"20.0%", L"20.0%",
                                                 L"20.0%", L"20.0%", L"20.0%"}));

    // Every sector: points well inside it take its colour, whatever lies in the others. The sell
    // disc, of five equal amounts, stands in the right half (201, 0, 400, 200): radius 49.75.
    const struct {
        int cx, cy;
        double r;
        std::vector<double> bounds; // in units of pi
    } discs[] = {{100, 101, 50, {0, 0.8, 1.4, 1.8, 2.0}}, {201 + 99, 101, 49.75, {0, 0.4, 0.8, 1.2, 1.6, 2.0}}};
    for (const auto& disc : discs) {
        for (std::size_t s = 0; s + 1 < disc.bounds.size(); ++s) {
            const COLORREF clr = CVolChartItem::kSliceColors[s];
            for (double t : {0.2, 0.5, 0.8}) {
                const double a = (disc.bounds[s] + t * (disc.bounds[s + 1] - disc.bounds[s])) * std::numbers::pi;
                for (double f : {0.35, 0.6, 0.85}) {
                    const int x = disc.cx + static_cast<int>(f * disc.r * std::cos(a));
                    const int y = disc.cy - static_cast<int>(f * disc.r * std::sin(a));
                    EXPECT_EQ(px.At(x, y), plat::ToPixel(clr)) << disc.cx << ": sector " << s << " at " << t << ", " << f;
                }
            }
        }
    }
    // The boundary lines are black and end on the outline.
    for (double b : {0.8, 1.4, 1.8}) {
        const double a = b * std::numbers::pi;
        const int x = cx + static_cast<int>(0.5 * r * std::cos(a)), y = cy - static_cast<int>(0.5 * r * std::sin(a));
        bool bBlackNear = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                bBlackNear |= px.At(x + dx, y + dy) == 0;
        EXPECT_TRUE(bBlackNear) << b;
    }
    // The zero slice has no fill; nothing outside the disc took a slice colour.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (std::hypot(x - cx, y - cy) <= r + 1.5)
                continue;
            for (COLORREF clr : CVolChartItem::kSliceColors) {
                ASSERT_NE(px.At(x, y), plat::ToPixel(clr)) << x << "," << y;
            }
        }
    }
}

TEST_F(StructureChartTest, ZeroAmountsGiveAnEmptyDiscAndNoValuesNoDisc)
{
    CVolChartItem* pItem = Create(&m_log);
    ASSERT_NE(pItem, nullptr);
    pItem->Reload();
    Render();
    // Before the first push: only the view's divider, legend and frame, no caption.
    EXPECT_FALSE(m_recorder.FindText(L"主买结构"));
    EXPECT_TRUE(m_recorder.FindText(L"超级机构"));
    EXPECT_TRUE(m_recorder.OfKind(plat::DrawKind::Ellipse).empty());

    // Five zero amounts on the buy side, negative sells counted as none.
    Push({Snap(MakeStockKey(MARKET_SHSE, "601398"), {{0, 0, 0, 0, 0}, {-5, -1, 0, 0, 0}})});
    const plat::Surface& px = Render();
    EXPECT_TRUE(m_recorder.FindText(L"主买结构"));
    EXPECT_TRUE(m_recorder.FindText(L"主卖结构"));
    EXPECT_EQ(m_recorder.OfKind(plat::DrawKind::Ellipse).size(), 2u);
    EXPECT_TRUE(m_recorder.OfKind(plat::DrawKind::FloodFill).empty());
    for (const plat::DrawRecord& t : m_recorder.OfKind(plat::DrawKind::Text)) {
        EXPECT_EQ(t.text.find(L'%'), std::wstring::npos) << "a share of nothing";
    }
    EXPECT_EQ(px.At(100, 101), 0xFFFFFFu); // the white disc
    EXPECT_EQ(pItem->m_soldChart.m_dTotal, 0);
}

TEST_F(StructureChartTest, TheLegendAndTheRequests)
{
    CVolChartItem* pItem = Create(&m_log);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(m_log.CallsOf("AddCallBack").size(), 1u);
    pItem->Reload(); // without a stock: the default one
    const auto subs = m_log.CallsOf("SubscribeFundFlow");
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].key.m_dwMarket, MARKET_SHSE);
    EXPECT_STREQ(subs[0].key.m_szCode, "601398");
    EXPECT_EQ(subs[0].nCount, 1);
    EXPECT_EQ(subs[0].nMode, SUBSCRIBE_ONCE);

    Render();
    std::vector<CRect> swatches;
    for (const plat::DrawRecord& f : m_recorder.OfKind(plat::DrawKind::FillRect))
        if (f.rect.bottom - f.rect.top == 14)
            swatches.push_back(f.rect);
    ASSERT_EQ(swatches.size(), 5u);
    const int xs[] = {4, 85, 134, 183, 232};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(swatches[static_cast<std::size_t>(i)], CRect(xs[i], 240 - 27, xs[i] + 16, 240 - 13)) << i;
        EXPECT_EQ(plat::GetWindowSurface(m_top.GetSafeHwnd())->At(xs[i] + 8, 240 - 20),
                  plat::ToPixel(CVolChartItem::kSliceColors[i]));
    }

    pItem->SetMode(1);
    Render();
    plat::DrawRecord legend;
    ASSERT_TRUE(m_recorder.FindText(L"散户", &legend));
    EXPECT_EQ(legend.fontHeight, GetColorFont()->m_lfBig[CColorFont::lfGraphSmall].lfHeight);

    m_top.DestroyWindow();
    EXPECT_EQ(m_log.CallsOf("RemoveCallBack").size(), 1u);
    EXPECT_TRUE(m_log.CallBacks().empty());
}

// With the big fonts no legend name runs into the next swatch, and no share of a disc starts
// outside its half of the view.
TEST_F(StructureChartTest, BigFontsKeepTheLegendAndTheSharesInTheirPlaces)
{
    CVolChartItem* pItem = Create(&m_log);
    ASSERT_NE(pItem, nullptr);
    pItem->SetStock(kStock, 0);
    pItem->Reload();
    // Slices round the whole disc, so that shares stand at both sides of each half, in a view as
    // narrow as the panels' (its halves 140 and 139 pixels wide).
    pItem->MoveWindow(0, 0, 280, 240);
    Push({Snap(kStock, {{10, 30, 20, 25, 15}, {25, 10, 30, 15, 20}})});
    for (int nMode : {0, 1}) {
        pItem->SetMode(nMode);
        Render();
        CWindowDC dc(&m_top);
        CFont* pOld = GetColorFont()->SelectFont(&dc, CColorFont::lfGraphSmall, nMode != 0);
        std::vector<CRect> swatches;
        for (const plat::DrawRecord& f : m_recorder.OfKind(plat::DrawKind::FillRect))
            if (f.rect.bottom - f.rect.top == 14)
                swatches.push_back(f.rect);
        ASSERT_EQ(swatches.size(), 5u) << nMode;
        const wchar_t* kLabels[] = {L"超级机构", L"机构", L"大户", L"中户", L"散户"};
        for (std::size_t i = 0; i + 1 < 5; ++i) {
            const int nRight = swatches[i].right + 2 + dc.GetTextExtent(kLabels[i]).cx;
            EXPECT_LT(nRight, swatches[i + 1].left) << nMode << ": " << i;
        }
        // The shares: drawn centred in their rectangles, inside the half of their disc.
        int nShares = 0;
        for (const plat::DrawRecord& t : m_recorder.OfKind(plat::DrawKind::Text)) {
            if (t.text.find(L'%') == std::wstring::npos)
                continue;
            ++nShares;
            const int w = dc.GetTextExtent(CString(t.text.c_str())).cx;
            const int xCentre = (t.rect.left + t.rect.right) / 2;
            EXPECT_GE(xCentre - w / 2, 0) << nMode << ": " << nShares;
            EXPECT_LE(xCentre + (w - w / 2), 140) << nMode << ": " << nShares;
        }
        EXPECT_EQ(nShares, 10);
        dc.SelectObject(pOld);
    }
}

TEST_F(StructureChartTest, WithoutADataRequestOnlyTheFrameworkShows)
{
    CVolChartItem* pItem = Create(nullptr);
    ASSERT_NE(pItem, nullptr);
    pItem->SetStock(kStock, 0);
    pItem->Reload();
    Render();
    EXPECT_TRUE(m_log.Calls().empty());
    EXPECT_TRUE(m_recorder.OfKind(plat::DrawKind::Ellipse).empty());
    EXPECT_TRUE(m_recorder.FindText(L"散户"));
    (void)Role;
}

} // namespace
