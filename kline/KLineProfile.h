// What the K-line engine reads and writes of the user profile, in one place.
//
// Each forwards to the user profile (GetStockProfile) member of the same meaning, so that the
// engine's files name the few things it uses. User-interface thread only.
#pragma once

#include "platform/base/cstring.h"

class CSPDWordArray;
class CTechniqueSet;

// Indicator ids of the windows below the main chart (12..76), in window order: the profile's
// GetTechs. Read from TECH_CURRENT of the host folder's TechIndexConfig.ini on the first call.
CSPDWordArray& ProfileTechs();
// The compact charts' list, {14} when empty (GetCompactTechs).
CSPDWordArray& ProfileCompactTechs();
// Indicator ids of the main chart (1..11), cleaned of repeats and other ids; {1} on the first
// call when empty (GetKLineTechs).
CSPDWordArray& ProfileKLineTechs();
// Removes window nIndex from ProfileTechs(): FALSE when the list is empty, TRUE otherwise, also
// for an index outside it (RemoveTech).
BOOL ProfileRemoveTech(int nIndex);
// Makes ProfileTechs() the list a text gives: ids 12..76 separated by commas; an empty piece
// ends the list; nothing valid gives 14, 12, 61, 63 (ParseTechList).
void ProfileParseTechList(const CString& strText);
// The user's indicator parameters (m_techSet).
CTechniqueSet& ProfileTechSet();
// Rights mode RIGHTS_* (m_nRightsMode).
int ProfileRightsMode();
void SetProfileRightsMode(int nMode);
// The K-line option 1..3 (m_nKLineOption).
int ProfileKLineOption();
void SetProfileKLineOption(int nOption);
// 1 while a panel pages through stocks; the paging argument of every request (m_bPaging).
int ProfilePaging();
// The view id last reported to the host (m_nCurViewId): GetProfileCurViewId of core/CurrentView.h.
