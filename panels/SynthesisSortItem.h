// CSynthesisSortItem: the rankings view. It asks the quote server for the rankings of its
// category, draws the board, and lets the user mark and open a stock and switch the category
// with a right-button menu. There is no timer: the board changes with the server's pushes.
#pragma once

#include "core/DataRequest.h"
#include "core/Item.h"
#include "panels/SynthesisSortBoard.h"

struct CPrintInfo;

constexpr UINT IDC_SYNTH_SORT_ITEM = 336;

class CSynthesisSortItem : public CItem, public IQuoteDataCallBack {
    DECLARE_DYNCREATE(CSynthesisSortItem)
public:
    CSynthesisSortItem();
    ~CSynthesisSortItem() override;

    // Asks for the rankings of m_nCategoryId (110001 when not positive).
    void Reload() override;
    void OnDraw(CDC* pDC) override;
    // The 1020 x 586 board scaled to the printer's drawing rectangle.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    void OnQuoteData(void* pPacket) override;

    CSynthesisSortBoard m_board;
    int m_nCategoryId = -1;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnQuoteDataMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCategory(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    int CurrentCategory() const;
};
