// The grid's construction, window, font, system colours and notifications.
#include "controls/GridCtrl.h"

#include "controls/InPlaceEdit.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

namespace {

constexpr LPCWSTR kGridClass = L"MFCGridCtrl";

void RegisterGridClass()
{
    WNDCLASS wc{};
    // Each grid's constructor comes here, so the class is usually registered already from the
    // second grid on.
    if (::GetClassInfo(nullptr, kGridClass, &wc))
        return;
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and OnLButtonDblClk would not
    // run. The two redraw styles repaint the whole window when its size changes.
    wc.style = CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    // A class brush may be a system colour index plus 1 in place of a brush handle.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kGridClass;
    if (!::RegisterClass(&wc))
        TRACE(L"CGridCtrl: the window class %s cannot be registered\n", kGridClass);
}

// "WheelScrollLines" under "Control Panel\Desktop": 3 when it cannot be read; -1 pages.
int ReadWheelScrollLines()
{
    int nLines = 3;
    HKEY hKey = nullptr;
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return nLines;
    TCHAR szData[128] = {};
    DWORD dwType = 0;
    DWORD dwSize = sizeof(szData) - sizeof(TCHAR); // the text stays terminated
    // The value is text. "4294967295" is read as the largest 32-bit number and becomes -1 in the
    // cast; text without a leading number gives 0.
    if (::RegQueryValueEx(hKey, L"WheelScrollLines", nullptr, &dwType, reinterpret_cast<LPBYTE>(szData), &dwSize) ==
        ERROR_SUCCESS)
        nLines = static_cast<int>(std::wcstoul(szData, nullptr, 10));
    ::RegCloseKey(hKey);
    return nLines;
}

// The system's message font; the record is shorter before system version 6.
LOGFONT MessageFont()
{
    OSVERSIONINFO version{};
    version.dwOSVersionInfoSize = sizeof(version);
    const BOOL bKnown = ::GetVersionEx(&version);
    NONCLIENTMETRICS ncm{};
    // Older systems refuse a record size they do not know, so the size stops short of
    // iPaddedBorderWidth there, and also when the version cannot be read.
    ncm.cbSize = (bKnown && version.dwMajorVersion >= 6) ? sizeof(ncm) : offsetof(NONCLIENTMETRICS, iPaddedBorderWidth);
    if (::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0))
        return ncm.lfMessageFont;
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    return lf;
}

} // namespace

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChange)
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSize)
    ON_WM_SIZE()
    ON_MESSAGE(WM_VSCROLL, OnVScroll)
    ON_MESSAGE(WM_HSCROLL, OnHScroll)
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
    ON_NOTIFY(LVN_ENDLABELEDITW, IDC_INPLACE_EDIT, OnCellEditDone)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl()
{
    RegisterGridClass();
    if (!plat::OleInitializedOnThread()) {
        // A successful call has to be balanced by OleUninitialize on the same thread. The flag
        // makes the destructor do so only when this grid made the call.
        if (FAILED(::OleInitialize(nullptr)))
            ::MessageBox(nullptr, L"OLE initialization failed. Make sure that the OLE libraries are the correct version",
                         nullptr, MB_OK);
        else
            m_bMustUninitOLE = TRUE;
    }
    // Must come first: the defaults below are taken from these members, and OnSysColorChange later
    // compares against them to see which colours still follow the system.
    ReadSystemColours();
    m_crTextColour = m_crWindowText;
    m_crTextBkColour = m_crWindowColour;
    m_crBkColour = m_crShadow;
    m_crHighlightColour = ::GetSysColor(COLOR_HIGHLIGHT);
    m_crFixedBkColour = m_cr3DFace;
    m_nWheelLines = ReadWheelScrollLines();
    m_Logfont = MessageFont();
    m_SelectedCellMap.reserve(2048);
    m_PrevSelectedCellMap.reserve(2048);
}

CGridCtrl::~CGridCtrl()
{
    DeleteAllItems();
    // Destroyed here, while the object is still a CGridCtrl, so the messages this sends still find
    // its handlers and members.
    if (m_hWnd)
        DestroyWindow();
    m_Font.DeleteObject();
    if (m_bMustUninitOLE)
        ::OleUninitialize();
}

void CGridCtrl::ReadSystemColours()
{
    m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_crWindowColour = ::GetSysColor(COLOR_WINDOW);
    m_cr3DFace = ::GetSysColor(COLOR_BTNFACE);
    m_crShadow = ::GetSysColor(COLOR_BTNSHADOW);
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd)
{
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | WS_TABSTOP;
    if (!CWnd::Create(kGridClass, nullptr, dwStyle, rect, pParentWnd, IDC_GRIDCTRL))
        return FALSE;
    // The font has to be applied before the sizes are assigned: WM_SETFONT leads through OnSetFont
    // to ApplyFont, which works out the default cell height and width used below.
    PreSubclassWindow();
    if (!m_DropTarget.m_bRegistered)
        m_DropTarget.Register(this);
    m_arRowHeights.assign(static_cast<std::size_t>(m_nRows), static_cast<UINT>(m_nDefCellHeight));
    m_arColWidths.assign(static_cast<std::size_t>(m_nCols), static_cast<UINT>(m_nDefCellWidth));
    ::InitializeFlatSB(m_hWnd);
    // The ranges are sums of row heights and column widths, so both arrays must be filled by now.
    RecalcScrollRanges();
    return TRUE;
}

void CGridCtrl::PreSubclassWindow()
{
    CFont font;
    font.CreateFontIndirect(&m_Logfont);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), FALSE);
    // The temporary font can go at once, because OnSetFont reads its description and ApplyFont
    // makes the grid's own font from that.
    font.DeleteObject();
    RecalcScrollRanges();
}

LRESULT CGridCtrl::OnSetFont(WPARAM wParam, LPARAM)
{
    const LRESULT result = Default();
    LOGFONT lf{};
    // A null or invalid handle yields no description, and the grid then keeps the font it has.
    if (!::GetObject(reinterpret_cast<HGDIOBJ>(wParam), sizeof(lf), &lf))
        return result;
    ApplyFont(lf);
    return result;
}

void CGridCtrl::ApplyFont(const LOGFONT& lf)
{
    m_Logfont = lf;
    // Cells not made yet take the font when they are made.
    for (const GridRow& row : m_RowData)
        for (const cell_slot_t& slot : row)
            if (CGridCell* pCell = slot.Cell())
                pCell->m_lfFont = m_Logfont;
    // The old font must be deleted first, as a CFont holds one handle at a time.
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(&m_Logfont);

    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(&m_Font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The margin is the width of a blank in the new font, and both default sizes below build on
    // it.
    m_nMargin = dc.GetTextExtent(L" ", 1).cx;
    dc.SelectObject(pOldFont);
    // With a text height of 16, no external leading, a margin of 4 and an average character width
    // of 7, the defaults are 16 + 0 + 8 = 24 high and 12 * 7 + 8 = 92 wide. Rows and columns that
    // exist keep their sizes.
    m_nDefCellHeight = tm.tmHeight + tm.tmExternalLeading + 2 * m_nMargin;
    m_nDefCellWidth = 12 * tm.tmAveCharWidth + 2 * m_nMargin;
    if (::IsWindow(m_hWnd))
        Invalidate();
}

LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(static_cast<HFONT>(m_Font)); }

LRESULT CGridCtrl::OnSysColorChange(WPARAM, LPARAM)
{
    Default();
    // A colour that still is the system colour it was taken from follows the system.
    if (m_crTextColour == m_crWindowText)
        m_crTextColour = ::GetSysColor(COLOR_WINDOWTEXT);
    if (m_crTextBkColour == m_crWindowColour)
        m_crTextBkColour = ::GetSysColor(COLOR_WINDOW);
    if (m_crBkColour == m_crShadow)
        m_crBkColour = ::GetSysColor(COLOR_BTNSHADOW);
    if (m_crFixedBkColour == m_cr3DFace)
        m_crFixedBkColour = ::GetSysColor(COLOR_BTNFACE);
    // The stored system colours are renewed last. Done earlier, the comparisons above would see
    // the new values, and a colour that had followed the system would no longer match.
    ReadSystemColours();
    return 0;
}

LRESULT CGridCtrl::NotifyOwner(int nRow, int nCol, UINT nCode)
{
    // Cells can be changed before the window exists or while it goes away; no one is told then,
    // and the answer is 0.
    if (!::IsWindow(m_hWnd))
        return 0;
    CWnd* pOwner = GetOwner();
    if (!pOwner || !::IsWindow(pOwner->m_hWnd))
        return 0;
    gridnotify_t notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = nCode;
    notify.iRow = nRow;
    notify.iColumn = nCol;
    // SendMessage returns after the owner has handled the notification, so the record can live on
    // the stack. The owner must not keep its address, and its handler may change the grid before
    // the caller goes on.
    return pOwner->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}
