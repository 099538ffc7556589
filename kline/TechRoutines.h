// The drawing routine of every indicator id of the K-line engine: main-chart ids 1 to 11 over the
// main chart's price range, window ids 12 to 76 in their windows with their own axis.
//
// Every routine first gives the engine's working indicator the user's latest parameters (its
// cache is dropped when one changed), then, in the curve pass of a window, asks the indicator for
// its value range over the visible bars and draws the window's axis frame; a failure of either
// ends the routine. The drawing itself is one of the generic drawers (TechDraw.h) or, for the
// volume, MACD, CV and CCCKK windows, the routine's own.
#pragma once

#include "platform/gdi/GdiDefs.h"

class CDC;
class CStockGraph;
class CTechnique;

// The routine of a main-chart id 1..6 or 9 (ids 10 and 11: DrawTechZLZC, DrawTechDPSM); FALSE
// for an id without one (7, 8 and others), which draws nothing.
BOOL DrawMainTechRoutine(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nTechId, RECT rc, double dMin, double dMax);
// The routine of a window id 12..58, 60, 61..76; FALSE for an id without one (59 and others).
// The data the fund-flow and finance ids need is the caller's to check.
BOOL DrawWindowTechRoutine(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                           RECT rc);

// Gives the engine's indicator of the id the user's parameters; TRUE when one changed.
BOOL CopyUserParams(CStockGraph* pGraph, int nTechId);

// The volume window (id 14): volume bars in hundreds of shares and their moving averages.
void DrawTechVolume(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, BOOL bCompact, RECT rc);
// DIF and DEA with their histogram (ids 12 and 22); a NULL indicator stands for the engine's MACD.
void DrawTechMACD(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId,
                  CTechnique* pTech, RECT rc);
// A histogram of CV (id 38).
void DrawTechCV(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, RECT rc);
// CCCKK's two curves and a star under the bars where its signal line is positive (id 76).
void DrawTechCCCKK(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, RECT rc);

// Support and resistance over the visible bars (id 10): lines at the lowest low and the highest
// high and five dotted golden-section lines between them. No title.
void DrawTechZLZC(CDC* pDC, CStockGraph* pGraph, RECT rcMain, double dMin, double dMax);
// The index lifeline (id 11) over the main chart.
void DrawTechDPSM(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, RECT rc, double dMin, double dMax);
// A fund-flow or valuation window (ids 61..75); in periods other than day a notice instead.
void DrawFundFlowTech(CDC* pDC, CStockGraph* pGraph, BOOL bTitle, int nState, BOOL bMaximised, int nTechId, RECT rc);
