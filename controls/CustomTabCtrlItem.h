// One tab of the tab strip: its text and item data, where it lies in the strip frame, its
// outline and how much of it shows.
#pragma once

#include "platform/mfc.h"

// How much of a tab shows.
enum : BYTE {
    TAB_SHAPE_HIDDEN = 0,            // scrolled away
    TAB_SHAPE_PARTIAL_SELECTED = 1,  // the narrow part before the first whole tab, selected
    TAB_SHAPE_PARTIAL = 2,           // the same, not selected
    TAB_SHAPE_FULL = 3,              // whole (the selected tab or the last one)
    TAB_SHAPE_FULL_COVERED = 4,      // whole, its right slant under the next tab
};

class CCustomTabCtrlItem {
public:
    CCustomTabCtrlItem(const CString& strText, LPARAM lParam) : m_strText(strText), m_lParam(lParam) {}
    CCustomTabCtrlItem(const CCustomTabCtrlItem&) = delete;
    CCustomTabCtrlItem& operator=(const CCustomTabCtrlItem&) = delete;

    // Rebuilds the outline region from the item rectangle and the shape; bTop: the tabs' wide
    // base lies on the strip's far edge.
    void BuildShape(BOOL bTop);
    // The outline's corners: four for whole tabs, two for partial ones; answers how many.
    int OutlinePoints(BOOL bTop, POINT* pPoints) const;
    // Fills the outline and draws its lines and, for a whole tab, the text.
    void Paint(CDC* pDC, CPen* pLinePen, CFont* pFont, COLORREF crFill, COLORREF crText, BOOL bTop);
    BOOL HitTest(CPoint pt) const { return m_bShape != TAB_SHAPE_HIDDEN && m_rgn.GetSafeHandle() && m_rgn.PtInRegion(pt); }

    CString m_strText; // at most 29 characters
    LPARAM m_lParam = 0;
    CRect m_rect;      // the item rectangle, strip frame
    CRect m_rectText;  // the text rectangle, strip frame
    CRgn m_rgn;
    BYTE m_bShape = TAB_SHAPE_HIDDEN;
    BOOL m_fSelected = FALSE;
    BOOL m_fHighlighted = FALSE;
    BOOL m_fHighlightChanged = FALSE;
};
