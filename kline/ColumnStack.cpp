#include "kline/ColumnStack.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/Shapes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// The storage of the pens' runs of stacks painted, for the next ones (user-interface thread).
std::vector<std::vector<plat::column_span_t>>& KeptStackRuns()
{
    thread_local std::vector<std::vector<plat::column_span_t>> t_kept;
    return t_kept;
}

} // namespace

void CColumnStack::AddOver(open_column_t& column)
{
    // What came before the run is painted, and the run starts the column afresh.
    const int x = column.x;
    const piece_t run = column.runs[--column.nRuns];
    Paint();
    open_column_t& fresh = Open(x);
    fresh.runs[fresh.nRuns++] = run;
}

CColumnStack::open_column_t& CColumnStack::Open(int x)
{
    if (x <= m_nSettledRight)
        Paint(); // drawn over what was settled: that goes first
    // Columns two or more to the left get no more runs.
    while (m_nOpen > 0 && (Left().x < x - 1 || m_nOpen == 2)) {
        Settle(Left());
        m_iLeft ^= 1;
        --m_nOpen;
    }
    const int iNew = m_nOpen == 0 ? m_iLeft : m_iLeft ^ 1;
    if (m_nOpen == 1 && Left().x > x)
        m_iLeft = iNew;
    ++m_nOpen;
    open_column_t& column = m_open[iNew];
    column.x = x;
    column.nRuns = 0;
    return column;
}

void CColumnStack::AddRect(const RECT& rc, CPen* pPen)
{
    for (int x = rc.left; x < rc.right; ++x)
        AddRun(x, rc.top, rc.bottom, pPen);
}

CColumnStack::pen_lines_t& CColumnStack::OtherLines(CPen* pPen)
{
    for (int k = 2; k < m_nPens; ++k)
        if (m_lines[k].pPen == pPen)
            return m_lines[k];
    if (m_nPens == kPens) {
        auto it = std::find_if(m_moreLines.begin(), m_moreLines.end(), [&](const pen_lines_t& l) { return l.pPen == pPen; });
        if (it != m_moreLines.end())
            return *it;
        m_moreLines.push_back(pen_lines_t{pPen, 0, {}});
        return m_moreLines.back();
    }
    pen_lines_t& lines = m_lines[m_nPens++];
    lines.pPen = pPen;
    lines.nRuns = 0;
    if (lines.runs.empty()) {
        auto& kept = KeptStackRuns();
        if (!kept.empty()) {
            lines.runs = std::move(kept.back());
            kept.pop_back();
        }
    }
    return lines;
}

void CColumnStack::Enlarge(pen_lines_t* pLines)
{
    pLines->runs.resize(std::max<std::size_t>(256, pLines->runs.size() * 2));
}

CColumnStack::~CColumnStack()
{
    Paint();
    // As many kept as the pens of a few stacks alive at once.
    auto& kept = KeptStackRuns();
    for (pen_lines_t& l : m_lines)
        if (kept.size() < 16 && !l.runs.empty())
            kept.push_back(std::move(l.runs));
}

void CColumnStack::Emit(int x, const piece_t* pPieces, std::size_t nPieces)
{
    // Touching pieces of one colour are one line, joined without a guess at whether they are:
    // the piece after the last line is written in any case and kept only when it is not joined.
    if (nPieces == 0)
        return;
    piece_t lines[2 * kColumnRuns];
    piece_t* pLine = lines;
    *pLine = pPieces[0];
    for (std::size_t k = 1; k < nPieces; ++k) {
        const piece_t& p = pPieces[k];
        const int nJoined = static_cast<int>(p.pPen == pLine->pPen) & static_cast<int>(p.nTop <= pLine->nBottom);
        pLine[1] = p;
        pLine->nBottom += (std::max(pLine->nBottom, p.nBottom) - pLine->nBottom) & -nJoined;
        pLine += 1 - nJoined;
    }
    for (const piece_t* p = lines; p <= pLine; ++p)
        Emit(x, *p);
}

void CColumnStack::Settle(open_column_t& column)
{
    const piece_t* runs = column.runs;
    const int nRuns = column.nRuns;
    column.nRuns = 0;
    m_nSettledRight = std::max(m_nSettledRight, column.x);
    if (nRuns == 0)
        return;
    if (nRuns == 1) {
        Emit(column.x, runs[0]);
        return;
    }
    // The last run drawn shows wholly; each earlier one where no later one covers it. While
    // what the later runs cover is one span of rows (a column's runs mostly overlap: volume
    // bars from one baseline, candles about one price), the span is all there is to walk, and
    // what shows comes out in order and joined: each piece above the span goes on top of those
    // before, each piece below it under them, and one of the colour of its neighbour there
    // joins it.
    piece_t pieces[2 * kColumnRuns - 1];
    piece_t* const pMiddle = pieces + (kColumnRuns - 1); // the last run; above it fill downwards
    piece_t* pTop = pMiddle;
    piece_t* pEnd = pMiddle + 1;
    *pMiddle = runs[nRuns - 1];
    rows_t cover{pMiddle->nTop, pMiddle->nBottom};
    int k = nRuns - 1;
    for (; k > 0; --k) {
        const piece_t run = runs[k - 1];
        if (run.nBottom < cover.nTop || run.nTop > cover.nBottom)
            break; // apart from the span: the general walk from here
        // Worked out without a guess: whether a run reaches past the span, and in which colour,
        // is as good as random, and a wrong guess costs more than the stores. A new piece is
        // written in any case and kept only when it has rows and is not joined.
        const int nUp = static_cast<int>(run.nTop < cover.nTop), nDown = static_cast<int>(run.nBottom > cover.nBottom);
        const int nJoinsTop = static_cast<int>(run.pPen == pTop->pPen);
        const int nJoinsEnd = static_cast<int>(run.pPen == pEnd[-1].pPen);
        pTop[-1] = piece_t{run.nTop, cover.nTop, run.pPen};
        pTop->nTop += (std::min(pTop->nTop, run.nTop) - pTop->nTop) & -nJoinsTop;
        pTop -= nUp & (1 - nJoinsTop);
        *pEnd = piece_t{cover.nBottom, run.nBottom, run.pPen};
        pEnd[-1].nBottom += (std::max(pEnd[-1].nBottom, run.nBottom) - pEnd[-1].nBottom) & -nJoinsEnd;
        pEnd += nDown & (1 - nJoinsEnd);
        cover.nTop = std::min(cover.nTop, run.nTop);
        cover.nBottom = std::max(cover.nBottom, run.nBottom);
    }
    if (k == 0) {
        for (const piece_t* p = pTop; p < pEnd; ++p)
            Emit(column.x, *p);
        return;
    }
    std::vector<piece_t>& all = m_pieces;
    all.assign(pTop, pEnd);
    m_covered.assign(1, cover);
    while (k-- > 0) {
        const piece_t& run = runs[k];
        m_shown.clear();
        Uncovered({run.nTop, run.nBottom}, m_covered, &m_shown);
        for (const rows_t& r : m_shown)
            all.push_back({r.nTop, r.nBottom, run.pPen});
        Cover({run.nTop, run.nBottom}, &m_covered);
    }
    std::sort(all.begin(), all.end(), [](const piece_t& p, const piece_t& q) { return p.nTop < q.nTop; });
    Emit(column.x, all.data(), all.size());
}

void CColumnStack::Paint()
{
    for (int k = 0; k < m_nOpen; ++k)
        Settle(m_open[m_iLeft ^ k]);
    m_nOpen = 0;
    const auto paint = [this](pen_lines_t& l) {
        if (l.nRuns == 0)
            return;
        CPen* pOldPen = m_pDC->SelectObject(l.pPen);
        plat::PolyColumns(m_pDC->GetSafeHdc(), l.runs.data(), l.nRuns);
        m_pDC->SelectObject(pOldPen);
        l.nRuns = 0;
    };
    for (int k = 0; k < m_nPens; ++k)
        paint(m_lines[k]);
    for (pen_lines_t& l : m_moreLines)
        paint(l);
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

#if defined(__SSE2__)
namespace {

// Four columns side by side, a lane each (SSE2, 32-bit lanes).
using lanes_t = __m128i;

lanes_t Choose(lanes_t m, lanes_t a, lanes_t b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }
lanes_t Min(lanes_t a, lanes_t b) { return Choose(_mm_cmpgt_epi32(a, b), b, a); }
lanes_t Max(lanes_t a, lanes_t b) { return Choose(_mm_cmpgt_epi32(a, b), a, b); }
lanes_t Load(const int* p) { return _mm_loadu_si128(reinterpret_cast<const lanes_t*>(p)); }
// Where a step from row from to row to splits between its two columns: from + ceil(dy / 2).
lanes_t Mid(lanes_t from, lanes_t to)
{
    return _mm_add_epi32(from, _mm_srai_epi32(_mm_add_epi32(_mm_sub_epi32(to, from), _mm_set1_epi32(1)), 1));
}

// The runs nTop .. nBottom of columns x, one a lane, stored at *ppOut for the lanes of bit mask
// nLanes. Each run goes in with a store of 16 bytes: 4 bytes past it must be writable.
inline void StoreRuns(plat::column_span_t** ppOut, lanes_t x, lanes_t nTop, lanes_t nBottom, int nLanes)
{
    static_assert(sizeof(plat::column_span_t) == 3 * sizeof(int));
    const lanes_t xtLow = _mm_unpacklo_epi32(x, nTop), xtHigh = _mm_unpackhi_epi32(x, nTop);
    const lanes_t bLow = _mm_unpacklo_epi32(nBottom, nBottom), bHigh = _mm_unpackhi_epi32(nBottom, nBottom);
    plat::column_span_t* pOut = *ppOut;
    _mm_storeu_si128(reinterpret_cast<lanes_t*>(pOut), _mm_unpacklo_epi64(xtLow, bLow));
    pOut += nLanes & 1;
    _mm_storeu_si128(reinterpret_cast<lanes_t*>(pOut), _mm_unpackhi_epi64(xtLow, bLow));
    pOut += (nLanes >> 1) & 1;
    _mm_storeu_si128(reinterpret_cast<lanes_t*>(pOut), _mm_unpacklo_epi64(xtHigh, bHigh));
    pOut += (nLanes >> 2) & 1;
    _mm_storeu_si128(reinterpret_cast<lanes_t*>(pOut), _mm_unpackhi_epi64(xtHigh, bHigh));
    pOut += (nLanes >> 3) & 1;
    *ppOut = pOut;
}

// Each column's steps by their rank in it, kColumnSteps rows of columns (user-interface thread).
struct column_steps_t {
    std::vector<int> from, to; // [rank * stride + column]: the step's nFromY and y
    std::vector<int> count;    // each column's steps
};

column_steps_t& ColumnSteps()
{
    thread_local column_steps_t t_steps;
    return t_steps;
}

} // namespace

bool CColumnRuns::AddStepsByColumns(const step_t* pSteps, std::size_t nSteps)
{
    // Column x0 + c is column c here, from the column before the first step's to the last's,
    // in blocks of four: lane j of block c holds column c + j.
    const int x0 = pSteps[0].x - 1, xLast = pSteps[nSteps - 1].x;
    if (xLast <= x0 || static_cast<std::size_t>(xLast - x0) > 2 * nSteps + 8)
        return false;
    const std::size_t nColumns = static_cast<std::size_t>(xLast - x0) + 1, nBlocks = (nColumns + 3) / 4;
    // A stride past the last block, for the before pieces read one column on.
    const std::size_t nStride = 4 * nBlocks + 4;
    column_steps_t& cs = ColumnSteps();
    if (cs.from.size() < kColumnSteps * nStride) {
        cs.from.resize(kColumnSteps * nStride);
        cs.to.resize(kColumnSteps * nStride);
    }
    cs.count.assign(nStride, 0);
    int* const pFrom = cs.from.data();
    int* const pTo = cs.to.data();
    int* const pCount = cs.count.data();
    int nRanks = 0;
    {
        int x = pSteps[0].x, nRank = -1;
        for (std::size_t i = 0; i < nSteps; ++i) {
            const step_t& s = pSteps[i];
            if (s.x < x)
                return false;
            nRank = s.x == x ? nRank + 1 : 0;
            x = s.x;
            if (nRank >= kColumnSteps)
                return false;
            const std::size_t c = static_cast<std::size_t>(x - x0), k = static_cast<std::size_t>(nRank) * nStride + c;
            pFrom[k] = s.nFromY;
            pTo[k] = s.y;
            pCount[c] = nRank + 1;
            nRanks = std::max(nRanks, nRank + 1);
        }
    }
    // Column c's pieces come in order: the own pieces of its steps, then the before pieces of
    // column c + 1's. Each lane holds its column's open run, nTop > nBottom while none (an
    // empty piece is the same), and a piece apart from it stores it and takes its place: a
    // piece and an open run touch unless the piece lies below it or above it, and with either
    // empty it lies both (never one alone). The steps' pieces are StepRuns's: a step of dy
    // rows from nFromY splits at mid = nFromY + ceil(dy / 2), its before piece from nFromY to
    // mid (down) or from mid to nFromY (up), its own piece from mid to y (down) or from y + 1
    // up to mid.
    Room(2 * nSteps + 2);
    plat::column_span_t* pOut = m_runs.data() + m_nRuns;
    const lanes_t kNone = _mm_set1_epi32(INT_MAX), kNoneBottom = _mm_set1_epi32(INT_MIN), kOne = _mm_set1_epi32(1);
    // The last two columns stay open for what comes after.
    const std::size_t nLastBlock = (nColumns - 2) / 4;
    int aLastTop[8]{}, aLastBottom[8]{};
    for (std::size_t b = 0; b < nBlocks; ++b) {
        const std::size_t c = 4 * b;
        const lanes_t x = _mm_add_epi32(_mm_set1_epi32(x0 + static_cast<int>(c)), _mm_setr_epi32(0, 1, 2, 3));
        lanes_t nTop = kNone, nBottom = kNoneBottom;
        const auto merge = [&](lanes_t m, lanes_t t, lanes_t u) {
            t = Choose(m, t, kNone);
            u = Choose(m, u, kNoneBottom);
            const lanes_t apart = _mm_xor_si128(_mm_cmpgt_epi32(t, nBottom), _mm_cmpgt_epi32(nTop, u));
            const int nApart = _mm_movemask_ps(_mm_castsi128_ps(apart));
            if (nApart != 0)
                StoreRuns(&pOut, x, nTop, nBottom, nApart);
            nTop = Choose(apart, t, Min(nTop, t));
            nBottom = Choose(apart, u, Max(nBottom, u));
        };
        const lanes_t nOwn = Load(pCount + c), nBefore = Load(pCount + c + 1);
        for (int r = 0; r < nRanks; ++r) {
            const std::size_t k = static_cast<std::size_t>(r) * nStride + c;
            const lanes_t to = Load(pTo + k), mid = Mid(Load(pFrom + k), to);
            const lanes_t t = Min(mid, _mm_add_epi32(to, kOne)), u = Max(mid, to);
            merge(_mm_and_si128(_mm_cmpgt_epi32(nOwn, _mm_set1_epi32(r)), _mm_cmpgt_epi32(u, t)), t, u);
        }
        for (int r = 0; r < nRanks; ++r) {
            const std::size_t k = static_cast<std::size_t>(r) * nStride + c + 1;
            const lanes_t from = Load(pFrom + k), mid = Mid(from, Load(pTo + k));
            merge(_mm_cmpgt_epi32(nBefore, _mm_set1_epi32(r)), Min(from, mid), Max(mid, _mm_add_epi32(from, kOne)));
        }
        // What each lane holds is a run, but in the last two columns.
        int nHeld = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(nBottom, nTop)));
        if (b >= nLastBlock) {
            const int nFirstOpen = static_cast<int>(nColumns) - 2 - static_cast<int>(c); // below 4 here
            nHeld &= (1 << std::max(nFirstOpen, 0)) - 1;
            const std::size_t i = 4 * (b - nLastBlock);
            _mm_storeu_si128(reinterpret_cast<lanes_t*>(aLastTop + i), nTop);
            _mm_storeu_si128(reinterpret_cast<lanes_t*>(aLastBottom + i), nBottom);
        }
        StoreRuns(&pOut, x, nTop, nBottom, nHeld);
    }
    m_nRuns = static_cast<std::size_t>(pOut - m_runs.data());
    // Left open, in m_open, for what comes after: columns xLast - 1 and xLast.
    for (std::size_t c = nColumns - 2; c < nColumns; ++c) {
        const std::size_t i = c - 4 * nLastBlock;
        if (aLastBottom[i] > aLastTop[i])
            m_open[m_nOpen++] = open_run_t{x0 + static_cast<int>(c), aLastTop[i], aLastBottom[i]};
    }
    return true;
}
#else
// Without SSE2 the steps go one by one.
bool CColumnRuns::AddStepsByColumns(const step_t*, std::size_t) { return false; }
#endif

// The runs the steps of a curve drawn before came to: a repaint of a chart whose curves have
// not changed (the window uncovered, another view's repaint around it) finds each curve's steps
// among them, compared whole, and paints the runs they made. One is lent to a CColumnRuns from
// its AddSteps to its Paint, and kept from being replaced meanwhile.
struct CColumnRuns::kept_runs_t {
    std::vector<step_t> steps;
    std::vector<plat::column_span_t> runs;
    std::array<open_run_t, 2> open{};
    int nOpen = 0;
    std::uint64_t nUsed = 0; // when it last served, in lookups
    bool bLent = false;
};

namespace {

// As many as a chart's curves, and some (user-interface thread).
struct kept_steps_t {
    std::array<CColumnRuns::kept_runs_t, 24> kept;
    std::uint64_t nLookups = 0;
};

kept_steps_t& KeptSteps()
{
    thread_local kept_steps_t t_kept;
    return t_kept;
}

bool SameSteps(const std::vector<CColumnRuns::step_t>& kept, const CColumnRuns::step_t* pSteps, std::size_t nSteps)
{
    static_assert(sizeof(CColumnRuns::step_t) == 3 * sizeof(int));
    if (kept.size() != nSteps)
        return false;
    const auto same = [](const CColumnRuns::step_t& a, const CColumnRuns::step_t& b) {
        return a.x == b.x && a.nFromY == b.nFromY && a.y == b.y;
    };
    return same(kept.front(), pSteps[0]) && same(kept.back(), pSteps[nSteps - 1]) &&
           std::memcmp(kept.data(), pSteps, nSteps * sizeof(CColumnRuns::step_t)) == 0;
}

} // namespace

void CColumnRuns::AddSteps(const step_t* pSteps, std::size_t nSteps)
{
    if (nSteps == 0)
        return;
    for (int k = 0; k < m_nOpen; ++k)
        Flush(m_open[k]);
    m_nOpen = 0;
    // Many steps only: a short curve costs less than its lookup.
    constexpr std::size_t kKeptSteps = 512;
    if (nSteps < kKeptSteps) {
        AddStepsAfresh(pSteps, nSteps);
        return;
    }
    kept_steps_t& all = KeptSteps();
    ++all.nLookups;
    for (kept_runs_t& kept : all.kept) {
        if (!SameSteps(kept.steps, pSteps, nSteps))
            continue;
        kept.nUsed = all.nLookups;
        if (!m_pKept && m_nRuns == 0) {
            // Painted from where they are kept.
            kept.bLent = true;
            m_pKept = &kept;
        } else {
            Room(kept.runs.size());
            std::copy(kept.runs.begin(), kept.runs.end(), m_runs.begin() + static_cast<std::ptrdiff_t>(m_nRuns));
            m_nRuns += kept.runs.size();
        }
        m_nOpen = kept.nOpen;
        std::copy(kept.open.begin(), kept.open.end(), m_open);
        return;
    }
    const std::size_t nBefore = m_nRuns;
    AddStepsAfresh(pSteps, nSteps);
    kept_runs_t* pOldest = nullptr;
    for (kept_runs_t& kept : all.kept)
        if (!kept.bLent && (!pOldest || kept.nUsed < pOldest->nUsed))
            pOldest = &kept;
    if (!pOldest)
        return;
    pOldest->nUsed = all.nLookups;
    pOldest->steps.assign(pSteps, pSteps + nSteps);
    if (nBefore == 0 && !m_pKept) {
        // The runs just made are the steps' alone: kept where they are, and lent to be painted.
        std::swap(pOldest->runs, m_runs);
        pOldest->runs.resize(m_nRuns);
        m_nRuns = 0;
        pOldest->bLent = true;
        m_pKept = pOldest;
    } else {
        pOldest->runs.assign(m_runs.begin() + static_cast<std::ptrdiff_t>(nBefore),
                             m_runs.begin() + static_cast<std::ptrdiff_t>(m_nRuns));
    }
    pOldest->nOpen = m_nOpen;
    std::copy(m_open, m_open + 2, pOldest->open.begin());
}

void CColumnRuns::AddStepsAfresh(const step_t* pSteps, std::size_t nSteps)
{
    if (AddStepsByColumns(pSteps, nSteps))
        return;
    // The runs growing in columns x - 1 (a) and x (b) of the step before, nBottom <= nTop while
    // none: held here rather than in m_open.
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
    if (m_nRuns == 0 && !m_pKept)
        return;
    CPen* pOldPen = m_pDC->SelectObject(m_pPen);
    if (m_pKept) {
        plat::PolyColumns(m_pDC->GetSafeHdc(), m_pKept->runs.data(), m_pKept->runs.size());
        m_pKept->bLent = false;
        m_pKept = nullptr;
    }
    if (m_nRuns > 0)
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
