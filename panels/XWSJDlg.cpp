/*
 * Runs a window whose caption, frame and buttons are drawn from bitmaps, with a browser child in
 * the space inside them. OnInitDialog loads the pictures, fits the buttons and creates the
 * browser, and OnSize then keeps the browser inside the painted border. OnNcHitTestMsg names the
 * part under the mouse, OnSetCursor picks the cursor for that part and OnNcLButtonDownMsg starts
 * the move or sizing. Closing is only requested here: OnCancel tells the owner, which must have
 * been set before.
 */
#include "panels/XWSJDlg.h"

#include "core/HostPath.h"
#include "core/StockWebAddr.h"
#include "core/ViewMessages.h"
#include "panels/UrlEncode.h"
#include "platform/base/textcodec.h"

IMPLEMENT_DYNCREATE(CXWSJDlg, CDialog)

BEGIN_MESSAGE_MAP(CXWSJDlg, CResizableDlg)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTestMsg)
    ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDownMsg)
    ON_MESSAGE(WM_GETMINMAXINFO, OnGetMinMaxInfoMsg)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(IDC_MAXIMISE, OnMaximiseButton)
    ON_BN_CLICKED(IDC_MINIMISE, OnMinimiseButton)
END_MESSAGE_MAP()

namespace {

// The three buttons move with the full width change and so stay at the right edge.
const resizeanchor_t kAnchors[] = {
    {CXWSJDlg::IDC_MINIMISE, RESIZE_MOVE_X, 100, 0, 0},
    {CXWSJDlg::IDC_MAXIMISE, RESIZE_MOVE_X, 100, 0, 0},
    {CXWSJDlg::IDC_CLOSE, RESIZE_MOVE_X, 100, 0, 0},
};
constexpr UINT IDB_MAXIMISE = 244, IDB_MAXIMISE_POINTED = 245, IDB_RESTORE = 246, IDB_RESTORE_POINTED = 243;

// Loads a new bitmap on each call. The buttons own what they are given, so a handle must not be
// kept and given out twice.
HBITMAP ResourceBitmap(UINT nId) { return ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nId)); }

} // namespace

CXWSJDlg::CXWSJDlg() : CResizableDlg(IDD), m_strPictureFolder(GetHostExeDir() + L"\\ZUZuzOZUraveri\\") {}

CXWSJDlg::~CXWSJDlg() { FreePictures(); }

void CXWSJDlg::FreePictures()
{
    // Clearing each handle lets this run twice, as it does when OnDestroy is followed by the
    // destructor. OnPaint draws nothing once a handle is null.
    for (HBITMAP* p : {&m_hCaption, &m_hFrame}) {
        if (*p)
            ::DeleteObject(*p);
        *p = nullptr;
    }
    m_captionFont.DeleteObject();
}

void CXWSJDlg::DoDataExchange(CDataExchange* pDX)
{
    CResizableDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CLOSE, m_btnClose);
    DDX_Control(pDX, IDC_MAXIMISE, m_btnMaximise);
    DDX_Control(pDX, IDC_MINIMISE, m_btnMinimise);
}

HBITMAP CXWSJDlg::LoadPicture(LPCWSTR szFile) const
{
    // Sizes of 0 keep the file's own dimensions. A file that cannot be loaded gives null.
    return static_cast<HBITMAP>(::LoadImage(nullptr, m_strPictureFolder + szFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

void CXWSJDlg::SetButtonLook(CCustomButton& button, HBITMAP hNormal, HBITMAP hPointed)
{
    button.UseParentBackground();
    button.SetBitmaps(hNormal, hPointed);
    button.SetHoverFrame(FALSE);
    button.Invalidate();
    button.SizeToContent();
}

BOOL CXWSJDlg::OnInitDialog()
{
    CResizableDlg::OnInitDialog();
    CRect rc;
    GetClientRect(&rc);
    m_nLastWidth = rc.Width();
    m_nLastHeight = rc.Height();
    m_pAnchors = kAnchors;
    // Must equal the number of entries in kAnchors.
    m_nAnchors = 3;

    m_hCaption = LoadPicture(L"title_background.bmp");
    m_hFrame = LoadPicture(L"frame_background.bmp");
    SetButtonLook(m_btnClose, LoadPicture(L"close_up.bmp"), LoadPicture(L"close_up_gr.bmp"));
    SetButtonLook(m_btnMaximise, ResourceBitmap(IDB_MAXIMISE), ResourceBitmap(IDB_MAXIMISE_POINTED));
    SetButtonLook(m_btnMinimise, LoadPicture(L"min_up.bmp"), LoadPicture(L"min_up_gr.bmp"));
    m_captionFont.CreateFont(13, 0, 0, 0, 400, FALSE, FALSE, FALSE, 1, 0, 0, 2, 0, L"宋体");

    if (m_browser.Create(CIEControlDlg::IDD, this))
        m_browser.ShowWindow(SW_SHOW);
    return TRUE;
}

void CXWSJDlg::OnDestroy()
{
    // The pictures and the font go with the window, not only with the object.
    FreePictures();
    CResizableDlg::OnDestroy();
}

void CXWSJDlg::ShowNews(int nNewsId)
{
    CString strUrl = GetStockWebAddr(L"XWSJ");
    if (strUrl.IsEmpty())
        return; // no page is configured: a bare query would open nothing useful
    if (nNewsId != -1)
        strUrl.AppendFormat(L"?NewsId=%d", nNewsId);
    m_browser.Navigate(strUrl);
}

void CXWSJDlg::ShowInfoMine(const char* szCode, int nNewsId)
{
    const CString strBase = GetStockWebAddr(L"XXDL");
    if (strBase.IsEmpty() || !szCode)
        return;
    // The GBK code is widened before it is escaped. It never serves as a format string, so percent
    // signs from the escaping survive the AppendFormat below. Unlike in ShowNews, an id of -1 is
    // sent as it stands.
    CString strUrl = strBase + L"?StockNo=" + UrlEncode(CString(plat::GbkToWide(szCode)));
    strUrl.AppendFormat(L"&Id=%d", nNewsId);
    m_browser.Navigate(strUrl);
}

void CXWSJDlg::SetTitle(CString strTitle)
{
    SetWindowText(strTitle);
    m_strCaption = strTitle;
    // m_rcCaption stays empty until OnPaint has first drawn the caption; till then the whole
    // window is repainted.
    if (!m_rcCaption.IsRectEmpty())
        InvalidateRect(&m_rcCaption);
    else
        Invalidate();
}

void CXWSJDlg::OnCancel()
{
    // The base OnCancel is not called, so the dialog does not end itself. SendMessage returns only
    // after the owner has handled the request, and the window may be gone by then, so nothing that
    // uses it may follow.
    if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
        m_pOwner->SendMessage(WM_NEWSDLG_CLOSE, 0, 0);
}

void CXWSJDlg::OnSize(UINT nType, int cx, int cy)
{
    CResizableDlg::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the dialog is being created, before OnInitDialog has made the
    // browser.
    if (!::IsWindow(m_browser.GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    // Leaves 3 pixels at each side, and in height 25 for the caption and 10 for the bottom strip.
    // A client area of 400 by 300 gives a browser of 394 by 265 at (3, 25).
    m_browser.SetWindowPos(nullptr, rc.left + 3, kCaptionHeight, rc.right - rc.left - 6, rc.bottom - 35,
                           SWP_NOZORDER | SWP_NOACTIVATE);
}

void CXWSJDlg::OnPaint()
{
    CPaintDC dc(this);
    // The paint DC is made before this test because it validates the window; without it WM_PAINT
    // would keep coming.
    if (!m_hCaption || !m_hFrame)
        return;
    CRect rc;
    GetClientRect(&rc);
    m_rcCaption = CRect(rc.left, rc.top, rc.right, kCaptionHeight);
    dc.FillSolidRect(&m_rcCaption, 0x000000);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    // Scales a whole bitmap into the given rectangle. The old bitmap is selected back because GDI
    // cannot delete one that a DC still holds.
    const auto stretch = [&](HBITMAP hBitmap, int x, int y, int w, int h) {
        BITMAP bm{};
        if (!::GetObject(hBitmap, sizeof bm, &bm))
            return;
        const HGDIOBJ hOld = ::SelectObject(mem.m_hDC, hBitmap);
        dc.StretchBlt(x, y, w, h, &mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        ::SelectObject(mem.m_hDC, hOld);
    };
    stretch(m_hCaption, 0, 0, rc.Width(), kCaptionHeight);
    // The side strips run past the client area and are clipped; the bottom strip is drawn last,
    // over their lower ends.
    stretch(m_hFrame, 0, kCaptionHeight, 3, rc.Height());
    stretch(m_hFrame, rc.right - 3, kCaptionHeight, 3, rc.Height());
    stretch(m_hFrame, 0, rc.bottom - 10, rc.Width(), 10);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0xFFFFFF);
    CFont* pOld = dc.SelectObject(&m_captionFont);
    dc.TextOut(5, 6, m_strCaption);
    dc.SelectObject(pOld);
}

LRESULT CXWSJDlg::OnNcHitTestMsg(WPARAM /*wParam*/, LPARAM lParam)
{
    // Screen coordinates are signed: left of the primary monitor a low word of 0xFFF6 means -10,
    // not 65526.
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CPoint ptClient = pt;
    ScreenToClient(&ptClient);
    CRect rcClient;
    GetClientRect(&rcClient);
    const CRect rcCaption(rcClient.left, rcClient.top, rcClient.right, kCaptionHeight);
    const int x = pt.x, y = pt.y, L = rcWindow.left, T = rcWindow.top, R = rcWindow.right, B = rcWindow.bottom;
    if (rcCaption.PtInRect(ptClient))
        return HTCAPTION;
    // Corners are tested before edges because the areas overlap: a point 2 pixels from the left
    // edge and 5 from the bottom is HTBOTTOMLEFT, though it would also pass as HTLEFT.
    if (x <= L + 10 && y <= T + 10)
        return HTTOPLEFT;
    if (x >= R - 10 && y <= T + 10)
        return HTTOPRIGHT;
    if (x <= L + 10 && y >= B - 10)
        return HTBOTTOMLEFT;
    if (x >= R - 10 && y >= B - 10)
        return HTBOTTOMRIGHT;
    if (x <= L + 3)
        return HTLEFT;
    if (x >= R - 3)
        return HTRIGHT;
    if (y <= T + 3)
        return HTTOP;
    if (y >= B - 10)
        return HTBOTTOM;
    return Default();
}

BOOL CXWSJDlg::OnSetCursor(CWnd* /*pWnd*/, UINT nHitTest, UINT /*message*/)
{
    LPCWSTR szCursor = IDC_ARROW;
    switch (nHitTest) {
    case HTLEFT:
    case HTRIGHT: szCursor = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: szCursor = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: szCursor = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: szCursor = IDC_SIZENESW; break;
    default: break;
    }
    ::SetCursor(::LoadCursor(nullptr, szCursor));
    return TRUE;
}

LRESULT CXWSJDlg::OnNcLButtonDownMsg(WPARAM wParam, LPARAM lParam)
{
    const auto nHit = static_cast<UINT>(wParam);
    UINT nCommand = 0;
    // The small number added to SC_MOVE or SC_SIZE tells the system what the mouse has hold of.
    // HTBOTTOMRIGHT is 17, so index 7 gives SC_SIZE + 8. Other hits start nothing.
    if (nHit == HTCAPTION)
        nCommand = SC_MOVE + 2;
    else if (nHit >= HTLEFT && nHit <= HTBOTTOMRIGHT) {
        // The sizing edge codes in the order of the hit codes 10..17.
        static const UINT kSides[] = {1, 2, 3, 4, 5, 6, 7, 8};
        nCommand = SC_SIZE + kSides[nHit - HTLEFT];
    }
    if (nCommand)
        SendMessage(WM_SYSCOMMAND, nCommand, lParam);
    return 0;
}

LRESULT CXWSJDlg::OnGetMinMaxInfoMsg(WPARAM wParam, LPARAM lParam)
{
    if (auto* pInfo = reinterpret_cast<MINMAXINFO*>(lParam)) {
        pInfo->ptMinTrackSize.x = 300;
        pInfo->ptMinTrackSize.y = 200;
    }
    (void)wParam;
    return Default();
}

// The default handling of WM_CLOSE in a dialog leads to OnCancel, which asks the owner.
void CXWSJDlg::OnCloseButton() { SendMessage(WM_CLOSE); }

void CXWSJDlg::OnMinimiseButton() { SendMessage(WM_SYSCOMMAND, SC_MINIMIZE); }

void CXWSJDlg::OnMaximiseButton()
{
    if (!m_bMaximised) {
        // The flag changes only after the command, so handlers that run during SendMessage still
        // see the old m_bMaximised.
        SetButtonLook(m_btnMaximise, ResourceBitmap(IDB_RESTORE), ResourceBitmap(IDB_RESTORE_POINTED));
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
        m_bMaximised = true;
    } else {
        SetButtonLook(m_btnMaximise, ResourceBitmap(IDB_MAXIMISE), ResourceBitmap(IDB_MAXIMISE_POINTED));
        SendMessage(WM_SYSCOMMAND, SC_RESTORE);
        m_bMaximised = false;
    }
}
