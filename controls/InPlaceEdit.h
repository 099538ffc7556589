// CInPlaceEdit: the small edit window that the grid opens exactly over a cell. It ends on Enter,
// Tab, Esc (which restores the text), the navigation keys or the loss of the focus, reports the
// text and the key that ended it to the grid (LVN_ENDLABELEDITW with a griddispinfo_t) and then
// closes; the object deletes itself once its window is gone.
#pragma once

#include "controls/GridDefs.h"

class CInPlaceEdit : public CEdit {
public:
    // Opens an editor over rect of the grid's client area with the text, prepared by the key that
    // started the edit (VK_LBUTTON, VK_RETURN, VK_BACK, VK_TAB, a navigation key or a character).
    // The editor owns itself; NULL when it cannot be made (nothing then stays behind).
    static CInPlaceEdit* Open(CWnd* pGrid, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol,
                              LPCTSTR lpszText, UINT nFirstKey);

    // Sends the text and the last key to the owner (or the grid) and closes the window; once only.
    void EndEdit();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PostNcDestroy() override;

    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKillFocus(CWnd* pNewWnd);

    DECLARE_MESSAGE_MAP()

private:
    CInPlaceEdit(int nRow, int nCol, LPCTSTR lpszText, UINT nFirstKey, const CRect& rect);
    void Prepare(UINT nFirstKey);
    // Widens the window to the text typed so far, never past the grid's right edge.
    void GrowToText();

    int m_nRow;
    int m_nColumn;
    CString m_sInitText;
    UINT m_nLastChar = 0;
    BOOL m_bExitOnArrows;
    CRect m_Rect; // in the grid's client coordinates
    bool m_bEnding = false;
};
