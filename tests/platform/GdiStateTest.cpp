// DC state: selecting objects, saving and restoring, the state saver, object lifetimes.
#include "tests/platform/GdiFixture.h"

#include <cwchar>

namespace {

// Objects are selected into a DC, state is saved and restored, and handles are deleted in various
// orders to pin down what each step answers. The state saver tests take a snapshot, change the DC
// inside a scope that holds a saver, and compare again once the scope has ended. Selection and
// lifetime are tied together: an object may be deleted only when no DC has it selected, so tests
// put the previous object back before a local one dies. The last tests cover wrappers, stale
// handles and refused arguments.
class GdiState : public GdiFixture {};

TEST_F(GdiState, SelectObjectAnswersThePreviousObject)
{
    CPen a(PS_SOLID, 1, RGB(1, 2, 3)), b(PS_DOT, 1, RGB(4, 5, 6));
    CPen* first = m_dc.SelectObject(&a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(m_dc.SelectObject(&b), &a);
    // Putting the first pen back also frees b from the DC, so both local pens can be destroyed at
    // the end of the test.
    EXPECT_EQ(m_dc.SelectObject(first), &b);
    EXPECT_EQ(m_dc.GetCurrentPen(), first);
}

TEST_F(GdiState, SelectStockObjectAnswersThePreviousBrush)
{
    CBrush red(RGB(255, 0, 0));
    m_dc.SelectObject(&red);
    CGdiObject* previous = m_dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(previous, &red);
    EXPECT_EQ(m_dc.GetCurrentBrush()->m_hObject, GetStockObject(NULL_BRUSH));
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
}

// Everything the state saver must bring back, changed one way or another.
struct Mutation {
    // Also becomes the suffix of the test name, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    // A plain function pointer: the lambdas below capture nothing and receive the fixture's
    // objects as arguments.
    void (*change)(CDC&, CPen&, CBrush&, CFont&);
    friend void PrintTo(const Mutation& m, std::ostream* os) { *os << m.name; }
};

struct Snapshot {
    HGDIOBJ pen, brush, font;
    COLORREF text, bk;
    int bkMode, rop2;
    UINT align;
    // The bounding box of the clip in logical units, so moving the viewport origin shifts it too.
    CRect clip;
    CPoint org;
    bool operator==(const Snapshot&) const = default;
};

// Stores handles, not wrapper pointers, so two snapshots are equal when the same GDI objects are
// selected, whichever wrapper stands for them.
Snapshot Take(CDC& dc)
{
    Snapshot s{dc.GetCurrentPen()->m_hObject, dc.GetCurrentBrush()->m_hObject, dc.GetCurrentFont()->m_hObject,
               dc.GetTextColor(), dc.GetBkColor(), dc.GetBkMode(), dc.GetROP2(), dc.GetTextAlign(), CRect(), dc.GetViewportOrg()};
    dc.GetClipBox(&s.clip);
    return s;
}

class GdiStateSaver : public GdiFixture, public ::testing::WithParamInterface<Mutation> {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since this override replaces it and the tests draw on the
        // fixture's DC.
        GdiFixture::SetUp();
        LOGFONTW lf{};
        lf.lfHeight = -20;
        std::wcscpy(lf.lfFaceName, L"黑体");
        m_font.CreateFontIndirect(&lf);
    }
    void Mutate() { GetParam().change(m_dc, m_pen, m_brush, m_font); }

    // Declared before any saver, so they outlive it.
    CPen m_pen{PS_SOLID, 2, RGB(9, 9, 9)};
    CBrush m_brush{RGB(7, 7, 7)};
    CFont m_font;
};

TEST_P(GdiStateSaver, RestoresTheStateOnLeavingTheScope)
{
    const Snapshot before = Take(m_dc);
    {
        plat::DcStateSaver saver(&m_dc);
        Mutate();
        // Guards the check below: if a mutation had no visible effect, the final comparison would
        // pass even with a saver that restores nothing.
        EXPECT_FALSE(Take(m_dc) == before) << "the mutation changed nothing";
    }
    EXPECT_TRUE(Take(m_dc) == before);
}

TEST_P(GdiStateSaver, RestoresTheStateWhenTheScopeIsLeftByAnException)
{
    const Snapshot before = Take(m_dc);
    try {
        plat::DcStateSaver saver(&m_dc);
        Mutate();
        // Thrown and caught inside the test, so unwinding is certain to run the saver's destructor
        // before the second snapshot.
        throw 1;
    } catch (int) {
    }
    EXPECT_TRUE(Take(m_dc) == before);
}

// Nine mutations times two parameterised tests gives eighteen tests, each named after its
// mutation, for example ending in "/pen".
INSTANTIATE_TEST_SUITE_P(Mutations, GdiStateSaver,
    ::testing::Values(
        Mutation{"pen", [](CDC& dc, CPen& p, CBrush&, CFont&) { dc.SelectObject(&p); }},
        Mutation{"brush", [](CDC& dc, CPen&, CBrush& b, CFont&) { dc.SelectObject(&b); }},
        Mutation{"font", [](CDC& dc, CPen&, CBrush&, CFont& f) { dc.SelectObject(&f); }},
        Mutation{"colours", [](CDC& dc, CPen&, CBrush&, CFont&) { dc.SetTextColor(RGB(1, 1, 1)); dc.SetBkColor(RGB(2, 2, 2)); }},
        Mutation{"modes", [](CDC& dc, CPen&, CBrush&, CFont&) { dc.SetBkMode(TRANSPARENT); dc.SetROP2(R2_XORPEN); }},
        Mutation{"alignment", [](CDC& dc, CPen&, CBrush&, CFont&) { dc.SetTextAlign(TA_RIGHT | TA_BOTTOM); }},
        Mutation{"clip", [](CDC& dc, CPen&, CBrush&, CFont&) { dc.IntersectClipRect(1, 1, 3, 3); }},
        Mutation{"origin", [](CDC& dc, CPen&, CBrush&, CFont&) { dc.SetViewportOrg(5, 5); }},
        Mutation{"everything", [](CDC& dc, CPen& p, CBrush& b, CFont& f) {
            // The fill lies within the 2 by 2 corner that has just been excluded from the clip, so
            // it paints no pixel.
            dc.SelectObject(&p); dc.SelectObject(&b); dc.SelectObject(&f); dc.SetBkMode(TRANSPARENT);
            dc.SetTextAlign(TA_CENTER); dc.ExcludeClipRect(0, 0, 2, 2); dc.FillSolidRect(0, 0, 1, 1, RGB(3, 3, 3)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiState, NestedSaveAndRestoreByDepthAndByCountingBack)
{
    EXPECT_EQ(m_dc.SaveDC(), 1);
    m_dc.SetTextColor(RGB(1, 0, 0));
    EXPECT_EQ(m_dc.SaveDC(), 2);
    m_dc.SetTextColor(RGB(2, 0, 0));
    EXPECT_EQ(m_dc.SaveDC(), 3);
    m_dc.SetTextColor(RGB(3, 0, 0));
    // -1 undoes the latest save, which was made while the colour was RGB(2, 0, 0); two saved
    // states remain.
    EXPECT_TRUE(m_dc.RestoreDC(-1));
    EXPECT_EQ(m_dc.GetTextColor(), RGB(2, 0, 0));
    // A positive argument names a depth: going back to state 1 also drops state 2, which leaves
    // nothing for the last call to restore.
    EXPECT_TRUE(m_dc.RestoreDC(1));
    EXPECT_EQ(m_dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_FALSE(m_dc.RestoreDC(1)) << "that state was used up";
}

TEST_F(GdiState, RestoringAStateWhoseObjectWasDeletedFallsBackToTheDefault)
{
    CPen* pen = new CPen(PS_SOLID, 1, RGB(1, 1, 1));
    CPen* old = m_dc.SelectObject(pen);
    // From here the saved state refers to the pen. That does not count as being selected, so the
    // pen can be deleted once the DC itself has let go of it, and the restore then finds a dead
    // handle.
    m_dc.SaveDC();
    m_dc.SelectObject(old);
    delete pen; // not selected any more, so deleting it is fine
    EXPECT_TRUE(m_dc.RestoreDC(-1));
    EXPECT_EQ(m_dc.GetCurrentPen()->m_hObject, GetStockObject(BLACK_PEN));
}

TEST(GdiStateDeath, DeletingAnObjectSelectedIntoADcIsABug)
{
    // The statement runs in a child process, which must die with the failed assertion's text in
    // its error output; the test process goes on.
    EXPECT_DEATH(
        {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            CPen pen(PS_SOLID, 1, RGB(1, 1, 1));
            dc.SelectObject(&pen);
            pen.DeleteObject();
        },
        "selections == 0");
}

TEST(GdiObjects, DeletingAfterDeselectingOrAfterTheDcIsGoneIsFine)
{
    CPen pen(PS_SOLID, 1, RGB(1, 1, 1));
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&pen);
    }
    // The DC went out of scope with the pen still selected, and its destruction released the pen.
    EXPECT_TRUE(pen.DeleteObject());
    // Deleting a stock object reports success but does nothing, as the type query on the next line
    // confirms.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "stock objects stay";
    EXPECT_NE(GetObjectType(GetStockObject(BLACK_PEN)), 0);
}

TEST(GdiObjects, GetObjectDescribesPensFontsAndBrushes)
{
    CPen pen(PS_DASH, 3, RGB(10, 20, 30));
    LOGPEN lp{};
    ASSERT_EQ(pen.GetLogPen(&lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(10, 20, 30));

    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = PROOF_QUALITY;
    std::wcscpy(lf.lfFaceName, L"宋体");
    CFont font;
    font.CreateFontIndirect(&lf);
    LOGFONTW back{};
    ASSERT_EQ(font.GetLogFont(&back), static_cast<int>(sizeof back));
    EXPECT_EQ(back.lfHeight, -12);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(std::wstring(back.lfFaceName), L"宋体");
    // With a null buffer the call answers the size needed; with a buffer shorter than the
    // structure it answers 0.
    EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(GetObjectW(font, 4, &back), 0) << "a buffer too small";

    CBrush hatch(HS_CROSS, RGB(1, 2, 3));
    LOGBRUSH lb{};
    hatch.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
}

TEST(GdiObjects, PointFontsAreTenthsOfAPointAtNinetySixPixelsPerInch)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, L"宋体"));
    LOGFONTW lf{};
    font.GetLogFont(&lf);
    // 90 tenths are 9 points, and 9 * 96 / 72 = 12 pixels; the minus sign marks a character
    // height, not a cell height.
    EXPECT_EQ(lf.lfHeight, -12);
}

TEST(GdiObjects, FromHandleFindsTheOwnerOrATemporaryThatGoesWithTheHandle)
{
    CPen pen(PS_SOLID, 1, 0);
    EXPECT_EQ(CPen::FromHandle(pen), &pen);
    HPEN raw = CreatePen(PS_SOLID, 1, 0);
    CPen* temp = CPen::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hObject, raw);
    // Asking again answers the same temporary wrapper, so pointers from repeated lookups can be
    // compared.
    EXPECT_EQ(CPen::FromHandle(raw), temp);
    EXPECT_TRUE(DeleteObject(raw));
    EXPECT_EQ(CGdiObject::FromHandle(raw), nullptr) << "a stale handle has no wrapper";
}

// A wrapper just found for a handle is not answered once it has let the handle go, and one that
// takes a handle over is answered from then on (drawing code asks for the same pens again and
// again: SelectObject answers the pen it put back).
TEST(GdiObjects, FromHandleFollowsAnOwnerThatLetsGoOfItsHandleOrTakesOneOver)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    HPEN raw = nullptr;
    {
        CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
        CPen* pOld = dc.SelectObject(&pen);
        EXPECT_EQ(dc.SelectObject(pOld), &pen);
        // Detach hands the handle to the test, so the pen's destructor at the end of this scope
        // does not delete it.
        raw = static_cast<HPEN>(pen.Detach());
    }
    CPen* pTemp = CPen::FromHandle(raw);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(pTemp->m_hObject, raw) << "the owner that let go is gone";
    CPen owner;
    // The owner takes over a handle that already has a temporary wrapper, and later lookups must
    // answer the owner instead.
    ASSERT_TRUE(owner.Attach(raw));
    CPen* pOld = dc.SelectObject(&owner);
    EXPECT_EQ(dc.SelectObject(pOld), &owner);
    EXPECT_EQ(CPen::FromHandle(raw), &owner);
}

TEST(GdiObjects, StaleDcHandlesFailQuietly)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    CDC* temp = CDC::FromHandle(hdc);
    ASSERT_NE(temp, nullptr);
    ASSERT_TRUE(DeleteDC(hdc));
    EXPECT_FALSE(LineTo(hdc, 5, 5));
    // CLR_INVALID has its top byte set, which RGB never does, so it cannot be mistaken for a
    // colour.
    EXPECT_EQ(SetTextColor(hdc, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(hdc, 0, 0), CLR_INVALID);
    SIZE size{};
    EXPECT_FALSE(GetTextExtentPoint32W(hdc, L"a", 1, &size));
}

// Each creation call answers null for a value it does not support, and does not assert, so callers
// have to check the result.
TEST(GdiObjects, InvalidArgumentsAreRefused)
{
    EXPECT_EQ(CreatePen(9, 1, 0), nullptr);
    EXPECT_EQ(CreateHatchBrush(42, 0), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 24, nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 4), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);
}

} // namespace
