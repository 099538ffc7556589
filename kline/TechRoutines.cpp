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

namespace {

// The windows that draw by themselves, and those of one curve per period.
enum class Own { None, Periods, Macd, Volume, Cv, Cckk };

// One window id. The drawer and labels count only when own is None. nRows and nDecimals are read
// for None and Periods; the Macd, Volume, Cv and Cckk routines set up their own axis, so changing
// these numbers in their rows has no effect.
struct window_routine_t {
    int nTechId;
    Own own;
    TechDrawer drawer; // when own is None
    tech_labels_t labels;
    int nRows;
    int nDecimals;
};

// clang-format off
const window_routine_t kWindowRoutines[] = {
    {12, Own::Macd, TechDrawer::Line1, {}, 5, 2},
    {13, Own::None, TechDrawer::Line1, {}, 5, 0},
    {14, Own::Volume, TechDrawer::Line1, {}, 3, 0},
    {15, Own::None, TechDrawer::Lines2, {L"NVI", L"MA"}, 5, 0},
    {16, Own::None, TechDrawer::Lines2, {L"PVI", L"MA"}, 5, 0},
    {17, Own::None, TechDrawer::Line1, {}, 5, 0},
    {18, Own::None, TechDrawer::Lines2, {L"VROC", L"MA"}, 5, 0},
    {19, Own::None, TechDrawer::Line1, {}, 3, 0},
    {20, Own::None, TechDrawer::Lines3, {L"SHT", L"MED", L"LNG"}, 3, 0},
    {21, Own::None, TechDrawer::Line1, {}, 5, 0},
    {22, Own::Macd, TechDrawer::Line1, {}, 5, 2},
    {23, Own::None, TechDrawer::Line1, {}, 3, 0},
    {24, Own::None, TechDrawer::Lines2, {L"EMV", L"MA"}, 5, 2},
    {25, Own::None, TechDrawer::Line1, {}, 5, 0},
    {26, Own::None, TechDrawer::Line1, {}, 5, 0},
    {27, Own::None, TechDrawer::Line1, {}, 5, 0},
    {28, Own::None, TechDrawer::Line1, {}, 5, 0},
    {29, Own::None, TechDrawer::Lines2, {L"MASS", L"MAMASS"}, 5, 0},
    {30, Own::None, TechDrawer::Lines3, {L"K", L"D", L"J"}, 5, 0},
    {31, Own::None, TechDrawer::Line1, {}, 5, 0},
    {32, Own::Periods, TechDrawer::Line1, {}, 5, 0},
    {33, Own::None, TechDrawer::Line1, {}, 5, 2},
    {34, Own::None, TechDrawer::Lines2, {L"MTM", L"MA"}, 5, 0},
    {35, Own::None, TechDrawer::Lines4, {L"+DI", L"-DI", L"ADX", L"ADXR"}, 5, 0},
    {36, Own::None, TechDrawer::Lines2, {L"ROC", L"MA"}, 5, 0},
    {37, Own::None, TechDrawer::Lines2, {L"CCI", L"MA"}, 5, 0},
    {38, Own::Cv, TechDrawer::Line1, {}, 5, 0},
    {39, Own::None, TechDrawer::Lines2, {L"AR", L"BR"}, 5, 0},
    {40, Own::None, TechDrawer::Lines5, {L"CR", L"A", L"B", L"C", L"D"}, 5, 0},
    {41, Own::None, TechDrawer::Lines2, {L"OSC", L"MA"}, 5, 2},
    {42, Own::None, TechDrawer::Lines2, {L"UOS", L"MA"}, 5, 2},
    {43, Own::None, TechDrawer::Lines2, {L"MAOSC", L"MA"}, 5, 2},
    {44, Own::None, TechDrawer::Line1, {}, 5, 2},
    {45, Own::None, TechDrawer::Lines2, {L"DPO", L"MA"}, 5, 2},
    {46, Own::None, TechDrawer::Lines2, {L"KST", L"MA"}, 5, 2},
    {47, Own::None, TechDrawer::Lines2, {L"K", L"D"}, 5, 0},
    {48, Own::None, TechDrawer::Lines2, {L"DIF", L"AMA"}, 5, 0},
    {49, Own::None, TechDrawer::Lines2, {L"TRIX", L"MATRIX"}, 5, 0},
    {50, Own::None, TechDrawer::Line1, {}, 5, 2},
    {51, Own::None, TechDrawer::Line1, {}, 5, 2},
    {52, Own::None, TechDrawer::Lines2, {L"PCNT", L"MA"}, 5, 2},
    {53, Own::None, TechDrawer::Lines2, {L"HLC", L"MA"}, 5, 2},
    {54, Own::None, TechDrawer::Lines4, {L"AH", L"NH", L"AL", L"NL"}, 5, 2},
    {55, Own::None, TechDrawer::Line1, {}, 5, 0},
    {56, Own::None, TechDrawer::Line1, {}, 5, 2},
    {57, Own::None, TechDrawer::Lines2, {L"CYO", L"MA"}, 5, 0},
    {58, Own::None, TechDrawer::Lines2, {L"DCYO", L"MA"}, 5, 0},
    {60, Own::None, TechDrawer::Lines2, {L"DPER", L"MA"}, 5, 0},
    {76, Own::Cckk, TechDrawer::Line1, {}, 5, 0},
};
// clang-format on

const window_routine_t* FindWindowRoutine(int nTechId)
{
    // A plain search by id, not by position, so the table may have gaps such as 59. An id without
    // a row gives NULL, which the caller turns into FALSE.
    for (const window_routine_t& r : kWindowRoutines)
        if (r.nTechId == nTechId)
            return &r;
    return nullptr;
}

// k counts from 0: IndexColor(0) is clrIndex1, the colour of a drawer's first line.
COLORREF IndexColor(int k) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(CColorFont::clrIndex1 + k)]; }

// Both ends must be set and in order. One visible bar, where first equals last, is enough.
BOOL HasVisibleBars(const CStockGraph* pGraph)
{
    return pGraph->m_nFirst != -1 && pGraph->m_nLast != -1 && pGraph->m_nFirst <= pGraph->m_nLast;
}

} // namespace

// Copies from the profile's indicator set into this engine's own, for the one id. Call it before a
// value range or a line is asked of the indicator, so that axis, curves and title values rest on
// the same parameters.
BOOL CopyUserParams(CStockGraph* pGraph, int nTechId)
{
    return pGraph->m_techSet.CopyParamsFrom(ProfileTechSet(), nTechId);
}

// Picks the indicator and its colours, then hands over to a generic drawer with the caller's price
// range, so main-chart lines share the scale of the bars and no axis is drawn here. The compact
// and maximised states of a window do not apply: the drawers that take them get 0 and FALSE.
BOOL DrawMainTechRoutine(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nTechId, RECT rc, double dMin, double dMax)
{
    CTechniqueSet& set = pGraph->m_techSet;
    CKData* pKData = pGraph->GetKData(pGraph->m_nKType);
    switch (nTechId) {
    case 1:
    case 2: {
        // MA2 draws under the name of MA: its title and pieces read 5MA, 10MA, ...
        CMABase& ma = nTechId == 1 ? static_cast<CMABase&>(set.m_ma) : static_cast<CMABase&>(set.m_ma2);
        // The copy takes the real id, 1 or 2, so MA2 receives its own parameters; only the drawer
        // below is told 1.
        CopyUserParams(pGraph, nTechId);
        // The period list is passed by address from the indicator chosen above, after the copy, so
        // the curves follow the user's latest periods.
        DrawTechPeriodLines(pDC, pGraph, bTitle, 0, FALSE, 1, &ma, pKData, &ma.m_adwPeriods, rc, dMin, dMax);
        return TRUE;
    }
    case 3:
    case 5:
    case 6:
        CopyUserParams(pGraph, nTechId);
        // Ids 3, 5 and 6 differ only in the mode: 6 is drawn as small circles (2), 3 and 5 as
        // joined segments (1).
        DrawTechLine1(pDC, pGraph, bTitle, 0, FALSE, nTechId, set.GetTechById(nTechId), pKData, IndexColor(0),
                      nTechId == 6 ? 2 : 1, rc, dMin, dMax);
        return TRUE;
    case 4:
        CopyUserParams(pGraph, nTechId);
        // Colours and labels pair up by output line: the first output is MB in clrIndex1, the
        // second UP, the third DOWN.
        DrawTechLines3(pDC, pGraph, bTitle, 0, FALSE, 4, &set.m_boll, pKData, IndexColor(0), IndexColor(1),
                       IndexColor(2), L"MB", L"UP", L"DOWN", rc, dMin, dMax);
        return TRUE;
    case 9:
        CopyUserParams(pGraph, nTechId);
        // The six colours and six labels run in the order of the indicator's outputs, so
        // reordering one list without the other would mislabel a line.
        DrawTechLines6(pDC, pGraph, bTitle, &set.m_mike, pKData,
                       {IndexColor(0), IndexColor(1), IndexColor(2), IndexColor(3), IndexColor(4), IndexColor(5)},
                       {L"STOR", L"MIDR", L"WEKR", L"WEKS", L"MIDS", L"STOS"}, rc, dMin, dMax);
        return TRUE;
    case 10:
        // This one has no title, so the title pass draws nothing, yet the answer is still TRUE
        // because the id does have a routine.
        if (!bTitle)
            DrawTechZLZC(pDC, pGraph, rc, dMin, dMax);
        return TRUE;
    // No copy here, as DrawTechDPSM fetches the user's parameters itself.
    case 11: DrawTechDPSM(pDC, pGraph, bTitle, rc, dMin, dMax); return TRUE;
    // FALSE tells the caller that the id has no routine here; ids 7 and 8 end up in this case.
    default: return FALSE;
    }
}

// Routes an id in three steps: the fund-flow block, the windows that draw by themselves, then the
// common path of parameters, range, frame and generic drawer. The result says whether the id has a
// routine, not whether anything was drawn.
BOOL DrawWindowTechRoutine(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                           RECT rc)
{
    // Taken before the table search because these ids have no rows in kWindowRoutines; their own
    // table sits behind DrawFundFlowTech.
    if (nTechId >= 61 && nTechId <= 75) {
        DrawFundFlowTech(pDC, pGraph, bTitle, nState, bMaximised, nTechId, rc);
        return TRUE;
    }
    const window_routine_t* pRow = FindWindowRoutine(nTechId);
    if (!pRow)
        return FALSE;
    switch (pRow->own) {
    case Own::Macd:
        if (nTechId == 22) {
            // DrawTechMACD refreshes the parameters of id 12 alone, so those of id 22 must be
            // copied before the call.
            CopyUserParams(pGraph, 22);
            DrawTechMACD(pDC, pGraph, bTitle, nState, bMaximised, 22, &pGraph->m_techSet.m_vmacd, rc);
        } else {
            // A NULL indicator makes the routine take the engine's own MACD, whose parameters it
            // copies itself.
            DrawTechMACD(pDC, pGraph, bTitle, nState, bMaximised, 12, nullptr, rc);
        }
        return TRUE;
    case Own::Volume: DrawTechVolume(pDC, pGraph, bTitle, nState, bMaximised, pGraph->m_bCompact, rc); return TRUE;
    case Own::Cv: DrawTechCV(pDC, pGraph, bTitle, nState, bMaximised, rc); return TRUE;
    case Own::Cckk: DrawTechCCCKK(pDC, pGraph, bTitle, nState, bMaximised, rc); return TRUE;
    // None and Periods leave the switch here and share the path below.
    default: break;
    }
    // TRUE although nothing is drawn: the id is known, and an empty chart is no reason to report
    // it as missing.
    if (!HasVisibleBars(pGraph))
        return TRUE;
    // Must come before GetValueRange: a period changed from 14 to 6, say, alters the values and
    // with them the range the axis shows.
    CopyUserParams(pGraph, nTechId);
    CTechnique* pTech = pGraph->m_techSet.GetTechById(nTechId);
    // Both stay 0 in the title pass, which shows values as text and needs no scale.
    double dMin = 0, dMax = 0;
    if (!bTitle) {
        // The range covers the visible bars only, so the axis adapts as the chart is scrolled or
        // zoomed.
        if (!pTech->GetValueRange(pGraph->m_nFirst, pGraph->m_nLast, &dMin, &dMax))
            return TRUE;
        LOGFONTW lf{};
        pGraph->GetGraphFont(&lf);
        // The frame goes down first and the curves over it. When it cannot be drawn, the curves
        // are left out too.
        if (!DrawAxisFrame(pDC, &lf, pGraph->m_nTitleHeight, pRow->nRows, FALSE, TRUE, pRow->nDecimals, rc, dMin, dMax,
                           pGraph->AxisLabelRoom(rc)))
            return TRUE;
    }
    // The period list is always that of m_rsi, whatever the id. Id 32 is the one Periods row in
    // the table; a second such row would need its own list passed here.
    if (pRow->own == Own::Periods)
        DrawTechPeriodLines(pDC, pGraph, bTitle, nState, bMaximised, nTechId, pTech, pGraph->GetKData(pGraph->m_nKType),
                            &pGraph->m_techSet.m_rsi.m_adwPeriods, rc, dMin, dMax);
    else
        DrawByKind(pRow->drawer, pDC, pGraph, bTitle, nState, bMaximised, nTechId, pTech, pRow->labels, rc, dMin, dMax);
    return TRUE;
}
