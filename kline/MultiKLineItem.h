// The K-line views of nine charts in a 3 x 3 grid, numbered column by column (cell 0 top-left,
// cells 1 and 2 below it, cells 3 to 5 the middle column): CMultiKLineItem shows nine consecutive
// stocks of the browse list in one period, CPreiodKLineItem one stock in nine periods. Their
// charts have no data-request object of their own (no history paging), so a cell shows what the
// view asked for it. Page Up and Page Down page through the browse list.
#pragma once

#include "core/DataRequest.h"
#include "core/Item.h"
#include "kline/StockGraph.h"

#include <array>

// The grid, the packets marshalled to the window, the page keys and the drawing both views share.
class CNineKLineItem : public CItem, public IQuoteDataCallBack {
    DECLARE_DYNAMIC(CNineKLineItem)
public:
    void Refresh() override {}
    void OnQuoteData(void* pPacket) override;
    void OnDraw(CDC* pDC) override;

    int m_nCellCount = 9;
    std::array<CStockGraph, 9> m_graphs;
    std::array<RECT, 9> m_rcCells{}; // of the last drawing, client coordinates

protected:
    CNineKLineItem() = default;
    ~CNineKLineItem() override = default;

    // The cell (its chart bound to the new stock) changes stock.
    void PutStock(int nCell, stockkey_t key);
    // The cell whose rectangle holds the point, or -1.
    int CellAt(CPoint point) const;
    // After a packet reached the cells: one paint of the cells it changed.
    void UpdateChangedCells();
    virtual void PageUp() = 0;
    virtual void PageDown() = 0;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()
};

class CMultiKLineItem : public CNineKLineItem {
    DECLARE_DYNCREATE(CMultiKLineItem)
public:
    CMultiKLineItem();

    // Cell 0 shows the view's stock (SHSE 601398 without one), the other cells the stocks after it
    // in the browse list, all in m_nPeriod; then every cell is requested.
    void Reload() override;
    // Cancels the pushes of every cell's stock.
    void StopPush() override;
    // Puts the stock into the selected cell, cancelling the pushes of the one it replaces.
    // Nothing for an empty code, a cell outside 0..8, no data-request object or the same stock.
    void SetSelectedStock(stockkey_t key);
    // Every cell to the period after cell 0's (5, 15, 30, 60 min, day, week, month, year, 1 min),
    // then requested again. m_nPeriod stays.
    void NextPeriod();
    void RequestAll();
    void RequestCell(int nCell);

    int m_nSelCell = 0;
    stockkey_t m_walkKey{}; // where the browse list is walked from: the last stock reached
    int m_nPeriod = KTYPE_DAY; // the period Reload gives every cell
    int m_nLoadedPeriod = KTYPE_DAY; // kept for the multi-stock panel

protected:
    void PageUp() override;
    void PageDown() override;
    // A cell changes stock; the pushes of the stock it showed end unless another cell shows it.
    void PlaceStock(int nCell, stockkey_t key);

    afx_msg LRESULT OnQuoteDataMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};

class CPreiodKLineItem : public CNineKLineItem {
    DECLARE_DYNCREATE(CPreiodKLineItem)
public:
    CPreiodKLineItem();

    // Every cell shows the view's stock (SHSE 601398, stored, without one); then RequestData.
    void Reload() override;
    void StopPush() override;
    // Subscribes the stock and asks for the bars of all nine periods.
    void RequestData();

protected:
    void PageUp() override;
    void PageDown() override;
    void StepStock(int nStep);

    afx_msg LRESULT OnQuoteDataMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
