#include "kline/KLineProfile.h"

#include "core/StockHelpers.h"
#include "indicators/TechniqueSet.h"
#include "outside/tallybase/KTypes.h"
#include "platform/base/profile.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr DWORD kDefaultTechs[] = {14, 12, 61, 63};

// FIXME: stand-in for the part of CStockProfile the chart engine uses; remove it when the
// profile lands and let the functions below forward to GetStockProfile().
struct CProfileStandIn {
    CSPDWordArray arrTechs;
    CSPDWordArray arrCompactTechs;
    CSPDWordArray arrKLineTechs;
    CTechniqueSet techSet;
    int nRightsMode = RIGHTS_NONE;
    int nKLineOption = 1;
    int bPaging = 0;
    bool bTechsRead = false;
    bool bKLineTechsRead = false;
};

CProfileStandIn& StandIn()
{
    static CProfileStandIn s_profile;
    return s_profile;
}

bool IsWindowTech(long n) { return n >= 12 && n <= 76; }

// The leading decimal number of a text, as atoi reads it (0 when there is none).
long LeadingNumber(const CString& s) { return std::wcstol(s.GetString(), nullptr, 10); }

CString ReadTechKey(LPCWSTR szKey, LPCWSTR szDefault)
{
    wchar_t sz[128] = {};
    GetPrivateProfileString(L"TECH_INDEX", szKey, szDefault, sz, 128, GetExePath(L"\\TechIndexConfig.ini"));
    return CString(sz);
}

void ParseKLineTech(const CString& strText)
{
    CSPDWordArray& arr = StandIn().arrKLineTechs;
    arr.RemoveAll();
    long n = strText.IsEmpty() ? 1 : LeadingNumber(strText);
    if (n < 1 || n > 11)
        n = 1;
    arr.Add(static_cast<DWORD>(n));
}

// Removes, from the end to the start, every element the predicate names.
template <typename Drop>
void RemoveFromEnd(CSPDWordArray& arr, Drop drop)
{
    for (int i = arr.GetSize() - 1; i >= 0; --i)
        if (drop(arr, i))
            arr.RemoveAt(i);
}

} // namespace

CSPDWordArray& ProfileTechs()
{
    CProfileStandIn& p = StandIn();
    if (!p.bTechsRead) {
        p.bTechsRead = true;
        if (p.arrTechs.GetSize() == 0) {
            ParseKLineTech(ReadTechKey(L"KLINE_CURRENT", L"1"));
            ProfileParseTechList(ReadTechKey(L"TECH_CURRENT", L"14,12,61,63"));
        }
    }
    RemoveFromEnd(p.arrTechs, [](const CSPDWordArray& a, int i) { return a[i] >= 1 && a[i] <= 11; });
    return p.arrTechs;
}

CSPDWordArray& ProfileCompactTechs()
{
    CSPDWordArray& arr = StandIn().arrCompactTechs;
    if (arr.GetSize() == 0)
        arr.Add(14);
    return arr;
}

CSPDWordArray& ProfileKLineTechs()
{
    CProfileStandIn& p = StandIn();
    if (!p.bKLineTechsRead) {
        p.bKLineTechsRead = true;
        if (p.arrKLineTechs.GetSize() == 0)
            p.arrKLineTechs.Add(1);
    }
    RemoveFromEnd(p.arrKLineTechs, [](const CSPDWordArray& a, int i) {
        if (a[i] == 0 || a[i] > 11)
            return true;
        for (int k = 0; k < i; ++k)
            if (a[k] == a[i])
                return true;
        return false;
    });
    return p.arrKLineTechs;
}

BOOL ProfileRemoveTech(int nIndex)
{
    CSPDWordArray& arr = ProfileTechs();
    if (arr.GetSize() == 0)
        return FALSE;
    if (nIndex >= 0 && nIndex < arr.GetSize())
        arr.RemoveAt(nIndex);
    return TRUE;
}

void ProfileParseTechList(const CString& strText)
{
    CSPDWordArray& arr = StandIn().arrTechs;
    arr.RemoveAll();
    if (strText.Find(L',') < 0) {
        const long n = strText.IsEmpty() ? 0 : LeadingNumber(strText);
        if (IsWindowTech(n))
            arr.Add(static_cast<DWORD>(n));
    } else {
        CString strRest = strText;
        int nComma;
        while ((nComma = strRest.Find(L',')) > 0) {
            const long n = LeadingNumber(strRest.Left(nComma));
            if (IsWindowTech(n))
                arr.Add(static_cast<DWORD>(n));
            strRest = strRest.Mid(nComma + 1);
        }
        // An empty piece (a comma first) ends the list: its leading number is 0.
        const long n = LeadingNumber(strRest);
        if (IsWindowTech(n))
            arr.Add(static_cast<DWORD>(n));
    }
    if (arr.GetSize() == 0)
        for (DWORD dw : kDefaultTechs)
            arr.Add(dw);
}

CTechniqueSet& ProfileTechSet() { return StandIn().techSet; }

int ProfileRightsMode() { return StandIn().nRightsMode; }

void SetProfileRightsMode(int nMode) { StandIn().nRightsMode = nMode; }

int ProfileKLineOption() { return StandIn().nKLineOption; }

void SetProfileKLineOption(int nOption) { StandIn().nKLineOption = nOption; }

int ProfilePaging() { return StandIn().bPaging; }
