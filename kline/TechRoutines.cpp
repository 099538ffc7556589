// The routines of the classic indicators: one table row per id with its drawer, line labels,
// axis rows and decimals.
#include "kline/TechRoutines.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "indicators/TechniqueSet.h"
#include "kline/KLineProfile.h"
#include "kline/StockGraph.h"
#include "kline/TechDraw.h"

#include <array>
#include <initializer_list>

namespace {

enum class Drawer { Line1, Lines2, Lines3, Lines4, Lines5, Periods, Macd, Volume, Cv, Cckk };

struct window_routine_t {
    int nTechId;
    Drawer drawer;
    std::initializer_list<const wchar_t*> labels;
    int nRows;
    int nDecimals;
};

// clang-format off
const window_routine_t kWindowRoutines[] = {
    {12, Drawer::Macd, {}, 5, 2},
    {13, Drawer::Line1, {}, 5, 0},
    {14, Drawer::Volume, {}, 3, 0},
    {15, Drawer::Lines2, {L"NVI", L"MA"}, 5, 0},
    {16, Drawer::Lines2, {L"PVI", L"MA"}, 5, 0},
    {17, Drawer::Line1, {}, 5, 0},
    {18, Drawer::Lines2, {L"VROC", L"MA"}, 5, 0},
    {19, Drawer::Line1, {}, 3, 0},
    {20, Drawer::Lines3, {L"SHT", L"MED", L"LNG"}, 3, 0},
    {21, Drawer::Line1, {}, 5, 0},
    {22, Drawer::Macd, {}, 5, 2},
    {23, Drawer::Line1, {}, 3, 0},
    {24, Drawer::Lines2, {L"EMV", L"MA"}, 5, 2},
    {25, Drawer::Line1, {}, 5, 0},
    {26, Drawer::Line1, {}, 5, 0},
    {27, Drawer::Line1, {}, 5, 0},
    {28, Drawer::Line1, {}, 5, 0},
    {29, Drawer::Lines2, {L"MASS", L"MAMASS"}, 5, 0},
    {30, Drawer::Lines3, {L"K", L"D", L"J"}, 5, 0},
    {31, Drawer::Line1, {}, 5, 0},
    {32, Drawer::Periods, {}, 5, 0},
    {33, Drawer::Line1, {}, 5, 2},
    {34, Drawer::Lines2, {L"MTM", L"MA"}, 5, 0},
    {35, Drawer::Lines4, {L"+DI", L"-DI", L"ADX", L"ADXR"}, 5, 0},
    {36, Drawer::Lines2, {L"ROC", L"MA"}, 5, 0},
    {37, Drawer::Lines2, {L"CCI", L"MA"}, 5, 0},
    {38, Drawer::Cv, {}, 5, 0},
    {39, Drawer::Lines2, {L"AR", L"BR"}, 5, 0},
    {40, Drawer::Lines5, {L"CR", L"A", L"B", L"C", L"D"}, 5, 0},
    {41, Drawer::Lines2, {L"OSC", L"MA"}, 5, 2},
    {42, Drawer::Lines2, {L"UOS", L"MA"}, 5, 2},
    {43, Drawer::Lines2, {L"MAOSC", L"MA"}, 5, 2},
    {44, Drawer::Line1, {}, 5, 2},
    {45, Drawer::Lines2, {L"DPO", L"MA"}, 5, 2},
    {46, Drawer::Lines2, {L"KST", L"MA"}, 5, 2},
    {47, Drawer::Lines2, {L"K", L"D"}, 5, 0},
    {48, Drawer::Lines2, {L"DIF", L"AMA"}, 5, 0},
    {49, Drawer::Lines2, {L"TRIX", L"MATRIX"}, 5, 0},
    {50, Drawer::Line1, {}, 5, 2},
    {51, Drawer::Line1, {}, 5, 2},
    {52, Drawer::Lines2, {L"PCNT", L"MA"}, 5, 2},
    {53, Drawer::Lines2, {L"HLC", L"MA"}, 5, 2},
    {54, Drawer::Lines4, {L"AH", L"NH", L"AL", L"NL"}, 5, 2},
    {55, Drawer::Line1, {}, 5, 0},
    {56, Drawer::Line1, {}, 5, 2},
    {57, Drawer::Lines2, {L"CYO", L"MA"}, 5, 0},
    {58, Drawer::Lines2, {L"DCYO", L"MA"}, 5, 0},
    {60, Drawer::Lines2, {L"DPER", L"MA"}, 5, 0},
    {76, Drawer::Cckk, {}, 5, 0},
};
// clang-format on

const window_routine_t* FindWindowRoutine(int nTechId)
{
    for (const window_routine_t& r : kWindowRoutines)
        if (r.nTechId == nTechId)
            return &r;
    return nullptr;
}

COLORREF IndexColor(int k) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(CColorFont::clrIndex1 + k)]; }

CString Label(const window_routine_t& r, std::size_t k)
{
    return k < r.labels.size() ? CString(*(r.labels.begin() + k)) : CString();
}

BOOL HasVisibleBars(const CStockGraph* pGraph)
{
    return pGraph->m_nFirst != -1 && pGraph->m_nLast != -1 && pGraph->m_nFirst <= pGraph->m_nLast;
}

// The generic drawer of a row, with colours clrIndex1.. in line order.
void DrawRow(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMax, const window_routine_t& r,
             CTechnique* pTech, RECT rc, double dMin, double dMax)
{
    CKData* pKData = pGraph->GetKData(pGraph->m_nKType);
    const int id = r.nTechId;
    switch (r.drawer) {
    case Drawer::Line1:
        DrawTechLine1(pDC, pGraph, bTitle, nState, bMax, id, pTech, pKData, IndexColor(0), 1, rc, dMin, dMax);
        break;
    case Drawer::Lines2:
        DrawTechLines2(pDC, pGraph, bTitle, nState, bMax, id, pTech, pKData, IndexColor(0), IndexColor(1), Label(r, 0),
                       Label(r, 1), rc, dMin, dMax);
        break;
    case Drawer::Lines3:
        DrawTechLines3(pDC, pGraph, bTitle, nState, bMax, id, pTech, pKData, IndexColor(0), IndexColor(1),
                       IndexColor(2), Label(r, 0), Label(r, 1), Label(r, 2), rc, dMin, dMax);
        break;
    case Drawer::Lines4:
        DrawTechLines4(pDC, pGraph, bTitle, nState, bMax, id, pTech, pKData, IndexColor(0), IndexColor(1),
                       IndexColor(2), IndexColor(3), Label(r, 0), Label(r, 1), Label(r, 2), Label(r, 3), rc, dMin,
                       dMax);
        break;
    case Drawer::Lines5:
        DrawTechLines5(pDC, pGraph, bTitle, nState, bMax, pTech, pKData,
                       {IndexColor(0), IndexColor(1), IndexColor(2), IndexColor(3), IndexColor(4)},
                       {Label(r, 0), Label(r, 1), Label(r, 2), Label(r, 3), Label(r, 4)}, rc, dMin, dMax);
        break;
    case Drawer::Periods:
        DrawTechPeriodLines(pDC, pGraph, bTitle, nState, bMax, id, pTech, pKData, &pGraph->m_techSet.m_rsi.m_adwPeriods,
                            rc, dMin, dMax);
        break;
    default: break;
    }
}

} // namespace

BOOL CopyUserParams(CStockGraph* pGraph, int nTechId)
{
    return pGraph->m_techSet.CopyParamsFrom(ProfileTechSet(), nTechId);
}

BOOL DrawMainTechRoutine(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nTechId, RECT rc, double dMin, double dMax)
{
    CTechniqueSet& set = pGraph->m_techSet;
    CKData* pKData = pGraph->GetKData(pGraph->m_nKType);
    switch (nTechId) {
    case 1:
    case 2: {
        // MA2 draws under the name of MA: its title and pieces read 5MA, 10MA, ...
        CMABase& ma = nTechId == 1 ? static_cast<CMABase&>(set.m_ma) : static_cast<CMABase&>(set.m_ma2);
        CopyUserParams(pGraph, nTechId);
        DrawTechPeriodLines(pDC, pGraph, bTitle, 0, FALSE, 1, &ma, pKData, &ma.m_adwPeriods, rc, dMin, dMax);
        return TRUE;
    }
    case 3:
    case 5:
    case 6:
        CopyUserParams(pGraph, nTechId);
        DrawTechLine1(pDC, pGraph, bTitle, 0, FALSE, nTechId, set.GetTechById(nTechId), pKData, IndexColor(0),
                      nTechId == 6 ? 2 : 1, rc, dMin, dMax);
        return TRUE;
    case 4:
        CopyUserParams(pGraph, nTechId);
        DrawTechLines3(pDC, pGraph, bTitle, 0, FALSE, 4, &set.m_boll, pKData, IndexColor(0), IndexColor(1),
                       IndexColor(2), L"MB", L"UP", L"DOWN", rc, dMin, dMax);
        return TRUE;
    case 9:
        CopyUserParams(pGraph, nTechId);
        DrawTechLines6(pDC, pGraph, bTitle, &set.m_mike, pKData,
                       {IndexColor(0), IndexColor(1), IndexColor(2), IndexColor(3), IndexColor(4), IndexColor(5)},
                       {L"STOR", L"MIDR", L"WEKR", L"WEKS", L"MIDS", L"STOS"}, rc, dMin, dMax);
        return TRUE;
    case 10:
        if (!bTitle)
            DrawTechZLZC(pDC, pGraph, rc, dMin, dMax);
        return TRUE;
    case 11: DrawTechDPSM(pDC, pGraph, bTitle, rc, dMin, dMax); return TRUE;
    default: return FALSE;
    }
}

BOOL DrawWindowTechRoutine(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                           RECT rc)
{
    if (nTechId >= 61 && nTechId <= 75) {
        DrawFundFlowTech(pDC, pGraph, bTitle, nState, bMaximised, nTechId, rc);
        return TRUE;
    }
    const window_routine_t* pRow = FindWindowRoutine(nTechId);
    if (!pRow)
        return FALSE;
    switch (pRow->drawer) {
    case Drawer::Macd:
        if (nTechId == 22) {
            CopyUserParams(pGraph, 22);
            DrawTechMACD(pDC, pGraph, bTitle, nState, bMaximised, 22, &pGraph->m_techSet.m_vmacd, rc);
        } else {
            DrawTechMACD(pDC, pGraph, bTitle, nState, bMaximised, 12, nullptr, rc);
        }
        return TRUE;
    case Drawer::Volume: DrawTechVolume(pDC, pGraph, bTitle, nState, bMaximised, pGraph->m_bCompact, rc); return TRUE;
    case Drawer::Cv: DrawTechCV(pDC, pGraph, bTitle, nState, bMaximised, rc); return TRUE;
    case Drawer::Cckk: DrawTechCCCKK(pDC, pGraph, bTitle, nState, bMaximised, rc); return TRUE;
    default: break;
    }
    if (!HasVisibleBars(pGraph))
        return TRUE;
    CopyUserParams(pGraph, nTechId);
    CTechnique* pTech = pGraph->m_techSet.GetTechById(nTechId);
    double dMin = 0, dMax = 0;
    if (!bTitle) {
        if (!pTech->GetValueRange(pGraph->m_nFirst, pGraph->m_nLast, &dMin, &dMax))
            return TRUE;
        LOGFONTW lf{};
        pGraph->GetGraphFont(&lf);
        if (!DrawAxisFrame(pDC, &lf, pGraph->m_nTitleHeight, pRow->nRows, FALSE, TRUE, pRow->nDecimals, rc, dMin, dMax))
            return TRUE;
    }
    DrawRow(pDC, pGraph, bTitle, nState, bMaximised, *pRow, pTech, rc, dMin, dMax);
    return TRUE;
}
