// The calculation base the fund-flow chart and its tooltip share; it holds nothing yet.
#pragma once

class CChartGCalc {
protected:
    CChartGCalc() = default;
    ~CChartGCalc() = default;
};
