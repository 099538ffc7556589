// The fund-flow bar chart: the bars a snapshot gives, what a drawing shows, the hit test and its
// tooltip, and the view that subscribes the stock and draws the bars.
#include "core/ColorFont.h"
#include "platform/base/clock.h"
#include "platform/base/debug.h"
#include "platform/gdi/DrawRecorder.h"
#include "platform/mfc.h"
#include "realtime/BarChart.h"
#include "realtime/BarChartItem.h"
#include "tests/realtime/DetailRequestLog.h"
#include "tests/realtime/FundFlowRecords.h"
#include "tests/support/ColorFontFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace detailtest;

const stockkey_t kStock = MakeStockKey(MARKET_SHSE, "600000");
const stockkey_t kOther = MakeStockKey(MARKET_SZSE, "000001");

COLORREF Role(int n) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(n)]; }

// A chart holding the five bars of the net values.
void Fill(CBarChart& chart, const float (&net)[5])
{
    const std::vector<ffsnap_t> snaps{NetSnap(chart.m_stock, net)};
    const quote_packet_t packet = FundFlowPacket(snaps);
    chart.OnFundFlow(&packet);
}

// A memory bitmap with a recorder, for drawing the bars.
class BarCanvas {
public:
    BarCanvas(int cx, int cy) : m_rc(0, 0, cx, cy)
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, cx, cy);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        plat::AttachRecorder(m_dc.GetSafeHdc(), &m_recorder);
    }
    ~BarCanvas()
    {
        plat::AttachRecorder(m_dc.GetSafeHdc(), nullptr);
        m_dc.SelectObject(m_pOld);
    }
    // Draws the bars as the view does: the base half the height + 10.
    void Draw(CBarChartData& data)
    {
        m_recorder.Clear();
        m_dc.FillSolidRect(&m_rc, 0);
        data.m_clrCorner = 0;
        data.m_nBase = m_rc.Height() / 2 + 10;
        data.DrawBars(&m_dc, m_rc);
    }
    std::vector<plat::DrawRecord> Texts() const { return m_recorder.OfKind(plat::DrawKind::Text); }

    CRect m_rc;
    CBitmap m_bitmap;
    CDC m_dc;
    CBitmap* m_pOld = nullptr;
    plat::DrawRecorder m_recorder;
};

TEST(FundFlowBars, ASnapshotGivesTheNetInflowOfEachClassInOrder)
{
    CBarChart chart;
    chart.SetStock(kStock);
    class_amounts_t a{};
    for (int i = 0; i < 5; ++i) {
        a.fBuy[i] = 1000.0f * static_cast<float>(i + 1) + 7.0f;
        a.fSell[i] = 100.0f * static_cast<float>(i + 1);
    }
    const std::vector<ffsnap_t> snaps{Snap(kStock, a)};
    const quote_packet_t packet = FundFlowPacket(snaps);
    chart.OnFundFlow(&packet);
    ASSERT_EQ(chart.m_data.m_bars.size(), 5u);
    const wchar_t* kLabels[] = {L"超级机构", L"机构", L"大户", L"中户", L"散户"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(chart.m_data.m_bars[static_cast<std::size_t>(i)]->strLabel, CString(kLabels[i])) << i;
        EXPECT_DOUBLE_EQ(chart.m_data.m_bars[static_cast<std::size_t>(i)]->dValue, 900.0 * (i + 1) + 7.0) << i;
    }
    EXPECT_EQ(std::memcmp(&chart.m_lastSnap, &snaps[0], sizeof(ffsnap_t)), 0);
}

TEST(FundFlowBars, TheLastSnapshotOfTheStockWinsAndOthersChangeNothing)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    CBarChart chart;
    chart.m_pOwner = &owner;
    chart.SetStock(kStock);
    const std::vector<ffsnap_t> two{NetSnap(kStock, {1, 2, 3, 4, 5}), NetSnap(kOther, {9, 9, 9, 9, 9}),
                                    NetSnap(kStock, {-1, -2, -3, -4, -5})};
    quote_packet_t packet = FundFlowPacket(two);
    chart.OnFundFlow(&packet);
    ASSERT_EQ(chart.m_data.m_bars.size(), 5u);
    EXPECT_DOUBLE_EQ(chart.m_data.m_bars[4]->dValue, -5);
    EXPECT_EQ(chart.m_data.m_bars[4]->clr, Role(CColorFont::clrFall));

    ::ValidateRect(owner.GetSafeHwnd(), nullptr);
    const std::vector<ffsnap_t> other{NetSnap(kOther, {7, 7, 7, 7, 7})};
    packet = FundFlowPacket(other);
    chart.OnFundFlow(&packet);
    EXPECT_DOUBLE_EQ(chart.m_data.m_bars[4]->dValue, -5);
    RECT rc{};
    EXPECT_TRUE(::GetUpdateRect(owner.GetSafeHwnd(), &rc, FALSE)); // the owner still repaints

    packet.m_nType = PK_FF_DAY;
    chart.OnFundFlow(&packet);
    chart.OnFundFlow(nullptr);
    EXPECT_DOUBLE_EQ(chart.m_data.m_bars[4]->dValue, -5);
}

// Amounts that are not numbers give bars at zero, and the others keep their scale and draw.
TEST(FundFlowBars, AmountsThatAreNotNumbersStandAtZero)
{
    plat::SetDebugOutputToStderr(false);
    CBarChart chart;
    chart.SetStock(kStock);
    Fill(chart, {NAN, INFINITY, 30, -INFINITY, -60});
    plat::SetDebugOutputToStderr(true);
    ASSERT_EQ(chart.m_data.m_bars.size(), 5u);
    const double kShown[] = {0, 0, 30, 0, -60};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(chart.m_data.m_bars[i]->dValue, kShown[i]) << i;
    BarCanvas canvas(300, 200);
    canvas.Draw(chart.m_data);
    EXPECT_FALSE(canvas.Texts().empty());
}

TEST(FundFlowBars, CaptionAndValueLabelsFollowTheLargestMagnitude)
{
    const struct {
        const char* szCase;
        float net[5];
        const wchar_t* szCaption;
        std::vector<std::wstring> labels;
    } cases[] = {
        {"millions", {1500000, -200000, 30000, 0, -5000}, L"资金流结构分布(百万)  总计:1.325",
         {L"1.500", L"-0.200", L"0.030", L"0.000", L"-0.005"}},
        {"thousands", {1500, -200, 30, 0, -5}, L"资金流结构分布(千)  总计:1.325",
         {L"1.500", L"-0.200", L"0.030", L"0.000", L"-0.005"}},
        {"billions", {2.5e9f, 0, 0, 0, -1e9f}, L"资金流结构分布(十亿)  总计:1.500",
         {L"2.500", L"0.000", L"0.000", L"0.000", L"-1.000"}},
        {"below a thousand", {999, -5, 3, 0, 1}, L"", {L"0.00", L"0.00", L"0.00", L"0.00", L"0.00"}},
        {"all zero", {0, 0, 0, 0, 0}, L"", {L"0.00", L"0.00", L"0.00", L"0.00", L"0.00"}},
    };
    for (const auto& c : cases) {
        CBarChart chart;
        chart.SetStock(kStock);
        Fill(chart, c.net);
        EXPECT_EQ(chart.m_data.Caption(), CString(c.szCaption)) << c.szCase;
        BarCanvas canvas(400, 200);
        canvas.Draw(chart.m_data);
        std::vector<std::wstring> values;
        for (const plat::DrawRecord& t : canvas.Texts())
            if (t.text.find(L'.') != std::wstring::npos && t.text.find(L':') == std::wstring::npos)
                values.push_back(t.text);
        EXPECT_EQ(values, c.labels) << c.szCase;
    }
}

TEST(FundFlowBars, BarsStandOnTheZeroLineCentredInTheWidth)
{
    CBarChart chart;
    chart.SetStock(kStock);
    Fill(chart, {1000000, -1000000, 500000, 0, -250000});
    BarCanvas canvas(400, 200);
    canvas.Draw(chart.m_data);
    // Five slots of 58 pixels in 400: 55 free on each side, the bars 15 pixels into their slots.
    EXPECT_EQ(chart.m_data.m_nTotalBarWidth, 290);
    EXPECT_DOUBLE_EQ(chart.m_data.m_dHalfFree, 55);
    // The base 110, the zero line at 100, a bar of the largest magnitude 70 high.
    const auto lines = canvas.m_recorder.OfKind(plat::DrawKind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(CPoint(lines[0].points[0]), CPoint(15, 100));
    EXPECT_EQ(CPoint(lines[0].points[1]), CPoint(370, 100));
    const COLORREF clrRiseEdge = RGB(std::abs(GetRValue(Role(CColorFont::clrRise)) - 100),
                                     std::abs(GetGValue(Role(CColorFont::clrRise)) - 100),
                                     std::abs(GetBValue(Role(CColorFont::clrRise)) - 100));
    const COLORREF clrFallEdge = RGB(std::abs(GetRValue(Role(CColorFont::clrFall)) - 100),
                                     std::abs(GetGValue(Role(CColorFont::clrFall)) - 100),
                                     std::abs(GetBValue(Role(CColorFont::clrFall)) - 100));
    std::vector<CRect> bodies;
    for (const plat::DrawRecord& f : canvas.m_recorder.OfKind(plat::DrawKind::FillSolidRect))
        if ((f.color == clrRiseEdge || f.color == clrFallEdge) && f.rect.right - f.rect.left == 28)
            bodies.push_back(f.rect);
    ASSERT_EQ(bodies.size(), 4u); // the zero bar has no body
    EXPECT_EQ(bodies[0], CRect(70, 30, 98, 100));
    EXPECT_EQ(bodies[1], CRect(128, 100, 156, 170));
    EXPECT_EQ(bodies[2], CRect(186, 65, 214, 100));
    EXPECT_EQ(bodies[3], CRect(302, 100, 330, 117));
    // Inside a body the shading keeps a one-pixel border of the edge shade.
    plat::Surface& px = *plat::DcSurface(canvas.m_dc);
    EXPECT_EQ(px.At(70, 60), plat::ToPixel(clrRiseEdge));
    EXPECT_EQ(px.At(97, 60), plat::ToPixel(clrRiseEdge));
    EXPECT_NE(px.At(80, 60), plat::ToPixel(clrRiseEdge));
    EXPECT_EQ(px.At(140, 169), plat::ToPixel(clrFallEdge));
    // The falling bar's value stands below its lower end, its class name below the lowest row.
    CString label;
    for (const plat::DrawRecord& t : canvas.Texts()) {
        if (t.text == L"-1.000") {
            EXPECT_EQ(t.textColor, Role(CColorFont::clrFall));
            EXPECT_GE(t.rect.top, 170);
        }
        if (t.text == L"机构") {
            EXPECT_GE(t.rect.top, 100 + 70 + 10);
        }
    }
}

TEST(FundFlowBars, TheTipNamesTheBarUnderThePoint)
{
    CBarChart chart;
    chart.SetStock(kStock);
    Fill(chart, {1500000, -200000, 30000, 0, -5000});
    CString tip(L"stale");
    chart.m_data.GetTipText(POINT{300, 50}, RECT{0, 0, 400, 200}, tip);
    EXPECT_EQ(tip, CString()) << "nothing drawn yet";

    BarCanvas canvas(400, 200);
    canvas.Draw(chart.m_data);
    const struct {
        int x;
        const wchar_t* szTip;
    } cases[] = {
        {56, L"超级机构\n1500000.0000\n100.00%\n"},
        {54, L""}, // left of the first slot
        {55 + 4 * 58 + 10, L"散户\n-5000.0000\n-0.33%\n"},
        {55 + 5 * 58 + 1, L""}, // past the last slot
    };
    for (const auto& c : cases) {
        chart.m_data.GetTipText(POINT{c.x, 80}, RECT{0, 0, 400, 200}, tip);
        EXPECT_EQ(tip, CString(c.szTip)) << c.x;
    }
    // A drawing of no width leaves nothing to hit.
    chart.m_data.m_dHalfFree = -145;
    chart.m_data.GetTipText(POINT{10, 10}, RECT{0, 0, 400, 200}, tip);
    EXPECT_EQ(tip, CString());
}

TEST(FundFlowBars, TheBackgroundSetsTheFrameAndTheGrid)
{
    CBarChart chart;
    chart.SetBkColor(RGB(0, 0, 0));
    LOGBRUSH lb{};
    chart.m_brushFrame.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(100, 100, 100));
    LOGPEN lp{};
    chart.m_penGrid.GetLogPen(&lp);
    EXPECT_EQ(lp.lopnColor, RGB(50, 50, 50));
    chart.SetBkColor(RGB(240, 30, 120));
    chart.m_brushFrame.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(140, 70, 20));
}

// The chart's own window and its tooltip --------------------------------------------------------

class BarChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetClock(plat::ClockMode::Stepped, 1'704'853'800'000);
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 1000, 500, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(m_chart.Create(&m_top, CRect(0, 0, 400, 300), L"title"));
        // Bars added with a repaint: the chart renders them itself.
        const double values[] = {1500000, -200000, 30000, 0, -5000};
        const wchar_t* labels[] = {L"超级机构", L"机构", L"大户", L"中户", L"散户"};
        for (int i = 0; i < 5; ++i)
            m_chart.AddBar(labels[i], i == 4, values[i]);
        plat::RenderWindow(m_top.GetSafeHwnd());
    }
    void TearDown() override
    {
        m_chart.DestroyWindow();
        m_top.DestroyWindow();
        plat::SetClock(plat::ClockMode::Real);
    }
    // The mouse moved to a point of the chart, which stands at the top-left of its window.
    void Move(int x, int y)
    {
        plat::SendMouseInput(m_top.m_hWnd, plat::MouseAction::Move, plat::MouseButton::None, CPoint(x, y));
    }
    CRect TipRect()
    {
        CRect rc;
        m_chart.m_tip.GetWindowRect(&rc);
        return rc;
    }

    CWnd m_top;
    CBarChart m_chart;
};

TEST_F(BarChartWindowTest, CreatingTwiceFailsAndTheWindowHasItsId)
{
    EXPECT_FALSE(m_chart.Create(&m_top, CRect(0, 0, 10, 10), L"again"));
    EXPECT_EQ(m_chart.GetDlgCtrlID(), 1050);
    EXPECT_TRUE(::IsWindow(m_chart.m_tip.GetSafeHwnd()));
}

TEST_F(BarChartWindowTest, TheTipShowsBesideTheCursorKeptOnTheScreen)
{
    // The retail bar's slot; the window stands at (1000, 500) of a 1920 x 1080 screen.
    Move(55 + 4 * 58 + 10, 100);
    ASSERT_TRUE(m_chart.m_tip.IsWindowVisible());
    EXPECT_EQ(m_chart.m_strTipText, CString(L"散户\n-5000.0000\n-0.33%\n"));
    EXPECT_EQ(TipRect(), CRect(1000 + 297 + 10, 500 + 100 + 20, 1000 + 297 + 130, 500 + 220));
    EXPECT_EQ(m_chart.GetCapture(), &m_chart);

    // Near the bottom-right corner: moved left to 4 pixels from the right edge, up onto the screen.
    m_chart.m_tip.Hide();
    m_top.MoveWindow(1700, 900, 400, 300);
    Move(55 + 4 * 58 + 10, 150);
    EXPECT_EQ(TipRect(), CRect(1920 - 120 - 4, 1080 - 100, 1920 - 4, 1080));

    // Outside the slots the tip hides; outside the chart the capture goes.
    Move(5, 100);
    EXPECT_FALSE(m_chart.m_tip.IsWindowVisible());
    Move(500, 100);
    EXPECT_NE(m_chart.GetCapture(), &m_chart);
}

TEST_F(BarChartWindowTest, TheTipIsARoundedBoxWhoseCornersTakeNoClicks)
{
    Move(60, 100);
    ASSERT_TRUE(m_chart.m_tip.IsWindowVisible());
    const CRect rc = TipRect();
    // A corner outside the rounding belongs to the chart beneath; the box itself to the tip.
    EXPECT_EQ(::WindowFromPoint(rc.TopLeft()), m_chart.GetSafeHwnd());
    EXPECT_EQ(::WindowFromPoint(CPoint(rc.right - 1, rc.bottom - 1)), m_chart.GetSafeHwnd());
    EXPECT_EQ(::WindowFromPoint(rc.CenterPoint()), m_chart.m_tip.GetSafeHwnd());
    // While the pointer rests on the bars the chart holds the mouse, even after letting it go
    // (the move that follows takes it again): a press on the tip is the chart's, and the tip
    // stays.
    ::ReleaseCapture();
    const HWND hGot = plat::SendScreenMouseInput(plat::MouseAction::Down, plat::MouseButton::Left, rc.CenterPoint());
    plat::SendScreenMouseInput(plat::MouseAction::Up, plat::MouseButton::Left, rc.CenterPoint());
    EXPECT_EQ(hGot, m_chart.GetSafeHwnd());
    EXPECT_TRUE(m_chart.m_tip.IsWindowVisible());
    // A press that reaches the box hides it.
    m_chart.m_tip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.Width() / 2, rc.Height() / 2));
    EXPECT_FALSE(m_chart.m_tip.IsWindowVisible());
}

TEST_F(BarChartWindowTest, ARestingCursorLosesTheTipAfterFourSeconds)
{
    Move(60, 100);
    ASSERT_TRUE(m_chart.m_tip.IsWindowVisible());
    plat::StepClock(3999);
    plat::PumpUntilIdle();
    EXPECT_TRUE(m_chart.m_tip.IsWindowVisible());
    plat::StepClock(1);
    plat::PumpUntilIdle();
    EXPECT_FALSE(m_chart.m_tip.IsWindowVisible());
    Move(60, 100); // the same place: not again until the cursor moves
    EXPECT_FALSE(m_chart.m_tip.IsWindowVisible());
    Move(61, 100);
    EXPECT_TRUE(m_chart.m_tip.IsWindowVisible());
}

// The view ------------------------------------------------------------------------------------

class BarChartItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 0, 0, 400, 220, nullptr, nullptr));
    }
    void TearDown() override
    {
        if (m_top.GetSafeHwnd())
            m_top.DestroyWindow();
    }
    CBarChartItem* Create(IDataRequest* pRequest, int cx = 400, int cy = 220)
    {
        auto* pItem = static_cast<CBarChartItem*>(RUNTIME_CLASS(CBarChartItem)->CreateObject());
        pItem->m_pDataRequest = pRequest;
        if (!pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &m_top, 347))
            return nullptr;
        return pItem;
    }
    void Push(const ffsnap_t& snap)
    {
        const std::vector<ffsnap_t> snaps{snap};
        quote_packet_t packet = FundFlowPacket(snaps);
        m_log.Deliver(&packet);
    }

    CDetailRequestLog m_log;
    CWnd m_top;
};

TEST_F(BarChartItemTest, AReloadEmptiesTheBarsAndSubscribesTheStockOnce)
{
    CBarChartItem* pItem = Create(&m_log);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(m_log.CallsOf("AddCallBack").size(), 1u);
    EXPECT_EQ(pItem->m_chart.m_strTitle, CString()); // no placeholder title
    EXPECT_EQ(pItem->m_chart.m_clrBack, Role(CColorFont::clrBaseBK));
    CRect rc;
    pItem->m_chart.GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(110, 50, 390, 170));

    pItem->Reload(); // no stock yet: nothing asked, nothing changed
    EXPECT_TRUE(m_log.CallsOf("SubscribeFundFlow").empty());

    pItem->SetStock(kOther, 0);
    pItem->Reload();
    Push(NetSnap(kOther, {1, 2, 3, 4, 5}));
    ASSERT_EQ(pItem->m_chart.m_data.m_bars.size(), 5u);
    pItem->SetStock(kStock, 0);
    pItem->Reload();
    EXPECT_TRUE(pItem->m_chart.m_data.m_bars.empty()); // the bars vanish at once
    const auto subs = m_log.CallsOf("SubscribeFundFlow");
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_STREQ(subs[1].key.m_szCode, "600000");
    EXPECT_EQ(subs[1].nCount, 1);
    EXPECT_EQ(subs[1].nMode, SUBSCRIBE_ONCE);

    Push(NetSnap(kOther, {1, 2, 3, 4, 5})); // the previous stock's push
    EXPECT_TRUE(pItem->m_chart.m_data.m_bars.empty());
    Push(NetSnap(kStock, {5, 4, 3, 2, 1}));
    ASSERT_EQ(pItem->m_chart.m_data.m_bars.size(), 5u);
    EXPECT_DOUBLE_EQ(pItem->m_chart.m_data.m_bars[0]->dValue, 5);

    m_top.DestroyWindow();
    EXPECT_EQ(m_log.CallsOf("RemoveCallBack").size(), 1u);
    EXPECT_TRUE(m_log.CallBacks().empty());
}

TEST_F(BarChartItemTest, WithoutADataRequestNothingIsAskedAndASmallViewStillDrawsItsBars)
{
    CBarChartItem* pItem = Create(nullptr, 90, 90);
    ASSERT_NE(pItem, nullptr);
    pItem->SetStock(kStock, 0);
    pItem->Reload();
    EXPECT_TRUE(m_log.Calls().empty());
    CRect rc;
    pItem->m_chart.GetWindowRect(&rc);
    EXPECT_TRUE(rc.IsRectEmpty());
    Fill(pItem->m_chart, {100000, -50000, 0, 0, 0});
    plat::DrawRecorder recorder;
    {
        plat::ScopedDrawRecording recording(recorder);
        plat::RenderWindow(m_top.GetSafeHwnd());
    }
    EXPECT_TRUE(recorder.FindText(L"100.000"));
}

TEST_F(BarChartItemTest, TheLargeModeAndAColourSwapReachTheBars)
{
    CBarChartItem* pItem = Create(&m_log);
    ASSERT_NE(pItem, nullptr);
    pItem->SetStock(kStock, 0);
    pItem->Reload();
    Push(NetSnap(kStock, {1500000, -200000, 30000, 0, -5000}));
    const auto heightOf = [&](const wchar_t* szText) {
        plat::DrawRecorder recorder;
        plat::ScopedDrawRecording recording(recorder);
        pItem->Invalidate(TRUE);
        plat::RenderWindow(m_top.GetSafeHwnd());
        plat::DrawRecord r;
        return recorder.FindText(szText, &r) ? r.fontHeight : 0;
    };
    EXPECT_EQ(heightOf(L"散户"), GetColorFont()->m_lfNormal[CColorFont::lfGraphSmall].lfHeight);
    pItem->SetMode(1);
    EXPECT_EQ(heightOf(L"散户"), GetColorFont()->m_lfBig[CColorFont::lfGraphSmall].lfHeight);
    pItem->SetMode(0);
    EXPECT_EQ(heightOf(L"散户"), GetColorFont()->m_lfNormal[CColorFont::lfGraphSmall].lfHeight);

    // A swapped scheme with another background: bars and background follow without new data.
    std::wstring ini = testsupport::ColorSection(L"clrBaseBK", 10, 20, 30) +
                       testsupport::ColorSection(L"clrRise", 0, 230, 0) + testsupport::ColorSection(L"clrFall", 255, 60, 60);
    testsupport::ScopedColorTable colors(ini);
    pItem->RefreshBarColors();
    EXPECT_EQ(pItem->m_chart.m_data.m_bars[0]->clr, RGB(0, 230, 0));
    EXPECT_EQ(pItem->m_chart.m_data.m_bars[1]->clr, RGB(255, 60, 60));
    EXPECT_EQ(pItem->m_chart.m_clrBack, RGB(10, 20, 30));
}

} // namespace
