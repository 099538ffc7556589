// The indicator chooser opened from the K-line view's menu, driven through its tree, its pages
// and its buttons: confirming adds or replaces a window and saves the profile; closing it any
// other way leaves the parameters and the windows as they were.
#include "core/StockProfile.h"
#include "indicators/dlg/ParamDlg.h"
#include "indicators/dlg/SetParamDlg.h"
#include "kline/KLineItem.h"
#include "outside/quickpick/Quickpick.h"
#include "platform/base/textcodec.h"
#include "platform/wnd/ModalHook.h"
#include "tests/kline/KLineFixture.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace klinetest;

class TechChooserTest : public KLineTest {
protected:
    void SetUp() override
    {
        KLineTest::SetUp();
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        GetCurrentDirectoryW(1024, m_szCwd);
        ASSERT_TRUE(SetCurrentDirectoryW(plat::FromNativePath(m_dir.Path().string())));
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr));
        m_pItem = new CKLineItem; // deletes itself with its window
        ASSERT_TRUE(m_pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &m_parent, 100));
        ResetProfile({14, 12}, {1});
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        SetCurrentDirectoryW(m_szCwd);
        Set().LoadAllDefaults();
        QuickpickReset();
        KLineTest::TearDown();
    }
    static CTechniqueSet& Set() { return GetStockProfile()->m_techSet; }
    // Runs a view command that opens the chooser; f drives it and answers: the button pressed
    // (0 for cancel). Message boxes on the way are answered OK and their texts kept.
    void Chooser(UINT nCommand, const std::function<int(CSetParamDlg&)>& f)
    {
        m_bOpened = false;
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            if (r.kind == plat::ModalKind::MessageBox) {
                m_boxes.push_back(r.strText);
                return IDOK;
            }
            if (r.kind != plat::ModalKind::Dialog || r.nTemplateId != IDD_SETPARAM)
                return 0;
            m_bOpened = true;
            m_bQuickpickWhileOpen = QuickpickIsEnabled();
            auto* pDlg = dynamic_cast<CSetParamDlg*>(CWnd::FromHandlePermanent(r.hWnd));
            return pDlg ? f(*pDlg) : 0;
        });
        m_pItem->SendMessage(WM_COMMAND, nCommand, 0);
        EXPECT_TRUE(m_bOpened);
    }
    static HTREEITEM Node(CSetParamDlg& dlg, int nTechId, HTREEITEM hFrom = TVI_ROOT)
    {
        CTreeCtrl& tree = dlg.m_tree;
        for (HTREEITEM h = hFrom == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(hFrom); h; h = tree.GetNextSiblingItem(h)) {
            if (static_cast<int>(tree.GetItemData(h)) == nTechId && !tree.ItemHasChildren(h))
                return h;
            if (HTREEITEM hChild = tree.ItemHasChildren(h) ? Node(dlg, nTechId, h) : nullptr)
                return hChild;
        }
        return nullptr;
    }
    static void Select(CSetParamDlg& dlg, int nTechId) { dlg.m_tree.SelectItem(Node(dlg, nTechId)); }
    bool ProfileWritten() const { return std::filesystem::exists(m_dir.Path() / "profile.set"); }

    wchar_t m_szCwd[1024] = {};
    CWnd m_parent;
    CKLineItem* m_pItem = nullptr;
    bool m_bOpened = false;
    bool m_bQuickpickWhileOpen = true;
    std::vector<std::wstring> m_boxes;
};

TEST_F(TechChooserTest, AddModeAppendsTheChosenIndicatorAndSavesTheProfile)
{
    Chooser(ID_KLINE_TECH_ADD, [&](CSetParamDlg& dlg) {
        Select(dlg, 30);
        EXPECT_EQ(dlg.m_nSelTechId, 30);
        EXPECT_NE(dlg.m_pParamDlg, nullptr);
        return IDC_SETPARAM_CONFIRM;
    });
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{14, 12, 30}));
    EXPECT_TRUE(ProfileWritten());

    // KD has no page and is added all the same; a category node adds nothing.
    Chooser(ID_KLINE_TECH_ADD, [&](CSetParamDlg& dlg) {
        Select(dlg, 47);
        EXPECT_EQ(dlg.m_pParamDlg, nullptr);
        return IDC_SETPARAM_CONFIRM;
    });
    Chooser(ID_KLINE_TECH_ADD, [&](CSetParamDlg& dlg) {
        dlg.m_tree.SelectItem(dlg.m_tree.GetRootItem());
        return IDC_SETPARAM_CONFIRM;
    });
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{14, 12, 30, 47}));
}

TEST_F(TechChooserTest, ReplaceModePutsTheChoiceIntoTheSelectedWindow)
{
    m_pItem->m_graph.m_nSelWindow = 1;
    m_pItem->m_graph.m_nSelTech = 12;
    Chooser(ID_KLINE_TECH_CHOOSE, [&](CSetParamDlg& dlg) {
        EXPECT_EQ(dlg.m_nSelTechId, 12); // opens on the window's indicator
        Select(dlg, 32);
        return IDC_SETPARAM_CONFIRM;
    });
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{14, 32}));

    // The chart's main-chart indicator goes to the main chart.
    Chooser(ID_KLINE_TECH_CHOOSE, [&](CSetParamDlg& dlg) {
        Select(dlg, 4);
        return IDC_SETPARAM_CONFIRM;
    });
    EXPECT_EQ(GetStockProfile()->GetKLineTechs()[0], 4u);
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{14, 32}));
}

TEST_F(TechChooserTest, CancelRestoresWhatPagesAndAllDefaultsChanged)
{
    Set().m_macd.m_nShortPeriod = 8;
    Set().m_kdj.m_nPeriod = 11;
    m_pItem->m_graph.m_nSelTech = 12;
    for (int nAnswer : {0, IDOK}) {
        Chooser(ID_KLINE_TECH_PARAMS, [&](CSetParamDlg& dlg) {
            dlg.m_pParamDlg->SetDlgItemText(2444, L"20");
            Select(dlg, 30); // commits the MACD page
            EXPECT_EQ(Set().m_macd.m_nShortPeriod, 20);
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SETPARAM_DEFAULTS, BN_CLICKED), 0);
            EXPECT_EQ(Set().m_kdj.m_nPeriod, 9);
            return nAnswer; // cancel, or an OK command that is no confirmation
        });
        EXPECT_EQ(Set().m_macd.m_nShortPeriod, 8) << nAnswer;
        EXPECT_EQ(Set().m_kdj.m_nPeriod, 11) << nAnswer;
        EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{14, 12}));
        EXPECT_FALSE(ProfileWritten());
    }
}

TEST_F(TechChooserTest, ARefusedPageHoldsTheSelectionAndTheConfirmButton)
{
    m_pItem->m_graph.m_nSelTech = 12;
    Chooser(ID_KLINE_TECH_PARAMS, [&](CSetParamDlg& dlg) {
        dlg.m_pParamDlg->SetDlgItemText(2444, L"0");
        Select(dlg, 30);
        EXPECT_EQ(dlg.m_nSelTechId, 12);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SETPARAM_CONFIRM, BN_CLICKED), 0);
        EXPECT_TRUE(dlg.IsWindowVisible());
        dlg.m_pParamDlg->SetDlgItemText(2444, L"6");
        return IDC_SETPARAM_CONFIRM;
    });
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], L"您设定的参数不正确，请重新设定。");
    EXPECT_EQ(Set().m_macd.m_nShortPeriod, 6);
}

// A mistake on the BOLL page, met when the user moves on to another indicator: the page stays,
// nothing is saved, and the user is told once, by the chooser or by the prompt of a text that is
// no integer, never by both.
TEST_F(TechChooserTest, AMistakeOnAPageIsToldOnceAndSavesNothing)
{
    const struct {
        int nCtrl;
        const wchar_t* szText;
    } cases[] = {
        {2431, L"2 5"},  // the upper factor with a blank inside
        {2432, L"1.5.3"},
        {2408, L"12a"},  // the period, no integer
    };
    for (const auto& c : cases) {
        m_boxes.clear();
        m_pItem->m_graph.m_nSelTech = 4;
        Chooser(ID_KLINE_TECH_PARAMS, [&](CSetParamDlg& dlg) {
            EXPECT_EQ(dlg.m_nSelTechId, 4);
            dlg.m_pParamDlg->SetDlgItemText(c.nCtrl, c.szText);
            Select(dlg, 30);
            EXPECT_EQ(dlg.m_nSelTechId, 4) << "the page stays for the user to mend";
            return 0;
        });
        EXPECT_EQ(m_boxes.size(), 1u) << plat::WideToUtf8(c.szText);
        EXPECT_EQ(Set().m_boll.m_dUpperFactor, 2.0) << plat::WideToUtf8(c.szText);
        EXPECT_EQ(Set().m_boll.m_dLowerFactor, 2.0);
        EXPECT_EQ(Set().m_boll.m_nPeriod, 20);
    }
}

TEST_F(TechChooserTest, TheInitialNodeAndItsPage)
{
    const struct {
        int nInit;
        int nSelected;
        bool bPage;
    } cases[] = {{61, 61, false}, {-1, 1, true}, {33, 33, true}};
    for (const auto& c : cases) {
        m_pItem->m_graph.m_nSelTech = c.nInit;
        Chooser(ID_KLINE_TECH_ADD, [&](CSetParamDlg& dlg) {
            EXPECT_EQ(dlg.m_nSelTechId, c.nSelected) << c.nInit;
            EXPECT_EQ(dlg.m_pParamDlg != nullptr, c.bPage) << c.nInit;
            return 0;
        });
    }
}

TEST_F(TechChooserTest, TheKeyboardFairyComesBackAsItWas)
{
    for (bool bBefore : {true, false}) {
        EnableQuickpick(bBefore ? 1 : 0);
        Chooser(ID_KLINE_TECH_ADD, [](CSetParamDlg&) { return 0; });
        EXPECT_FALSE(m_bQuickpickWhileOpen);
        EXPECT_EQ(QuickpickIsEnabled(), bBefore);
    }
}

TEST_F(TechChooserTest, AFailedSaveIsReported)
{
    testsupport::ReadOnlyFolder guard(m_dir.Path());
    Chooser(ID_KLINE_TECH_ADD, [&](CSetParamDlg& dlg) {
        Select(dlg, 30);
        return IDC_SETPARAM_CONFIRM;
    });
    EXPECT_EQ(m_boxes, std::vector<std::wstring>{L"指标参数保存失败!"});
    EXPECT_EQ(ProfileWindows(), (std::vector<DWORD>{14, 12, 30}));
}

TEST_F(TechChooserTest, TheChooserWithTheMacdPageLooksAsHeld)
{
    m_pItem->m_graph.m_nSelTech = 12;
    Chooser(ID_KLINE_TECH_PARAMS, [&](CSetParamDlg& dlg) {
        EXPECT_TRUE(testsupport::WindowMatchesSnapshot(dlg.GetSafeHwnd(), "tests/kline/snapshots/tech-chooser-macd.png"));
        return 0;
    });
}

} // namespace
