// CMultiRealTimeItem: the minute charts of nine consecutive stocks of the browse list in a 3 x 3
// grid, column by column (cell 0 top-left, cells 1 and 2 below it). Page Up and Page Down page
// through the list, a click selects a cell and a double click opens the cell's stock in the minute
// page. Every packet goes to all nine engines; each keeps what is for its stock.
#pragma once

#include "core/DataRequest.h"
#include "core/Item.h"
#include "realtime/RealTime.h"

#include <array>

class CMultiRealTimeItem : public CItem, public IQuoteDataCallBack {
    DECLARE_DYNCREATE(CMultiRealTimeItem)
public:
    CMultiRealTimeItem();
    ~CMultiRealTimeItem() override;

    // Cell 0 shows the item's stock (SHSE 601398 without one), cells 1 to 8 the stocks that follow
    // it in the browse list; then every cell is subscribed and requested.
    void Reload() override;
    // Cancels the pushes of every cell.
    void StopPush() override;
    void OnQuoteData(void* pPacket) override;
    void OnDraw(CDC* pDC) override;

    // Puts the stock into the selected cell (0..8), cancelling the pushes of the stock it replaces
    // unless another cell still shows that one. Nothing for an empty code, without a data-request
    // object or when the cell shows the stock already.
    void SetSelectedStock(stockkey_t key);

    int m_nCells = 9;
    std::array<CRealTime, 9> m_cells;
    std::array<CRect, 9> m_rcCells;
    int m_nSelected = 0;
    stockkey_t m_navKey{}; // the browse position: the stock of cell 8

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnQuoteDataMsg(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The cell of the point, or -1.
    int CellAt(CPoint point) const;
    // Puts key into a cell, cancelling the pushes of the stock it replaces when no other cell
    // shows that stock.
    void PlaceStock(int nCell, stockkey_t key);
    void RequestCell(int nCell);
    void RequestAll();
    void PageDown();
    void PageUp();
};
