/*
 * Maps an alert type to a colour role and reads that role from the shared colour table on each
 * call.
 */
#include "core/AlertTypeColor.h"

#include "core/ColorFont.h"

COLORREF GetAlertTypeColor(int nType)
{
    const CColorFont* pColors = GetColorFont();
    // The mask makes 0x103 count as 3, a falling type.
    switch (nType & 0xFF) {
    case 3: case 4: case 6: case 8: case 10: case 11: case 14: case 16: case 18: case 20: case 22: case 24:
        return pColors->m_clrRoles[CColorFont::clrFall];
    case 1: case 2: case 5: case 7: case 9: case 12: case 13: case 15: case 17: case 19: case 21: case 23:
        return pColors->m_clrRoles[CColorFont::clrRise];
    default:
        return pColors->m_clrRoles[CColorFont::clrText];
    }
}
