/*
 * Runs the main dialog, which fills its client area with the active panel and owns two pop-ups,
 * the rankings dialog and the news window. While its window lives it is registered with the data
 * source: packets are marshalled to the window, sorted by type, and the day's news and three index
 * quotes are passed on to the "MAIN" module. The dialog object and its window have separate lives,
 * so one object can receive several windows in turn and resets its data for each. Host objects
 * must be set before the window is created. A pop-up that asks to be closed is parked and deleted
 * by a posted message.
 */
#include "core/TrellisDlg.h"

#include "core/AboutDlg.h"
#include "core/Item.h"
#include "core/ModuleMessages.h"
#include "core/Panel.h"
#include "core/QuoteMarshal.h"
#include "core/QuotePacket.h"
#include "core/StockTime.h"
#include "core/TrellisApp.h"
#include "core/ViewChange.h"
#include "core/ViewIds.h"
#include "core/ViewMessages.h"
#include "core/ViewRecords.h"
#include "outside/quickpick/Quickpick.h"

#include <cstring>

namespace {

// The one main dialog; set by GetMainDlg, cleared by DeleteMainDlg.
CtrellisDlg* g_pMainDlg = nullptr;

// Posted to the main dialog to delete the pop-ups retired by their own close requests.
constexpr UINT WM_DELETE_RETIRED_POPUPS = WM_APP + 0x100;

constexpr int kNewsWidth = 800;
constexpr int kNewsHeight = 555;

// The reference indices whose quotes go to the host, in the order of m_vecIndexQuotes.
const stockkey_t kIndexKeys[] = {
    MakeStockKey(MARKET_SHSE, "000001"),
    MakeStockKey(MARKET_SZSE, "399001"),
    MakeStockKey(MARKET_SHSE, "000300"),
};

int SendToMain(UINT nMsgId, void* pPayload, int nLength)
{
    // Goes through the module object because the dialog keeps no module manager of its own.
    return GetTrellisApp()->SendToModule(MODULE_MAIN, nMsgId, pPayload, nLength);
}

} // namespace

CtrellisDlg* GetMainDlg()
{
    if (!g_pMainDlg)
        g_pMainDlg = new CtrellisDlg();
    return g_pMainDlg;
}

CtrellisDlg* GetExistingMainDlg()
{
    // The object alone is not enough: before Create, or after its window was destroyed with the
    // parent, it exists without a window and counts as absent.
    return g_pMainDlg && ::IsWindow(g_pMainDlg->GetSafeHwnd()) ? g_pMainDlg : nullptr;
}

void DeleteMainDlg()
{
    CtrellisDlg* pDlg = g_pMainDlg;
    if (!pDlg)
        return;
    // Cleared before the window is destroyed, so that code running during the destruction gets no
    // dialog from GetExistingMainDlg instead of one half taken down.
    g_pMainDlg = nullptr;
    if (::IsWindow(pDlg->GetSafeHwnd()))
        pDlg->DestroyWindow();
    // CDialog does not delete itself when its window goes, so the object is freed here in either
    // case.
    delete pDlg;
}

void ShowViewInMain(viewcmd_t* pCmd)
{
    if (CtrellisDlg* pDlg = GetExistingMainDlg())
        pDlg->m_PanelMag.ShowView(pCmd);
}

int SynthSortCodeToCategory(const char* szCode)
{
    // Codes are compared whole, so "8" or "81" matches nothing and gives -1. Two codes may share a
    // category, as "813" and "815" do with 520520.
    static const struct {
        const char* szCode;
        int nCategory;
    } kCategories[] = {
        {"82", 120002},  {"83", 110003},  {"84", 120003},  {"85", 110001},  {"86", 120001},  {"89", 110004},
        {"810", 520551}, {"812", 520536}, {"813", 520520}, {"814", 520535}, {"815", 520520},
    };
    if (!szCode)
        return -1;
    for (const auto& c : kCategories)
        if (std::strcmp(szCode, c.szCode) == 0)
            return c.nCategory;
    return -1;
}

BEGIN_MESSAGE_MAP(CtrellisDlg, CDialog)
    ON_MESSAGE(WM_QUOTE_DATA, OnQuoteDataMsg)
    ON_MESSAGE(WM_RELAYOUT_PANEL, OnRelayoutPanel)
    ON_MESSAGE(WM_CHILDDLG_CLOSE, OnChildDlgClose)
    ON_MESSAGE(WM_NEWSDLG_CLOSE, OnNewsDlgClose)
    ON_MESSAGE(WM_DELETE_RETIRED_POPUPS, OnDeleteRetired)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_MAIN_MENU_BUTTON, OnMenuButton)
    ON_COMMAND(ID_MAIN_RANKLIST, OnRankList)
    ON_COMMAND(ID_MAIN_SH_INDEX, OnShIndex)
    ON_COMMAND(ID_MAIN_SZ_INDEX, OnSzIndex)
    ON_COMMAND(ID_MAIN_PLATE, OnPlate)
    ON_COMMAND(ID_MAIN_STOCK, OnStock)
    ON_COMMAND(ID_MAIN_MULTI_REALTIME, OnMultiRealtime)
    ON_COMMAND(ID_MAIN_MULTI_KLINE, OnMultiKLine)
    ON_COMMAND(ID_MAIN_SYNTH_SORT, OnSynthSort)
END_MESSAGE_MAP()

CtrellisDlg::CtrellisDlg() : CDialog(IDD, nullptr) {}

CtrellisDlg::~CtrellisDlg()
{
    // A dialog deleted without its window's destruction still closes what it owns.
    m_SortDlg.Close();
    m_NewsDlg.Close();
    m_vecRetired.clear();
}

void CtrellisDlg::SetHostObjects(IModuleMgr* pModuleMgr, ICategoryMgr* pCategoryMgr, IDataRequest* pDataRequest)
{
    // Call this before Create: OnInitDialog registers with the data source stored here, and
    // without one the dialog neither receives news nor asks for index quotes.
    m_PanelMag.SetHostObjects(pModuleMgr, pCategoryMgr, pDataRequest);
    m_pCategoryMgr = pCategoryMgr;
    m_pDataRequest = pDataRequest;
}

BOOL CtrellisDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A dialog object whose window went with its parent is given a new window by the next 4108:
    // what it kept belongs to the old one.
    m_arrNews.SetSize(0);
    m_bNewsReceived = 0;
    m_vecIndexQuotes.clear();
    CString strAbout;
    if ((GetStyle() & WS_SYSMENU) && strAbout.LoadString(IDS_ABOUTBOX)) {
        if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAbout);
        }
    }
    // LoadIcon returns a shared icon, so it needs no DestroyIcon; OnPaint and OnQueryDragIcon use
    // the same handle.
    m_hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    if (m_pDataRequest) {
        // Registered before anything is requested, so that an early answer finds its receiver.
        // OnDestroy takes the registration back.
        m_pDataRequest->AddCallBack(this);
        m_pDataRequest->RequestNewsIndex(nullptr, GetTodayMidnight());
        // The records start zeroed apart from market and code. Those two fields serve as the list
        // of wanted keys, both for subscribing and for matching incoming quotes.
        m_vecIndexQuotes.assign(std::size(kIndexKeys), report_t{});
        for (std::size_t i = 0; i < std::size(kIndexKeys); ++i) {
            m_vecIndexQuotes[i].m_dwMarket = kIndexKeys[i].m_dwMarket;
            std::memcpy(m_vecIndexQuotes[i].m_szCode, kIndexKeys[i].m_szCode, sizeof m_vecIndexQuotes[i].m_szCode);
        }
        SubscribeIndexQuotes();
        // The subscription just made is repeated on each tick through OnTimer.
        SetTimer(IDT_INDEX_QUOTES, INDEX_QUOTES_PERIOD_MS);
    }

    // Repeated for each new window, so that a reused dialog object binds its panels to the current
    // one.
    m_PanelMag.SetParentWnd(this);
    m_PanelMag.m_pDataRequest = m_pDataRequest;
    m_PanelMag.m_pCategoryMgr = m_pCategoryMgr;
    if (CWnd* pButton = GetDlgItem(IDC_MAIN_MENU_BUTTON))
        pButton->ShowWindow(SW_HIDE);
    // FALSE tells the dialog manager not to put the keyboard focus on the first control.
    return FALSE;
}

// The dialog never ends itself: OK and Cancel do nothing.
void CtrellisDlg::OnOK() {}
void CtrellisDlg::OnCancel() {}

BOOL CtrellisDlg::PreTranslateMessage(MSG* pMsg)
{
    // Keys go to the views untranslated, never to the dialog's keyboard navigation.
    if (pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR))
        return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CtrellisDlg::SubscribeIndexQuotes()
{
    // The list is empty when the window was initialised without a data source.
    if (!m_pDataRequest || m_vecIndexQuotes.empty())
        return;
    std::vector<stockkey_t> keys;
    for (const report_t& quote : m_vecIndexQuotes) {
        stockkey_t key{};
        key.m_dwMarket = quote.m_dwMarket;
        CopyRecordText(key.m_szCode, quote.m_szCode);
        keys.push_back(key);
    }
    // The key array is local, so the pointer passed here is valid only until this function
    // returns.
    m_pDataRequest->Subscribe(keys.data(), static_cast<int>(keys.size()), SUBSCRIBE_BEGIN);
}

void CtrellisDlg::OnQuoteData(void* pPacket)
{
    // The packet is not read here but handed over to the window, and OnQuoteDataMsg does the work.
    // Without a window it is dropped.
    if (m_hWnd)
        MarshalQuotePacket(m_hWnd, pPacket);
}

LRESULT CtrellisDlg::OnQuoteDataMsg(WPARAM, LPARAM lParam)
{
    const auto* pPacket = reinterpret_cast<const quote_packet_t*>(lParam);
    if (!pPacket)
        return 0;
    // Other packet types are ignored without an answer.
    if (pPacket->m_nType == PK_NEWS_INDEX)
        ReceiveNews(pPacket);
    else if (pPacket->m_nType == PK_REPORT)
        ReceiveIndexQuotes(pPacket);
    return 0;
}

void CtrellisDlg::ReceiveNews(const quote_packet_t* pPacket)
{
    // The news of the day is taken once per dialog.
    if (m_bNewsReceived)
        return;
    TRACE(L"trellisdlg recv dataNews: nCount=%d\n", pPacket->m_nCount);
    const time_t tToday = GetTodayMidnight();
    bool bStored = false;
    // Taken by value because m_date is filled in below while the packet itself is read-only.
    for (newsindex_t news : GetPacketRecords<newsindex_t>(pPacket)) {
        // The comparison excludes midnight itself: an item stamped exactly at the start of the day
        // is skipped, one a second later is kept.
        if (news.m_szCode[0] != 0 || news.m_time <= tToday)
            continue; // a stock's news, or an older day's
        const time_t t = news.m_time;
        news.m_date = static_cast<DWORD>(ToStockTimeDay(&t));
        m_arrNews.InsertDataSort(news);
        bStored = true;
    }
    // A packet without a usable item leaves the flag unset, so a later one can still deliver the
    // news.
    if (!bStored)
        return;
    // Set before the message goes out, so that news arriving while "MAIN" handles it is not stored
    // a second time.
    m_bNewsReceived = 1;
    // The cast matters: the payload travels as void*, and the address of the ITrellis base may
    // differ from that of the dialog. The receiver has to cast back to ITrellis*.
    SendToMain(WM_MODULE_NEWS_ARRIVED, static_cast<ITrellis*>(this), static_cast<int>(sizeof(ITrellis*)));
}

void CtrellisDlg::ReceiveIndexQuotes(const quote_packet_t* pPacket)
{
    bool bChanged = false;
    for (const report_t& quote : GetPacketRecords<report_t>(pPacket)) {
        // One byte longer than the field and zeroed, so a code that uses the whole field still
        // ends in a terminator.
        char szCode[sizeof quote.m_szCode + 1] = {};
        std::memcpy(szCode, quote.m_szCode, sizeof quote.m_szCode);
        for (report_t& stored : m_vecIndexQuotes) {
            stockkey_t key{};
            key.m_dwMarket = stored.m_dwMarket;
            CopyRecordText(key.m_szCode, stored.m_szCode);
            // Market and code both go into the comparison, since the same digits can be listed on
            // more than one market.
            if (IsSameStock(quote.m_dwMarket, szCode, key)) {
                // The record is replaced in place, so the order of kIndexKeys is kept, which a
                // receiver needs to tell the quotes apart.
                stored = quote;
                bChanged = true;
            }
        }
    }
    // The three quotes go as a plain array of report_t.
    if (bChanged)
        SendToMain(WM_MODULE_INDEX_QUOTES, m_vecIndexQuotes.data(),
                   static_cast<int>(m_vecIndexQuotes.size() * sizeof(report_t)));
}

void CtrellisDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == IDT_INDEX_QUOTES)
        SubscribeIndexQuotes();
    else
        CDialog::OnTimer(nIDEvent);
}

void CtrellisDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before there is a panel; LayoutActivePanel then does nothing.
    LayoutActivePanel();
}

LRESULT CtrellisDlg::OnRelayoutPanel(WPARAM, LPARAM)
{
    LayoutActivePanel();
    return 0;
}

void CtrellisDlg::LayoutActivePanel()
{
    CPanel* pPanel = m_PanelMag.GetActivePanel();
    if (!pPanel || !pPanel->m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Also makes the panel visible if it was hidden; its place in the window order stays as it is.
    pPanel->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
}

// TRUE reports the background as erased, which avoids flicker under the panel that covers the
// client area.
BOOL CtrellisDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CtrellisDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of the command internally, so they are masked off.
    // IDM_ABOUTBOX must itself have them zero, or the comparison could not succeed.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CtrellisDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    // Minimised, the dialog shows its icon in the middle of its client area.
    PaintIconCentred(m_hIcon);
}

HCURSOR CtrellisDlg::OnQueryDragIcon() { return m_hIcon; }

void CtrellisDlg::OnDestroy()
{
    // Unregistered first, so that the data source no longer calls a dialog being taken apart.
    // Pop-ups and panels are closed next, while this window still exists.
    if (m_pDataRequest)
        m_pDataRequest->RemoveCallBack(this);
    m_SortDlg.Close();
    // Opening the news window switched Quickpick off, so it is switched on again only if that
    // window was open.
    if (m_NewsDlg.Exists()) {
        m_NewsDlg.Close();
        EnableQuickpick(1);
    }
    // The posted deletion message is lost with the window, so pop-ups still waiting for it are
    // deleted here.
    m_vecRetired.clear();
    m_PanelMag.CloseAll();
    CDialog::OnDestroy();
}

// The view menu ----------------------------------------------------------------------------------

void CtrellisDlg::OnMenuButton()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_MAIN_MENU))
        return;
    CMenu* pPopup = menu.GetSubMenu(1);
    CWnd* pButton = GetDlgItem(IDC_MAIN_MENU_BUTTON);
    if (!pPopup || !pButton)
        return;
    CRect rc;
    pButton->GetWindowRect(&rc);
    // The call returns when the menu closes, so the local menu object lives long enough. A chosen
    // item reaches the ON_COMMAND handlers because this dialog is the owner.
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, rc.left, rc.bottom, this);
}

void CtrellisDlg::ShowMenuView(int nViewId, const stockkey_t* pKey)
{
    // Zeroed, so without a key the command keeps kind 0 and an empty code and names no stock.
    viewcmd_t cmd{};
    cmd.nViewId = nViewId;
    if (pKey) {
        cmd.nKind = 1;
        cmd.dwMarket = pKey->m_dwMarket;
        CopyRecordText(cmd.szCode, pKey->m_szCode);
    }
    m_PanelMag.ShowView(&cmd);
}

void CtrellisDlg::OnRankList() { ShowMenuView(VIEW_RANKLIST); }
void CtrellisDlg::OnShIndex() { ShowMenuView(VIEW_INDEX, GetShIndexKey()); }
void CtrellisDlg::OnSzIndex() { ShowMenuView(VIEW_INDEX, GetSzIndexKey()); }
void CtrellisDlg::OnPlate() { ShowMenuView(3020); }
void CtrellisDlg::OnStock() { ShowMenuView(VIEW_STOCK); }
void CtrellisDlg::OnMultiRealtime() { ShowMenuView(3051); }
void CtrellisDlg::OnMultiKLine() { ShowMenuView(3052); }
void CtrellisDlg::OnSynthSort() { ShowSynthSortDlg(110001); }

// List mode, colours --------------------------------------------------------------------------

void CtrellisDlg::ToggleListMode()
{
    CPanel* pPanel = m_PanelMag.GetActivePanel();
    if (!pPanel)
        return;
    const int nViewId = pPanel->m_nViewId;
    // A list already on screen just flips its mode: view 3033 in mode 0 goes to 1, and any other
    // mode goes back to 0. From a different view, such as 3051, the ranking list is opened first
    // and then put into mode 1.
    if ((nViewId >= 3031 && nViewId <= 3035) || nViewId == VIEW_RANKLIST) {
        pPanel->SetMode(pPanel->m_nMode == 0 ? 1 : 0);
        return;
    }
    ShowMenuView(VIEW_RANKLIST);
    // Only a list that is now shown takes the mode: when the list cannot be shown, the panel
    // still active keeps its own.
    CPanel* pList = m_PanelMag.GetActivePanel();
    if (pList && pList != pPanel)
        pList->SetMode(1);
}

void CtrellisDlg::RedrawAfterColorChange()
{
    if (CPanel* pPanel = m_PanelMag.GetActivePanel())
        pPanel->RedrawAll();
    // The rankings list sits in its own pop-up, which the redraw of the active panel does not
    // cover.
    if (m_SortDlg.Exists())
        if (CItem* pItem = m_SortDlg.Api()->GetSortItem(); pItem && pItem->m_hWnd) {
            pItem->Invalidate();
            pItem->UpdateWindow();
        }
}

// Pop-ups ----------------------------------------------------------------------------------------

void CtrellisDlg::ShowSynthSortDlg(int nCategory)
{
    if (m_SortDlg.Exists()) {
        ISynthSortDlg* pSort = m_SortDlg.Api();
        // The dialog, its list and the dialog's window are all told of the new category before
        // Reload, so that the list does not load the old one again.
        pSort->SetSortCategory(nCategory);
        if (CItem* pItem = pSort->GetSortItem()) {
            pSort->SetSortItemCategory(nCategory);
            m_SortDlg.Dlg()->SendMessage(WM_SORTDLG_SETCATEGORY, static_cast<WPARAM>(nCategory), 0);
            pItem->Reload();
        }
        // Asked for again, the open dialog comes to the front with the keyboard.
        CDialog* pDlg = m_SortDlg.Dlg();
        pDlg->ShowWindow(pDlg->IsIconic() ? SW_RESTORE : SW_SHOW);
    } else {
        if (!m_SortDlg.Make(SYNTH_SORT_DLG_CLASS))
            return;
        ISynthSortDlg* pSort = m_SortDlg.Api();
        // Sources and category are in place before Create, so the dialog's initialisation can
        // already use them.
        pSort->SetSortSources(m_pCategoryMgr, m_pDataRequest);
        pSort->SetSortCategory(nCategory);
        CDialog* pDlg = m_SortDlg.Dlg();
        if (!pDlg->Create(IDD_SYNTHESIS_SORT, this)) {
            TRACE(L"trellisdlg: the rankings dialog could not be created\n");
            // Drops the object without a window, so the next request starts from a fresh one.
            m_SortDlg.Close();
            return;
        }
        pSort->SetSortOwner(this);
        pDlg->CenterWindow();
        pDlg->ShowWindow(SW_SHOW);
    }
    // Sent for a new dialog and for a reused one; the failure paths return before it.
    NotifyViewChanged(nullptr, VIEW_SYNTH_SORT);
}

void CtrellisDlg::ShowNewsStationWnd()
{
    if (!m_NewsDlg.Exists()) {
        if (!m_NewsDlg.Make(NEWS_STATION_DLG_CLASS))
            return;
        m_NewsDlg.Api()->SetNewsOwner(this);
        CDialog* pDlg = m_NewsDlg.Dlg();
        if (!pDlg->Create(IDD_XWSJ, this)) {
            TRACE(L"trellisdlg: the news window could not be created\n");
            m_NewsDlg.Close();
            return;
        }
        pDlg->ModifyStyle(WS_CAPTION, 0);
        // SWP_NOMOVE makes the two zero coordinates meaningless. The size has to be set before
        // CenterWindow, which works out the position from it.
        pDlg->SetWindowPos(nullptr, 0, 0, kNewsWidth, kNewsHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pDlg->CenterWindow();
        pDlg->ShowWindow(SW_SHOW);
    } else {
        // Raised through its own window: a window found by its title could be another program's.
        CDialog* pDlg = m_NewsDlg.Dlg();
        // Making the window topmost for a moment lifts it above other programs' windows; the last
        // call of this branch removes that state so that it does not stay there.
        pDlg->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // The show command follows the current state, because SW_SHOWNORMAL would shrink a
        // maximised window.
        if (pDlg->IsZoomed())
            pDlg->ShowWindow(SW_SHOWMAXIMIZED);
        else if (pDlg->IsIconic())
            pDlg->ShowWindow(SW_RESTORE);
        else
            pDlg->ShowWindow(SW_SHOWNORMAL);
        pDlg->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    // Reached only with the news window open. OnNewsDlgClose and OnDestroy hold the matching
    // EnableQuickpick(1), and a new way of closing the window needs it too.
    EnableQuickpick(0);
}

void CtrellisDlg::ShowNewsStation(int nNewsId)
{
    ShowNewsStationWnd();
    // Tested again because opening may have failed.
    if (m_NewsDlg.Exists())
        m_NewsDlg.Api()->ShowNews(nNewsId);
}

void CtrellisDlg::SetNewsStationTitle(CString strTitle)
{
    // A title given while the window is closed is dropped, not kept for the next opening.
    if (!m_NewsDlg.Exists())
        return;
    m_strNewsTitle = strTitle;
    m_NewsDlg.Api()->SetTitle(strTitle);
}

// A pop-up asks for its close from inside its own handler: its window goes now, the object once
// that handler has returned.
void CtrellisDlg::RetirePopup(std::unique_ptr<CDialog> pDlg)
{
    if (!pDlg)
        return;
    // Stored before the message is posted. If both pop-ups retire before it is handled, the first
    // message deletes both and the second finds an empty list.
    m_vecRetired.push_back(std::move(pDlg));
    PostMessage(WM_DELETE_RETIRED_POPUPS);
}

LRESULT CtrellisDlg::OnChildDlgClose(WPARAM, LPARAM)
{
    RetirePopup(m_SortDlg.Retire());
    return 0;
}

LRESULT CtrellisDlg::OnNewsDlgClose(WPARAM, LPARAM)
{
    // Read before Retire takes the dialog out of m_NewsDlg. A repeated close request then finds
    // nothing open and leaves Quickpick alone.
    const bool bOpen = m_NewsDlg.Exists();
    RetirePopup(m_NewsDlg.Retire());
    if (bOpen)
        EnableQuickpick(1);
    return 0;
}

LRESULT CtrellisDlg::OnDeleteRetired(WPARAM, LPARAM)
{
    // Runs from the message queue and so after the handler that asked for the close; destroying
    // the owning pointers deletes the dialogs.
    m_vecRetired.clear();
    return 0;
}
