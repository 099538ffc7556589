// CPanoramaPanel: the market overview (view 3040). Three chart quadrants, the Shanghai index (A),
// the Shenzhen index (B) and one stock (C), each a minute chart or a K-line chart; two top-ten
// lists beside the index charts, a sector ranking at the right and a stock list along the
// bottom. The lists and the charts' commands re-target the quadrants, a double click opens the
// full view of a quadrant's chart, and keys go to the chart of the quadrant clicked last.
#pragma once

#include "core/Panel.h"

#include <array>

class CRealtimeItem;
class CKLineItem;
class CListItem;

// The panorama's rectangles for a client area of cx × cy (starting at 0, 0).
struct panoramalayout_t {
    std::array<CRect, 3> rcQuad;  // quadrants A, B, C
    std::array<CRect, 2> rcTopList;
    CRect rcBottomList;
    CRect rcSideList;
    std::array<CRect, 2> rcTopTitle;
    CRect rcSideTitle;
};
panoramalayout_t ComputePanoramaLayout(int cx, int cy);

// The category a top-ten list ranks for the index shown in its quadrant; 0 for other codes
// ("000001" is its caller's: 100002).
int IndexToTopCategory(const char* szCode);

class CPanoramaPanel : public CPanel {
    DECLARE_DYNCREATE(CPanoramaPanel)
public:
    CPanoramaPanel();
    // 0 gives 3040.
    void SetViewId(int nViewId) override;
    // The panorama shows the same whatever the command.
    void OnViewCommand(viewcmd_t* pCmd) override;
    // Stop and start the four lists' refresh timers; the bottom list reloads the user's own
    // stocks when it shows them.
    void OnHide() override;
    void OnShow() override;
    void RedrawAll() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDraw(CDC* pDC) override;

    std::array<CRealtimeItem*, 3> m_pRealtime{};
    std::array<CKLineItem*, 3> m_pKLine{};
    std::array<CListItem*, 2> m_pTopList{};
    CListItem* m_pBottomList = nullptr;
    CListItem* m_pSideList = nullptr;
    std::array<BYTE, 3> m_bShowKLine{}; // per quadrant: 1 the K-line chart shows
    std::array<CRect, 3> m_rcQuad;
    CRect m_rcBottomList, m_rcSideList;
    std::array<CRect, 2> m_rcTopList;
    CRect m_rcSideTitle;
    std::array<CRect, 2> m_rcTopTitle;
    CRect m_rcFocus; // the quadrant clicked last; empty at first

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnOwnListRowSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRankRowSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRealtimeToKLine(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKLineToRealtime(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRealtimeSelectIndex(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKLineSelectIndex(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOwnListChanged(WPARAM wParam, LPARAM lParam);
    // 基本资料 of a chart: the basic information of its stock.
    afx_msg LRESULT OnShowBaseInfo(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyLayout(int cx, int cy);
    void PlaceViews();
    void ApplyQuadrantModes();
    void ReloadQuadrants();
    // The quadrant whose rectangle is m_rcFocus, or -1.
    int FocusedQuadrant() const;
    // The quadrant under a client point, or -1.
    int QuadrantAt(CPoint point) const;
    CItem* VisibleChart(int nQuad) const;
    // The chart shows the stock (requested anew) unless it shows it already.
    static void ShowStockIn(const stockkey_t* pKey, CItem* pChart);
    void RetargetTopList(int nQuad, const stockkey_t& key);
    std::array<CListItem*, 4> Lists() const { return {m_pTopList[0], m_pTopList[1], m_pBottomList, m_pSideList}; }
};
