// Many bars in few pixel columns, drawn at the cost of the columns.
//
// Below a pixel a bar, several bars share every pixel column of a chart, and what each bar draws
// there is one pixel wide: its candle's body and wicks, its volume bar, its histogram stroke, and
// its curve segment from the column before (pixels in two columns). A column stack is given those
// pixels as vertical runs, in the order the bars would draw them, and paints what shows of them:
// each pixel in the colour of the last run that covers it, which are the pixels drawing every bar
// would leave, with a handful of runs per column and one call per colour.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/ColumnPaint.h"
#include "platform/gdi/Shapes.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <vector>

class CDC;
class CPen;

// Runs come column after column (a bar's runs lie in its column and the one before it): a
// column is settled, what shows of it worked out, once runs arrive two columns further right.
// A run for a column settled already is still drawn over it: what was settled is painted first.
class CColumnStack {
public:
    explicit CColumnStack(CDC* pDC) : m_pDC(pDC) {}
    ~CColumnStack();
    CColumnStack(const CColumnStack&) = delete;
    CColumnStack& operator=(const CColumnStack&) = delete;

    // A run drawn over every run added before it; nothing when nBottom <= nTop.
    void AddRun(int x, int nTop, int nBottom, CPen* pPen);
    // A filled rectangle, column by column.
    void AddRect(const RECT& rc, CPen* pPen);
    // The pixels that LineTo paints from a to b with a one-pixel solid pen (b itself left out).
    void AddSegment(POINT a, POINT b, CPen* pPen);
    // Paints what shows of the runs so far, one call per pen, and forgets them. The DC's
    // pen and current position stay as they were.
    void Paint();

    // Rows nTop .. nBottom - 1, and those of a pen (a run, or what shows of a column's runs; the
    // pen borrowed: one of the charts' shared pens).
    struct rows_t {
        int nTop, nBottom;
    };
    struct piece_t {
        int nTop, nBottom;
        CPen* pPen;
    };
    // The runs an open column holds; one more paints what came before and starts it afresh.
    static constexpr int kColumnRuns = 32;

private:
    struct open_column_t {
        int x = 0;
        int nRuns = 0;
        piece_t runs[kColumnRuns + 1]; // in drawing order; room for the one past the last
    };
    // What shows of the settled columns in one pen; the storage of the runs (its size only
    // grows) serves the stacks of later draws.
    struct pen_lines_t {
        CPen* pPen = nullptr;
        std::size_t nRuns = 0;
        std::vector<plat::column_span_t> runs;
    };
    // The pens in m_lines; more go to m_moreLines.
    static constexpr int kPens = 8;
    open_column_t& Left() { return m_open[m_iLeft]; }
    open_column_t& Right() { return m_open[m_iLeft ^ (m_nOpen - 1)]; }
    // The open column x, opened when it is not.
    open_column_t& Column(int x)
    {
        if (m_nOpen > 0 && Right().x == x)
            return Right();
        if (m_nOpen == 2 && Left().x == x)
            return Left();
        return Open(x);
    }
    // The column holds one run more than it keeps.
    void AddOver(open_column_t& column);
    void Settle(open_column_t& column);
    // A new open column x, settling those that get no more runs.
    open_column_t& Open(int x);
    // Adds what shows of column x, pieces from the top down, to m_lines.
    void Emit(int x, const piece_t* pPieces, std::size_t nPieces);
    void Emit(int x, const piece_t& piece)
    {
        pen_lines_t& lines = Lines(piece.pPen);
        if (lines.nRuns == lines.runs.size())
            Enlarge(&lines);
        lines.runs[lines.nRuns++] = plat::column_span_t{x, piece.nTop, piece.nBottom};
    }
    // The entry of m_lines of the pen, made when there is none.
    pen_lines_t& Lines(CPen* pPen)
    {
        // Found without a guess at which it is, the pens of a column's pieces taking turns:
        // the first entry when it is the pen, else the second, when that is.
        const int i = static_cast<int>(m_lines[0].pPen != pPen);
        if (i < m_nPens && m_lines[i].pPen == pPen)
            return m_lines[i];
        return OtherLines(pPen);
    }
    pen_lines_t& OtherLines(CPen* pPen);
    static void Enlarge(pen_lines_t* pLines);

    CDC* m_pDC;
    open_column_t m_open[2];            // the first m_nOpen, the left one m_open[m_iLeft]
    int m_nOpen = 0;
    int m_iLeft = 0;
    pen_lines_t m_lines[kPens];         // the first m_nPens: what shows of the settled columns
    int m_nPens = 0;
    std::vector<pen_lines_t> m_moreLines; // and of the pens after the first kPens
    int m_nSettledRight = INT_MIN;      // the rightmost column settled and not painted yet
    std::vector<piece_t> m_pieces;      // Settle's working storage where runs lie apart
    std::vector<rows_t> m_covered, m_shown;
};

// The one-pixel segments of one pen (a curve), drawn at the cost of their columns. In one colour
// the order of drawing shows nowhere: a pixel painted again stays as it was. Each column's runs
// that touch are one run, and the rest go to the DC as they come, in one call.
class CColumnRuns {
public:
    CColumnRuns(CDC* pDC, CPen* pPen);
    ~CColumnRuns();
    CColumnRuns(const CColumnRuns&) = delete;
    CColumnRuns& operator=(const CColumnRuns&) = delete;

    // Rows nTop .. nBottom - 1 of column x; nothing when nBottom <= nTop.
    void AddRun(int x, int nTop, int nBottom);
    // The pixels that LineTo paints from a to b (b itself left out).
    void AddSegment(POINT a, POINT b);
    // AddSegment from (x - 1, nFromY) to (x, y) for each step, steps in columns from left to
    // right: a curve's steps from one bar to the next below a pixel a bar, merged into their
    // columns' runs. The same steps as a curve's of a draw before (a repaint over unchanged
    // bars) take the runs they came to then.
    struct step_t {
        int x, nFromY, y;
    };
    void AddSteps(const step_t* pSteps, std::size_t nSteps);
    // Paints the runs so far and forgets them. The DC's pen and current position stay as they were.
    void Paint();

    // What AddSteps keeps of the steps of a curve drawn before and the runs they came to.
    struct kept_runs_t;

private:
    struct open_run_t {
        int x, nTop, nBottom;
    };
    void Flush(const open_run_t& run)
    {
        Room(1);
        m_runs[m_nRuns++] = plat::column_span_t{run.x, run.nTop, run.nBottom};
    }
    // Room in m_runs for n more runs after the first m_nRuns.
    void Room(std::size_t n)
    {
        if (m_nRuns + n > m_runs.size())
            Enlarge(n);
    }
    void Enlarge(std::size_t n);
    // AddSteps worked out from the steps, not taken from what the same steps came to before.
    void AddStepsAfresh(const step_t* pSteps, std::size_t nSteps);
    // AddSteps for steps whose columns never go back, at most kColumnSteps a column and with
    // few columns left out: four columns' runs merged side by side. FALSE, nothing added,
    // for other steps.
    static constexpr int kColumnSteps = 8;
    bool AddStepsByColumns(const step_t* pSteps, std::size_t nSteps);
    // Rows nTop .. nBottom - 1 (some) of the open run's column grow it, or replace it when apart.
    void Grow(open_run_t& run, int nTop, int nBottom)
    {
        if (nTop <= run.nBottom && run.nTop <= nBottom) {
            run.nTop = std::min(run.nTop, nTop);
            run.nBottom = std::max(run.nBottom, nBottom);
        } else {
            Flush(run);
            run = open_run_t{run.x, nTop, nBottom};
        }
    }

    CDC* m_pDC;
    CPen* m_pPen;
    // The runs that the same steps came to before, painted from where AddSteps keeps them
    // along with m_runs (one colour: the order shows nowhere); lent until Paint.
    kept_runs_t* m_pKept = nullptr;
    open_run_t m_open[2]{}; // the runs still growing, in the last two columns a run came to
    int m_nOpen = 0;
    // The runs so far are its first m_nRuns; its size only grows, and the storage of one curve's
    // runs serves the next (see the constructor): a draw of many curves over thousands of
    // columns grows it once, not once a curve.
    std::vector<plat::column_span_t> m_runs;
    std::size_t m_nRuns = 0;
};

// The pixels LineTo paints from a to b with a one-pixel pen (b left out), column by column in
// the order it paints them: addRun(x, nTop, nBottom) for each column's consecutive rows.
namespace columns {

// A step one column to the right, from row nFromY to row y, as WalkLine steps it: the column
// before gets the first n pixels (before(nTop, nBottom)), the step's own column the rest (own(),
// only when there are any). Going down the step comes half a pixel sooner than going up.
template <typename BeforeF, typename OwnF>
void StepRuns(int nFromY, int y, BeforeF&& before, OwnF&& own)
{
    const int dy = y - nFromY;
    if (dy >= -1 && dy <= 1) {
        before(nFromY, nFromY + 1);
    } else if (dy > 0) {
        const int n = (dy - 1) / 2 + 1;
        before(nFromY, nFromY + n);
        own(nFromY + n, y);
    } else {
        const int n = -dy / 2 + 1;
        before(nFromY - n + 1, nFromY + 1);
        if (y + 1 < nFromY - n + 1)
            own(y + 1, nFromY - n + 1);
    }
}

template <typename AddRunF>
void SegmentRuns(POINT a, POINT b, AddRunF&& addRun)
{
    const int dx = b.x - a.x;
    const bool bDown = b.y > a.y;
    if (dx == 0) {
        // Straight down or up from a.
        addRun(a.x, bDown ? a.y : b.y + 1, bDown ? b.y : a.y + 1);
        return;
    }
    if (dx == 1) {
        StepRuns(a.y, b.y, [&](int nTop, int nBottom) { addRun(a.x, nTop, nBottom); },
                 [&](int nTop, int nBottom) { addRun(b.x, nTop, nBottom); });
        return;
    }
    bool bOpen = false;
    int x = 0, nTop = 0, nBottom = 0;
    plat::WalkLine(a, b, [&](int px, int py) {
        if (bOpen && px == x && (py == nBottom || py == nTop - 1)) {
            nTop = std::min(nTop, py);
            nBottom = std::max(nBottom, py + 1);
            return;
        }
        if (bOpen)
            addRun(x, nTop, nBottom);
        bOpen = true;
        x = px;
        nTop = py;
        nBottom = py + 1;
    });
    if (bOpen)
        addRun(x, nTop, nBottom);
}

} // namespace columns

// Inline: the candles, volume bars and histogram strokes hand over a run a bar.
inline void CColumnStack::AddRun(int x, int nTop, int nBottom, CPen* pPen)
{
    if (nBottom <= nTop)
        return;
    // Runs are kept as they come: touching runs of a colour show as one line all the same, and
    // whether a run has the colour of the one before is as good as random.
    open_column_t& column = Column(x);
    column.runs[column.nRuns] = piece_t{nTop, nBottom, pPen};
    if (++column.nRuns > kColumnRuns)
        AddOver(column);
}

inline void CColumnStack::AddSegment(POINT a, POINT b, CPen* pPen)
{
    columns::SegmentRuns(a, b, [&](int x, int nTop, int nBottom) { AddRun(x, nTop, nBottom, pPen); });
}

// Inline: a curve hands over a segment a bar.
inline void CColumnRuns::AddRun(int x, int nTop, int nBottom)
{
    if (nBottom <= nTop)
        return;
    for (int k = m_nOpen; k-- > 0;) {
        open_run_t& r = m_open[k];
        if (r.x != x)
            continue;
        Grow(r, nTop, nBottom);
        return;
    }
    if (m_nOpen == 2) {
        Flush(m_open[0]);
        m_open[0] = m_open[1];
        m_nOpen = 1;
    }
    m_open[m_nOpen++] = open_run_t{x, nTop, nBottom};
}

inline void CColumnRuns::AddSegment(POINT a, POINT b)
{
    columns::SegmentRuns(a, b, [this](int x, int nTop, int nBottom) { AddRun(x, nTop, nBottom); });
}

// Whether a draw at this pitch may go through a column stack: bars share columns (a pitch below
// one pixel, where every body is one pixel wide and every segment starts in the column before),
// and the DC paints in pixels as given (MM_TEXT) with the pen's own colour (R2_COPYPEN), so that
// painting a pixel again in the same colour changes nothing.
BOOL ColumnsShared(CDC* pDC, float fPitch);
// FALSE: ColumnsShared answers FALSE everywhere, and every bar draws itself, as the picture that
// the stacks must equal (for comparisons; TRUE by default).
void EnableColumnStacks(BOOL bEnable);
