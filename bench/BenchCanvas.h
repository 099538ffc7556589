// A memory DC over a bitmap of a given size, for benchmarks that draw.
#pragma once

#include "platform/gdi.h"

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
