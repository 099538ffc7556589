// A run of drawing calls in one use of a DC: the same pixels and records as call by call, other
// threads' drawing waiting until the use ends, and a DC deleted inside its own use gone for the
// rest of it.
#include "tests/platform/GdiFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The same drawing, call by call or inside a use: pens selected and restored, lines from the
// current position, a polyline, fills, another DC drawn into on the way, SaveDC and RestoreDC.
void DrawSample(CDC& dc, CDC& other)
{
    CPen red(PS_SOLID, 1, RGB(255, 0, 0)), blue(PS_SOLID, 1, RGB(0, 0, 255)), dotted(PS_DOT, 1, RGB(0, 128, 0));
    CBrush yellow(RGB(255, 255, 0));
    CPen* pOld = dc.SelectObject(&red);
    dc.MoveTo(0, 0);
    dc.LineTo(11, 7);
    dc.LineTo(11, 0); // from where the last line ended
    const int nSaved = dc.SaveDC();
    dc.SelectObject(&blue);
    dc.MoveTo(0, 7);
    dc.LineTo(6, 1);
    CPen* pOtherOld = other.SelectObject(&dotted);
    other.MoveTo(0, 2);
    other.LineTo(12, 2);
    other.SelectObject(pOtherOld);
    dc.RestoreDC(nSaved); // red again
    dc.MoveTo(1, 6);
    dc.LineTo(9, 6);
    const POINT pts[] = {{2, 1}, {5, 4}, {2, 7}};
    dc.Polyline(pts, 3);
    const RECT rc{7, 3, 10, 5};
    dc.FillRect(&rc, &yellow);
    dc.FillSolidRect(3, 3, 2, 2, RGB(0, 200, 200));
    dc.SelectObject(&dotted);
    dc.MoveTo(0, 4);
    dc.LineTo(12, 4);
    dc.SelectObject(pOld);
}

class GdiUseTest : public GdiFixture {
protected:
    void SetUp() override
    {
        GdiFixture::SetUp();
        for (auto [pDC, pBitmap] : {std::pair{&m_other, &m_otherBitmap}, std::pair{&m_twin, &m_twinBitmap},
                                     std::pair{&m_twinOther, &m_twinOtherBitmap}}) {
            ASSERT_TRUE(pDC->CreateCompatibleDC(nullptr));
            ASSERT_TRUE(pBitmap->CreateCompatibleBitmap(pDC, 12, 8));
            pDC->SelectObject(pBitmap);
            pDC->FillSolidRect(0, 0, 12, 8, RGB(255, 255, 255));
        }
    }

    CBitmap m_otherBitmap, m_twinBitmap, m_twinOtherBitmap; // outlive the DCs they are selected into
    CDC m_other, m_twin, m_twinOther;
};

TEST_F(GdiUseTest, ARunInsideAUseDrawsAndRecordsAsCallByCall)
{
    plat::DrawRecorder callByCall, inUse;
    plat::AttachRecorder(m_dc, &callByCall);
    DrawSample(m_dc, m_other);
    plat::AttachRecorder(m_dc, nullptr);
    plat::AttachRecorder(m_twin, &inUse);
    {
        const plat::DcUse use(m_twin);
        DrawSample(m_twin, m_twinOther);
    }
    plat::AttachRecorder(m_twin, nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            ASSERT_EQ(m_twin.GetPixel(x, y), m_dc.GetPixel(x, y)) << x << "," << y;
            ASSERT_EQ(m_twinOther.GetPixel(x, y), m_other.GetPixel(x, y)) << "the other DC at " << x << "," << y;
        }
    const auto& a = callByCall.Records();
    const auto& b = inUse.Records();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind) << i;
        EXPECT_EQ(a[i].penColor, b[i].penColor) << i;
        ASSERT_EQ(a[i].points.size(), b[i].points.size()) << i;
        for (std::size_t k = 0; k < a[i].points.size(); ++k)
            EXPECT_TRUE(a[i].points[k].x == b[i].points[k].x && a[i].points[k].y == b[i].points[k].y) << i;
    }
    EXPECT_EQ(CPoint(m_twin.GetCurrentPosition()), CPoint(m_dc.GetCurrentPosition()));
}

TEST_F(GdiUseTest, AnotherThreadsDrawingWaitsForTheUseToEnd)
{
    std::atomic<bool> bStarted{false}, bDrawn{false};
    std::thread drawer;
    {
        const plat::DcUse use(m_dc);
        m_dc.MoveTo(0, 0);
        drawer = std::thread([&] {
            bStarted = true;
            m_other.FillSolidRect(0, 0, 4, 4, RGB(0, 0, 0));
            bDrawn = true;
        });
        while (!bStarted)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(bDrawn) << "drew while another thread's use was open";
        m_dc.LineTo(5, 0);
    }
    drawer.join();
    EXPECT_TRUE(bDrawn);
    EXPECT_EQ(m_other.GetPixel(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(m_dc.GetPixel(4, 0), RGB(0, 0, 0));
}

TEST_F(GdiUseTest, ADcDeletedInItsOwnUseIsGoneForTheRestOfIt)
{
    CDC doomed;
    ASSERT_TRUE(doomed.CreateCompatibleDC(nullptr));
    const HDC h = doomed.GetSafeHdc();
    {
        const plat::DcUse outer(h);
        EXPECT_TRUE(::MoveToEx(h, 1, 1, nullptr));
        {
            const plat::DcUse inner(m_dc); // the DC goes while another use is innermost
            EXPECT_TRUE(doomed.DeleteDC());
            EXPECT_FALSE(::MoveToEx(h, 2, 2, nullptr));
            EXPECT_TRUE(::MoveToEx(m_dc, 2, 2, nullptr));
        }
        EXPECT_FALSE(::LineTo(h, 3, 3));
        EXPECT_FALSE(::SetBkColor(h, RGB(1, 2, 3)) != CLR_INVALID);
    }
    CDC alone;
    ASSERT_TRUE(alone.CreateCompatibleDC(nullptr));
    const HDC g = alone.GetSafeHdc();
    {
        const plat::DcUse use(g);
        EXPECT_TRUE(alone.DeleteDC());
        EXPECT_FALSE(::LineTo(g, 3, 3));
        EXPECT_EQ(::GetObjectType(g), 0);
    }
}

} // namespace
