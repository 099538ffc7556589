// CCustomTabCtrl: the program's own-drawn tab strip. A row of trapezoid tabs, picked with the
// mouse, scrolled with two small buttons when they do not fit, reported to the parent with
// WM_NOTIFY (a tabnotify_t). It stands horizontally (below or above its content) or vertically
// (left or right of it); a vertical strip is laid out and drawn as a horizontal one and turned by
// a quarter turn, text included, so that it reads from top to bottom.
//
// Layout works in the strip frame, where the strip runs along x: its length L is the client width
// (horizontal) or height (vertical), its thickness T the other side. Colours come from the colour
// table at every paint.
#pragma once

#include "controls/CustomTabCtrlItem.h"
#include "controls/ThemeUtil.h"

#include <memory>
#include <vector>

#define IDC_TAB_CTRL 42000

// The strip's own style bits (low word of the window style).
#define TABSTYLE_EQUALWIDTH 0x0001      // every tab as wide as the widest text
#define TABSTYLE_AUTOHIDEBUTTONS 0x0004 // scroll buttons only when the tabs do not fit
#define TABSTYLE_TOP 0x0400             // horizontal: above its content; vertical: left of it
#define TABSTYLE_VERTICAL 0x0800        // vertical; alone it stands right of its content

// RecalcLayout kinds.
#define TABLAYOUT_BACK 0
#define TABLAYOUT_FORWARD 1
#define TABLAYOUT_REVEAL 2
#define TABLAYOUT_REFIT 3

// Failures of InsertItem and SetCurSel.
#define TABERR_NOMEMORY (-1)
#define TABERR_BADINDEX (-2)
#define TABERR_LONGTEXT (-7)

// HitTest answers besides a tab index.
#define TABHIT_PREV (-2)
#define TABHIT_NEXT (-3)
#define TABHIT_NONE (-6)

// Notification: a press selected a tab (item = the index).
#define TABN_SELECTED 0

#ifndef WM_THEMECHANGED
#define WM_THEMECHANGED 0x031A
#endif

// The WM_NOTIFY record of the strip; for a negative item only the header, item and point are set.
struct tabnotify_t {
    NMHDR hdr;
    int nItem;           // the tab, or the hit code of a click on no tab
    WCHAR szText[30];
    LPARAM lParam;
    RECT rectText;       // strip frame
    POINT ptCursor;      // client coordinates
    BOOL fSelected;
    BOOL fHighlighted;
};

class CCustomTabCtrl : public CWnd {
public:
    // No tabs, nothing selected; registers the window class "CCustomTabCtrl" once.
    CCustomTabCtrl();
    ~CCustomTabCtrl() override;

    // Loads the visual style's button pictures, adds WS_CLIPCHILDREN and refits.
    void PreSubclassWindow() override;

    // A font that cannot be made falls back to the default one; the tabs' bold font follows.
    void SetControlFont(const LOGFONT* pLogFont, BOOL bRedraw = FALSE);
    // Index 0 .. count (count appends); answers the index or a TABERR_* code.
    int InsertItem(int nItem, CString strText, LPARAM lParam = 0);
    void DeleteAllItems();
    // Index 0 .. count - 1, else TABERR_BADINDEX; byMouse reveals the tab instead of making it
    // the first one shown. Sends no notification.
    int SetCurSel(int nItem, BOOL bByMouse = FALSE, BOOL bCtrlKey = FALSE);
    int GetCurSel() const { return m_nItemSelected; }
    int GetItemCount() const { return static_cast<int>(m_aItems.size()); }
    void AddStyle(DWORD dwStyle);
    void RecalcLayout(int nKind, int nItem);
    // The length the tabs need: the right end of the last one laid out from 0. Nothing moves:
    // the tabs stay where the last layout placed them.
    int CalcItemRects();
    // A tab index, TABHIT_PREV, TABHIT_NEXT or TABHIT_NONE for a client point.
    int HitTest(CPoint pt) const;

    // For the owners and tests: where tab nItem lies in the strip frame, how it shows, and the
    // first whole tab and the buttons' states (0 absent, 1 normal, 2 hot, 3 pressed).
    const CCustomTabCtrlItem* GetItem(int nItem) const;
    int GetFirstVisible() const { return m_nFirstVis; }
    int GetPrevButtonState() const { return m_nPrevState; }
    int GetNextButtonState() const { return m_nNextState; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnThemeChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    BOOL IsVertical() const { return (GetStyle() & TABSTYLE_VERTICAL) != 0; }
    BOOL IsTop() const { return (GetStyle() & TABSTYLE_TOP) != 0; }
    // The strip's length and thickness.
    CSize StripSize() const;
    // The width of each tab's text in the bold font (all the widest with TABSTYLE_EQUALWIDTH).
    std::vector<int> TextWidths();
    // Measures every tab and lays them out from 0, shapes and regions untouched; answers the right
    // end of the last one.
    int MeasureItems();
    // The length of the two scroll buttons at the start of the strip, when they show.
    int ButtonAreaLength() const;
    void PlaceItems(int nButtonArea);
    void Press(UINT nFlags, CPoint point);
    void Notify(UINT nCode, int nItem, CPoint point);
    void LoadThemeButtons();
    void FreeThemeButtons();
    void DrawButton(CDC* pDC, const CRect& rc, int nState, bool bForward);
    void DrawGlyph(CDC* pDC, int nGlyph, const CRect& rcFace, COLORREF crGlyph);
    void Repaint();

    CFont m_Font;
    CFont m_FontSelected;
    int m_nItemSelected = -1;
    int m_nFirstVis = 0;
    int m_nPrevState = 0;
    int m_nNextState = 0;
    int m_nButtonIDDown = TABHIT_NONE;
    DWORD m_dwLastRepeatTime = 0;
    COLORREF m_rgbGlyph[4] = {};
    CBitmap m_bmpGlyphsMono;
    HBITMAP m_hBmpBkLeftSpin = nullptr;  // owned; NULL without a visual style
    HBITMAP m_hBmpBkRightSpin = nullptr; // owned
    BOOL m_fIsLeftImageHorLayout = FALSE;
    BOOL m_fIsRightImageHorLayout = FALSE;
    MARGINS m_mrgnLeft{};
    MARGINS m_mrgnRight{};
    std::vector<std::unique_ptr<CCustomTabCtrlItem>> m_aItems;
};
