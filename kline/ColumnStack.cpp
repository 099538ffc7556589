#include "kline/ColumnStack.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/Shapes.h"

#include <algorithm>

namespace {

using rows_t = CColumnStack::rows_t;
using piece_t = CColumnStack::piece_t;

// The rows of run that no row of covered holds (covered sorted and disjoint), appended to out.
void Uncovered(rows_t run, const std::vector<rows_t>& covered, std::vector<rows_t>* pOut)
{
    int y = run.nTop;
    for (const rows_t& c : covered) {
        if (c.nBottom <= y)
            continue;
        if (c.nTop >= run.nBottom)
            break;
        if (c.nTop > y)
            pOut->push_back({y, c.nTop});
        y = std::max(y, c.nBottom);
        if (y >= run.nBottom)
            return;
    }
    if (y < run.nBottom)
        pOut->push_back({y, run.nBottom});
}

// Adds run to covered, keeping it sorted and disjoint.
void Cover(rows_t run, std::vector<rows_t>* pCovered)
{
    std::vector<rows_t>& c = *pCovered;
    auto it = std::lower_bound(c.begin(), c.end(), run, [](const rows_t& a, const rows_t& b) { return a.nBottom < b.nTop; });
    auto last = it;
    while (last != c.end() && last->nTop <= run.nBottom) {
        run.nTop = std::min(run.nTop, last->nTop);
        run.nBottom = std::max(run.nBottom, last->nBottom);
        ++last;
    }
    it = c.erase(it, last);
    c.insert(it, run);
}

} // namespace

void CColumnStack::AddRun(int x, int nTop, int nBottom, CPen* pPen)
{
    if (nBottom <= nTop)
        return;
    open_column_t* pColumn = nullptr;
    if (m_nOpen > 0 && m_open[m_nOpen - 1].x == x)
        pColumn = &m_open[m_nOpen - 1];
    else if (m_nOpen == 2 && m_open[0].x == x)
        pColumn = &m_open[0];
    else
        pColumn = &Open(x);
    std::vector<column_run_t>& runs = pColumn->runs;
    if (!runs.empty()) {
        // A run of the colour of the one drawn just before it in this column, touching it, is
        // one run with it: nothing was drawn between them there.
        column_run_t& last = runs.back();
        if (last.pPen == pPen && nTop <= last.nBottom && last.nTop <= nBottom) {
            last.nTop = std::min(last.nTop, nTop);
            last.nBottom = std::max(last.nBottom, nBottom);
            return;
        }
    }
    runs.push_back({x, nTop, nBottom, pPen});
}

CColumnStack::open_column_t& CColumnStack::Open(int x)
{
    if (x <= m_nSettledRight)
        Paint(); // drawn over what was settled: that goes first
    // Columns two or more to the left get no more runs.
    while (m_nOpen > 0 && (m_open[0].x < x - 1 || m_nOpen == 2)) {
        Settle(m_open[0]);
        std::swap(m_open[0], m_open[1]);
        --m_nOpen;
    }
    open_column_t* pColumn = &m_open[m_nOpen++];
    if (m_nOpen == 2 && m_open[0].x > x) {
        std::swap(m_open[0], m_open[1]);
        pColumn = &m_open[0];
    }
    pColumn->x = x;
    pColumn->runs.clear();
    return *pColumn;
}

void CColumnStack::AddRect(const RECT& rc, CPen* pPen)
{
    for (int x = rc.left; x < rc.right; ++x)
        AddRun(x, rc.top, rc.bottom, pPen);
}

void CColumnStack::AddSegment(POINT a, POINT b, CPen* pPen)
{
    columns::SegmentRuns(a, b, [&](int x, int nTop, int nBottom) { AddRun(x, nTop, nBottom, pPen); });
}

void CColumnStack::Settle(open_column_t& column)
{
    const std::vector<column_run_t>& runs = column.runs;
    std::vector<piece_t>& pieces = m_pieces;
    pieces.clear();
    const bool bOnePen = std::all_of(runs.begin(), runs.end(), [&](const column_run_t& r) { return r.pPen == runs[0].pPen; });
    if (runs.size() == 1) {
        pieces.push_back({runs[0].nTop, runs[0].nBottom, runs[0].pPen});
    } else if (bOnePen) {
        // One colour: what shows is the union, whatever the order.
        for (const column_run_t& r : runs)
            pieces.push_back({r.nTop, r.nBottom, r.pPen});
    } else {
        // The last run drawn shows wholly; each earlier one where no later one covers it. While
        // what the later runs cover is one span of rows (a column's runs mostly overlap: volume
        // bars from one baseline, candles about one price), the span is all there is to walk.
        std::size_t k = runs.size() - 1;
        rows_t cover{runs[k].nTop, runs[k].nBottom};
        pieces.push_back({cover.nTop, cover.nBottom, runs[k].pPen});
        for (; k > 0; --k) {
            const column_run_t& run = runs[k - 1];
            if (run.nBottom < cover.nTop || run.nTop > cover.nBottom)
                break; // apart from the span: the general walk from here
            if (run.nTop < cover.nTop)
                pieces.push_back({run.nTop, cover.nTop, run.pPen});
            if (run.nBottom > cover.nBottom)
                pieces.push_back({cover.nBottom, run.nBottom, run.pPen});
            cover = rows_t{std::min(cover.nTop, run.nTop), std::max(cover.nBottom, run.nBottom)};
        }
        m_covered.assign(1, cover);
        while (k-- > 0) {
            const column_run_t& run = runs[k];
            m_shown.clear();
            Uncovered({run.nTop, run.nBottom}, m_covered, &m_shown);
            for (const rows_t& r : m_shown)
                pieces.push_back({r.nTop, r.nBottom, run.pPen});
            Cover({run.nTop, run.nBottom}, &m_covered);
        }
    }
    // Overlapping or touching pieces of one colour are one line.
    if (pieces.size() > 1)
        std::sort(pieces.begin(), pieces.end(), [](const piece_t& p, const piece_t& q) { return p.nTop < q.nTop; });
    for (std::size_t k = 0; k < pieces.size();) {
        piece_t merged = pieces[k];
        for (++k; k < pieces.size() && pieces[k].pPen == merged.pPen && pieces[k].nTop <= merged.nBottom; ++k)
            merged.nBottom = std::max(merged.nBottom, pieces[k].nBottom);
        if (m_nLastLines >= m_lines.size() || m_lines[m_nLastLines].pPen != merged.pPen) {
            auto it = std::find_if(m_lines.begin(), m_lines.end(), [&](const pen_lines_t& l) { return l.pPen == merged.pPen; });
            if (it == m_lines.end())
                it = m_lines.insert(m_lines.end(), pen_lines_t{merged.pPen, {}});
            m_nLastLines = static_cast<std::size_t>(it - m_lines.begin());
        }
        m_lines[m_nLastLines].runs.push_back(plat::column_span_t{column.x, merged.nTop, merged.nBottom});
    }
    m_nSettledRight = std::max(m_nSettledRight, column.x);
    column.runs.clear();
}

void CColumnStack::Paint()
{
    for (int k = 0; k < m_nOpen; ++k)
        Settle(m_open[k]);
    m_nOpen = 0;
    for (pen_lines_t& l : m_lines) {
        if (l.runs.empty())
            continue;
        CPen* pOldPen = m_pDC->SelectObject(l.pPen);
        plat::PolyColumns(m_pDC->GetSafeHdc(), l.runs.data(), l.runs.size());
        m_pDC->SelectObject(pOldPen);
        l.runs.clear();
    }
    m_nSettledRight = INT_MIN;
}

namespace {

// The storage of the column runs of curves painted, for the next ones: a draw's curves one
// after another, a few alive at a time (user-interface thread).
std::vector<std::vector<plat::column_span_t>>& KeptRuns()
{
    thread_local std::vector<std::vector<plat::column_span_t>> t_kept;
    return t_kept;
}

} // namespace

CColumnRuns::CColumnRuns(CDC* pDC, CPen* pPen) : m_pDC(pDC), m_pPen(pPen)
{
    auto& kept = KeptRuns();
    if (!kept.empty()) {
        m_runs = std::move(kept.back());
        kept.pop_back();
    }
}

CColumnRuns::~CColumnRuns()
{
    Paint();
    // A handful kept: as many as a window's curves alive at once.
    auto& kept = KeptRuns();
    if (kept.size() < 8 && !m_runs.empty())
        kept.push_back(std::move(m_runs));
}

void CColumnRuns::Enlarge(std::size_t n) { m_runs.resize(std::max(m_nRuns + n, std::max<std::size_t>(256, m_runs.size() * 2))); }

void CColumnRuns::AddSteps(const step_t* pSteps, std::size_t nSteps)
{
    if (nSteps == 0)
        return;
    // The runs growing in columns x - 1 (a) and x (b) of the step before, nBottom <= nTop while
    // none: held here rather than in m_open, which goes first.
    for (int k = 0; k < m_nOpen; ++k)
        Flush(m_open[k]);
    m_nOpen = 0;
    open_run_t a{0, 0, 0}, b{0, 0, 0};
    int x = pSteps[0].x;
    a.x = x - 1;
    b.x = x;
    // The steps go in chunks, with room made first for the four runs a step may close (two at
    // a new column, one in each grow), so that a closed run is a plain store.
    constexpr std::size_t kChunk = 1024;
    for (std::size_t nDone = 0; nDone < nSteps;) {
        const std::size_t nEnd = std::min(nSteps, nDone + kChunk);
        Room(4 * (nEnd - nDone));
        plat::column_span_t* pOut = m_runs.data() + m_nRuns;
        const auto flush = [&pOut](const open_run_t& r) {
            if (r.nBottom > r.nTop)
                *pOut++ = plat::column_span_t{r.x, r.nTop, r.nBottom};
        };
        const auto grow = [&pOut](open_run_t& r, int nTop, int nBottom) {
            if (r.nBottom <= r.nTop) {
                r = open_run_t{r.x, nTop, nBottom};
            } else if (nTop <= r.nBottom && r.nTop <= nBottom) {
                r.nTop = std::min(r.nTop, nTop);
                r.nBottom = std::max(r.nBottom, nBottom);
            } else {
                *pOut++ = plat::column_span_t{r.x, r.nTop, r.nBottom};
                r = open_run_t{r.x, nTop, nBottom};
            }
        };
        for (; nDone < nEnd; ++nDone) {
            const step_t& s = pSteps[nDone];
            if (s.x != x) {
                if (s.x == x + 1) {
                    flush(a);
                    a = b;
                } else {
                    flush(a);
                    flush(b);
                    a = open_run_t{s.x - 1, 0, 0};
                }
                b = open_run_t{s.x, 0, 0};
                x = s.x;
            }
            columns::StepRuns(s.nFromY, s.y, [&](int nTop, int nBottom) { grow(a, nTop, nBottom); },
                              [&](int nTop, int nBottom) { grow(b, nTop, nBottom); });
        }
        m_nRuns = static_cast<std::size_t>(pOut - m_runs.data());
    }
    // Left open, in m_open, for what comes after.
    for (const open_run_t& r : {a, b})
        if (r.nBottom > r.nTop)
            m_open[m_nOpen++] = r;
}

void CColumnRuns::Paint()
{
    for (int k = 0; k < m_nOpen; ++k)
        Flush(m_open[k]);
    m_nOpen = 0;
    if (m_nRuns == 0)
        return;
    CPen* pOldPen = m_pDC->SelectObject(m_pPen);
    plat::PolyColumns(m_pDC->GetSafeHdc(), m_runs.data(), m_nRuns);
    m_pDC->SelectObject(pOldPen);
    m_nRuns = 0;
}

namespace {

BOOL g_bColumnStacks = TRUE; // user-interface thread

} // namespace

BOOL ColumnsShared(CDC* pDC, float fPitch)
{
    return g_bColumnStacks && fPitch < 1.0f && pDC->GetMapMode() == MM_TEXT && pDC->GetROP2() == R2_COPYPEN;
}

void EnableColumnStacks(BOOL bEnable) { g_bColumnStacks = bEnable; }
