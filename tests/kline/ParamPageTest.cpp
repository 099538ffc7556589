// The indicator parameter pages: every page of the table loads its indicator's parameters into
// its controls and commits them back; a commit with a text that is no number, a factor that is no
// plain decimal or values the indicator refuses changes nothing.
#include "core/StockProfile.h"
#include "core/TechCatalogue.h"
#include "indicators/dlg/ParamDlg.h"
#include "platform/base/textcodec.h"
#include "platform/wnd/ModalHook.h"
#include "tests/kline/KLineFixture.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <variant>

namespace {

using namespace klinetest;

// Opens parameter pages as children of a plain host window. The pages work on the profile's own
// indicator set, which outlives a test, so the defaults are loaded both before and after each one.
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
        // The page goes before its parent window does.
        m_pPage.reset();
        m_host.DestroyWindow();
        Set().LoadAllDefaults();
        KLineTest::TearDown();
    }
    static CTechniqueSet& Set() { return GetStockProfile()->m_techSet; }
    // The id must be one that has a page. The new page is made before the old one is deleted, and
    // references from an earlier Open end here.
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
        // Answers each message box raised during the commit with OK, so the test does not hang on
        // a modal prompt, and keeps its text if the caller wants it. The hook ends with this call.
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
    // The field yields an untyped pointer into the indicator, and f.kind alone says what is behind
    // it. The casts here, in Store and in Read have to agree on that.
    void* p = f.pfnParam(pTech);
    switch (f.kind) {
    case param_kind_t::Int: return *static_cast<int*>(p) + 1;
    // Only the sign of the present value matters: 15 and 10 both become 5, -15 and -10 become -5.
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
        // MA's 5, 10, 20, 60 become 6, 11, 21, 61 and are cut to 6, 11. That way the round trip
        // also covers cleared check boxes, which must not add entries on commit.
        if (f.kind == param_kind_t::CheckList)
            v.resize(2);
        return v;
    }
    }
    return 0;
}

// Writes straight into the indicator, past the page and its checks. The alternative held by v
// picks the cast, so v has to come from OtherValue or Read for the same field.
void Store(const param_field_t& f, CTechnique* pTech, const value_t& v)
{
    void* p = f.pfnParam(pTech);
    if (const int* pn = std::get_if<int>(&v)) {
        *static_cast<int*>(p) = *pn;
    } else if (const double* pd = std::get_if<double>(&v)) {
        *static_cast<double*>(p) = *pd;
    } else {
        CSPDWordArray& a = *static_cast<CSPDWordArray*>(p);
        // Emptied first, so a shorter list does not keep old entries at its end.
        a.RemoveAll();
        for (DWORD dw : std::get<std::vector<DWORD>>(v))
            a.Add(dw);
    }
}

// The counterpart of Store, returning the same alternative for a given kind so that two values can
// be compared directly.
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
    // Plain integers, intensities and radio choices are all stored as an int.
    default: return *static_cast<int*>(p);
    }
}

// The pages as the indicator chooser's users know them: each indicator's template, the controls
// it holds, and what they show for the indicator's defaults. Written out page by page, control
// by control: "E2413=3" an integer edit showing 3, "R2431=2.00" a real-valued edit, "I2419=10"
// an intensity box on that value, "B2423" a radio button or check box that is set and "b2424"
// one that is clear; "C2425=1" a period check box with its state.
struct page_expect_t {
    // An id may appear once only; the test counts the distinct ids.
    int nTechId;
    int nTemplate;
    const char* controls;
};
// Kept apart from the page table of the program on purpose of comparison: a change to a template,
// a control or a default there has to be made here too.
const page_expect_t kPages[] = {
    {1, 2302, "B2423 b2424 C2425=1 E2413=5 C2426=1 E2414=10 C2427=1 E2415=20 C2428=1 E2416=60 I2419=15 I2420=-15 "
              "I2421=10 I2422=-10"},
    {2, 2303, "B2423 b2424 C2425=1 E2413=5 C2426=1 E2414=10 C2427=1 E2415=20 C2428=1 E2416=60 C2429=1 E2417=120 "
              "C2430=1 E2418=250 I2419=15 I2420=-15 I2421=10 I2422=-10"},
    {3, 2304, "E2413=3 E2414=6 E2415=12 E2416=24 I2419=10 I2420=-10"},
    {4, 2305, "R2431=2.00 R2432=2.00 E2408=20 I2433=10 I2434=-10"},
    {5, 2306, ""},
    {6, 2307, "E2408=4 B2435 b2436 R2437=0.02 R2438=0.20 I2439=10 I2440=-10"},
    {8, 2309, "R2443=1.50"},
    {9, 2326, "E2408=12"},
    {12, 2325, "E2444=12 E2445=26 E2446=9 I2447=15 I2448=-15 I2419=10 I2420=-10"},
    {13, 2327, "E2408=12 I2449=10 I2450=-10"},
    {14, 2328, "C2425=1 E2413=5 C2426=1 E2414=10 C2427=0 C2428=0 I2447=15 I2448=-15 I2421=10 I2422=-10"},
    {15, 2329, "E2451=25 I2419=10 I2420=-10"},
    {16, 2340, "E2451=25 I2419=10 I2420=-10"},
    {17, 2341, "E2408=12 I2421=10 I2422=-10"},
    {18, 2342, "E2408=10 E2451=10 I2447=10 I2448=-10"},
    {19, 2343, "I2447=10 I2448=-10"},
    {20, 2344, "E2413=12 E2414=26 I2419=10 I2420=-10"},
    {21, 2345, "E2408=10 I2421=10 I2422=-10"},
    {22, 2346, "E2444=12 E2445=26 E2446=9 I2447=15 I2448=-15 I2419=10 I2420=-10"},
    {23, 2347, "E2408=24 I2421=10 I2422=-10"},
    {24, 2348, "E2408=14 E2451=9 I2419=10 I2420=-10"},
    {25, 2349, "E2408=10 I2447=15 I2448=-15 I2449=10 I2450=-10"},
    {26, 2350, "E2408=10 I2447=15 I2448=-15 I2449=10 I2450=-10"},
    {27, 2351, "E2408=8"},
    {28, 2352, ""},
    {30, 2353, "E2454=9 E2455=3 E2456=3 B2452 b2453 I2419=10 I2420=-10"},
    {31, 2354, "E2408=20"},
    {32, 2355, "E2413=6 E2414=12 E2415=24 I2449=10 I2419=15 I2420=-15"},
    {33, 2356, "E2408=10 I2449=10 I2450=-10"},
    {34, 2357, "E2408=10 E2451=10 I2419=10 I2420=-10"},
    {35, 2358, "E2413=14 E2414=6"},
    {36, 2359, "E2408=10 E2451=10 I2419=10 I2420=-10"},
    {37, 2360, "E2408=14 R2457=0.015 E2451=10 I2419=10 I2420=-10"},
    {38, 2361, "E2458=10 E2459=10 I2449=10 I2450=-10"},
    {39, 2362, "E2408=26 I2419=15 I2420=-15 I2449=10 I2450=-10"},
    {40, 2363, "E2408=26 E2460=10 E2461=20 E2462=40 E2463=62 I2449=10 I2450=-10"},
    {41, 2364, "E2408=10 E2451=6 I2419=10 I2420=-10"},
    {42, 2365, "E2413=7 E2414=14 E2415=28 E2451=6 I2419=10 I2420=-10"},
    {43, 2366, "E2413=6 E2414=12 E2451=6 I2419=10 I2420=-10"},
    {44, 2367, "I2449=10 I2450=-10"},
    {45, 2368, "E2408=10 E2451=6 I2419=10 I2420=-10"},
    {46, 2369, "E2413=9 E2414=12 E2415=18 E2416=24 E2451=6 I2419=10 I2420=-10"},
    {50, 2370, "E2408=8 I2421=10 I2422=-10"},
    {51, 2371, "E2408=13 I2449=10 I2450=-10"},
    {52, 2372, "E2451=6 I2419=10 I2420=-10"},
    {53, 2373, "E2408=12 E2451=6 I2419=10 I2420=-10"},
    {54, 2374, ""},
    {55, 2375, "E2408=6 I2447=10 I2448=-10"},
    {56, 2376, "E2408=14 I2449=10 I2450=-10"},
    {57, 2379, "I2419=10 I2420=-10"},
    {58, 2380, "I2419=10 I2420=-10"},
    {60, 2382, "I2419=10 I2420=-10"},
    {68, 2383, "E2408=20"},
    {69, 2384, "E2408=20"},
    {70, 2385, "E2408=20"},
    {71, 2386, "E2408=20"},
    {72, 2387, "E2408=20"},
    {73, 2388, "E2408=20"},
};

// Splits at white space. An empty text gives no words, so a page listed with "" is checked for its
// template, title and common controls only.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

TEST_F(ParamPageTest, EachPageHasItsTemplateItsControlsAndShowsTheDefaults)
{
    std::set<int> withPage;
    for (const page_expect_t& e : kPages) {
        SCOPED_TRACE("indicator " + std::to_string(e.nTechId));
        withPage.insert(e.nTechId);
        const param_page_t* pPage = FindParamPage(e.nTechId);
        ASSERT_NE(pPage, nullptr);
        EXPECT_EQ(pPage->nTemplate, e.nTemplate);
        Open(e.nTechId);
        for (const int nCommon : {static_cast<int>(IDC_PARAM_TITLE), static_cast<int>(IDC_PARAM_DEFAULTS), 2410})
            EXPECT_NE(m_pPage->GetDlgItem(nCommon), nullptr) << nCommon;
        EXPECT_EQ(Text(IDC_PARAM_TITLE), GetTechTitle(e.nTechId));
        for (const std::string& w : Words(e.controls)) {
            // A word is a letter, a four-digit control id and, for most kinds, "=" and a value:
            // "R2431=2.00" gives 2431 and "2.00". "B2423" has no value part, its state being in
            // the case of the letter.
            const int nId = std::stoi(w.substr(1, 4));
            const std::string value = w.size() > 6 ? w.substr(6) : "";
            ASSERT_NE(m_pPage->GetDlgItem(nId), nullptr) << w;
            switch (w[0]) {
            case 'E':
            case 'R': EXPECT_EQ(plat::WideToUtf8(Text(nId).GetString()), value) << w; break;
            case 'I': {
                // The intensity is the data attached to the selected item, not its position in the
                // box. A box with nothing selected returns a negative index and stops the test
                // here.
                const LRESULT nSel = m_pPage->SendDlgItemMessage(nId, CB_GETCURSEL, 0, 0);
                ASSERT_GE(nSel, 0) << w;
                EXPECT_EQ(static_cast<int>(m_pPage->SendDlgItemMessage(nId, CB_GETITEMDATA, nSel, 0)), std::stoi(value)) << w;
                EXPECT_EQ(m_pPage->SendDlgItemMessage(nId, CB_GETCOUNT, 0, 0), 7) << w;
                break;
            }
            case 'B': EXPECT_EQ(m_pPage->IsDlgButtonChecked(nId), static_cast<UINT>(BST_CHECKED)) << w; break;
            case 'b': EXPECT_EQ(m_pPage->IsDlgButtonChecked(nId), static_cast<UINT>(BST_UNCHECKED)) << w; break;
            case 'C': EXPECT_EQ(m_pPage->IsDlgButtonChecked(nId), static_cast<UINT>(std::stoi(value))) << w; break;
            default: ADD_FAILURE() << "unknown control kind " << w; break;
            }
        }
        m_pPage->DestroyWindow();
    }
    // A set ignores repeats, so an id entered twice in the table would bring the count below 58.
    EXPECT_EQ(withPage.size(), 58u);
    // The reverse check: a page added for an id that the table does not list fails here, for ids
    // up to 80.
    for (int nId = 0; nId <= 80; ++nId) {
        if (!withPage.count(nId)) {
            EXPECT_EQ(FindParamPage(nId), nullptr) << "indicator " << nId << " has no page";
        }
    }
}

TEST_F(ParamPageTest, EveryPageRoundTripsEveryParameterItShows)
{
    // Runs over the program's own page table, so a new page is covered without a change here. Each
    // field gets a value unlike its default, the page is opened on it, the indicator is reset, and
    // the commit must bring the values back from the controls.
    for (const param_page_t& page : ParamPages()) {
        CTechnique* pTech = Set().GetTechById(page.nTechId);
        ASSERT_NE(pTech, nullptr) << page.nTechId;
        std::vector<value_t> wanted;
        for (const param_field_t& f : page.fields) {
            wanted.push_back(OtherValue(f, pTech));
            Store(f, pTech, wanted.back());
        }
        // Needed because a page opened on refused values shows the defaults instead, and the
        // comparison below would then fail for the wrong reason.
        ASSERT_TRUE(pTech->CheckParams()) << "the test's values for id " << page.nTechId;
        Open(page.nTechId);
        EXPECT_EQ(Text(IDC_PARAM_TITLE), GetTechTitle(page.nTechId)) << page.nTechId;
        // The controls hold the values now: the indicator back to its defaults, then a commit.
        pTech->LoadDefaultParams();
        EXPECT_TRUE(Commit()) << page.nTechId;
        for (std::size_t i = 0; i < page.fields.size(); ++i) {
            const value_t got = Read(page.fields[i], pTech);
            // A real value has passed through the text of an edit, so it is compared within 1e-9;
            // integers and lists must be exact.
            if (const double* pd = std::get_if<double>(&wanted[i]))
                EXPECT_NEAR(std::get<double>(got), *pd, 1e-9) << "id " << page.nTechId << " field " << i;
            else
                EXPECT_EQ(got, wanted[i]) << "id " << page.nTechId << " field " << i;
        }
        m_pPage->DestroyWindow();
        // Leaves the indicator at its defaults, so that one page's test values do not reach the
        // next.
        pTech->LoadDefaultParams();
    }
}

TEST_F(ParamPageTest, ListsTakeTheirCheckedSlotsAndPositivePeriods)
{
    Open(1); // MA: four check boxes with their edits
    EXPECT_EQ(m_pPage->IsDlgButtonChecked(2428), 1u);
    // Clears the second slot and still gives its edit a 99: the box decides, so the commit leaves
    // out both the old 10 and the new 99, giving 5, 20, 60.
    m_pPage->CheckDlgButton(2426, BST_UNCHECKED);
    m_pPage->SetDlgItemText(2414, L"99");
    EXPECT_TRUE(Commit());
    EXPECT_EQ(std::get<std::vector<DWORD>>(Read(FindParamPage(1)->fields[1], &Set().m_ma)), (std::vector<DWORD>{5, 20, 60}));

    Set().m_ma.m_adwPeriods.RemoveAll();
    Set().m_ma.m_adwPeriods.Add(7);
    Set().m_ma.m_adwPeriods.Add(14);
    Open(1);
    // Two stored periods take the first two slots and the other boxes are clear, although the
    // default list has four.
    EXPECT_EQ((std::vector<UINT>{m_pPage->IsDlgButtonChecked(2425), m_pPage->IsDlgButtonChecked(2426),
                                 m_pPage->IsDlgButtonChecked(2427), m_pPage->IsDlgButtonChecked(2428)}),
              (std::vector<UINT>{1, 1, 0, 0}));

    Open(32); // RSI: a period of 0 is left out
    m_pPage->SetDlgItemText(2414, L"0");
    EXPECT_TRUE(Commit());
    // From 6, 12, 24 the middle one is dropped and the list closes up, so 24 moves from index 2 to
    // index 1.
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
        {2431, L"2 5", false},   // a blank inside the number
        {2432, L"1\t5", false},
        {2431, L".", false},     // a point without a digit
        {2431, L"", false},
        {2408, L"0", false},     // a period the indicator refuses
    };
    for (const auto& c : cases) {
        Open(4); // BOLL
        // A case that aims at 2431 itself overwrites this value, and then the faulty text is the
        // only change on the page.
        m_pPage->SetDlgItemText(2431, L"2.5"); // a valid upper factor beside the fault
        m_pPage->SetDlgItemText(c.nCtrl, c.szText);
        std::vector<std::wstring> prompts;
        EXPECT_FALSE(Commit(&prompts)) << c.nCtrl << " " << static_cast<const void*>(c.szText);
        // The prompt belongs to the text that is no integer; "0" is one and is refused later
        // without a prompt, as are the faulty factors.
        EXPECT_EQ(!prompts.empty(), c.bPrompt);
        // Still 2.0 although 2.5 was valid in most cases: a commit takes all fields or none.
        EXPECT_EQ(Set().m_boll.m_dUpperFactor, 2.0);
        EXPECT_EQ(Set().m_boll.m_dLowerFactor, 2.0);
        EXPECT_EQ(Set().m_boll.m_nPeriod, 20);
    }
    // The page keeps the refused input for the user to correct; a valid one then commits.
    m_pPage->SetDlgItemText(2408, L"30");
    EXPECT_TRUE(Commit());
    EXPECT_EQ(Set().m_boll.m_nPeriod, 30);
    // The 2.5 was typed in the last case, which spoiled only the period. A case added at the end
    // must leave 2431 alone too, or this no longer holds.
    EXPECT_EQ(Set().m_boll.m_dUpperFactor, 2.5);
}

TEST_F(ParamPageTest, StoredValuesTheIndicatorRefusesOpenAsItsDefaultsAndTheDefaultsButtonResets)
{
    // Stored directly, as a damaged profile might hold it. Opening the page puts the defaults into
    // the controls and also into the indicator itself, before any commit.
    Set().m_macd.m_nShortPeriod = 5000;
    Open(12);
    EXPECT_EQ(Text(2444), CString(L"12"));
    EXPECT_EQ(Set().m_macd.m_nShortPeriod, 12);
    m_pPage->SetDlgItemText(2445, L"40");
    EXPECT_TRUE(Commit());
    // Sent, not posted, so the button's handler has finished when the next line runs. The long
    // period was committed as 40, and the button resets both the stored value and the edit to 26.
    m_pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PARAM_DEFAULTS, BN_CLICKED), 0);
    EXPECT_EQ(Set().m_macd.m_nLongPeriod, 26);
    EXPECT_EQ(Text(2445), CString(L"26"));
}

TEST_F(ParamPageTest, TheBollPageLooksAsHeld)
{
    // Not the default of 10, so the picture also shows that the box follows the stored value.
    Set().m_boll.m_nBuyIntensity = 5;
    Open(4);
    // The size arguments are ignored through SWP_NOSIZE; the page keeps the size of its template
    // and is moved and shown.
    m_pPage->SetWindowPos(nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_TRUE(testsupport::WindowMatchesSnapshot(m_pPage->GetSafeHwnd(), "tests/kline/snapshots/param-page-boll.png"));
}

} // namespace
