// The window.external object that embedded web pages call: a page of a configured information
// site may add a stock to the user's own stocks or open a stock's K-line chart.
//
//   window.external.AddSelfSelectStk(code, kind)   dispatch id 1
//   window.external.ShowStkKLine(code, kind)       dispatch id 2
//
// code is a string of exactly six ASCII digits. kind is an integer: with kind 1 the code is a
// stock, Shenzhen below 600000 and Shanghai from there; with any other kind it is an index,
// Shenzhen from 399000 and Shanghai below. Pages reach the object only through
// GetExternalForPage, which hands it to pages of the configured sites alone.
#pragma once

#include "core/StockKey.h"
#include "platform/base/com.h"

class CImpIDispatch : public IDispatch {
public:
    enum : DISPID { DISPID_ADD_SELF_SELECT_STK = 1, DISPID_SHOW_STK_KLINE = 2 };

    CImpIDispatch() = default;
    // The module object deletes it when the library unloads; Release never does.
    virtual ~CImpIDispatch() = default;
    CImpIDispatch(const CImpIDispatch&) = delete;
    CImpIDispatch& operator=(const CImpIDispatch&) = delete;

    // This object with a reference added for IID_IUnknown and IID_IDispatch; NULL and
    // E_NOINTERFACE for any other interface.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    // The new count.
    ULONG AddRef() override;
    ULONG Release() override;
    // E_NOTIMPL: the object has no type information.
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    // The id of the first name (case-sensitive); DISPID_UNKNOWN and DISP_E_UNKNOWNNAME for any
    // other name.
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    // A property read answers VT_BOOL 1; a method call with the two arguments (the kind first in
    // the array, then the code) does its work and answers S_OK. Refused calls do nothing and
    // answer DISP_E_MEMBERNOTFOUND (unknown id or flags), DISP_E_BADPARAMCOUNT (not two
    // arguments), DISP_E_TYPEMISMATCH (an argument of the wrong type; *puArgErr its index),
    // E_INVALIDARG (not a six-digit code) or E_FAIL (no data-request object, or no main dialog
    // to show the chart in).
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    int GetRefCount() const { return m_nRef; }

private:
    int m_nRef = 0; // serves the protocol only
};

// The market of a code a page passes: *pKey becomes {market, code}. FALSE unless the code is
// exactly six ASCII digits.
BOOL MakeExternalStockKey(LPCWSTR szCode, int nKind, stockkey_t* pKey);

// The module's window.external object for a page at szPageUrl, with a reference added, when the
// page's origin (scheme, host and port) is that of an address in StockWebAddr.xml; else *ppDispatch
// is NULL and the answer E_ACCESSDENIED (E_POINTER for a NULL ppDispatch).
HRESULT GetExternalForPage(LPCWSTR szPageUrl, IDispatch** ppDispatch);
