// CSkinHorizontalScrollbar: the skinned horizontal scroll bar (CSkinScrollbar) of a window that
// scrolls sideways. It sends WM_HSCROLL to its target, pages it with the Left and Right keys and
// passes a WM_HSCROLL it gets on to the target (the position dropped). A release over an arrow
// steps a line whatever the press was, even at the end of a thumb drag. Thumb range 17 .. n - 57
// of a bar n wide; positions map onto n - 75 pixels. Background black.
#pragma once

#include "controls/SkinScrollbar.h"

class CSkinHorizontalScrollbar : public CSkinScrollbar {
public:
    CSkinHorizontalScrollbar();

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
