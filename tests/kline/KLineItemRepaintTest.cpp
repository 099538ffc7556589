// What a K-line view shows after something changed once it was painted: the picture of the next
// paint is the one of a second view that was fed and told the same but never painted before,
// whatever values the first paint kept for the averages, the volume means and the indicators.
#include "core/StockProfile.h"
#include "indicators/TechniqueSet.h"
#include "kline/KLineProfile.h"
#include "tests/kline/KLineItemFixture.h"

#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

namespace {

using namespace klinetest;

// A quote of 600000 now, opening at dOpen and standing at dPrice.
report_t QuoteNow(double dOpen, double dPrice)
{
    report_t r{};
    r.m_dwMarket = MARKET_SHSE;
    std::memcpy(r.m_szCode, "600000", 6);
    r.m_time = static_cast<std::int32_t>(plat::Now());
    r.m_fPrevClose = static_cast<float>(dOpen);
    r.m_fOpen = static_cast<float>(dOpen);
    r.m_fHigh = static_cast<float>(std::max(dOpen, dPrice) + 0.1);
    r.m_fLow = static_cast<float>(std::min(dOpen, dPrice) - 0.1);
    r.m_fPrice = static_cast<float>(dPrice);
    r.m_fVolume = 900000;
    r.m_fAmount = static_cast<float>(900000 * dPrice);
    return r;
}

class RepaintAfterChange;
struct change_t {
    const char* pszName;
    std::function<void(RepaintAfterChange&)> change;
};
void PrintTo(const change_t& c, std::ostream* os)
{
    *os << c.pszName;
}

class RepaintAfterChange : public KLineItemFixture, public ::testing::WithParamInterface<change_t> {
public:
    void SetUp() override
    {
        KLineItemFixture::SetUp();
        m_pFresh = MakePanel(m_freshPanel);
    }
    void TearDown() override
    {
        if (m_freshPanel.GetSafeHwnd())
            m_freshPanel.DestroyWindow();
        KLineItemFixture::TearDown();
    }
    // Today's bar as the last quote left it.
    const kdata_t& Today() { return Bars()[Bars().GetSize() - 1]; }
    void Quote(const report_t& r) { DeliverRecords(PK_REPORT, std::vector<report_t>{r}); }
    void Command(UINT nId)
    {
        m_pItem->SendMessage(WM_COMMAND, nId, 0);
        m_pFresh->SendMessage(WM_COMMAND, nId, 0);
    }

protected:
    static std::vector<std::uint32_t> Paint(CWnd& panel, CWnd& item)
    {
        item.Invalidate();
        plat::RenderWindow(panel.GetSafeHwnd());
        return plat::GetWindowSurface(panel.GetSafeHwnd())->Pixels();
    }

    CKLinePanelWnd m_freshPanel;
    CKLineItem* m_pFresh = nullptr;
};

TEST_P(RepaintAfterChange, TheNextPaintShowsTheChangedChart)
{
    ResetProfile({14, 12}, {1});
    Open(Sh600000());
    m_pFresh->SetStock(Sh600000(), 0);
    m_pFresh->Reload();
    std::vector<kdata_t> bars = WalkBars(Sh600000(), 20230102, 300);
    DeliverRecords(PK_KDATA_DAY, bars);
    drdata_t record{};
    record.m_date = bars[200].m_date;
    record.m_fBonus = 0.5f; // one share more for every two: the older prices fall by a third
    record.m_fDividend = 0.3f;
    Chart().SetDRData({&record});
    m_pFresh->m_graph.SetDRData({&record});
    DeliverRecords(PK_REPORT, std::vector<report_t>{QuoteNow(bars.back().m_fClose, bars.back().m_fClose)});
    const std::vector<std::uint32_t> before = Paint(m_panel, *m_pItem);

    GetParam().change(*this);
    const std::vector<std::uint32_t> after = Paint(m_panel, *m_pItem);
    EXPECT_NE(after, before) << "the change shows at all";
    EXPECT_TRUE(after == Paint(m_freshPanel, *m_pFresh)) << "the view painted before shows what it kept";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RepaintAfterChange,
    ::testing::Values(
        change_t{"AQuoteMovesTodaysBar",
                 [](RepaintAfterChange& t) { t.Quote(QuoteNow(t.Today().m_fOpen, t.Today().m_fOpen * 0.9)); }},
        change_t{"TheAveragesPeriodsChange",
                 [](RepaintAfterChange&) {
                     CSPDWordArray& periods = ProfileTechSet().m_ma.m_adwPeriods;
                     periods.RemoveAll();
                     for (DWORD dw : {3u, 7u, 30u})
                         periods.Add(dw);
                     ProfileTechSet().m_volume.m_adwPeriods[0] = 3;
                 }},
        change_t{"TheAveragesBecomeExponential", [](RepaintAfterChange&) { ProfileTechSet().m_ma.m_nMAType = 2; }},
        change_t{"RightsAdjustThePricesBefore",
                 [](RepaintAfterChange& t) { t.Command(ID_KLINE_RIGHTS_FORWARD); }},
        change_t{"ThePeriodChangesToWeeks",
                 [](RepaintAfterChange& t) { t.Command(ID_KLINE_PERIOD_DAY + 1); }}),
    [](const ::testing::TestParamInfo<change_t>& info) { return info.param.pszName; });

} // namespace
