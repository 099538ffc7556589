// Window DCs before a window shows: they keep their state, measure text and draw nowhere.
#include "platform/gdi.h"

#include <gtest/gtest.h>

namespace {

struct FakeWindow {
    HWND m_hWnd = reinterpret_cast<HWND>(0x1234);
    HWND GetSafeHwnd() const { return m_hWnd; }
};

TEST(GdiWindowDc, PaintDcOfAWindowThatDoesNotShowDrawsNowhereWithoutFailing)
{
    FakeWindow wnd;
    CPaintDC dc(&wnd);
    ASSERT_NE(dc.GetSafeHdc(), nullptr);
    EXPECT_EQ(WindowFromDC(dc), wnd.m_hWnd);
    EXPECT_TRUE(IsRectEmpty(&dc.m_ps.rcPaint));
    dc.FillSolidRect(0, 0, 10, 10, RGB(1, 2, 3));
    EXPECT_TRUE(dc.LineTo(5, 5));
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
    EXPECT_GT(dc.GetTextExtent(CString(L"宽度")).cx, 0);
}

TEST(GdiWindowDc, ClientAndWindowDcsAreReleasedWithTheirObjects)
{
    FakeWindow wnd;
    HDC seen = nullptr;
    {
        CClientDC client(&wnd);
        CWindowDC whole(&wnd);
        seen = client.GetSafeHdc();
        EXPECT_NE(seen, nullptr);
        EXPECT_NE(whole.GetSafeHdc(), nullptr);
        EXPECT_EQ(CDC::FromHandle(seen), &client);
    }
    EXPECT_EQ(GetBkMode(seen), 0) << "released";
}

TEST(GdiWindowDc, ScreenDcMeasuresText)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(screen, L"Abc", 3, &size));
    EXPECT_GT(size.cx, 0);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(GdiWindowDc, SurfaceDcDrawsIntoACallersSurface)
{
    plat::Surface surface(4, 4, 0xFFFFFF);
    HDC hdc = plat::CreateSurfaceDC(&surface);
    plat::FillSolidRect(hdc, RECT{1, 1, 3, 3}, RGB(255, 0, 0));
    DeleteDC(hdc);
    EXPECT_EQ(surface.At(1, 1), 0xFF0000u);
    EXPECT_EQ(surface.At(3, 3), 0xFFFFFFu);
}

} // namespace
