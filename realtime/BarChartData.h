// The bars of the fund-flow bar chart and their drawing: five bars of net inflow, one per
// investor class, rising above a zero line in the rise colour or hanging below it in the fall
// colour, each a shaded column with a rounded far end, its value beyond that end and its class
// name underneath, and a caption naming the unit and the total.
//
// Whoever draws sets the corner background and the base (the zero line + 10) first. Drawing
// stores the half of the free width, which the hit test of the same drawing uses.
#pragma once

#include "platform/base/cstring.h"
#include "platform/gdi/GdiDefs.h"

#include <memory>
#include <vector>

class CDC;
class CFont;

// One bar: the class name, the net inflow and the bar's colour.
struct chartbar_t {
    CString strLabel;
    double dValue = 0;
    COLORREF clr = 0;
};

class CBarChartData {
public:
    // Appends a bar; keeps the largest magnitude and the total bar width.
    void AddBar(const CString& strLabel, double dValue, COLORREF clr);
    // Deletes every bar; the largest magnitude, the total width and the base become 0.
    void Reset();
    // The caption: the unit chosen by the largest magnitude M and the total of the bars in it;
    // empty for M below 1 000 (or 0) and from 10 000 000 000 000 on.
    CString Caption() const;
    // The divisor of the value labels for a largest magnitude: 1 000, 1 000 000 or
    // 1 000 000 000; 0 outside the ranges of the caption.
    static double Divisor(double dMax);
    // The colour whose channels lie d away from those of clr: the shades of the bars, the frame
    // and the grid.
    static COLORREF Shade(COLORREF clr, int d);

    // Draws caption, zero line, bars and labels over rc.
    void DrawBars(CDC* pDC, RECT rc);
    // The tip of the bar whose 58-pixel slot holds the point: "<name>\n<value>\n<share>%\n"; empty
    // outside every slot, without bars, before they were drawn, or when the last drawing had no
    // width.
    void GetTipText(POINT point, RECT rcBitmap, CString& strText);

    int m_nTotalBarWidth = 0;  // bar count × (bar width + gap)
    int m_nBase = 0;           // zero line + 10
    BOOL m_bShowLabels = TRUE; // class names under the bars
    BOOL m_bShowValues = TRUE; // values at the bar ends
    int m_nBarWidth = 28;
    int m_nGap = 30;
    double m_dTipScale = 0;    // scratch of the hit test
    double m_dTipIndex = 0;
    COLORREF m_clrCorner = 0;  // background of the rounded corners
    CFont* m_pOldFont = nullptr;
    double m_dHalfFree = 0;    // (drawing width - total bar width) / 2 of the last drawing
    double m_dDivisor = 0;     // scratch: the value labels' divisor
    std::vector<std::unique_ptr<chartbar_t>> m_bars;
    double m_dMaxAbs = 0;      // the largest magnitude of the bars; 0 without bars
    BOOL m_bLargeFont = FALSE;

private:
    void DrawBar(CDC* pDC, int i, const chartbar_t& bar, double dScale, int nFullHeight);
};
