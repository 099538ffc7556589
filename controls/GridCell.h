// One cell of the grid: text and how it is drawn, state bits and the owner's item data.
#pragma once

#include "controls/GridDefs.h"

class CGridCell : public CObject {
public:
    CGridCell() = default;
    ~CGridCell() override = default;

    UINT m_nState = 0;                     // GCS_* bits
    UINT m_nFormat = 0;                    // DrawText format of the text
    CString m_strText;
    int m_nImage = -1;                     // index into the grid's image list; -1 none
    COLORREF m_crBkClr = CLR_GRID_DEFAULT; // CLR_GRID_DEFAULT: the grid's colour
    COLORREF m_crFgClr = CLR_GRID_DEFAULT;
    LOGFONT m_lfFont{};                    // a copy of the grid's font at creation
    LPARAM m_lParam = 0;                   // the owner's
};
