// What the user chose in a K-line view and the next start or the next stock shows: the window
// count, and a main-chart indicator that only an index has.
#include "core/StockProfile.h"
#include "kline/TechConfigFile.h"
#include "platform/gdi/DrawRecorder.h"
#include "tests/kline/KLineItemFixture.h"

namespace {

using namespace klinetest;
using simmarket::SimPeriod;

using ChoicesTest = KLineItemFixture;

// Whether a text of the MA title pieces ("5MA 10.21") was drawn.
bool DrewMovingAverageTitle(const plat::DrawRecorder& recorder)
{
    for (const std::wstring& s : recorder.Texts())
        if (s.rfind(L"5MA", 0) == 0)
            return true;
    return false;
}

TEST_F(ChoicesTest, OneWindowIsWhatTheNextStartShows)
{
    ResetProfile({14, 12}, {1});
    Open(Sh600000());
    DeliverBars(PK_KDATA_DAY, SimPeriod::Day, Sh600000(), -300);
    const struct {
        UINT nCommand;
        int nWindows;
    } cases[] = {{ID_KLINE_WINDOWS_1, 0}, {ID_KLINE_WINDOWS_1 + 2, 2}, {ID_KLINE_WINDOWS_1, 0}};
    for (const auto& c : cases) {
        MenuCommand(c.nCommand);
        Render();
        ASSERT_EQ(static_cast<int>(Chart().m_arrWindows.size()), c.nWindows) << c.nCommand;
        CStockProfile restarted;
        restarted.Load();
        EXPECT_EQ(restarted.GetTechs().GetSize(), c.nWindows) << c.nCommand;
    }
}

TEST_F(ChoicesTest, AnIndexOnlyMainIndicatorLeavesStockChartsTheirMovingAverages)
{
    ResetProfile({14}, {1});
    const stockkey_t index = Key(MARKET_SHSE, "000001");
    Open(index);
    DeliverBars(PK_KDATA_DAY, SimPeriod::Day, index, -300);
    Render();
    // 阻力支撑线 of the feature strip, on the index.
    const CPoint ptTab = m_pItem->CTSKTab2Manager::m_arrTabs[13]->m_rcTab.CenterPoint();
    Mouse(plat::MouseAction::Down, plat::MouseButton::Left, ptTab);
    Mouse(plat::MouseAction::Up, plat::MouseButton::Left, ptTab);
    ASSERT_EQ(ProfileKLineTechs()[0], 10u);
    Render();

    Open(Sh600000());
    DeliverBars(PK_KDATA_DAY, SimPeriod::Day, Sh600000(), -300);
    plat::DrawRecorder recorder;
    {
        plat::ScopedDrawRecording recording(recorder);
        m_pItem->Invalidate();
        Render();
    }
    EXPECT_TRUE(DrewMovingAverageTitle(recorder)) << "the stock chart falls back to MA";
    // The choice stays the index's, also for the next start.
    EXPECT_EQ(ProfileKLineTechs()[0], 10u);
    EXPECT_EQ(ReadTechConfig(L"KLINE_CURRENT", L"", 8), CString(L"10"));
    CStockProfile restarted;
    restarted.Load();
    restarted.GetTechs(); // a chart lays its windows out first, which reads the current choices
    ASSERT_EQ(restarted.GetKLineTechs().GetSize(), 1);
    EXPECT_EQ(restarted.GetKLineTechs()[0], 10u);

    Open(index);
    DeliverBars(PK_KDATA_DAY, SimPeriod::Day, index, -300);
    recorder.Clear();
    {
        plat::ScopedDrawRecording recording(recorder);
        m_pItem->Invalidate();
        Render();
    }
    EXPECT_FALSE(DrewMovingAverageTitle(recorder)) << "the index shows its own choice";
}

} // namespace
