// window.external as a web page calls it: who gets the object, the names it answers, adding an
// own stock and opening a K-line chart with good and bad codes and argument types.
#include "core/ImpIDispatch.h"
#include "core/StockWebAddr.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "tests/support/RecordingDataRequest.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SpyPanels.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::CSpyPanel;
using testsupport::ScriptedHost;

constexpr char kWebAddr[] = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n"
                            "<webaddr>\n"
                            "  <item name=\"XWSJ\" url=\"http://info.example.com:8080/news/index.html\"/>\n"
                            "  <item name=\"TenCurrentShareHolder\" url=\"https://F10.example.com/holders\"/>\n"
                            "</webaddr>\n";

// A variant a page passes: a number or a string.
VARIANT Int(int n)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

VARIANT Real(double d)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}

VARIANT Str(const wchar_t* sz)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(sz);
    return v;
}

// The host with its main dialog and spy panels, a recording data-request object, and the current
// directory holding StockWebAddr.xml.
class ExternalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetCurrentDirectoryW(1024, m_szCwd);
        m_dir.Write("StockWebAddr.xml", kWebAddr);
        ASSERT_TRUE(SetCurrentDirectoryW(m_dir.WinPath("").c_str()));
        plat::SetDebugOutputToStderr(false);
        m_host.CreateMainWnd();
        ASSERT_NE(GetExistingMainDlg(), nullptr);
        m_host.App().m_pDataRequest = &m_request;
        if (!m_host.App().m_pExternal)
            m_host.App().InitInstance();
        ASSERT_EQ(GetExternalForPage(L"http://info.example.com:8080/kline.html?code=600000", &m_pExternal), S_OK);
        ASSERT_NE(m_pExternal, nullptr);
    }
    void TearDown() override
    {
        if (m_pExternal)
            m_pExternal->Release();
        m_host.App().m_pDataRequest = nullptr;
        plat::SetDebugOutputToStderr(true);
        SetCurrentDirectoryW(m_szCwd);
    }

    DISPID IdOf(const wchar_t* szName)
    {
        std::wstring name(szName);
        LPOLESTR names[1] = {name.data()};
        DISPID id = 12345;
        m_pExternal->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        return id;
    }
    // Invokes a method as a script does: arguments last first in the array. The variants are
    // cleared afterwards.
    HRESULT Call(const wchar_t* szName, std::vector<VARIANT> args, UINT* puArgErr = nullptr, WORD wFlags = DISPATCH_METHOD)
    {
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        VARIANT result;
        VariantInit(&result);
        const HRESULT hr = m_pExternal->Invoke(IdOf(szName), IID_NULL, 0, wFlags, &params, &result, nullptr, puArgErr);
        for (VARIANT& v : reversed)
            VariantClear(&v);
        VariantClear(&result);
        return hr;
    }
    // The commands for K-line pages the panels received.
    std::vector<viewcmd_t> Commands()
    {
        std::vector<viewcmd_t> all;
        for (CPanel* p : GetExistingMainDlg()->m_PanelMag.GetPanels())
            if (auto* spy = dynamic_cast<CSpyPanel*>(p))
                for (const viewcmd_t& cmd : spy->m_vecCommands)
                    if (cmd.nViewId == VIEW_STOCK_KLINE || cmd.nViewId == VIEW_INDEX_KLINE)
                        all.push_back(cmd);
        return all;
    }

    testsupport::TempDir m_dir;
    wchar_t m_szCwd[1024] = {};
    testsupport::ScopedSpyPanels m_spies;
    ScriptedHost m_host;
    testsupport::CRecordingDataRequest m_request;
    IDispatch* m_pExternal = nullptr;
};

TEST_F(ExternalTest, OnlyPagesOfTheConfiguredSitesGetTheObject)
{
    const struct {
        const wchar_t* url;
        bool bGets;
    } cases[] = {
        {L"http://info.example.com:8080/", true},
        {L"HTTP://INFO.example.com:8080/other/page.html#top", true},
        {L"https://f10.example.com/holders?code=600000", true},
        {L"https://f10.example.com:443/", true},
        {L"http://info.example.com/news/index.html", false},    // another port
        {L"https://info.example.com:8080/", false},             // another scheme
        {L"http://info.example.com.evil.test:8080/", false},
        {L"http://evil.test/?http://info.example.com:8080/", false},
        {L"http://info.example.com:8080@evil.test/", false},
        // Hosts that the fetching reader and a browser's reader see differently.
        {L"http://info.example.com:8080\\@evil.test/", false},
        {L"http://evil.test\\@info.example.com:8080/", false},
        {L"file:///C:/pages/news.html", false},
        {L"about:blank", false},
        {L"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        IDispatch* p = reinterpret_cast<IDispatch*>(0x1);
        const HRESULT hr = GetExternalForPage(c.url, &p);
        const std::wstring url = c.url ? c.url : L"(null)";
        EXPECT_EQ(hr, c.bGets ? S_OK : E_ACCESSDENIED) << std::string(url.begin(), url.end());
        EXPECT_EQ(p != nullptr, c.bGets) << std::string(url.begin(), url.end());
        if (p)
            p->Release();
    }
    EXPECT_EQ(GetExternalForPage(L"http://info.example.com:8080/", nullptr), E_POINTER);

    std::filesystem::remove(m_dir.File("StockWebAddr.xml"));
    IDispatch* p = nullptr;
    EXPECT_EQ(GetExternalForPage(L"http://info.example.com:8080/", &p), E_ACCESSDENIED)
        << "without the address list no page gets it";
}

TEST_F(ExternalTest, NamesAreMatchedExactly)
{
    EXPECT_EQ(IdOf(L"AddSelfSelectStk"), 1);
    EXPECT_EQ(IdOf(L"ShowStkKLine"), 2);
    for (const wchar_t* szName : {L"addselfselectstk", L"ShowStkKline", L"Navigate", L""}) {
        std::wstring name(szName);
        LPOLESTR names[1] = {name.data()};
        DISPID id = 0;
        EXPECT_EQ(m_pExternal->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
        EXPECT_EQ(id, DISPID_UNKNOWN);
    }
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(m_pExternal->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(m_pExternal->Invoke(DISPID_UNKNOWN, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Call(L"AddSelfSelectStk", {Str(L"600000"), Int(1)}, nullptr, DISPATCH_PROPERTYPUT), DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(m_request.SelfSelected().empty());
}

TEST_F(ExternalTest, AddSelfSelectStkAddsTheStockOfTheCodeAndKind)
{
    const struct {
        const wchar_t* code;
        VARIANT kind;
        DWORD dwMarket;
    } cases[] = {
        {L"600000", Int(1), MARKET_SHSE},  {L"000002", Int(1), MARKET_SZSE}, {L"300750", Real(1.0), MARKET_SZSE},
        {L"399001", Int(0), MARKET_SZSE},  {L"399006", Int(2), MARKET_SZSE}, {L"000001", Int(0), MARKET_SHSE},
        {L"000300", Int(0), MARKET_SHSE},
    };
    for (const auto& c : cases) {
        m_request.Clear();
        EXPECT_EQ(Call(L"AddSelfSelectStk", {Str(c.code), c.kind}), S_OK);
        const auto added = m_request.SelfSelected();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].strCode, std::string(c.code, c.code + 6));
        EXPECT_EQ(added[0].dwMarket, c.dwMarket) << added[0].strCode;
    }
    EXPECT_TRUE(Commands().empty()) << "adding opens nothing";
}

TEST_F(ExternalTest, ShowStkKLineOpensTheStockOrIndexKLinePage)
{
    const struct {
        const wchar_t* code;
        int nKind;
        DWORD dwMarket;
        int nViewId;
    } cases[] = {
        {L"600000", 1, MARKET_SHSE, VIEW_STOCK_KLINE},
        {L"000002", 1, MARKET_SZSE, VIEW_STOCK_KLINE},
        {L"399001", 0, MARKET_SZSE, VIEW_INDEX_KLINE},
        {L"000001", 0, MARKET_SHSE, VIEW_INDEX_KLINE},
    };
    for (const auto& c : cases) {
        const std::size_t nBefore = Commands().size();
        EXPECT_EQ(Call(L"ShowStkKLine", {Str(c.code), Int(c.nKind)}), S_OK);
        const auto commands = Commands();
        ASSERT_EQ(commands.size(), nBefore + 1);
        const viewcmd_t& cmd = commands.back();
        EXPECT_EQ(cmd.nKind, 1);
        EXPECT_EQ(cmd.nViewId, c.nViewId);
        EXPECT_EQ(cmd.dwMarket, c.dwMarket);
        EXPECT_EQ(std::string(cmd.szCode), std::string(c.code, c.code + 6));
    }
    EXPECT_TRUE(m_request.SelfSelected().empty());
}

TEST_F(ExternalTest, RefusedCallsDoNothingAndSaySo)
{
    const struct {
        const char* name;
        std::vector<VARIANT> args;
        HRESULT hr;
        UINT nArgErr;
    } cases[] = {
        {"five digits", {Str(L"60000"), Int(1)}, E_INVALIDARG, 99},
        {"seven digits", {Str(L"6000001"), Int(1)}, E_INVALIDARG, 99},
        {"letters", {Str(L"abcdef"), Int(1)}, E_INVALIDARG, 99},
        {"a full-width digit", {Str(L"60000０"), Int(1)}, E_INVALIDARG, 99},
        {"a sign", {Str(L"-60000"), Int(1)}, E_INVALIDARG, 99},
        {"empty", {Str(L""), Int(1)}, E_INVALIDARG, 99},
        {"a code as a number", {Int(600000), Int(1)}, DISP_E_TYPEMISMATCH, 1},
        {"a kind as text", {Str(L"600000"), Str(L"1")}, DISP_E_TYPEMISMATCH, 0},
        {"a fractional kind", {Str(L"600000"), Real(1.5)}, DISP_E_TYPEMISMATCH, 0},
        {"one argument", {Str(L"600000")}, DISP_E_BADPARAMCOUNT, 99},
        {"three arguments", {Str(L"600000"), Int(1), Int(1)}, DISP_E_BADPARAMCOUNT, 99},
    };
    for (const auto& c : cases) {
        for (const wchar_t* szMethod : {L"AddSelfSelectStk", L"ShowStkKLine"}) {
            std::vector<VARIANT> args;
            for (const VARIANT& v : c.args)
                args.push_back(v.vt == VT_BSTR ? Str(v.bstrVal) : v);
            UINT nArgErr = 99;
            EXPECT_EQ(Call(szMethod, args, &nArgErr), c.hr) << c.name;
            EXPECT_EQ(nArgErr, c.nArgErr) << c.name;
        }
    }
    for (const auto& c : cases)
        for (VARIANT v : c.args)
            VariantClear(&v);
    EXPECT_TRUE(m_request.SelfSelected().empty());
    EXPECT_TRUE(Commands().empty());

    // A code with a terminator inside its length is no six-digit code either.
    VARIANT code;
    VariantInit(&code);
    code.vt = VT_BSTR;
    code.bstrVal = SysAllocStringLen(L"600\0" L"00", 6);
    EXPECT_EQ(Call(L"AddSelfSelectStk", {code, Int(1)}), E_INVALIDARG);
}

TEST_F(ExternalTest, APropertyReadAnswersTrueAndDoesNothing)
{
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(m_pExternal->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, 1);
    EXPECT_TRUE(m_request.SelfSelected().empty());
    // A script's call asks for the method and its value at once.
    EXPECT_EQ(Call(L"AddSelfSelectStk", {Str(L"600000"), Int(1)}, nullptr, DISPATCH_METHOD | DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(m_request.SelfSelected().size(), 1u);
}

TEST_F(ExternalTest, WithoutTheHostsServicesTheCallsFail)
{
    m_host.App().m_pDataRequest = nullptr;
    EXPECT_EQ(Call(L"AddSelfSelectStk", {Str(L"600000"), Int(1)}), E_FAIL);
    m_host.DestroyMainWnd();
    ASSERT_EQ(GetExistingMainDlg(), nullptr);
    EXPECT_EQ(Call(L"ShowStkKLine", {Str(L"600000"), Int(1)}), E_FAIL);
}

TEST_F(ExternalTest, TheObjectAnswersItsTwoInterfacesAndCountsReferences)
{
    auto* pObject = m_host.App().m_pExternal;
    const int nBefore = pObject->GetRefCount();
    void* p = nullptr;
    EXPECT_EQ(m_pExternal->QueryInterface(IID_IUnknown, &p), S_OK);
    EXPECT_EQ(p, static_cast<void*>(static_cast<IDispatch*>(pObject)));
    EXPECT_EQ(pObject->GetRefCount(), nBefore + 1);
    EXPECT_EQ(m_pExternal->QueryInterface(IID_IDispatch, &p), S_OK);
    EXPECT_EQ(pObject->GetRefCount(), nBefore + 2);
    const IID other = {0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
    EXPECT_EQ(m_pExternal->QueryInterface(other, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(pObject->Release(), static_cast<ULONG>(nBefore + 1));
    EXPECT_EQ(pObject->Release(), static_cast<ULONG>(nBefore));
    UINT nCount = 0;
    EXPECT_EQ(m_pExternal->GetTypeInfoCount(&nCount), E_NOTIMPL);
}

TEST(WebAddrTest, TheListIsReadInOrderFromTheCurrentDirectory)
{
    testsupport::TempDir dir;
    wchar_t szCwd[1024] = {};
    GetCurrentDirectoryW(1024, szCwd);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.WinPath("").c_str()));
    EXPECT_TRUE(LoadStockWebAddrs().empty());
    dir.Write("StockWebAddr.xml", testsupport::Gbk(L"<webaddr><item name=\"新闻\" url=\"http://a.test/\"/>"
                                                   L"<item url=\"http://b.test/\"/></webaddr>"));
    const auto items = LoadStockWebAddrs();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].strName, L"新闻");
    EXPECT_EQ(items[1].strName, L"");
    EXPECT_EQ(items[1].strUrl, L"http://b.test/");
    SetCurrentDirectoryW(szCwd);
}

} // namespace

// A file that declares UTF-8 and ends inside a character of an open attribute is refused as
// malformed, read only within its bytes (the sanitizer build sees the reads).
TEST(WebAddrTest, AFileEndingInsideACharacterGivesNoAddresses)
{
    testsupport::TempDir dir;
    wchar_t szCwd[1024] = {};
    GetCurrentDirectoryW(1024, szCwd);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.WinPath("").c_str()));
    for (const char* text : {"\xEF\xBB\xBF<webaddr><item name=\"\xE8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w n=\"\xF0"}) {
        dir.Write("StockWebAddr.xml", text);
        EXPECT_TRUE(LoadStockWebAddrs().empty()) << text;
    }
    SetCurrentDirectoryW(szCwd);
}
