// CCW (id 8 "CW"), the chip distribution: how the volume of a window of recent bars spreads
// over price levels, from which the chip page shows the share of chips in profit, the average
// cost and the price ranges holding 90 % and 70 % of the chips.
//
// A distribution is two CSPDWordArray of equal length, one entry per level from the window's
// lowest low upward in steps of dStep: the level's price × 1000 and the volume assigned to it,
// both truncated to unsigned 32 bits; a value beyond that range is stored as 0xFFFFFFFF, a
// negative one as 0. Prices are read back as the stored value × 0.001. The arrays are the
// caller's. CCW computes no lines.
#pragma once

#include "indicators/Technique.h"

class CCW : public CTechnique {
public:
    explicit CCW(CKData* pKData = nullptr);
    void LoadDefaultParams() override;
    // TRUE when the turnover ratio is above 0.
    BOOL CheckParams() override;

    // The distribution of the window that ends nOffset bars before nEnd (nEnd outside the bars:
    // the last bar) and reaches back as FindStartIndex says; see BuildDistribution for the
    // outputs. *pdRemain (NULL allowed) receives the share of the window's chips not turned over
    // by the volume L of the bars after the window: 1 - L / (capital × ratio), clamped to 0..1,
    // where a capital below 1,000,000 (or NULL) counts as L × 100 / nOffset. FALSE without bars
    // or when the window's last bar falls outside them.
    BOOL CalcDistribution(int nEnd, int nOffset, const double* pdCapital, CSPDWordArray& adwPrices,
                          CSPDWordArray& adwVolumes, double* pdMinVol, double* pdMaxVol, double* pdTotal,
                          double* pdRemain, double dStep);
    // The first bar of the window ending at nFrom (outside the bars: the last bar): walking back,
    // the first bar at which the summed volume exceeds capital × ratio, or with a capital below
    // 1,000,000 (or NULL) at which the bar count exceeds ratio × 100; bar 0 when the sum never
    // does. Volumes that are not numbers of at least 0 count as 0.
    int FindStartIndex(int nFrom, const double* pdCapital);
    // The volume of the bars nFirst..nLast at the level dPrice: each bar whose range H - L
    // exceeds 0.0001 and holds the price strictly inside gives its volume V (dStep × V / range
    // when the step is the narrower) weighted 4 × min(H - p, p - L) / range, 2 at its middle.
    double VolumeAtPrice(int nFirst, int nLast, double dPrice, double dStep);
    // Empties both arrays and fills one level per step from the lowest low of bars nFirst..nLast
    // while below their highest high. *pdMinVol and *pdMaxVol (NULL allowed) receive the
    // smallest and largest level volume moved out by 1 % of their magnitude, the maximum at
    // least 3 above the minimum, *pdTotal the summed volume; 0, 3 and 0 when no level was made.
    // FALSE when a bar is outside the bars, dStep is below 0.0001, there is no price range, no
    // level was made, or the range would need more than a million levels. pdCapital is not used.
    BOOL BuildDistribution(int nFirst, int nLast, const double* pdCapital, CSPDWordArray& adwPrices,
                           CSPDWordArray& adwVolumes, double* pdMinVol, double* pdMaxVol, double* pdTotal,
                           double dStep);

    // Share of the volume at levels priced at most dPrice (0 with no volume); TRUE.
    static BOOL GetProfitRatio(double* pdOut, const CSPDWordArray& adwPrices, const CSPDWordArray& adwVolumes,
                               double dPrice);
    // Volume-weighted mean price of the levels (0 with no volume); TRUE.
    static BOOL GetAverageCost(double* pdOut, const CSPDWordArray& adwPrices, const CSPDWordArray& adwVolumes);
    // The band of levels holding the share dShare (0..1) of the volume, cutting equal tails of
    // (1 - dShare) / 2 from both ends: low is the first level from the bottom whose cumulative
    // volume exceeds the tail, high the first such level from the top. *pdConcentration (NULL
    // allowed) receives (high - low) / (highest level - lowest level) clamped to 0..1, written
    // only with two levels or more that span more than 0.0001. With no volume TRUE and nothing
    // written. FALSE when the arrays differ in length, dShare is outside 0..1 or low lies above
    // high.
    static BOOL GetCostRange(double* pdLow, double* pdHigh, double* pdConcentration, const CSPDWordArray& adwPrices,
                             double dShare, const CSPDWordArray& adwVolumes);

    double m_dTurnoverRatio; // 1.5
};
