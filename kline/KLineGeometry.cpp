#include "kline/KLineGeometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Rows where the panes meet, the heights scaled to nRoom: entry k is the top of pane k (0 the
// main chart), the last entry the bottom of the last pane.
std::vector<int> ScaledBoundaries(const std::vector<int>& vecHeights, int nTop, int nRoom)
{
    const long long nSum = std::accumulate(vecHeights.begin(), vecHeights.end(), 0LL);
    std::vector<int> vecRows;
    vecRows.reserve(vecHeights.size() + 1);
    long long nCumulative = 0;
    vecRows.push_back(nTop);
    for (int h : vecHeights) {
        nCumulative += h;
        vecRows.push_back(nTop + static_cast<int>(nRoom * nCumulative / nSum));
    }
    return vecRows;
}

// Moves inner boundaries so that every pane is at least nMin high; the outer two stay.
void EnforceMinimum(std::vector<int>& vecRows, int nMin)
{
    const int n = static_cast<int>(vecRows.size());
    for (int k = 1; k + 1 < n; ++k)
        vecRows[k] = std::max(vecRows[k], vecRows[k - 1] + nMin);
    for (int k = n - 2; k >= 1; --k)
        vecRows[k] = std::min(vecRows[k], vecRows[k + 1] - nMin);
}

RECT MakeRect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

} // namespace

int BarsThatFit(int nWidth, float fPitch)
{
    if (nWidth <= 0 || !(fPitch > 0.0f))
        return 0;
    return TruncPixel(nWidth / static_cast<double>(fPitch));
}

BOOL ComputeVisibleBars(int nBars, int nFit, BOOL bRightGap, visible_range_t* pRange)
{
    visible_range_t& r = *pRange;
    if (nBars <= 0) {
        r = visible_range_t{};
        return FALSE;
    }
    if (nFit <= 0)
        return FALSE;
    if (r.nCursor < r.nFirst || r.nCursor > r.nLast)
        r.nCursor = -1;
    long long nLast = r.nLast;
    if (r.nFirst < 0 || r.nLast < 0) {
        nLast = nBars - 1;
    } else {
        // Bars on both sides of the cursor grow or shrink in proportion, so the cursor stays put.
        const long long nSpan = r.nLast - r.nFirst;
        if (r.nCursor >= 0 && nSpan > 0) {
            if (nSpan + 1 < nFit)
                nLast += (nFit - nSpan - 1) * (nLast - r.nCursor) / nSpan;
            else if (nSpan + 1 > nFit)
                nLast -= (nSpan - nFit + 1) * (nLast - r.nCursor) / nSpan;
        }
    }
    nLast = std::min<long long>(nLast, nBars - 1);
    long long nFirst = nLast - nFit + 1;
    // The empty slots right of the newest bar; at least one bar stays in a very narrow chart.
    if (bRightGap && nLast == nBars - 1 && nBars > 3)
        nFirst += std::min(3, nFit - 1);
    if (nFirst < 0) {
        nLast = std::min<long long>(nLast - nFirst, nBars - 1);
        nFirst = 0;
    }
    if (nFirst > nLast) {
        r = visible_range_t{};
        return FALSE;
    }
    r.nFirst = static_cast<int>(nFirst);
    r.nLast = static_cast<int>(nLast);
    if (r.nCursor < r.nFirst || r.nCursor > r.nLast)
        r.nCursor = -1;
    return TRUE;
}

float ZoomedInPitch(float fPitch) { return std::min(fPitch * 1.4f, 300.0f); }

float ZoomedOutPitch(float fPitch) { return std::max(fPitch * 0.6f, 0.2f); }

int MinPaneHeight(int nTitleHeight) { return nTitleHeight + 3; }

void ComputeLayout(const kline_layout_in_t& in, kline_layout_t* pOut)
{
    kline_layout_t& o = *pOut;
    const int L = in.rc.left, T = in.rc.top, R = in.rc.right, B = in.rc.bottom;
    o.rcLayout = in.rc;
    o.rcToggle = MakeRect(R - 18, T + 3, R - 4, T + 17);
    o.rcPeriodBox = MakeRect(R - 70, T + 3, R - 25, T + 17);
    o.rcInfo = MakeRect(L + 1, T + 19, L + 56, T + 19 + 387);

    const int n = std::max(in.nWindows, 0);
    const int nPlotTop = T + in.nTopMargin;
    const int nPlotBottom = B - in.nBottomMargin;
    const int nRoom = nPlotBottom - nPlotTop;
    const int nMin = MinPaneHeight(in.nTitleHeight);
    const bool bRoomForAll = nRoom >= (n + 1) * nMin;

    // Rows where the panes meet: the main chart's top, each window's top, the last one's bottom.
    std::vector<int> vecRows;
    if (n == 1 && in.bKeepMainBottom && in.nPrevMainBottom > 0 && bRoomForAll) {
        vecRows = {nPlotTop, std::clamp(in.nPrevMainBottom, nPlotTop + nMin, nPlotBottom - nMin), nPlotBottom};
    } else if (n > 0 && in.vecDragged.size() == static_cast<std::size_t>(n) + 1 && bRoomForAll &&
               std::all_of(in.vecDragged.begin(), in.vecDragged.end(), [](int h) { return h > 0; })) {
        vecRows = ScaledBoundaries(in.vecDragged, nPlotTop, nRoom);
        EnforceMinimum(vecRows, nMin);
    } else {
        const int u = n > 0 ? nRoom / (n + 4) : 0;
        const int nMainBottom = u != 0 ? nPlotTop + 4 * u : nPlotBottom;
        vecRows.push_back(nPlotTop);
        for (int i = 0; i <= n; ++i)
            vecRows.push_back(nMainBottom + i * u);
        if (n == 0)
            vecRows.pop_back();
    }

    const int nMainBottom = vecRows[1];
    o.rcMain = MakeRect(L + 57, nPlotTop, R - 3, nMainBottom);
    o.rcBars = MakeRect(L + 57, nPlotTop + in.nTitleHeight, R - 3, nMainBottom - 2);
    o.vecWindows.clear();
    o.vecDelButtons.clear();
    o.vecNoteButtons.clear();
    o.vecMaxButtons.clear();
    const int Rp = R - 3;
    for (int i = 0; i < n; ++i) {
        const int y = vecRows[static_cast<std::size_t>(i) + 1];
        o.vecWindows.push_back(MakeRect(L + 57, y, R - 3, vecRows[static_cast<std::size_t>(i) + 2]));
        o.vecDelButtons.push_back(MakeRect(Rp - 18, y + 2, Rp - 4, y + 16));
        o.vecNoteButtons.push_back(MakeRect(Rp - 34, y + 2, Rp - 20, y + 16));
        o.vecMaxButtons.push_back(MakeRect(Rp - 50, y + 2, Rp - 36, y + 16));
    }
    o.rcChart = MakeRect(L + 57, nPlotTop, R - 3, B);
}

namespace {

// Top of the pane above splitter nSplitter and bottom of the pane below it.
bool SplitterNeighbours(const kline_layout_t& layout, int nSplitter, int* pnTop, int* pnBottom)
{
    const int n = static_cast<int>(layout.vecWindows.size());
    if (nSplitter < 0 || nSplitter >= n)
        return false;
    *pnTop = nSplitter == 0 ? layout.rcMain.top : layout.vecWindows[static_cast<std::size_t>(nSplitter) - 1].top;
    *pnBottom = layout.vecWindows[static_cast<std::size_t>(nSplitter)].bottom;
    return true;
}

} // namespace

int ClampSplitter(const kline_layout_t& layout, int nSplitter, int y, int nTitleHeight)
{
    int nTop = 0, nBottom = 0;
    if (!SplitterNeighbours(layout, nSplitter, &nTop, &nBottom))
        return y;
    int nMin = MinPaneHeight(nTitleHeight);
    if (nBottom - nTop < 2 * nMin)
        nMin = std::max(1, (nBottom - nTop) / 2);
    return std::clamp(y, nTop + nMin, std::max(nTop + nMin, nBottom - nMin));
}

std::vector<int> PaneHeightsAfterDrag(const kline_layout_t& layout, int nSplitter, int y, int nTitleHeight)
{
    std::vector<int> vecRows;
    vecRows.push_back(layout.rcMain.top);
    for (const RECT& rc : layout.vecWindows)
        vecRows.push_back(rc.top);
    vecRows.push_back(layout.vecWindows.empty() ? layout.rcMain.bottom : layout.vecWindows.back().bottom);
    if (nSplitter >= 0 && nSplitter < static_cast<int>(layout.vecWindows.size()))
        vecRows[static_cast<std::size_t>(nSplitter) + 1] = ClampSplitter(layout, nSplitter, y, nTitleHeight);
    std::vector<int> vecHeights;
    for (std::size_t k = 1; k < vecRows.size(); ++k)
        vecHeights.push_back(vecRows[k] - vecRows[k - 1]);
    return vecHeights;
}

void value_scale_t::Rows(const double* pv, std::size_t n, int* pRows, bool bMarkNotFinite, int nNotFinite) const
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // The same operations in the same order as Y, on two values at once: the same rows.
    const __m128d lo = _mm_set1_pd(-1073741824.0), hi = _mm_set1_pd(1073741824.0);
    const __m128d vMin = _mm_set1_pd(dMin), vSpan = _mm_set1_pd(dMax - dMin);
    const __m128d vHeight = _mm_set1_pd(nHeight), vBottom = _mm_set1_pd(nBottom);
    const __m128i vNotFinite = _mm_set1_epi32(nNotFinite);
    for (; i + 2 <= n; i += 2) {
        const __m128d v = _mm_loadu_pd(pv + i);
        __m128d d = _mm_sub_pd(vBottom, _mm_div_pd(_mm_mul_pd(vHeight, _mm_sub_pd(v, vMin)), vSpan));
        // Held inside +-2^30; not a number gives 0.
        d = _mm_and_pd(_mm_min_pd(_mm_max_pd(d, lo), hi), _mm_cmpord_pd(d, d));
        __m128i rows = _mm_cvttpd_epi32(d);
        if (bMarkNotFinite) {
            // v - v is 0 for a finite v, not a number otherwise; the two lanes' masks go to the
            // low two 32-bit lanes.
            const __m128d finite = _mm_cmpeq_pd(_mm_sub_pd(v, v), _mm_setzero_pd());
            const __m128i m = _mm_shuffle_epi32(_mm_castpd_si128(finite), _MM_SHUFFLE(3, 3, 2, 0));
            rows = _mm_or_si128(_mm_and_si128(m, rows), _mm_andnot_si128(m, vNotFinite));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pRows + i), rows);
    }
#endif
    for (; i < n; ++i)
        pRows[i] = bMarkNotFinite && !std::isfinite(pv[i]) ? nNotFinite : Y(pv[i]);
}
