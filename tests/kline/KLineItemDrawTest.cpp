// What the K-line view shows of big figures and what it tells its panel: an index's volumes in
// their units where the digits do not fit, and the cursor record of a chart without bars.
#include "platform/gdi/DrawRecorder.h"
#include "tests/kline/KLineItemFixture.h"

namespace {

using namespace klinetest;
using simmarket::SimPeriod;

using ItemDrawTest = KLineItemFixture;

TEST_F(ItemDrawTest, AnIndexsVolumesFitTheirStripAndTheCursorBox)
{
    ResetProfile({14}, {7});
    const stockkey_t index = Key(MARKET_SHSE, "000001");
    Open(index);
    DeliverBars(PK_KDATA_DAY, SimPeriod::Day, index, -300);
    Render();
    {
        // The cross-hair on, the box drawn with the chart (a dialog of a hit bar closes at once).
        plat::ScopedModalHook hook([](const plat::ModalRequest&) { return 0; });
        const POINT pt{Chart().BarScale().Centre(Chart().m_nLast - 2), Chart().m_rcBars.top + 40};
        Mouse(plat::MouseAction::DoubleClick, plat::MouseButton::Left, pt);
    }
    ASSERT_TRUE(Chart().m_bCrossHair);
    plat::DrawRecorder recorder;
    {
        plat::ScopedDrawRecording recording(recorder);
        m_pItem->Invalidate();
        Render();
    }
    const CRect rcWindow = Chart().m_arrWindows[0];
    const CRect rcBox = Chart().m_rcInfo;
    int nLabels = 0, nInUnits = 0, nBoxValues = 0;
    for (const plat::DrawRecord& r : recorder.OfKind(plat::DrawKind::Text)) {
        const int nWidth = r.rect.right - r.rect.left;
        if (r.rect.right == rcWindow.left - 1 && r.rect.top >= rcWindow.top && r.rect.top < rcWindow.bottom) {
            // A label of the volume axis, left of the window.
            ++nLabels;
            EXPECT_GE(r.rect.left, Chart().m_rcLayout.left) << r.text;
            nInUnits += r.text.find_first_of(L"万亿") != std::wstring::npos ? 1 : 0;
        } else if ((r.textAlign & TA_RIGHT) && r.rect.top >= rcBox.top && r.rect.bottom <= rcBox.bottom) {
            // A figure of the cursor box, right-aligned 3 pixels inside it.
            ++nBoxValues;
            EXPECT_LE(nWidth, rcBox.Width() - 4) << r.text;
        }
    }
    EXPECT_GT(nLabels, 0);
    EXPECT_GT(nInUnits, 0) << "the digits of an index's volume do not fit the strip";
    EXPECT_GE(nBoxValues, 10);
}

TEST_F(ItemDrawTest, TheCursorRecordOfAChartWithoutBarsNamesNoBars)
{
    Open(Sh600000());
    Render();
    ASSERT_FALSE(m_panel.m_cursorBars.empty());
    EXPECT_EQ(m_panel.m_cursorBars.back().pKData, nullptr);
    DeliverBars(PK_KDATA_DAY, SimPeriod::Day, Sh600000(), -300);
    Render();
    EXPECT_EQ(m_panel.m_cursorBars.back().pKData, Chart().GetKData(KTYPE_DAY));
}

} // namespace
