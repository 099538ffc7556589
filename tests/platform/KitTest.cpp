// The memory-DC kit and the menu kit.
#include "GdiFixture.h"
#include "WndTestSupport.h"

#include "platform/kit/CMemDC.h"
#include "platform/kit/CNewFrame.h"
#include "platform/kit/CNewMenu.h"
#include "tests/support/TempDir.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class MemDcTest : public GdiFixture {};

TEST_F(MemDcTest, DrawsIntoABitmapWithinItsRectangleAndLeavesTheRestAsItWas)
{
    m_dc.FillSolidRect(0, 0, 12, 1, kBlue); // already there: kept where nothing is drawn
    {
        const CRect rc(2, 0, 8, 4);
        CMemDC mem(&m_dc, &rc);
        EXPECT_EQ(mem.GetRect(), rc);
        mem->FillSolidRect(3, 1, 2, 2, kRed);
        mem->FillSolidRect(9, 5, 2, 2, kRed); // outside the rectangle: lost
    }
    EXPECT_TRUE(Looks({
        "bbbbbbbbbbbb",
        "...rr.......",
        "...rr.......",
        "............",
        "............",
        "............",
        "............",
        "............",
    }));
}

// A printer's page is not a bitmap: a memory DC over it draws into a bitmap of its own, read from
// the page, and the page gets the drawing when the memory DC goes.
TEST(MemDcPrinter, DrawsThroughABitmapOfItsOwnAndLeavesThePageAsItWasAroundTheRectangle)
{
    testsupport::TempDir dir;
    CDC printer;
    ASSERT_TRUE(printer.CreateDC(nullptr, nullptr, nullptr, nullptr));
    const std::wstring output = dir.WinPath("page.png");
    DOCINFO info{sizeof(DOCINFO), L"page", output.c_str(), nullptr, 0};
    ASSERT_GT(printer.StartDoc(&info), 0);
    ASSERT_GT(printer.StartPage(), 0);
    printer.FillSolidRect(CRect(0, 0, 40, 10), kBlue);
    const plat::Surface& page = *plat::DcSurface(printer);
    {
        const CRect rc(10, 0, 30, 20);
        CMemDC mem(&printer, &rc);
        EXPECT_EQ(mem.GetRect(), rc);
        mem->FillSolidRect(CRect(15, 5, 50, 15), kRed);
        EXPECT_EQ(page.At(20, 8), 0x0000FFu) << "the page gets the drawing at the end";
    }
    EXPECT_EQ(page.At(20, 8), 0xFF0000u);
    EXPECT_EQ(page.At(20, 12), 0xFF0000u);
    EXPECT_EQ(page.At(12, 8), 0x0000FFu) << "the page's own pixels inside the rectangle";
    EXPECT_EQ(page.At(35, 8), 0x0000FFu) << "nothing beyond the rectangle";
    EXPECT_EQ(page.At(35, 12), 0xFFFFFFu);
    ASSERT_GT(printer.EndPage(), 0);
    EXPECT_GT(printer.EndDoc(), 0);
}

TEST_F(MemDcTest, CoversTheClipBoxWithoutARectangle)
{
    m_dc.IntersectClipRect(4, 2, 10, 6);
    {
        CMemDC mem(&m_dc);
        EXPECT_EQ(mem.GetRect(), CRect(4, 2, 10, 6));
        mem->FillSolidRect(0, 0, 12, 8, kRed);
        const CRect empty;
        CMemDC again(&m_dc, &empty); // an empty rectangle means the clip box too
        EXPECT_EQ(again.GetRect(), CRect(4, 2, 10, 6));
    }
    m_dc.SelectClipRgn(nullptr);
    EXPECT_TRUE(Looks({
        "............",
        "............",
        "....rrrrrr..",
        "....rrrrrr..",
        "....rrrrrr..",
        "....rrrrrr..",
        "............",
        "............",
    }));
}

TEST_F(MemDcTest, KeepsTheTargetsLogicalCoordinates)
{
    m_dc.SetViewportOrg(5, 3);
    {
        const CRect rc(0, 0, 3, 2);
        CMemDC mem(&m_dc, &rc);
        mem->FillSolidRect(1, 0, 2, 2, kRed);
    }
    m_dc.SetViewportOrg(0, 0);
    EXPECT_TRUE(Looks({
        "............",
        "............",
        "............",
        "......rr....",
        "......rr....",
        "............",
        "............",
        "............",
    }));
}

TEST_F(MemDcTest, NothingIsCopiedBackWhenNothingCanBeDrawn)
{
    m_dc.IntersectClipRect(3, 3, 3, 3);
    {
        CMemDC mem(&m_dc);
        EXPECT_TRUE(mem.GetRect().IsRectEmpty());
        mem->FillSolidRect(0, 0, 12, 8, kRed);
    }
    m_dc.SelectClipRgn(nullptr);
    EXPECT_EQ(At(3, 3), 0xFFFFFFu);
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);
}

TEST_F(MemDcTest, EachBitmapHasABufferOfItsOwn)
{
    // Two targets of the same size drawn over the same rectangle: what one drew never shows in
    // the other, whose own pixels show where it draws nothing.
    CDC other;
    CBitmap otherBitmap;
    ASSERT_TRUE(other.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(otherBitmap.CreateCompatibleBitmap(&other, 12, 8));
    CBitmap* pOld = other.SelectObject(&otherBitmap);
    other.FillSolidRect(0, 0, 12, 8, kBlue);
    const CRect rc(0, 0, 12, 8);
    for (int i = 0; i < 2; ++i) {
        {
            CMemDC mem(&m_dc, &rc);
            mem->FillSolidRect(0, 0, 6, 8, kRed);
        }
        {
            CMemDC mem(&other, &rc);
            mem->FillSolidRect(6, 0, 6, 8, kRed);
        }
    }
    EXPECT_EQ(At(9, 3), 0xFFFFFFu);
    EXPECT_EQ(plat::DcSurface(other)->At(3, 3), 0x0000FFu);
    EXPECT_EQ(plat::DcSurface(other)->At(9, 3), 0xFF0000u);
    other.SelectObject(pOld);
}

// Paints of a bitmap through memory DCs show exactly what drawing straight onto the bitmap
// shows, whatever was drawn onto it straight between them, with other bitmaps of its size painted
// and gone between them, and with a memory DC opened over one still open.
class MemDcOverBitmap : public ::testing::Test {
protected:
    static constexpr int kWidth = 12, kHeight = 8;
    static constexpr COLORREF kGreen = RGB(0, 255, 0);
    enum Kind { Paint, Direct, Gone, Nested };
    struct Step {
        Kind kind;
        int nTarget;
        CRect rcClip; // empty: the whole bitmap
        std::vector<std::pair<CRect, COLORREF>> fills;
        CRect rcHole = CRect(); // left out of the clip
    };
    struct Target {
        CDC dc;
        CBitmap bitmap;
        CBitmap* pOld = nullptr;
        bool bGone = false;
    };

    // Runs the steps on fresh bitmaps, through memory DCs or straight onto the bitmaps; answers
    // the pixels of the bitmaps not gone. A nested step draws its first fill through a memory DC
    // over the whole bitmap, the rest through a second one over the same rectangle opened inside
    // it, and its first fill again through the first once the second is gone.
    static std::vector<std::uint32_t> Run(const std::vector<Step>& steps, bool bThroughMemDc)
    {
        std::array<Target, 3> targets;
        for (Target& t : targets) {
            EXPECT_TRUE(t.dc.CreateCompatibleDC(nullptr));
            EXPECT_TRUE(t.bitmap.CreateCompatibleBitmap(&t.dc, kWidth, kHeight));
            t.pOld = t.dc.SelectObject(&t.bitmap);
            t.dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
        }
        const CRect whole(0, 0, kWidth, kHeight);
        for (const Step& step : steps) {
            Target& t = targets[static_cast<std::size_t>(step.nTarget)];
            if (step.kind == Gone) {
                t.dc.SelectObject(t.pOld);
                t.bitmap.DeleteObject();
                t.bGone = true;
                continue;
            }
            if (!step.rcClip.IsRectEmpty())
                t.dc.IntersectClipRect(&step.rcClip);
            if (!step.rcHole.IsRectEmpty())
                t.dc.ExcludeClipRect(&step.rcHole);
            const auto draw = [&](CDC& dc, std::size_t nFrom, std::size_t nTo) {
                for (std::size_t i = nFrom; i < nTo && i < step.fills.size(); ++i)
                    dc.FillSolidRect(&step.fills[i].first, step.fills[i].second);
            };
            const std::size_t nFills = step.fills.size();
            if (step.kind == Direct || !bThroughMemDc) {
                draw(t.dc, 0, nFills);
                if (step.kind == Nested)
                    draw(t.dc, 0, 1);
            } else if (step.kind == Nested) {
                CMemDC outer(&t.dc, &whole);
                draw(outer, 0, 1);
                {
                    CMemDC inner(&t.dc, &whole);
                    draw(inner, 1, nFills);
                }
                draw(outer, 0, 1);
            } else {
                CMemDC mem(&t.dc, &whole);
                draw(mem, 0, nFills);
            }
            t.dc.SelectClipRgn(nullptr);
        }
        std::vector<std::uint32_t> pixels;
        for (Target& t : targets) {
            if (t.bGone)
                continue;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    pixels.push_back(plat::DcSurface(t.dc)->At(x, y));
            t.dc.SelectObject(t.pOld);
        }
        return pixels;
    }
};

TEST_F(MemDcOverBitmap, WhatShowsIsWhatDrawingStraightOntoTheBitmapShows)
{
    const CRect whole(0, 0, kWidth, kHeight), left(0, 0, 6, kHeight), right(6, 0, kWidth, kHeight),
        top(0, 0, kWidth, 4), box(8, 5, 10, 7), middle(3, 2, 9, 6);
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"painted, the bitmap drawn on beside it, then a box painted",
         {{Paint, 0, {}, {{whole, kRed}}}, {Direct, 0, {}, {{right, kGreen}}}, {Paint, 0, {}, {{box, kBlue}}}}},
        {"a part painted, the bitmap drawn on beside it, then a box painted",
         {{Paint, 0, left, {{left, kRed}}}, {Direct, 0, {}, {{right, kGreen}}}, {Paint, 0, {}, {{box, kBlue}}}}},
        {"a bitmap gone, another of its size drawn on and painted in part, then a box painted",
         {{Paint, 1, {}, {{whole, kRed}}},
          {Gone, 1, {}, {}},
          {Direct, 0, {}, {{right, kGreen}}},
          {Paint, 0, top, {{top, kBlue}}},
          {Paint, 0, {}, {{box, kRed}}}}},
        {"painted in part, then nothing painted over the whole",
         {{Paint, 2, {}, {{left, kGreen}}}, {Paint, 2, top, {{top, kRed}}}, {Paint, 2, {}, {}}}},
        {"two bitmaps painted, the first drawn on, the second painted again",
         {{Paint, 1, {}, {{whole, kGreen}}},
          {Paint, 2, {}, {{whole, kBlue}}},
          {Direct, 1, {}, {{box, kRed}}},
          {Paint, 2, top, {{top, kRed}}},
          {Paint, 1, box, {}}}},
        {"a memory DC opened inside another over the same rectangle",
         {{Nested, 0, {}, {{left, kBlue}, {middle, kGreen}, {box, kRed}}}}},
        {"the same with a clip",
         {{Direct, 0, {}, {{whole, kGreen}}}, {Nested, 0, top, {{box, kBlue}, {middle, kRed}}}}},
        {"a hole in the clip",
         {{Paint, 0, {}, {{whole, kBlue}, {box, kRed}}, middle}, {Paint, 1, top, {{whole, kGreen}}, box}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.steps, true), Run(c.steps, false));
    }
}

// A view that paints only in Paint, without erasing its background first.
class PaintingView : public CWnd {
protected:
    virtual void Paint(CPaintDC& dc) = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND)
            return TRUE;
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        Paint(dc);
        return 0;
    }
};

// A view that paints its whole client area in one colour through a memory DC.
class MemDcView : public PaintingView {
public:
    COLORREF m_clr = kBlue;
    int m_nPaints = 0;

protected:
    void Paint(CPaintDC& dc) override
    {
        CRect rc;
        GetClientRect(&rc);
        CMemDC mem(&dc, &rc);
        mem->FillSolidRect(&rc, m_clr);
        ++m_nPaints;
    }
};

TEST(MemDcWindow, ARepaintChangesWhatWasInvalidatedAndANewSizeIsDrawnWhole)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr));
    MemDcView view;
    ASSERT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 10), &top, 1));
    plat::RenderWindow(top.m_hWnd);
    const plat::Surface& screen = *plat::GetWindowSurface(top.m_hWnd);
    EXPECT_EQ(screen.At(10, 5), 0x0000FFu);

    view.m_clr = kRed;
    const CRect part(4, 2, 8, 6);
    view.InvalidateRect(&part, FALSE);
    plat::RenderWindow(top.m_hWnd);
    EXPECT_EQ(screen.At(5, 3), 0xFF0000u) << "the invalidated part shows the new drawing";
    EXPECT_EQ(screen.At(10, 5), 0x0000FFu) << "the rest is left as it was";
    EXPECT_EQ(screen.At(0, 0), 0x0000FFu);

    view.m_clr = RGB(0, 255, 0);
    view.MoveWindow(0, 0, 30, 20, FALSE);
    view.Invalidate(FALSE);
    plat::RenderWindow(top.m_hWnd);
    for (const POINT pt : {POINT{0, 0}, POINT{29, 19}, POINT{25, 15}, POINT{5, 3}})
        EXPECT_EQ(screen.At(pt.x, pt.y), 0x00FF00u) << pt.x << "," << pt.y;
    EXPECT_GE(view.m_nPaints, 3);
    view.DestroyWindow();
    top.DestroyWindow();
}

// A memory DC over a window's paint shows exactly what drawing straight onto the paint shows,
// clipped to the rectangle asked for: a part of the window invalidated, a rectangle of the
// client, a viewport origin, a child window over the view, a drawing that lifts its clip, pens of
// its own. The drawing shows in the window at once: nothing is left to copy back.
class MemDcOverWindow : public ::testing::Test {
protected:
    static constexpr int kWidth = 24, kHeight = 16;
    struct Case {
        const char* name;
        CRect rcInvalid;       // empty: the whole view
        CRect rcMem;           // the memory DC's rectangle; empty: its clip box
        CPoint ptViewport;     // set on the paint DC before the memory DC is made
        bool bChild = false;   // a child window over the view's middle
        bool bLiftClip = false; // the drawing selects no clip region first
        CRect rcPaintHole = CRect(); // left out of the paint's clip before the memory DC is made
    };
    // A view whose first paint fills it white, and whose later paints draw the case's picture.
    class View : public PaintingView {
    public:
        const Case* m_pCase = nullptr;
        bool m_bThroughMemDc = false;
        std::vector<std::uint32_t> m_shownInside; // the window's pixels while the memory DC is open

    protected:
        void Paint(CPaintDC& dc) override
        {
            if (!m_pCase) {
                dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
                return;
            }
            const Case& c = *m_pCase;
            dc.SetViewportOrg(c.ptViewport);
            if (!c.rcPaintHole.IsRectEmpty())
                dc.ExcludeClipRect(&c.rcPaintHole);
            CPen red(PS_SOLID, 1, kRed);
            CPen* pOld = dc.SelectObject(&red);
            if (m_bThroughMemDc) {
                CMemDC mem(&dc, c.rcMem.IsRectEmpty() ? nullptr : &c.rcMem);
                Draw(mem, c, true);
                m_shownInside = Shown();
            } else {
                const int nSaved = dc.SaveDC();
                if (!c.rcMem.IsRectEmpty())
                    dc.IntersectClipRect(&c.rcMem);
                CPen black(PS_SOLID, 1, RGB(0, 0, 0)); // a memory DC starts with the black pen
                dc.SelectObject(&black);
                Draw(dc, c, false);
                dc.RestoreDC(nSaved);
            }
            // The paint's own pen is still its own.
            dc.MoveTo(0, kHeight - 1);
            dc.LineTo(kWidth, kHeight - 1);
            dc.SelectObject(pOld);
        }

    private:
        // Lifting a memory DC's clip draws nothing beyond its rectangle and the paint's: drawn
        // straight, the clip stays.
        static void Draw(CDC& dc, const Case& c, bool bThroughMemDc)
        {
            if (c.bLiftClip && bThroughMemDc)
                dc.SelectClipRgn(nullptr);
            dc.FillSolidRect(-4, -4, kWidth + 8, kHeight + 8, kBlue);
            dc.FillSolidRect(3, 2, 6, 5, RGB(0, 255, 0));
            dc.MoveTo(0, 0);
            dc.LineTo(kWidth, kHeight);
        }
        std::vector<std::uint32_t> Shown() const
        {
            const plat::Surface& s = *plat::GetWindowSurface(m_hWnd);
            return std::vector<std::uint32_t>(s.Row(0), s.Row(0) + static_cast<std::size_t>(s.Width()) * s.Height());
        }
    };

    // The top window's pixels after the case's paint, and what they were inside the memory DC.
    static std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>> Run(const Case& c, bool bThroughMemDc)
    {
        CWnd top;
        EXPECT_TRUE(
            top.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 4, kHeight + 4, nullptr, nullptr));
        View view;
        EXPECT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                  CRect(2, 2, 2 + kWidth, 2 + kHeight), &top, 1));
        CWnd child;
        if (c.bChild) {
            EXPECT_TRUE(child.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(8, 4, 16, 10), &view, 2));
        }
        plat::RenderWindow(top.m_hWnd);
        view.m_pCase = &c;
        view.m_bThroughMemDc = bThroughMemDc;
        if (c.rcInvalid.IsRectEmpty())
            view.Invalidate(FALSE);
        else
            view.InvalidateRect(&c.rcInvalid, FALSE);
        plat::RenderWindow(top.m_hWnd);
        const plat::Surface& s = *plat::GetWindowSurface(top.m_hWnd);
        std::vector<std::uint32_t> pixels(s.Row(0), s.Row(0) + static_cast<std::size_t>(s.Width()) * s.Height());
        if (c.bChild)
            child.DestroyWindow();
        view.DestroyWindow();
        top.DestroyWindow();
        return {pixels, view.m_shownInside};
    }
};

TEST_F(MemDcOverWindow, ShowsWhatDrawingStraightOntoThePaintShowsAndShowsItAtOnce)
{
    const Case cases[] = {
        {"the whole view", {}, {}, {0, 0}},
        {"a part invalidated", CRect(5, 3, 15, 9), {}, {0, 0}},
        {"a rectangle of the client", {}, CRect(2, 1, 14, 9), {0, 0}},
        {"a rectangle of a part invalidated", CRect(0, 5, 20, 16), CRect(2, 1, 14, 9), {0, 0}},
        {"a viewport origin", {}, CRect(0, 0, 10, 6), {5, 3}},
        {"a child over the view", {}, {}, {0, 0}, true},
        {"the clip lifted", CRect(5, 3, 15, 9), CRect(2, 1, 14, 9), {0, 0}, false, true},
        {"a hole in the paint's clip", {}, {}, {0, 0}, false, false, CRect(4, 2, 11, 12)},
        {"a hole in the paint's clip, lifted", {}, CRect(2, 1, 14, 9), {0, 0}, false, true, CRect(4, 2, 11, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [through, inside] = Run(c, true);
        const auto [straight, unused] = Run(c, false);
        EXPECT_EQ(through, straight);
        // While the memory DC was open the window showed its drawing already: all but the row
        // the paint drew last.
        ASSERT_EQ(inside.size(), through.size());
        const std::size_t nRow = kWidth + 4, nLastRow = 2 + kHeight - 1;
        for (std::size_t i = 0; i < through.size(); ++i)
            if (i / nRow != nLastRow && inside[i] != through[i]) {
                ADD_FAILURE() << "the drawing did not show at once at " << i % nRow << "," << i / nRow;
                break;
            }
    }
}

// A view on the kit's frame whose context menu is a kit menu with a submenu.
class KitView : public CNewFrame<CView> {
public:
    void OnDraw(CDC*) override {}
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    void PostNcDestroy() override {} // a member of the test, not self-owned
};

TEST(MenuKit, ASubmenuChosenInAKitPopupReachesItsOwner)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"top", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    KitView view;
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));

    CNewMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 43006, L"所属板块");
    CNewMenu indices;
    ASSERT_TRUE(indices.CreatePopupMenu());
    indices.AppendMenu(MF_STRING, 65150, L"上证指数");
    indices.AppendMenu(MF_STRING, 65151, L"深证成指");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(indices.Detach()), L"选择大盘");

    CNewMenu* pSub = menu.GetSubMenu(1);
    ASSERT_NE(pSub, nullptr);
    EXPECT_TRUE(pSub->IsKindOf(RUNTIME_CLASS(CNewMenu)));
    EXPECT_EQ(menu.GetSubMenu(1), pSub); // one wrapper per submenu
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
    EXPECT_EQ(pSub->GetMenuItemID(1), 65151u);

    HMENU hOffered = nullptr;
    plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
        hOffered = r.hMenu;
        return 65151;
    });
    CPoint pt(10, 10);
    view.ClientToScreen(&pt);
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, pt.x, pt.y, &view));
    EXPECT_EQ(hOffered, menu.m_hMenu);
    plat::PumpUntilIdle();
    EXPECT_EQ(view.commands, std::vector<UINT>{65151});

    // The wrappers go with the menu; the submenu's handle went with its parent's.
    const HMENU hSub = pSub->m_hMenu;
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(::IsMenu(hSub));
    view.DestroyWindow();
    top.DestroyWindow();
}

TEST(MenuKit, KeepsTheDrawModeWithinItsRange)
{
    const UINT nBefore = CNewMenu::GetMenuDrawMode();
    CNewMenu::SetMenuDrawMode(11);
    EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 11u);
    CNewMenu::SetMenuDrawMode(12);
    EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 11u);
    CNewMenu::SetMenuDrawMode(nBefore);
}

} // namespace
