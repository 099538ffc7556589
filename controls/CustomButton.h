// CCustomButton: a picture button taken over from a dialog template. It shows its first bitmap
// while hovered or pressed and its second one otherwise, lets the dialog's own background show
// through the magenta pixels, highlights on hover without a frame, and towards its dialog stays a
// push button: clicks reach the parent as button commands, and default-button and check-state
// messages work as usual. The dialog subclasses the button, then calls UseParentBackground,
// SetBitmaps, SetHoverFrame(FALSE) and SizeToContent.
#pragma once

#include "platform/mfc.h"

class CCustomButton : public CButton {
public:
    CCustomButton();
    ~CCustomButton() override;
    CCustomButton(const CCustomButton&) = delete;
    CCustomButton& operator=(const CCustomButton&) = delete;

    // The parent's pixels become the background; the copy of them is taken afresh at the next draw.
    void UseParentBackground();
    // Whether the button is framed while hovered or pressed; the caller repaints.
    void SetHoverFrame(BOOL bHoverFrame) { m_bDrawFlatFocus = bHoverFrame; }
    // Takes the bitmaps (the button owns them from here on, also on failure): the first shows
    // while hovered or pressed, the second (may be NULL) otherwise. 0 done; 1 a bitmap's size
    // cannot be read; 2 a mask cannot be built (the button is then left without pictures). With
    // the first NULL the button has no pictures and the answer is 0.
    int SetBitmaps(HBITMAP hFirst, HBITMAP hSecond);
    // The window takes the first bitmap's size and the picture loses its margins; without a
    // bitmap nothing changes.
    void SizeToContent();

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

protected:
    // The state colours, all magenta: the button is meant to be seen through.
    enum { kBkIn, kFgIn, kBkOut, kFgOut, kBkFocus, kFgFocus, kColorCount };

    void PreSubclassWindow() override;

    virtual void DrawButtonBackground(CDC* pDC, const CRect& rcItem);
    virtual void DrawButtonBorder(CDC* pDC, const CRect& rcItem);
    // The button holds no icons; kept so that a derived button may draw one.
    virtual void DrawButtonIcon(CDC* pDC, const CRect& rcItem, CRect* prcText);
    virtual void DrawButtonBitmap(CDC* pDC, const CRect& rcItem, CRect* prcText);
    virtual void DrawButtonText(CDC* pDC, const CRect& rcText);

    afx_msg BOOL OnClicked();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnCancelMode();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();

    DECLARE_MESSAGE_MAP()

private:
    struct Picture {
        HBITMAP hBitmap = nullptr;
        int nWidth = 0;
        int nHeight = 0;
        HBITMAP hMask = nullptr; // 1 where the picture is black
    };

    void FreeBitmaps();
    void FreeBackground();
    void ResetColors();
    void CancelHover();
    void Repaint() { Invalidate(TRUE); }
    // Copies the parent's pixels under the button once; again after the parent or the button
    // changed size or place, since the pixels under it are then others.
    void PaintParentBackground(CDC* pDC, const CRect& rcItem);
    static HBITMAP MakeMask(HBITMAP hSource, int nWidth, int nHeight);

    int m_nImageMarginX = 3;
    int m_nImageMarginY = 3;
    BOOL m_bMouseOnButton = FALSE;
    BOOL m_bDrawTransparent = FALSE;
    BOOL m_bIsPressed = FALSE;
    BOOL m_bIsFocused = FALSE;
    BOOL m_bIsDisabled = FALSE;
    BOOL m_bIsDefault = FALSE;
    BOOL m_bIsCheckBox = FALSE;
    BOOL m_bDrawFlatFocus = TRUE;
    CDC m_dcBk;
    CBitmap m_bmpBk;
    CBitmap* m_pbmpOldBk = nullptr;
    CRect m_rcBkTaken;         // the button's rectangle in the parent when the copy was taken
    CSize m_szParentBkTaken;   // and the parent's client size then
    BOOL m_bAlwaysTrack = TRUE; // hover shows while the program is inactive, until the first leave
    BOOL m_bChecked = FALSE;
    Picture m_pictures[2];
    COLORREF m_crColors[kColorCount] = {};
};
