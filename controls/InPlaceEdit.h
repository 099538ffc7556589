// CInPlaceEdit: the small edit window that the grid opens exactly over a cell. It ends on Enter,
// Tab, Esc (which restores the text), the navigation keys or the loss of the focus, reports the
// text and the key that ended it to the grid (LVN_ENDLABELEDITW with a griddispinfo_t) and then
// closes; the object deletes itself once its window is gone.
#pragma once

#include "controls/GridDefs.h"

class CGridCtrl;

class CInPlaceEdit {
public:
    // Opens an editor over rect of the grid's client area; NULL when it cannot be made.
    static CInPlaceEdit* Open(CGridCtrl* pGrid, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol,
                              LPCTSTR lpszText, UINT nFirstKey);
};
