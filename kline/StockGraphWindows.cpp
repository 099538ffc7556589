// CStockGraph: the indicator windows below the main chart, the main chart's indicators by id, the
// windows' title buttons and the chart choices kept in TechIndexConfig.ini.
#include "kline/StockGraph.h"

#include "core/ChartDraw.h"
#include "core/ColorFont.h"
#include "core/StockClass.h"
#include "kline/KLineProfile.h"
#include "kline/KLineServices.h"
#include "kline/TechConfigFile.h"
#include "kline/TechRoutines.h"
#include "platform/gdi/CDC.h"

#include <cmath>

namespace {

COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }

// The two ranges meet without overlapping: 11 is the last main chart id and 12 the first window
// id. SelectWindowAt and OnWindowButton rely on this to tell the two kinds apart.
BOOL IsMainTech(int nTechId) { return nTechId >= 1 && nTechId <= 11; }
BOOL IsWindowTech(int nTechId) { return nTechId >= 12 && nTechId <= 76; }

// Selects the title font, in which the routines measure their titles, for one routine call.
class CTitleFontScope {
public:
    CTitleFontScope(CDC* pDC, BOOL bBig)
        : m_pDC(pDC), m_pOld(GetColorFont()->SelectFont(pDC, CColorFont::lfTechTitle, bBig))
    {
    }
    // The device context must outlive this object, since the former font is selected back into it
    // here.
    ~CTitleFontScope() { m_pDC->SelectObject(m_pOld); }
    CTitleFontScope(const CTitleFontScope&) = delete;
    CTitleFontScope& operator=(const CTitleFontScope&) = delete;

private:
    CDC* m_pDC;
    CFont* m_pOld;
};

} // namespace

// Draws each window in two passes, body first and title second, because the body pass fills the
// background and would wipe out a title drawn before it.
void CStockGraph::DrawIndicatorWindows(CDC* pDC)
{
    const CSPDWordArray& techs = WindowTechs();
    // A window that stands alone counts as maximised. Layout hands this flag to ComputeLayout the
    // next time it runs.
    m_bKeepMainBottom = techs.GetSize() == 1;
    CString strCurrent;
    for (int i = 0; i < techs.GetSize() && i < static_cast<int>(m_arrWindows.size()); ++i) {
        const int nId = static_cast<int>(techs[i]);
        const CRect& rc = m_arrWindows[static_cast<std::size_t>(i)];
        DrawWindow(nId, TITLE_HOVER_NONE, FALSE, rc, FALSE, pDC);
        DrawWindow(nId, TITLE_HOVER_NONE, m_bKeepMainBottom, rc, TRUE, pDC);
        // Each id is followed by a comma, the last one too: windows 12 and 14 are stored as
        // "12,14,".
        strCurrent.AppendFormat(L"%d,", nId);
    }
    // A compact cell shows its own list, not the user's windows. An empty list is written too, so
    // that a stale choice does not come back at the next start.
    if (!m_bCompact)
        WriteTechConfig(L"TECH_CURRENT", strCurrent);
}

void CStockGraph::DrawWindow(int nTechId, int nState, BOOL bMaximised, RECT rc, BOOL bTitle, CDC* pDC)
{
    const int h = rc.bottom - rc.top;
    if (h < 1 || h > 65535)
        return;
    if (!bTitle) {
        // After Draw's fill of the whole chart the window and the strip left of it are
        // background already.
        if (!m_bFreshBackground) {
            const COLORREF clrBk = Role(CColorFont::clrBaseBK);
            pDC->FillSolidRect(&rc, clrBk);
            // The strip ends one pixel short of the window. With the layout starting at 0 and the
            // window at 60, columns 0 to 58 are filled and column 59 is left alone.
            const RECT rcStrip{m_rcLayout.left, rc.top, rc.left - 1, rc.bottom};
            if (rcStrip.right > rcStrip.left)
                pDC->FillSolidRect(&rcStrip, clrBk);
        }
        // The frame goes on after the fill, which covers the same rectangle. The title pass draws
        // neither.
        DrawRectFrame(Role(CColorFont::clrBorder), pDC, rc);
    }
    CTitleFontScope font(pDC, m_bBigFont);
    // The result is not used: if the routine declines for lack of data, the window keeps its
    // background and frame.
    DrawWindowRoutine(nTechId, nState, bMaximised, rc, bTitle, pDC);
}

// Checks that the data an indicator needs is there before its routine runs, and returns FALSE
// without drawing if not. Ids 61 to 73 need fund flow, 74 needs bars and finance figures, and 75
// needs all three. Id 59 is refused although it lies within the window range.
BOOL CStockGraph::DrawWindowRoutine(int nTechId, int nState, BOOL bMaximised, RECT rc, BOOL bTitle, CDC* pDC)
{
    const BOOL bHasBars = !GetKData(m_nKType)->IsEmpty();
    const BOOL bHasFlow = m_fundFlow.GetSize() > 0;
    if (nTechId == 59 || !IsWindowTech(nTechId))
        return FALSE;
    if (nTechId >= 61 && nTechId <= 73 && !bHasFlow)
        return FALSE;
    if (nTechId == 74 || nTechId == 75) {
        if (!bHasBars || (nTechId == 75 && !bHasFlow) || !LoadFinance())
            return FALSE;
        const stockfinance_t& f = *m_pFinance;
        // The divisors must not be close to zero. For 74 the earnings may be negative but the net
        // assets per share must be positive: -0.5 and 3.0 pass, 0.5 and -3.0 do not.
        const BOOL bUsable = nTechId == 74
                                 ? std::fabs(f.m_fEps) > 0.0001 && f.m_fNetAssetsPerShare > 0.0001
                                 : std::fabs(f.m_fTotalShares) > 0.0001 && std::fabs(f.m_fAShares + f.m_fBShares) > 0.0001;
        if (!bUsable)
            return FALSE;
        CTechnique* pTech = m_techSet.GetTechById(nTechId);
        // Compares m_pFinance itself, not the figures behind it. The cache is dropped only when it
        // is replaced, so ordinary repaints keep what was calculated.
        if (pTech->m_pFinance != m_pFinance) {
            pTech->m_pFinance = m_pFinance;
            pTech->ReleaseCache();
        }
    }
    return DrawWindowTechRoutine(pDC, this, bTitle, nState, bMaximised, nTechId, rc);
}

// Gives the id to draw for the id chosen: on a stock that is not an index, 10 and 11 become 1. All
// other ids pass through unchanged.
int CStockGraph::DrawnMainTech(int nTechId) const
{
    // Support and resistance and the index lifeline read an index's own data.
    const BOOL bIndexOnly = nTechId == 10 || nTechId == 11;
    return bIndexOnly && GetIndexKind(m_stock) <= 0 ? 1 : nTechId;
}

void CStockGraph::DrawMainIndicator(BOOL bTitle, CDC* pDC, int nTechId, RECT rc, double dMin, double dMax)
{
    {
        CTitleFontScope font(pDC, m_bBigFont);
        DrawMainTechRoutine(pDC, this, bTitle, DrawnMainTech(nTechId), rc, dMin, dMax);
    }
    // The user's choice is written, not what this chart draws in its place: an index shows it again.
    CString strId;
    // Id 10 on an ordinary stock is drawn as 1 but stored as 10. An id outside 1 to 11 is stored
    // as 1.
    strId.Format(L"%d", IsMainTech(nTechId) ? nTechId : 1);
    WriteTechConfig(L"KLINE_CURRENT", strId);
}

// Records which window and which indicator lie under the point, for OnWindowButton to use. Both
// are -1 when nothing is hit.
void CStockGraph::SelectWindowAt(POINT pt)
{
    m_nSelTech = m_nSelWindow = -1;
    for (int i = 0; i < static_cast<int>(m_arrWindows.size()); ++i) {
        if (PtInRect(&m_arrWindows[static_cast<std::size_t>(i)], pt)) {
            m_nSelWindow = i;
            break;
        }
    }
    if (m_nSelWindow < 0 && PtInRect(&m_rcMain, pt)) {
        const CSPDWordArray& main = ProfileKLineTechs();
        if (main.GetSize() > 0 && IsMainTech(static_cast<int>(main[0]))) {
            // The main chart also uses window number 0, so only m_nSelTech tells it from the first
            // indicator window.
            m_nSelWindow = 0;
            m_nSelTech = DrawnMainTech(static_cast<int>(main[0]));
        }
        return;
    }
    const CSPDWordArray& techs = WindowTechs();
    // A window with no entry in the list stays selected by number, with m_nSelTech left at -1.
    if (m_nSelWindow >= 0 && m_nSelWindow < static_cast<int>(m_arrWindows.size()) && m_nSelWindow < techs.GetSize())
        m_nSelTech = static_cast<int>(techs[m_nSelWindow]);
}

// Acts on the window chosen by the last SelectWindowAt, so that must have run for this point
// first.
void CStockGraph::OnWindowButton(POINT pt)
{
    // Without the IsMainTech test a selected main chart, which has window number 0, would be
    // checked against the first window's buttons.
    if (m_nSelTech == -1 || IsMainTech(m_nSelTech) || m_nSelWindow < 0 ||
        m_nSelWindow >= static_cast<int>(m_arrWindows.size()))
        return;
    const auto k = static_cast<std::size_t>(m_nSelWindow);
    if (PtInRect(&m_arrDelButtons[k], pt)) {
        ProfileRemoveTech(m_nSelWindow);
        m_techSet.ReleaseAllCaches();
    } else if (PtInRect(&m_arrNoteButtons[k], pt)) {
        // Notes change neither the window list nor the layout, so this returns before the relayout
        // and repaint.
        OpenTechNotes(m_nSelTech);
        return;
    } else if (PtInRect(&m_arrMaxButtons[k], pt)) {
        const CSPDWordArray& techs = WindowTechs();
        if (techs.GetSize() == 0)
            return;
        // The button works as a toggle. A single window brings back the list saved in
        // TECH_MAX_HIST, or the default list if none is stored; with several windows the list is
        // saved and cut down to the selected one.
        if (techs.GetSize() == 1) {
            ProfileParseTechList(ReadTechConfig(L"TECH_MAX_HIST", L"14,12,61,63", 128));
            m_bKeepMainBottom = FALSE;
        } else {
            CString strList;
            for (int i = 0; i < techs.GetSize(); ++i)
                if (IsWindowTech(static_cast<int>(techs[i])))
                    strList.AppendFormat(L"%d,", static_cast<int>(techs[i]));
            if (strList.IsEmpty())
                return;
            // Saved before the list is emptied below: techs can refer to the very list that
            // RemoveAll clears.
            WriteTechConfig(L"TECH_MAX_HIST", strList);
            if (IsWindowTech(m_nSelTech)) {
                CSPDWordArray& list = ProfileTechs();
                list.RemoveAll();
                list.Add(static_cast<DWORD>(m_nSelTech));
            }
            m_bKeepMainBottom = TRUE;
        }
    } else {
        return;
    }
    // Set before the repaint, so that the flag is already up when the draw runs.
    m_bRelayout = TRUE;
    RepaintOwner();
}
