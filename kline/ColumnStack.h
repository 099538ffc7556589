// Many bars in few pixel columns, drawn at the cost of the columns.
//
// Below a pixel a bar, several bars share every pixel column of a chart, and what each bar draws
// there is one pixel wide: its candle's body and wicks, its volume bar, its histogram stroke, and
// its curve segment from the column before (pixels in two columns). A column stack is given those
// pixels as vertical runs, in the order the bars would draw them, and paints what shows of them:
// each pixel in the colour of the last run that covers it, which are the pixels drawing every bar
// would leave, with a handful of runs per column and one PolyPolyline per colour.
#pragma once

#include "platform/base/wintypes.h"

#include <vector>

class CDC;
class CPen;

// Rows nTop .. nBottom - 1 of column x, in the colour of a one-pixel solid pen.
struct column_run_t {
    int x = 0;
    int nTop = 0;
    int nBottom = 0;
    CPen* pPen = nullptr; // borrowed: one of the charts' shared pens
};

class CColumnStack {
public:
    // A run drawn over every run added before it; nothing when nBottom <= nTop.
    void AddRun(int x, int nTop, int nBottom, CPen* pPen);
    // A filled rectangle, column by column.
    void AddRect(const RECT& rc, CPen* pPen);
    // The pixels that LineTo paints from a to b with a one-pixel solid pen (b itself left out).
    void AddSegment(POINT a, POINT b, CPen* pPen);
    BOOL IsEmpty() const { return m_runs.empty(); }
    // Paints what shows of the runs and forgets them. The DC's pen and current position stay.
    void Paint(CDC* pDC);

private:
    std::vector<column_run_t> m_runs;
};

// Whether a draw at this pitch may go through a column stack: bars share columns (a pitch below
// one pixel, where every body is one pixel wide and every segment starts in the column before),
// and the DC paints in pixels as given (MM_TEXT) with the pen's own colour (R2_COPYPEN), so that
// painting a pixel again in the same colour changes nothing.
BOOL ColumnsShared(CDC* pDC, float fPitch);
// FALSE: ColumnsShared answers FALSE everywhere, and every bar draws itself, as the picture that
// the stacks must equal (for comparisons; TRUE by default).
void EnableColumnStacks(BOOL bEnable);
