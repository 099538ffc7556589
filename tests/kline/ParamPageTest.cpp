// The indicator parameter pages: every page of the table loads its indicator's parameters into
// its controls and commits them back; a commit with a text that is no number, a factor that is no
// plain decimal or values the indicator refuses changes nothing.
#include "core/StockProfile.h"
#include "core/TechCatalogue.h"
#include "indicators/dlg/ParamDlg.h"
#include "platform/wnd/ModalHook.h"
#include "tests/kline/KLineFixture.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>

namespace {

using namespace klinetest;

class ParamPageTest : public KLineTest {
protected:
    void SetUp() override
    {
        KLineTest::SetUp();
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 320, 310, nullptr, nullptr));
        Set().LoadAllDefaults();
    }
    void TearDown() override
    {
        m_pPage.reset();
        m_host.DestroyWindow();
        Set().LoadAllDefaults();
        KLineTest::TearDown();
    }
    static CTechniqueSet& Set() { return GetStockProfile()->m_techSet; }
    CParamDlg& Open(int nTechId)
    {
        const param_page_t* pPage = FindParamPage(nTechId);
        EXPECT_NE(pPage, nullptr) << nTechId;
        m_pPage.reset(pPage->pfnMake(Set()));
        EXPECT_TRUE(m_pPage->Create(pPage->nTemplate, &m_host)) << nTechId;
        return *m_pPage;
    }
    CString Text(int nId)
    {
        CString s;
        m_pPage->GetDlgItemText(nId, s);
        return s;
    }
    // A commit that may meet the prompt of a text that is no integer: the prompt is answered.
    BOOL Commit(std::vector<std::wstring>* pPrompts = nullptr)
    {
        plat::ScopedModalHook hook([&](const plat::ModalRequest& r) {
            if (pPrompts)
                pPrompts->push_back(r.strText);
            return IDOK;
        });
        return m_pPage->ExchangeParams(TRUE);
    }

    CWnd m_host;
    std::unique_ptr<CParamDlg> m_pPage;
};

using value_t = std::variant<int, double, std::vector<DWORD>>;

// A valid value other than the default for each field: periods one longer, intensities halved
// towards zero, factors doubled, the other radio, lists one longer per entry (check lists: two).
value_t OtherValue(const param_field_t& f, CTechnique* pTech)
{
    void* p = f.pfnParam(pTech);
    switch (f.kind) {
    case param_kind_t::Int: return *static_cast<int*>(p) + 1;
    case param_kind_t::Intensity: return *static_cast<int*>(p) > 0 ? 5 : -5;
    case param_kind_t::Real:
    case param_kind_t::Real3: return *static_cast<double*>(p) * 2;
    case param_kind_t::Radio: return *static_cast<int*>(p) == f.nMarked ? f.nOther : f.nMarked;
    case param_kind_t::CheckList:
    case param_kind_t::EditList: {
        const CSPDWordArray& a = *static_cast<CSPDWordArray*>(p);
        std::vector<DWORD> v;
        for (int i = 0; i < a.GetSize(); ++i)
            v.push_back(a[i] + 1);
        if (f.kind == param_kind_t::CheckList)
            v.resize(2);
        return v;
    }
    }
    return 0;
}

void Store(const param_field_t& f, CTechnique* pTech, const value_t& v)
{
    void* p = f.pfnParam(pTech);
    if (const int* pn = std::get_if<int>(&v)) {
        *static_cast<int*>(p) = *pn;
    } else if (const double* pd = std::get_if<double>(&v)) {
        *static_cast<double*>(p) = *pd;
    } else {
        CSPDWordArray& a = *static_cast<CSPDWordArray*>(p);
        a.RemoveAll();
        for (DWORD dw : std::get<std::vector<DWORD>>(v))
            a.Add(dw);
    }
}

value_t Read(const param_field_t& f, CTechnique* pTech)
{
    void* p = f.pfnParam(pTech);
    switch (f.kind) {
    case param_kind_t::Real:
    case param_kind_t::Real3: return *static_cast<double*>(p);
    case param_kind_t::CheckList:
    case param_kind_t::EditList: {
        const CSPDWordArray& a = *static_cast<CSPDWordArray*>(p);
        std::vector<DWORD> v;
        for (int i = 0; i < a.GetSize(); ++i)
            v.push_back(a[i]);
        return v;
    }
    default: return *static_cast<int*>(p);
    }
}

TEST_F(ParamPageTest, EveryPageRoundTripsEveryParameterItShows)
{
    for (const param_page_t& page : ParamPages()) {
        CTechnique* pTech = Set().GetTechById(page.nTechId);
        ASSERT_NE(pTech, nullptr) << page.nTechId;
        std::vector<value_t> wanted;
        for (const param_field_t& f : page.fields) {
            wanted.push_back(OtherValue(f, pTech));
            Store(f, pTech, wanted.back());
        }
        ASSERT_TRUE(pTech->CheckParams()) << "the test's values for id " << page.nTechId;
        Open(page.nTechId);
        EXPECT_EQ(Text(IDC_PARAM_TITLE), GetTechTitle(page.nTechId)) << page.nTechId;
        // The controls hold the values now: the indicator back to its defaults, then a commit.
        pTech->LoadDefaultParams();
        EXPECT_TRUE(Commit()) << page.nTechId;
        for (std::size_t i = 0; i < page.fields.size(); ++i) {
            const value_t got = Read(page.fields[i], pTech);
            if (const double* pd = std::get_if<double>(&wanted[i]))
                EXPECT_NEAR(std::get<double>(got), *pd, 1e-9) << "id " << page.nTechId << " field " << i;
            else
                EXPECT_EQ(got, wanted[i]) << "id " << page.nTechId << " field " << i;
        }
        m_pPage->DestroyWindow();
        pTech->LoadDefaultParams();
    }
}

TEST_F(ParamPageTest, ListsTakeTheirCheckedSlotsAndPositivePeriods)
{
    Open(1); // MA: four check boxes with their edits
    EXPECT_EQ(m_pPage->IsDlgButtonChecked(2428), 1u);
    m_pPage->CheckDlgButton(2426, BST_UNCHECKED);
    m_pPage->SetDlgItemText(2414, L"99");
    EXPECT_TRUE(Commit());
    EXPECT_EQ(std::get<std::vector<DWORD>>(Read(FindParamPage(1)->fields[1], &Set().m_ma)), (std::vector<DWORD>{5, 20, 60}));

    Set().m_ma.m_adwPeriods.RemoveAll();
    Set().m_ma.m_adwPeriods.Add(7);
    Set().m_ma.m_adwPeriods.Add(14);
    Open(1);
    EXPECT_EQ((std::vector<UINT>{m_pPage->IsDlgButtonChecked(2425), m_pPage->IsDlgButtonChecked(2426),
                                 m_pPage->IsDlgButtonChecked(2427), m_pPage->IsDlgButtonChecked(2428)}),
              (std::vector<UINT>{1, 1, 0, 0}));

    Open(32); // RSI: a period of 0 is left out
    m_pPage->SetDlgItemText(2414, L"0");
    EXPECT_TRUE(Commit());
    EXPECT_EQ(Set().m_rsi.m_adwPeriods.GetSize(), 2);
    EXPECT_EQ(Set().m_rsi.m_adwPeriods[1], 24u);
}

TEST_F(ParamPageTest, ARefusedCommitChangesNothingAndAnswersFalse)
{
    const struct {
        int nCtrl;
        const wchar_t* szText;
        bool bPrompt; // the toolkit tells the user of a text that is no integer
    } cases[] = {
        {2408, L"12a", true},    // the period
        {2432, L"2.x", false},   // letters in a factor
        {2431, L"1.5.3", false}, // two decimal points
        {2431, L"", false},
        {2408, L"0", false},     // a period the indicator refuses
    };
    for (const auto& c : cases) {
        Open(4); // BOLL
        m_pPage->SetDlgItemText(2431, L"2.5"); // a valid upper factor beside the fault
        m_pPage->SetDlgItemText(c.nCtrl, c.szText);
        std::vector<std::wstring> prompts;
        EXPECT_FALSE(Commit(&prompts)) << c.nCtrl << " " << static_cast<const void*>(c.szText);
        EXPECT_EQ(!prompts.empty(), c.bPrompt);
        EXPECT_EQ(Set().m_boll.m_dUpperFactor, 2.0);
        EXPECT_EQ(Set().m_boll.m_dLowerFactor, 2.0);
        EXPECT_EQ(Set().m_boll.m_nPeriod, 20);
    }
    // The page keeps the refused input for the user to correct; a valid one then commits.
    m_pPage->SetDlgItemText(2408, L"30");
    EXPECT_TRUE(Commit());
    EXPECT_EQ(Set().m_boll.m_nPeriod, 30);
    EXPECT_EQ(Set().m_boll.m_dUpperFactor, 2.5);
}

TEST_F(ParamPageTest, StoredValuesTheIndicatorRefusesOpenAsItsDefaultsAndTheDefaultsButtonResets)
{
    Set().m_macd.m_nShortPeriod = 5000;
    Open(12);
    EXPECT_EQ(Text(2444), CString(L"12"));
    EXPECT_EQ(Set().m_macd.m_nShortPeriod, 12);
    m_pPage->SetDlgItemText(2445, L"40");
    EXPECT_TRUE(Commit());
    m_pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PARAM_DEFAULTS, BN_CLICKED), 0);
    EXPECT_EQ(Set().m_macd.m_nLongPeriod, 26);
    EXPECT_EQ(Text(2445), CString(L"26"));
}

TEST_F(ParamPageTest, TheBollPageLooksAsHeld)
{
    Set().m_boll.m_nBuyIntensity = 5;
    Open(4);
    m_pPage->SetWindowPos(nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(m_pPage->GetSafeHwnd(), "tests/kline/snapshots/param-page-boll.png"));
}

} // namespace
