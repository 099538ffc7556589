/*
 * Allocates, measures and frees length-prefixed strings and resets variants that may own one; a
 * BSTR points past its length field, so it must be freed through SysFreeString and not free.
 */
#include "platform/base/com.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// A string is one block: its byte length (UINT), the characters, a terminator. BSTR points at
// the first character.
UINT* HeaderOf(BSTR bstr) { return reinterpret_cast<UINT*>(bstr) - 1; }

} // namespace

BSTR SysAllocStringLen(LPCOLESTR psz, UINT cch)
{
    // The count is widened before the addition, so a large cch cannot wrap in 32 bits. A zero
    // count still gets a terminator.
    void* block = std::malloc(sizeof(UINT) + (static_cast<std::size_t>(cch) + 1) * sizeof(OLECHAR));
    if (!block)
        return nullptr;
    auto* pLen = static_cast<UINT*>(block);
    *pLen = cch * static_cast<UINT>(sizeof(OLECHAR));
    BSTR text = reinterpret_cast<BSTR>(pLen + 1);
    if (psz)
        std::wmemcpy(text, psz, cch);
    else
        std::wmemset(text, 0, cch);
    text[cch] = 0;
    return text;
}

BSTR SysAllocString(LPCOLESTR psz)
{
    if (!psz)
        return nullptr;
    return SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz)));
}

void SysFreeString(BSTR bstr)
{
    if (bstr)
        std::free(HeaderOf(bstr));
}

UINT SysStringLen(BSTR bstr) { return bstr ? *HeaderOf(bstr) / static_cast<UINT>(sizeof(OLECHAR)) : 0; }

void VariantInit(VARIANTARG* pvarg)
{
    if (!pvarg)
        return;
    std::memset(pvarg, 0, sizeof *pvarg);
    pvarg->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    // Only a plain VT_BSTR owns memory; a by-reference variant leaves its target alone.
    if (pvarg->vt == VT_BSTR)
        SysFreeString(pvarg->bstrVal);
    VariantInit(pvarg);
    return S_OK;
}
