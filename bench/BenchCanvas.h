// A memory DC over a bitmap of a given size, for benchmarks that draw.
#pragma once

#include "platform/gdi.h"

#include <algorithm>
#include <chrono>

struct BenchCanvas {
    BenchCanvas(int width, int height)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        pOld = dc.SelectObject(&bitmap);
    }
    ~BenchCanvas() { dc.SelectObject(pOld); }
    BenchCanvas(const BenchCanvas&) = delete;
    BenchCanvas& operator=(const BenchCanvas&) = delete;

    CBitmap bitmap; // declared first: it outlives the DC it is selected into
    CDC dc;
    CBitmap* pOld = nullptr;
};

// FillSolidRect of a cx x cy area in nanoseconds, the best of five rounds of nPerRound fills: the
// baseline the drawing benchmarks print their ratios against.
inline double MeasureFillNs(int cx, int cy, int nPerRound = 40)
{
    using Clock = std::chrono::steady_clock;
    BenchCanvas canvas(cx, cy);
    const RECT rc{0, 0, cx, cy};
    double best = 1e18;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        for (int k = 0; k < nPerRound; ++k)
            canvas.dc.FillSolidRect(&rc, RGB(k, 0, 0));
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / nPerRound);
    }
    return best;
}
