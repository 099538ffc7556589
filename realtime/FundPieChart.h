// The buy and sell structure discs: how the buy amount (CBuyChart) or the sell amount
// (CSoldChart) of the stock's latest fund-flow snapshot divides among the five investor
// classes, as slices running counter-clockwise from three o'clock, each with its share written
// at the end of a leader line. The twins differ only in the side they read, their caption and the
// colour of their leader lines.
#pragma once

#include "core/QuoteRecords.h"
#include "core/StockKey.h"
#include "platform/mfc.h"

#include <memory>
#include <vector>

// One slice: the class's amount and name.
struct piechart_value_t {
    double dValue = 0;
    CString strLabel;
};

class CFundPieChart {
public:
    enum class Side { Buy, Sell };
    // Style bit that draws the disc and the caption.
    static constexpr int PIE_STYLE_DISC = 2;

    virtual ~CFundPieChart();
    CFundPieChart(const CFundPieChart&) = delete;
    CFundPieChart& operator=(const CFundPieChart&) = delete;

    // FALSE, keeping the old stock, for an empty code.
    BOOL SetStock(stockkey_t key);
    BOOL ClearData();
    void RemoveAllValues();
    // Appends a slice; an amount below 0 counts as 0, so that every share lies between 0 and 100.
    BOOL AddValue(double dValue, const wchar_t* szLabel);
    BOOL AddColor(COLORREF clr);
    void RemoveAllColors();
    // Takes the snapshots of the stock in a PK_FF_MINUTE packet (the last one wins) and repaints
    // the owner.
    void OnFundFlow(const quote_packet_t* pPacket);
    // Draws the disc and its caption into the rectangle of pDC, or of the owner's client area when
    // pDC is NULL. Nothing without an owner window or values; five zero amounts give the empty
    // disc without slices or shares.
    void Draw(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom);

    std::vector<std::unique_ptr<piechart_value_t>> m_values;
    std::vector<std::unique_ptr<CBrush>> m_brushes; // slice colours by index
    double m_dTotal = 0;
    int m_nStyle = PIE_STYLE_DISC;
    CWnd* m_pOwner = nullptr; // repainted after new data (not owned)
    stockkey_t m_stock{};
    ffsnap_t m_lastSnap{};
    BOOL m_bLargeFont = FALSE;

protected:
    CFundPieChart(Side side, LPCWSTR szCaption, COLORREF clrLeader);

private:
    void DrawDisc(CDC* pDC, const CRect& rc);

    Side m_side;
    LPCWSTR m_szCaption;
    COLORREF m_clrLeader;
};

// The buy amounts, "主买结构", with yellow leader lines.
class CBuyChart : public CFundPieChart {
public:
    CBuyChart() : CFundPieChart(Side::Buy, L"主买结构", RGB(255, 255, 0)) {}
};

// The sell amounts, "主卖结构", with white leader lines.
class CSoldChart : public CFundPieChart {
public:
    CSoldChart() : CFundPieChart(Side::Sell, L"主卖结构", RGB(255, 255, 255)) {}
};
