#include "kline/ColumnStack.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/Shapes.h"

#include <algorithm>

namespace {

// Rows nTop .. nBottom - 1.
struct rows_t {
    int nTop, nBottom;
};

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

// What shows of one column's runs, as pieces that do not overlap.
struct piece_t {
    int nTop, nBottom;
    CPen* pPen;
};

// The vertical two-point polylines of one pen.
struct pen_lines_t {
    CPen* pPen = nullptr;
    std::vector<POINT> pts;
    std::vector<DWORD> counts;
};

} // namespace

void CColumnStack::AddRun(int x, int nTop, int nBottom, CPen* pPen)
{
    if (nBottom > nTop)
        m_runs.push_back({x, nTop, nBottom, pPen});
}

void CColumnStack::AddRect(const RECT& rc, CPen* pPen)
{
    for (int x = rc.left; x < rc.right; ++x)
        AddRun(x, rc.top, rc.bottom, pPen);
}

void CColumnStack::AddSegment(POINT a, POINT b, CPen* pPen)
{
    // Consecutive pixels of one column make one run.
    bool bOpen = false;
    int x = 0, nTop = 0, nBottom = 0;
    plat::WalkLine(a, b, [&](int px, int py) {
        if (bOpen && px == x && (py == nBottom || py == nTop - 1)) {
            nTop = std::min(nTop, py);
            nBottom = std::max(nBottom, py + 1);
            return;
        }
        if (bOpen)
            AddRun(x, nTop, nBottom, pPen);
        bOpen = true;
        x = px;
        nTop = py;
        nBottom = py + 1;
    });
    if (bOpen)
        AddRun(x, nTop, nBottom, pPen);
}

void CColumnStack::Paint(CDC* pDC)
{
    if (m_runs.empty())
        return;
    // Column by column, each in the order its runs were drawn.
    if (!std::is_sorted(m_runs.begin(), m_runs.end(), [](const column_run_t& a, const column_run_t& b) { return a.x < b.x; }))
        std::stable_sort(m_runs.begin(), m_runs.end(), [](const column_run_t& a, const column_run_t& b) { return a.x < b.x; });
    std::vector<pen_lines_t> lines;
    std::vector<rows_t> covered, shown;
    std::vector<piece_t> pieces;
    for (std::size_t b = 0; b < m_runs.size();) {
        const int x = m_runs[b].x;
        std::size_t e = b;
        while (e < m_runs.size() && m_runs[e].x == x)
            ++e;
        // The last run drawn shows wholly; each earlier one where no later one covers it.
        covered.clear();
        pieces.clear();
        for (std::size_t k = e; k-- > b;) {
            const column_run_t& run = m_runs[k];
            shown.clear();
            Uncovered({run.nTop, run.nBottom}, covered, &shown);
            for (const rows_t& r : shown)
                pieces.push_back({r.nTop, r.nBottom, run.pPen});
            Cover({run.nTop, run.nBottom}, &covered);
        }
        // Touching pieces of one colour are one line.
        std::sort(pieces.begin(), pieces.end(), [](const piece_t& p, const piece_t& q) { return p.nTop < q.nTop; });
        for (std::size_t k = 0; k < pieces.size();) {
            piece_t merged = pieces[k];
            for (++k; k < pieces.size() && pieces[k].pPen == merged.pPen && pieces[k].nTop == merged.nBottom; ++k)
                merged.nBottom = pieces[k].nBottom;
            auto it = std::find_if(lines.begin(), lines.end(), [&](const pen_lines_t& l) { return l.pPen == merged.pPen; });
            if (it == lines.end()) {
                lines.push_back(pen_lines_t{merged.pPen, {}, {}});
                it = lines.end() - 1;
            }
            it->pts.push_back(POINT{x, merged.nTop});
            it->pts.push_back(POINT{x, merged.nBottom}); // the end point is left out: rows up to nBottom - 1
            it->counts.push_back(2);
        }
        b = e;
    }
    m_runs.clear();
    for (const pen_lines_t& l : lines) {
        CPen* pOldPen = pDC->SelectObject(l.pPen);
        pDC->PolyPolyline(l.pts.data(), l.counts.data(), static_cast<int>(l.counts.size()));
        pDC->SelectObject(pOldPen);
    }
}

namespace {

BOOL g_bColumnStacks = TRUE; // user-interface thread

} // namespace

BOOL ColumnsShared(CDC* pDC, float fPitch)
{
    return g_bColumnStacks && fPitch < 1.0f && pDC->GetMapMode() == MM_TEXT && pDC->GetROP2() == R2_COPYPEN;
}

void EnableColumnStacks(BOOL bEnable) { g_bColumnStacks = bEnable; }
