/*
 * Turns a subclassed button into an owner-drawn one that keeps its own hover, press, focus and
 * check state and paints from it. PreSubclassWindow notes the template's button type before
 * replacing it, message handlers change the flags and invalidate, and DrawItem then refreshes the
 * pressed, focus and disabled flags and layers background, border, picture and caption.
 * SizeToContent has an effect only once SetBitmaps has supplied a picture. The copy of the
 * parent's pixels lives in m_dcBk and m_bmpBk; FreeBackground drops it and the next transparent
 * draw rebuilds it.
 */
#include "controls/CustomButton.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr UINT kTypeMask = 0x1F;
constexpr int kPressedShift = 1;

} // namespace

BEGIN_MESSAGE_MAP(CCustomButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
    ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
    ON_WM_GETDLGCODE()
    ON_WM_ENABLE()
    ON_WM_KILLFOCUS()
    ON_WM_CANCELMODE()
    ON_WM_ACTIVATE()
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChange)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CCustomButton::CCustomButton() { ResetColors(); }

CCustomButton::~CCustomButton()
{
    FreeBitmaps();
    FreeBackground();
}

void CCustomButton::ResetColors()
{
    for (COLORREF& clr : m_crColors)
        clr = kMagenta;
}

void CCustomButton::PreSubclassWindow()
{
    // The type has to be read before ModifyStyle below overwrites it. For BS_AUTOCHECKBOX, 3, the
    // test 3 & 2 is non-zero and the check box flag is set; for BS_DEFPUSHBUTTON, 1, it is zero
    // and the default flag is set instead.
    const UINT nType = GetButtonStyle() & kTypeMask;
    // Check boxes (BS_CHECKBOX, BS_AUTOCHECKBOX) keep a checked state; a default push button is
    // remembered, since the button's own type becomes owner-drawn.
    if (nType & BS_CHECKBOX)
        m_bIsCheckBox = TRUE;
    if (nType == BS_DEFPUSHBUTTON)
        m_bIsDefault = TRUE;
    ModifyStyle(kTypeMask, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

void CCustomButton::FreeBitmaps()
{
    // Each entry goes back to an empty Picture, so a second call finds nothing to delete;
    // SetBitmaps counts on that when it fails halfway.
    for (Picture& picture : m_pictures) {
        if (picture.hBitmap)
            ::DeleteObject(picture.hBitmap);
        if (picture.hMask)
            ::DeleteObject(picture.hMask);
        picture = Picture{};
    }
}

void CCustomButton::FreeBackground()
{
    // GDI does not delete a bitmap that is still selected into a DC, so the original one goes back
    // first. DeleteDC then leaves m_hDC null, which PaintParentBackground reads as "no copy yet".
    if (m_dcBk.m_hDC && m_pbmpOldBk)
        m_dcBk.SelectObject(m_pbmpOldBk);
    m_pbmpOldBk = nullptr;
    m_bmpBk.DeleteObject();
    m_dcBk.DeleteDC();
}

void CCustomButton::UseParentBackground()
{
    m_bDrawTransparent = TRUE;
    FreeBackground();
}

// Builds a one-bit mask that the caller owns, or returns null with nothing left allocated. A blit
// from colour to monochrome sets pixels equal to the source DC's background colour to 1 and the
// others to 0. Both bitmaps leave their DCs again, since a bitmap can be selected into one DC at a
// time.
HBITMAP CCustomButton::MakeMask(HBITMAP hSource, int nWidth, int nHeight)
{
    HBITMAP hMask = ::CreateBitmap(nWidth, nHeight, 1, 1, nullptr);
    HDC hSrc = ::CreateCompatibleDC(nullptr);
    HDC hDst = ::CreateCompatibleDC(nullptr);
    if (!hMask || !hSrc || !hDst) {
        if (hMask)
            ::DeleteObject(hMask);
        hMask = nullptr;
    } else {
        HGDIOBJ hOldSrc = ::SelectObject(hSrc, hSource);
        HGDIOBJ hOldDst = ::SelectObject(hDst, hMask);
        // Black becomes 1 (white) in the mask: the source's background colour is black.
        ::SetBkColor(hSrc, RGB(0, 0, 0));
        ::BitBlt(hDst, 0, 0, nWidth, nHeight, hSrc, 0, 0, SRCCOPY);
        ::SelectObject(hSrc, hOldSrc);
        ::SelectObject(hDst, hOldDst);
    }
    if (hSrc)
        ::DeleteDC(hSrc);
    if (hDst)
        ::DeleteDC(hDst);
    return hMask;
}

int CCustomButton::SetBitmaps(HBITMAP hFirst, HBITMAP hSecond)
{
    FreeBitmaps();
    if (!hFirst)
        return 0;
    const HBITMAP handles[2] = {hFirst, hSecond};
    for (int i = 0; i < 2; ++i) {
        Picture& picture = m_pictures[i];
        // Stored before the checks, so that FreeBitmaps deletes this handle too if one of them
        // fails.
        picture.hBitmap = handles[i];
        if (!handles[i])
            continue;
        BITMAP bm{};
        if (::GetObject(handles[i], sizeof(bm), &bm) == 0) {
            // On the first pass m_pictures[1] is still empty, so this frees hFirst and hSecond
            // needs its own delete; on the second pass both handles are stored and this one call
            // covers them.
            FreeBitmaps();
            // The other handle was handed over too.
            if (i == 0 && hSecond)
                ::DeleteObject(hSecond);
            return 1;
        }
        picture.nWidth = bm.bmWidth;
        picture.nHeight = bm.bmHeight;
        picture.hMask = MakeMask(handles[i], bm.bmWidth, bm.bmHeight);
        if (!picture.hMask) {
            FreeBitmaps();
            if (i == 0 && hSecond)
                ::DeleteObject(hSecond);
            return 2;
        }
    }
    Repaint();
    return 0;
}

void CCustomButton::SizeToContent()
{
    if (!m_pictures[0].hBitmap)
        return;
    // DrawButtonBitmap puts the picture of a titled button m_nImageMarginY below the top, so a
    // window exactly as high as the picture would cut off its lower edge if the margin stayed.
    m_nImageMarginX = 0;
    m_nImageMarginY = 0;
    SetWindowPos(nullptr, 0, 0, m_pictures[0].nWidth, m_pictures[0].nHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CCustomButton::CancelHover()
{
    if (m_bMouseOnButton) {
        m_bMouseOnButton = FALSE;
        Repaint();
    }
}

BOOL CCustomButton::OnClicked()
{
    SetFocus();
    if (m_bIsCheckBox) {
        // An owner-drawn button gets no automatic check state from Windows, so the toggle happens
        // here, before the parent handles the command and may ask for the state.
        m_bChecked = !m_bChecked;
        Repaint();
    }
    return FALSE; // the parent gets its command as well
}

// Windows erases with the brush returned here, and a null brush paints nothing. A non-null answer
// also keeps MFC from asking the parent for one. Stock objects need no deleting.
HBRUSH CCustomButton::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

LRESULT CCustomButton::OnSetCheck(WPARAM wParam, LPARAM)
{
    if (m_bIsCheckBox) {
        // The state has two values: after BST_INDETERMINATE is set, OnGetCheck answers 1, the same
        // as BST_CHECKED.
        m_bChecked = wParam == BST_CHECKED || wParam == BST_INDETERMINATE;
        Repaint();
    }
    return 0;
}

LRESULT CCustomButton::OnGetCheck(WPARAM, LPARAM) { return m_bChecked; }

LRESULT CCustomButton::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    // Types other than the two push button ones leave the default flag as it was. DefWindowProc is
    // called with a rebuilt wParam because Default() would pass on the original one:
    // BS_DEFPUSHBUTTON, 1, becomes BS_OWNERDRAW, 0x0B, with the higher bits kept.
    const UINT nType = static_cast<UINT>(wParam) & kTypeMask;
    if (nType == BS_DEFPUSHBUTTON)
        m_bIsDefault = TRUE;
    else if (nType == BS_PUSHBUTTON)
        m_bIsDefault = FALSE;
    // The dialog moves the default between its buttons this way; the button stays owner-drawn.
    return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(kTypeMask)) | BS_OWNERDRAW, lParam);
}

UINT CCustomButton::OnGetDlgCode()
{
    // The window's own type is owner-drawn and says nothing about being the default, so both bits
    // are cleared and exactly one is set from m_bIsDefault.
    const UINT nCode = static_cast<UINT>(Default()) & ~static_cast<UINT>(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    return nCode | (m_bIsDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void CCustomButton::OnEnable(BOOL bEnable)
{
    Default();
    if (!bEnable) {
        // A disabled window takes no keyboard input, so the focus is handed to the next tab stop,
        // or to the parent if there is none.
        CWnd* pParent = GetParent();
        if (CWnd* pNext = pParent ? pParent->GetNextDlgTabItem(this) : nullptr)
            pNext->SetFocus();
        else if (pParent)
            pParent->SetFocus();
        CancelHover();
    }
}

void CCustomButton::OnKillFocus(CWnd*)
{
    Default();
    CancelHover();
}

void CCustomButton::OnCancelMode()
{
    Default();
    CancelHover();
}

void CCustomButton::OnActivate(UINT nState, CWnd*, BOOL)
{
    Default();
    if (nState == WA_INACTIVE)
        CancelHover();
}

LRESULT CCustomButton::OnSysColorChange(WPARAM, LPARAM)
{
    Default();
    // The copy shows the parent in the old colours; without it the next draw takes a new one.
    FreeBackground();
    ResetColors();
    Repaint();
    return 0;
}

void CCustomButton::OnLButtonDown(UINT, CPoint)
{
    SetFocus();
    Default();
}

void CCustomButton::OnLButtonUp(UINT, CPoint)
{
    // The button's own procedure handles the release first, which may raise the click and toggle
    // m_bChecked in OnClicked; the repaint then shows the result.
    Default();
    Repaint();
}

void CCustomButton::OnRButtonUp(UINT, CPoint)
{
    Default();
    Repaint();
}

void CCustomButton::OnMouseMove(UINT nFlags, CPoint point)
{
    Default();
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    const CWnd* pUnder = CWnd::WindowFromPoint(ptScreen);
    // A drag that started elsewhere does not light the button up.
    if ((nFlags & MK_LBUTTON) && !m_bMouseOnButton)
        return;
    // While the button has the mouse captured, moves arrive from outside it too, hence the check
    // of the window under the pointer. Leave tracking ends after one WM_MOUSELEAVE, so it is
    // requested anew whenever a hover begins.
    if (pUnder && pUnder->m_hWnd == m_hWnd && (m_bAlwaysTrack || CWnd::GetActiveWindow())) {
        if (!m_bMouseOnButton) {
            m_bMouseOnButton = TRUE;
            Repaint();
            TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
            ::TrackMouseEvent(&tme);
        }
    } else {
        CancelHover();
    }
}

void CCustomButton::OnMouseLeave()
{
    m_bAlwaysTrack = FALSE;
    m_bMouseOnButton = FALSE;
    Repaint();
}

void CCustomButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    // The drawing helpers read these members instead of itemState, so they must be set before any
    // helper runs. A checked check box counts as pressed, also when the mouse is up.
    m_bIsPressed = (lpDIS->itemState & ODS_SELECTED) || (m_bIsCheckBox && m_bChecked);
    m_bIsFocused = (lpDIS->itemState & ODS_FOCUS) != 0;
    m_bIsDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;
    const CRect rcItem = lpDIS->rcItem;
    pDC->SetBkMode(TRANSPARENT);

    if (m_bDrawTransparent)
        PaintParentBackground(pDC, rcItem);
    else
        DrawButtonBackground(pDC, rcItem);
    DrawButtonBorder(pDC, rcItem);

    CRect rcText = rcItem;
    if (m_pictures[0].hBitmap)
        DrawButtonBitmap(pDC, rcItem, &rcText);
    CString strTitle;
    GetWindowText(strTitle);
    if (!strTitle.IsEmpty())
        DrawButtonText(pDC, rcText);
    // Flat: no focus rectangle.
}

void CCustomButton::PaintParentBackground(CDC* pDC, const CRect& rcItem)
{
    CWnd* pParent = GetParent();
    if (!pParent)
        return;
    CRect rcInParent;
    GetWindowRect(&rcInParent);
    pParent->ScreenToClient(&rcInParent);
    CRect rcParent;
    pParent->GetClientRect(&rcParent);
    const bool bMoved = !::EqualRect(&rcInParent, &m_rcBkTaken) || rcParent.Width() != m_szParentBkTaken.cx ||
                        rcParent.Height() != m_szParentBkTaken.cy;
    // m_rcBkTaken and m_szParentBkTaken describe the existing copy, so they are compared before it
    // is reused and rewritten when a new one is taken.
    if (m_dcBk.m_hDC && bMoved)
        FreeBackground();
    if (!m_dcBk.m_hDC) {
        CClientDC dcParent(pParent);
        if (!m_dcBk.CreateCompatibleDC(&dcParent) ||
            !m_bmpBk.CreateCompatibleBitmap(&dcParent, rcItem.Width(), rcItem.Height())) {
            // Clears a half-built pair, so that m_hDC is null again and the next draw retries.
            FreeBackground();
            return;
        }
        m_pbmpOldBk = m_dcBk.SelectObject(&m_bmpBk);
        m_dcBk.BitBlt(0, 0, rcItem.Width(), rcItem.Height(), &dcParent, rcInParent.left, rcInParent.top, SRCCOPY);
        m_rcBkTaken = rcInParent;
        m_szParentBkTaken = rcParent.Size();
    }
    pDC->BitBlt(rcItem.left, rcItem.top, rcItem.Width(), rcItem.Height(), &m_dcBk, 0, 0, SRCCOPY);
}

void CCustomButton::DrawButtonBackground(CDC* pDC, const CRect& rcItem)
{
    const COLORREF clr = (m_bMouseOnButton || m_bIsPressed) ? m_crColors[kBkIn]
                         : m_bIsFocused                      ? m_crColors[kBkFocus]
                                                             : m_crColors[kBkOut];
    pDC->FillSolidRect(&rcItem, clr);
}

void CCustomButton::DrawButtonBorder(CDC* pDC, const CRect& rcItem)
{
    if (m_bDrawFlatFocus && (m_bIsPressed || m_bMouseOnButton))
        pDC->Draw3dRect(&rcItem, kMagenta, kMagenta);
}

void CCustomButton::DrawButtonIcon(CDC*, const CRect&, CRect*) {}

void CCustomButton::DrawButtonBitmap(CDC* pDC, const CRect& rcItem, CRect* prcText)
{
    // The second picture is the resting one; in check mode hover does not count.
    const bool bResting = m_bIsCheckBox ? !m_bIsPressed : !m_bIsPressed && !m_bMouseOnButton;
    const Picture& picture = (bResting && m_pictures[1].hBitmap) ? m_pictures[1] : m_pictures[0];

    CString strTitle;
    GetWindowText(strTitle);
    CRect rcImage = rcItem;
    // Without a title the picture is centred both ways; with one it sits at the top and the text
    // area begins below it. In a 100 x 60 button with a 32 x 32 picture, left is 34 in both cases,
    // while top is 14 without a title and m_nImageMarginY with one.
    if (strTitle.IsEmpty()) {
        rcImage.left += (rcImage.Width() - picture.nWidth) / 2;
        rcImage.top += (rcImage.Height() - picture.nHeight) / 2;
    } else {
        rcImage.left += (rcImage.Width() - picture.nWidth) / 2;
        rcImage.top += m_nImageMarginY;
        prcText->top += picture.nHeight;
    }
    if (m_bIsPressed && !m_bIsCheckBox)
        rcImage.OffsetRect(kPressedShift, kPressedShift);

    CDC dcImage;
    if (!dcImage.CreateCompatibleDC(pDC))
        return;
    const int x = rcImage.left, y = rcImage.top, cx = picture.nWidth, cy = picture.nHeight;
    // These colours decide how the one-bit mask expands: 0 becomes black and 1 white. SRCAND then
    // blackens the picture's area and keeps the background elsewhere, and SRCPAINT adds the
    // picture, whose black pixels change nothing. A red pixel has mask 0 and ends as red; a black
    // one has mask 1 and leaves the background.
    const COLORREF clrText = pDC->SetTextColor(RGB(0, 0, 0));
    const COLORREF clrBk = pDC->SetBkColor(RGB(255, 255, 255));
    if (m_bIsDisabled) {
        // On white through the mask, then embossed.
        CBitmap bmComposed;
        if (bmComposed.CreateCompatibleBitmap(pDC, cx, cy)) {
            CBitmap* pOld = dcImage.SelectObject(&bmComposed);
            dcImage.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
            CDC dcPart;
            dcPart.CreateCompatibleDC(pDC);
            HGDIOBJ hOldPart = ::SelectObject(dcPart.m_hDC, picture.hMask);
            dcImage.SetTextColor(RGB(0, 0, 0));
            dcImage.SetBkColor(RGB(255, 255, 255));
            dcImage.BitBlt(0, 0, cx, cy, &dcPart, 0, 0, SRCAND);
            ::SelectObject(dcPart.m_hDC, picture.hBitmap);
            dcImage.BitBlt(0, 0, cx, cy, &dcPart, 0, 0, SRCPAINT);
            ::SelectObject(dcPart.m_hDC, hOldPart);
            // DrawState has to select the bitmap itself, which fails while it is still in dcImage.
            dcImage.SelectObject(pOld);
            pDC->DrawState(CPoint(x, y), CSize(cx, cy), &bmComposed, DST_BITMAP | DSS_DISABLED);
        }
    } else {
        HGDIOBJ hOld = ::SelectObject(dcImage.m_hDC, picture.hBitmap);
        if (m_bDrawTransparent) {
            pDC->TransparentBlt(x, y, cx, cy, &dcImage, 0, 0, cx, cy, kMagenta);
        } else {
            // Black pixels let the background through.
            ::SelectObject(dcImage.m_hDC, picture.hMask);
            pDC->BitBlt(x, y, cx, cy, &dcImage, 0, 0, SRCAND);
            ::SelectObject(dcImage.m_hDC, picture.hBitmap);
            pDC->BitBlt(x, y, cx, cy, &dcImage, 0, 0, SRCPAINT);
        }
        ::SelectObject(dcImage.m_hDC, hOld);
    }
    pDC->SetTextColor(clrText);
    pDC->SetBkColor(clrBk);
}

void CCustomButton::DrawButtonText(CDC* pDC, const CRect& rcText)
{
    CString strTitle;
    GetWindowText(strTitle);
    CRect rcArea = rcText;
    if (m_bIsPressed && !m_bIsCheckBox)
        rcArea.OffsetRect(kPressedShift, kPressedShift);
    CRect rcCenter = rcArea;
    // Measures the wrapped caption without drawing. For a 100 x 28 area and a 60 x 13 result, the
    // offset below is 20 across and 7 + 5 = 12 down.
    pDC->DrawText(strTitle, -1, &rcCenter, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    // Centred in the text area, a little lower since the picture sits above it.
    rcCenter.OffsetRect((rcArea.Width() - rcCenter.Width()) / 2, (rcArea.Height() - rcCenter.Height()) / 2 + 5);
    pDC->SetBkMode(TRANSPARENT);
    if (m_bIsDisabled) {
        // The highlight copy goes one pixel down and right and is drawn first, so that the shadow
        // copy lies over it and the text looks engraved.
        rcCenter.OffsetRect(1, 1);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
        pDC->DrawText(strTitle, -1, &rcCenter, DT_WORDBREAK | DT_CENTER);
        rcCenter.OffsetRect(-1, -1);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
        pDC->DrawText(strTitle, -1, &rcCenter, DT_WORDBREAK | DT_CENTER);
    } else {
        const COLORREF clr = (m_bMouseOnButton || m_bIsPressed) ? m_crColors[kFgIn]
                             : m_bIsFocused                      ? m_crColors[kFgFocus]
                                                                 : m_crColors[kFgOut];
        pDC->SetTextColor(clr);
        pDC->DrawText(strTitle, -1, &rcCenter, DT_WORDBREAK | DT_CENTER);
    }
}
