/*
 * Thin accessors that look up the user profile through GetStockProfile on every call and keep no
 * state of their own. The indicator lists and the parameter set are handed out by reference, so a
 * change made through them reaches what the profile holds, while modes, options and paging travel
 * as plain ints.
 */
#include "kline/KLineProfile.h"

#include "core/StockProfile.h"

CSPDWordArray& ProfileTechs() { return GetStockProfile()->GetTechs(); }

CSPDWordArray& ProfileCompactTechs() { return GetStockProfile()->GetCompactTechs(); }

CSPDWordArray& ProfileKLineTechs() { return GetStockProfile()->GetKLineTechs(); }

BOOL ProfileRemoveTech(int nIndex)
{
    // The engine's delete button counts a removal outside the list as done: only an empty list
    // has nothing to remove.
    CStockProfile* pProfile = GetStockProfile();
    if (pProfile->GetTechs().GetSize() == 0)
        return FALSE;
    pProfile->RemoveTech(nIndex);
    return TRUE;
}

void ProfileParseTechList(const CString& strText) { GetStockProfile()->ParseTechList(strText); }

CTechniqueSet& ProfileTechSet() { return GetStockProfile()->m_techSet; }

int ProfileRightsMode() { return GetStockProfile()->m_nRightsMode; }

void SetProfileRightsMode(int nMode) { GetStockProfile()->m_nRightsMode = nMode; }

int ProfileKLineOption() { return GetStockProfile()->m_nKLineOption; }

void SetProfileKLineOption(int nOption) { GetStockProfile()->m_nKLineOption = nOption; }

int ProfilePaging() { return GetStockProfile()->m_bPaging; }
