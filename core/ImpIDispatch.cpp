/*
 * Answers script calls from web pages through late-bound automation. GetExternalForPage admits a
 * page by its origin; a script then turns a method name into an id with GetIDsOfNames and passes
 * that id to Invoke. Invoke checks flags, argument count and types in turn, has
 * MakeExternalStockKey build the market and code, and only then acts, on the data-request object
 * or on the main dialog. Both are looked up at call time, so the object's own state is just its
 * reference count.
 */
#include "core/ImpIDispatch.h"

#include "core/DataRequest.h"
#include "core/StockClass.h"
#include "core/StockWebAddr.h"
#include "core/TrellisApp.h"
#include "core/TrellisDlg.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "platform/base/debug.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>

namespace {

constexpr int kCodeLength = 6;
// Below this a stock code (kind 1) is a Shenzhen one; from this an index code (any other kind) is.
constexpr int kFirstShanghaiStock = 600000;
constexpr int kFirstShenzhenIndex = 399000;

// An integer argument: any integer variant, or a double holding a whole number (scripts pass
// numbers as either).
std::optional<int> IntegerArg(const VARIANT& v)
{
    switch (v.vt) {
    case VT_I2: return v.iVal;
    case VT_I4: return static_cast<int>(v.lVal);
    case VT_INT: return v.intVal;
    case VT_UI4:
        // A value above 2147483647 does not fit an int, so it is refused instead of turning
        // negative in the cast.
        if (v.ulVal <= 0x7FFFFFFFu)
            return static_cast<int>(v.ulVal);
        return std::nullopt;
    case VT_UINT:
        if (v.uintVal <= 0x7FFFFFFFu)
            return static_cast<int>(v.uintVal);
        return std::nullopt;
    case VT_R8:
        // 3.0 gives 3 and 3.5 is refused. The finite and range tests must pass before the cast,
        // because converting a double that int cannot hold is undefined behaviour.
        if (std::isfinite(v.dblVal) && v.dblVal == std::trunc(v.dblVal) && std::fabs(v.dblVal) <= 2147483647.0)
            return static_cast<int>(v.dblVal);
        return std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace

// Writes *pKey only after the whole code has passed, so a refused code leaves the caller's key as
// it was.
BOOL MakeExternalStockKey(LPCWSTR szCode, int nKind, stockkey_t* pKey)
{
    if (!szCode || !pKey || std::wcslen(szCode) != kCodeLength)
        return FALSE;
    char szAscii[kCodeLength + 1] = {};
    for (int i = 0; i < kCodeLength; ++i) {
        if (szCode[i] < L'0' || szCode[i] > L'9')
            return FALSE;
        szAscii[i] = static_cast<char>(szCode[i]);
    }
    const int nNumber = std::atoi(szAscii);
    // With kind 1, "000001" is 1, below 600000, so Shenzhen. With kind 0 the same code is below
    // 399000, so Shanghai, while "399001" is Shenzhen.
    const bool bShenzhen = nKind == 1 ? nNumber < kFirstShanghaiStock : nNumber >= kFirstShenzhenIndex;
    *pKey = MakeStockKey(bShenzhen ? MARKET_SZSE : MARKET_SHSE, szAscii);
    return TRUE;
}

HRESULT CImpIDispatch::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
        *ppvObject = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CImpIDispatch::AddRef() { return static_cast<ULONG>(++m_nRef); }

ULONG CImpIDispatch::Release() { return static_cast<ULONG>(--m_nRef); }

HRESULT CImpIDispatch::GetTypeInfoCount(UINT* /*pctinfo*/) { return E_NOTIMPL; }

HRESULT CImpIDispatch::GetTypeInfo(UINT /*iTInfo*/, LCID /*lcid*/, ITypeInfo** /*ppTInfo*/) { return E_NOTIMPL; }

HRESULT CImpIDispatch::GetIDsOfNames(REFIID /*riid*/, LPOLESTR* rgszNames, UINT cNames, LCID /*lcid*/,
                                     DISPID* rgDispId)
{
    if (!rgszNames || !rgDispId || cNames == 0)
        return E_INVALIDARG;
    DISPID id = DISPID_UNKNOWN;
    if (rgszNames[0] && std::wcscmp(rgszNames[0], L"AddSelfSelectStk") == 0)
        id = DISPID_ADD_SELF_SELECT_STK;
    else if (rgszNames[0] && std::wcscmp(rgszNames[0], L"ShowStkKLine") == 0)
        id = DISPID_SHOW_STK_KLINE;
    rgDispId[0] = id;
    return id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT CImpIDispatch::Invoke(DISPID dispIdMember, REFIID /*riid*/, LCID /*lcid*/, WORD wFlags,
                              DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* /*pExcepInfo*/,
                              UINT* puArgErr)
{
    if (dispIdMember != DISPID_ADD_SELF_SELECT_STK && dispIdMember != DISPID_SHOW_STK_KLINE)
        return DISP_E_MEMBERNOTFOUND;
    if (!(wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
        return DISP_E_MEMBERNOTFOUND;

    // A script that uses a call's result may set both flags at once, so the answer is written
    // first and the method part still runs. The answer stays written even when a later check
    // refuses the call.
    if ((wFlags & DISPATCH_PROPERTYGET) && pVarResult) {
        VariantInit(pVarResult);
        pVarResult->vt = VT_BOOL;
        pVarResult->boolVal = 1;
    }
    // A pure property read ends here, before the arguments are looked at.
    if (!(wFlags & DISPATCH_METHOD))
        return S_OK;

    if (!pDispParams || !pDispParams->rgvarg || pDispParams->cArgs != 2)
        return DISP_E_BADPARAMCOUNT;
    // The arguments come last first: the kind, then the code.
    const VARIANT& varKind = pDispParams->rgvarg[0];
    const VARIANT& varCode = pDispParams->rgvarg[1];
    const std::optional<int> nKind = IntegerArg(varKind);
    if (!nKind) {
        if (puArgErr)
            *puArgErr = 0;
        return DISP_E_TYPEMISMATCH;
    }
    if (varCode.vt != VT_BSTR) {
        if (puArgErr)
            *puArgErr = 1;
        return DISP_E_TYPEMISMATCH;
    }
    stockkey_t key{};
    // SysStringLen counts past an embedded null character while wcslen stops at it; asking six of
    // both refuses six digits followed by a null and more text. A null BSTR, which stands for an
    // empty string, must be caught before its characters are read.
    if (!varCode.bstrVal || SysStringLen(varCode.bstrVal) != kCodeLength ||
        !MakeExternalStockKey(varCode.bstrVal, *nKind, &key)) {
        TRACE(L"window.external: refused a code that is not six digits\n");
        return E_INVALIDARG;
    }

    if (dispIdMember == DISPID_ADD_SELF_SELECT_STK) {
        IDataRequest* pRequest = GetTrellisApp()->m_pDataRequest;
        if (!pRequest)
            return E_FAIL;
        pRequest->AddSelfSelectStk(key.m_szCode, key.m_dwMarket);
        return S_OK;
    }

    if (!GetExistingMainDlg())
        return E_FAIL;
    viewcmd_t cmd{};
    cmd.nKind = 1;
    // The chart is chosen from the finished key, so the page's kind affects it only through the
    // market picked above.
    cmd.nViewId = GetIndexKind(key) != 0 ? VIEW_INDEX_KLINE : VIEW_STOCK_KLINE;
    cmd.dwMarket = key.m_dwMarket;
    std::memcpy(cmd.szCode, key.m_szCode, sizeof cmd.szCode);
    ShowViewInMain(&cmd);
    return S_OK;
}

HRESULT GetExternalForPage(LPCWSTR szPageUrl, IDispatch** ppDispatch)
{
    if (!ppDispatch)
        return E_POINTER;
    *ppDispatch = nullptr;
    CImpIDispatch* pExternal = GetTrellisApp()->m_pExternal;
    if (!pExternal || !IsConfiguredWebOrigin(szPageUrl)) {
        TRACE(L"window.external: not offered to %s\n", szPageUrl ? szPageUrl : L"(no address)");
        return E_ACCESSDENIED;
    }
    // This reference belongs to the caller, who releases it by the usual COM rules.
    pExternal->AddRef();
    *ppDispatch = pExternal;
    return S_OK;
}
