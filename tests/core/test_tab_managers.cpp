// The two tab-strip bases, through an owner that counts its strip updates, and a view that
// inherits both strips.
#include "core/TSKTab2Manager.h"
#include "core/TSKTabManager.h"
#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

// Owners of one strip, as a view that overrides the update would be.
struct FirstStrip : CTSKTabManager {
    using Item = CTSKTabManagerItem;
    // Counts the notifications that the strip sends to its owner through this virtual method.
    void UpdateTabs() override { ++nUpdates; }
    int nUpdates = 0;
};
struct SecondStrip : CTSKTab2Manager {
    using Item = CTSKTab2ManagerItem;
    void UpdateTabs2() override { ++nUpdates; }
    int nUpdates = 0;
};

// Runs the same tests on both strip classes; each strip names its tab class as Item.
template <class TStrip>
class TabStrip : public ::testing::Test {
protected:
    using Item = typename TStrip::Item;

    // Appends tabs with these texts.
    void Fill(std::initializer_list<const wchar_t*> texts)
    {
        // Null lets the strip create the tab itself, and index -1 appends it. The text is written
        // directly and not through SetText, so it causes no update of its own.
        for (const wchar_t* text : texts)
            m_strip.InsertTab(nullptr, -1, &m_strip)->m_strText = text;
    }
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& tab : m_strip.m_arrTabs)
            texts.push_back(tab->m_strText.GetString());
        return texts;
    }
    // Reads the number each tab stores, which must match its position in the array after every
    // insertion.
    std::vector<int> Indices() const
    {
        std::vector<int> indices;
        for (const auto& tab : m_strip.m_arrTabs)
            indices.push_back(tab->m_nIndex);
        return indices;
    }
    // Borrowed from the strip; the pointer is dead once RemoveAllTabs has run.
    Item* Tab(int i) { return m_strip.m_arrTabs[static_cast<std::size_t>(i)].get(); }

    TStrip m_strip;
};

using Strips = ::testing::Types<FirstStrip, SecondStrip>;
// Each test below is built once per strip type. The fixture is then a dependent base class, which
// is why its members need this-> in front.
TYPED_TEST_SUITE(TabStrip, Strips);

TYPED_TEST(TabStrip, InsertTabPlacesTheTabAndReindexes)
{
    // -1, an index past the end and an index equal to the number of tabs all append; any other
    // index pushes the tab there and those after it one place on.
    struct Case {
        int index;
        std::vector<std::wstring> order;
    } cases[] = {
        {-1, {L"a", L"b", L"c", L"new"}},
        {99, {L"a", L"b", L"c", L"new"}},
        {3, {L"a", L"b", L"c", L"new"}},
        {0, {L"new", L"a", L"b", L"c"}},
        {1, {L"a", L"new", L"b", L"c"}},
    };
    for (const Case& c : cases) {
        // The cases share one strip, so each starts by emptying it.
        this->m_strip.RemoveAllTabs();
        this->Fill({L"a", L"b", L"c"});
        auto* pNew = this->m_strip.InsertTab(nullptr, c.index, &this->m_strip);
        pNew->m_strText = L"new";
        EXPECT_EQ(this->Texts(), c.order) << "index " << c.index;
        EXPECT_EQ(this->Indices(), (std::vector<int>{0, 1, 2, 3})) << "index " << c.index;
        EXPECT_EQ(pNew->m_pManager, &this->m_strip);
        // A new tab has no area until LayoutTabs gives it one.
        EXPECT_TRUE(CRect(pNew->m_rcTab).IsRectEmpty());
    }
}

// A tab of the owner's own class is kept and deleted by the strip.
TYPED_TEST(TabStrip, TheStripOwnsTheTabsItIsGiven)
{
    using Item = typename TestFixture::Item;
    // Counts its deletions, which also shows that the strip deletes through the virtual destructor
    // of the base.
    struct OwnTab : Item {
        explicit OwnTab(int* pDeleted) : m_pDeleted(pDeleted) {}
        ~OwnTab() override { ++*m_pDeleted; }
        int* m_pDeleted;
    };
    // Lives outside the inner block so that it can still count when the strip's destructor runs.
    int nDeleted = 0;
    {
        TypeParam strip;
        auto* pGiven = new OwnTab(&nDeleted);
        // A tab handed in is used as it is, not copied, so the same pointer comes back.
        EXPECT_EQ(strip.InsertTab(pGiven, 0, &strip), pGiven);
        strip.InsertTab(new OwnTab(&nDeleted), 0, &strip);
        // The second tab went in at 0 and moved the first one to 1.
        EXPECT_EQ(pGiven->m_nIndex, 1);
        strip.RemoveAllTabs();
        EXPECT_EQ(nDeleted, 2);
        EXPECT_TRUE(strip.m_arrTabs.empty());
        // Left in the strip on purpose, for the destructor to delete.
        strip.InsertTab(new OwnTab(&nDeleted), -1, &strip);
    }
    EXPECT_EQ(nDeleted, 3) << "the destructor deletes what is left";
}

TYPED_TEST(TabStrip, LayoutWithoutADcGivesEveryTabTheMinimumWidthOfAtLeast20)
{
    this->Fill({L"指标", L"成交量", L"MACD"});
    struct Case {
        int minWidth;
        int width;
    } cases[] = {{0, 20}, {15, 20}, {20, 20}, {30, 30}};
    for (const Case& c : cases) {
        // The width is the larger of the set minimum and 20: 0 and 15 give 20, 30 gives 30. With
        // 30, the third tab runs from 160 to 190 although the right edge passed in is 110.
        this->m_strip.m_nMinTabWidth = c.minWidth;
        // The right edge is not used: tabs run on past it.
        EXPECT_EQ(this->m_strip.LayoutTabs(&this->m_strip, nullptr, 100, 5, 110, 25), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(CRect(this->Tab(i)->m_rcTab), CRect(100 + i * c.width, 5, 100 + (i + 1) * c.width, 25))
                << "min width " << c.minWidth << ", tab " << i;
    }
    // Without a manager as first argument nothing is laid out and 0 is returned, although the
    // strip still has its three tabs.
    EXPECT_EQ(this->m_strip.LayoutTabs(nullptr, nullptr, 0, 0, 0, 0), 0);
}

TYPED_TEST(TabStrip, LayoutWithADcMakesEachTabItsTextWidthPlus10)
{
    // The empty text checks that the minimum width plays no part here: that tab gets only the
    // padding of 10, not 40.
    this->Fill({L"指标", L"成交量", L""});
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    LOGFONTW lf{};
    lf.lfHeight = -12;
    std::wcscpy(lf.lfFaceName, L"宋体");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOld = dc.SelectObject(&font);
    this->m_strip.m_nMinTabWidth = 40; // not used with a DC
    EXPECT_EQ(this->m_strip.LayoutTabs(&this->m_strip, &dc, 1, 0, 0, 20), 3);
    int x = 1;
    for (int i = 0; i < 3; ++i) {
        // Measured with the font still selected that LayoutTabs used, so both see the same
        // extents.
        const int width = dc.GetTextExtent(this->Tab(i)->m_strText).cx + 10;
        EXPECT_EQ(CRect(this->Tab(i)->m_rcTab), CRect(x, 0, x + width, 20)) << "tab " << i;
        x += width;
    }
    // Puts the old font back first, because font is destroyed before dc and a GDI font must not be
    // deleted while it is selected.
    dc.SelectObject(pOld);
}

TYPED_TEST(TabStrip, TheStripIsUpdatedOnlyWhenSomethingChanged)
{
    this->Fill({L"a", L"b"});
    this->m_strip.SetCurTab(this->Tab(0));
    // The steps build on each other and must stay in this order. Clicking the current tab, for
    // instance, needs tab 1 to have been made current by the step before. Tab(i) is looked up when
    // a step runs, not when the table is built.
    struct Case {
        const char* step;
        std::function<void()> act;
        int updates;
    } cases[] = {
        {"SetText with the same text", [&] { this->Tab(1)->SetText(L"b"); }, 0},
        {"SetText with a new text", [&] { this->Tab(1)->SetText(L"bb"); }, 1},
        {"SetCurTab with the current tab", [&] { this->m_strip.SetCurTab(this->Tab(0)); }, 0},
        {"SetCurTab with another tab", [&] { this->m_strip.SetCurTab(this->Tab(1)); }, 1},
        {"ClickTab on the current tab", [&] { this->m_strip.ClickTab(this->Tab(1)); }, 0},
        {"ClickTab on another tab", [&] { this->m_strip.ClickTab(this->Tab(0)); }, 1},
        {"InsertTab", [&] { this->m_strip.InsertTab(nullptr, 0, &this->m_strip); }, 1},
        {"ReindexTabs", [&] { this->m_strip.ReindexTabs(); }, 1},
        {"LayoutTabs", [&] { this->m_strip.LayoutTabs(&this->m_strip, nullptr, 0, 0, 0, 0); }, 0},
        {"HitTest", [&] { this->m_strip.HitTest(CPoint(0, 0)); }, 0},
    };
    for (const Case& c : cases) {
        // Starts each step from zero, so only its own updates are counted.
        this->m_strip.nUpdates = 0;
        c.act();
        EXPECT_EQ(this->m_strip.nUpdates, c.updates) << c.step;
    }
}

// SetText has nobody to notify here and must cope with the missing manager. Index -1 marks a tab
// that is in no strip.
TYPED_TEST(TabStrip, ATabWithoutAManagerStillTakesItsText)
{
    typename TestFixture::Item tab;
    tab.SetText(L"资金");
    EXPECT_EQ(std::wstring(tab.GetText().GetString()), L"资金");
    EXPECT_EQ(tab.m_nIndex, -1);
}

TYPED_TEST(TabStrip, HitTestFindsTheTabUnderThePoint)
{
    this->Fill({L"a", L"b", L"c"});
    this->m_strip.LayoutTabs(&this->m_strip, nullptr, 10, 0, 0, 20); // 10-30, 30-50, 50-70
    this->Tab(2)->m_rcTab = CRect(80, 0, 100, 20);                     // a gap from 50 to 80
    // Left and top edges belong to a tab, right and bottom edges do not: x = 30 hits the tab from
    // 30 to 50, while x = 100 and y = 20 fall outside the last one.
    struct Case {
        CPoint pt;
        int tab; // -1: none
    } cases[] = {
        {{10, 0}, 0},  {{29, 19}, 0}, {{30, 5}, 1}, // a shared edge belongs to the right-hand tab
        {{60, 5}, -1}, {{100, 5}, -1}, {{85, 20}, -1}, {{9, 5}, -1}, {{85, 19}, 2},
    };
    for (const Case& c : cases) {
        auto* pHit = this->m_strip.HitTest(c.pt);
        EXPECT_EQ(pHit, c.tab < 0 ? nullptr : this->Tab(c.tab)) << c.pt.x << "," << c.pt.y;
    }
}

// Nothing may read the current tab after the tabs it was one of are gone.
TYPED_TEST(TabStrip, RemoveAllTabsLeavesNoCurrentTab)
{
    this->Fill({L"a", L"b"});
    this->m_strip.SetCurTab(this->Tab(1));
    this->m_strip.RemoveAllTabs();
    // The tabs are deleted, so a pointer left here would dangle.
    EXPECT_EQ(this->m_strip.m_pCurTab, nullptr);

    this->Fill({L"x"});
    this->m_strip.nUpdates = 0;
    // With the old pointer still in place, a new tab at the same address would pass for the
    // current one and SetCurTab would skip the update.
    this->m_strip.SetCurTab(this->Tab(0)); // a new tab becomes current even if it sits at the old address
    EXPECT_EQ(this->m_strip.m_pCurTab, this->Tab(0));
    EXPECT_EQ(this->m_strip.nUpdates, 1);
}

// A view with two strips, as the K-line view has its indicator and feature strips.
struct TwoStripView : CTSKTabManager, CTSKTab2Manager {
    // Notes the click and refuses the first tab, so that a test can see a click that leaves the
    // current tab alone.
    BOOL OnTabClick(CTSKTabManagerItem* pTab) override
    {
        clicks.push_back("first " + std::to_string(pTab->m_nIndex));
        return pTab->m_nIndex != 0;
    }
    BOOL OnTab2Click(CTSKTab2ManagerItem* pTab) override
    {
        clicks.push_back("second " + std::to_string(pTab->m_nIndex));
        return TRUE;
    }
    void UpdateTabs() override { ++nFirstUpdates; }
    void UpdateTabs2() override { ++nSecondUpdates; }

    // The owner's click protocol: the reaction first, the tab becomes current only on TRUE.
    void Click(CPoint pt)
    {
        // Both bases have a HitTest and a ClickTab, so the calls must name the base. The reaction
        // is only asked for a tab that was really hit.
        if (CTSKTabManagerItem* pTab = CTSKTabManager::HitTest(pt); pTab && OnTabClick(pTab))
            CTSKTabManager::ClickTab(pTab);
        if (CTSKTab2ManagerItem* pTab = CTSKTab2Manager::HitTest(pt); pTab && OnTab2Click(pTab))
            CTSKTab2Manager::ClickTab(pTab);
    }

    std::vector<std::string> clicks;
    int nFirstUpdates = 0;
    int nSecondUpdates = 0;
};

TEST(TwoTabStrips, EachStripKeepsItsOwnTabsCurrentTabAndUpdates)
{
    TwoStripView view;
    // The pointer to the view converts to the base that each strip expects as its manager.
    for (const wchar_t* text : {L"指标", L"MACD", L"KDJ"})
        view.CTSKTabManager::InsertTab(nullptr, -1, &view)->SetText(text);
    for (const wchar_t* text : {L"常用", L"资金"})
        view.CTSKTab2Manager::InsertTab(nullptr, -1, &view)->SetText(text);
    // Three tabs with one update for the insert and one for the text make 6; the two tabs of the
    // other strip make 4.
    EXPECT_EQ(view.nFirstUpdates, 6) << "each insert and each text";
    EXPECT_EQ(view.nSecondUpdates, 4);

    view.CTSKTabManager::m_nMinTabWidth = 40;
    view.CTSKTab2Manager::m_nMinTabWidth = 40;
    // The first strip takes y from 80 to 100 and the second from 60 to 80, so a click hits only
    // one of them. Tabs are 40 wide from x = 1, which puts x = 45 in the second tab and x = 5 in
    // the first.
    view.CTSKTabManager::LayoutTabs(&view, nullptr, 1, 80, 0, 100);
    view.CTSKTab2Manager::LayoutTabs(&view, nullptr, 1, 60, 0, 80);

    view.nFirstUpdates = view.nSecondUpdates = 0;
    view.Click(CPoint(45, 90)); // second tab of the first strip
    view.Click(CPoint(5, 70));  // first tab of the second strip
    view.Click(CPoint(5, 90));  // first tab of the first strip: its reaction refuses
    EXPECT_EQ(view.clicks, (std::vector<std::string>{"first 1", "second 0", "first 0"}));
    ASSERT_NE(view.CTSKTabManager::m_pCurTab, nullptr);
    // The refused click on tab 0 was noted but changed nothing: tab 1 stays current and the strip
    // was updated once.
    EXPECT_EQ(view.CTSKTabManager::m_pCurTab->m_nIndex, 1);
    ASSERT_NE(view.CTSKTab2Manager::m_pCurTab, nullptr);
    EXPECT_EQ(view.CTSKTab2Manager::m_pCurTab->m_nIndex, 0);
    EXPECT_EQ(view.nFirstUpdates, 1);
    EXPECT_EQ(view.nSecondUpdates, 1);

    view.CTSKTab2Manager::RemoveAllTabs();
    EXPECT_EQ(view.CTSKTab2Manager::m_pCurTab, nullptr);
    EXPECT_EQ(view.CTSKTabManager::m_arrTabs.size(), 3u) << "the other strip keeps its tabs";
    EXPECT_NE(view.CTSKTabManager::m_pCurTab, nullptr);
}

} // namespace
