/*
 * Shows the information categories of a stock as two rows of tabs, with the text of the chosen
 * category below. LoadCategories reads the server addresses and fetches the title list,
 * ShowCategories builds the tabs from it and opens the first one, and FetchText and ShowText bring
 * in the text. Each request runs on a worker that posts its fetch number to the window, where
 * OnThreadEnd shows the answer only if that number is still pending. The prefix and code set by
 * LoadCategories are reused for every text request until the next load.
 */
#include "panels/BasePanel.h"

#include "core/HostPath.h"
#include "core/StockKey.h"
#include "core/StockProfile.h"
#include "core/ViewIds.h"
#include "core/ViewRecords.h"
#include "panels/HttpRequest.h"
#include "panels/UrlEncode.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"
#include "platform/base/worker.h"
#include "platform/kit/CMemDC.h"
#include "platform/res/XmlText.h"

#include <tinyxml.h>

#include <algorithm>
#include <mutex>

IMPLEMENT_DYNCREATE(CBasePanel, CPanel)

BEGIN_MESSAGE_MAP(CBasePanel, CPanel)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_MESSAGE(WM_WINDOWPOSCHANGED, OnWindowPosChangedMsg)
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_BASEINFO_THREAD_END, OnThreadEnd)
END_MESSAGE_MAP()

namespace {

constexpr int kStripWidth = 560;
// Height kept free above the text: the tab rows and the two buttons take the first 40 pixels,
// which leaves a gap of 20.
constexpr int kTextTop = 60;
// COLORREF is laid out as 0x00BBGGRR, so this is a light cyan and 0x0000FF below is red.
constexpr COLORREF kTabColor = 0xFFFF54;
constexpr COLORREF kCurTabText = 0x0000FF;

// The address of a configured server as wide text: converted from the ANSI code page, a
// leading byte-order mark dropped.
std::wstring BaseAddress(const std::string& strAnsi)
{
    std::wstring url = plat::GbkToWide(strAnsi);
    if (!url.empty() && url[0] == 0xFEFF)
        url.erase(0, 1);
    return url;
}

} // namespace

// One request, shared by the panel's list and the worker, so it lives until the later of the two
// lets go. The number and the compression choice never change after construction, which is why the
// worker reads them without the lock.
struct CBasePanel::Fetch {
    Fetch(unsigned number, const std::wstring& url, bool compressed) : nNumber(number), bCompressed(compressed), request(url)
    {
    }
    const unsigned nNumber;
    const bool bCompressed;
    CHttpRequest request; // used by the worker; cancelled from the panel
    std::mutex lock;      // guards what follows
    bool bDone = false;
    bool bAnswered = false;
    std::wstring strBody;
};

CBasePanel::CBasePanel() = default;

// Covers a panel deleted without OnDestroy; after OnDestroy the list is already empty and nothing
// is left to cancel.
CBasePanel::~CBasePanel() { CancelFetches(); }

// An id of 0 falls back to VIEW_BASEINFO. The id decides in OnLButtonDown how the two stock
// buttons step.
void CBasePanel::SetViewId(int nViewId) { m_nViewId = nViewId ? nViewId : VIEW_BASEINFO; }

void CBasePanel::OnViewCommand(viewcmd_t* pCmd)
{
    if (!pCmd || pCmd->nKind != 1)
        return;
    const stockkey_t key = MakeStockKey(pCmd->dwMarket, pCmd->szCode);
    CPanel::SetStock(key);
    // The panel was shown (and loaded) before it heard of the stock asked for: what it shows
    // now is that stock's, whatever it showed before.
    if (!IsSameStockKey(&key, m_loadedStock))
        LoadCategories();
}

// Every show fetches the titles anew, even when the stock has not changed.
void CBasePanel::OnShow() { LoadCategories(); }

void CBasePanel::OnHide() {}

HBRUSH CBasePanel::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_MSGBOX || nCtlColor == CTLCOLOR_EDIT) {
        pDC->SetTextColor(0x0000FF);
        pDC->SetBkColor(0x000000);
        return nullptr;
    }
    return reinterpret_cast<HBRUSH>(Default());
}

int CBasePanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes Windows destroy the new window, so a failure of the base is passed on
    // before the text view is created.
    if (CPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    rc.top += kTextTop;
    m_textView.CreateEx(WS_EX_TRANSPARENT, WS_CHILD | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, rc, this, IDC_TEXTVIEW);
    m_textView.SetReadOnly(TRUE);
    m_textView.SetBackgroundColor(FALSE, 0x000000);
    m_textView.ShowWindow(SW_SHOW);
    return 0;
}

// Clearing the list drops only the panel's share of each record. A worker still running keeps its
// own, and a number it posts later finds no entry in OnThreadEnd.
void CBasePanel::CancelFetches()
{
    for (const auto& pFetch : m_fetches)
        pFetch->request.Cancel();
    m_fetches.clear();
}

void CBasePanel::OnDestroy()
{
    // A worker still waiting for the server stops at once; its post finds no window.
    m_nPendingText = m_nPendingTitles = 0;
    CancelFetches();
    CPanel::OnDestroy();
}

void CBasePanel::OnSize(UINT nType, int cx, int cy)
{
    CPanel::OnSize(nType, cx, cy);
    // A size message can arrive before OnCreate has made the text view.
    if (!::IsWindow(m_textView.GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    // The buttons sit one above the other at the right edge, level with the tab rows: a client
    // width of 800 puts them at x 730 to 800.
    m_rcPrevButton = CRect(rc.right - 70, rc.top, rc.right, rc.top + 20);
    m_rcNextButton = CRect(rc.right - 70, rc.top + 20, rc.right, rc.top + 40);
    // In a client area lower than 60 pixels the height is held at 0 instead of going negative.
    m_textView.MoveWindow(rc.left, rc.top + kTextTop, rc.Width(), rc.Height() - kTextTop > 0 ? rc.Height() - kTextTop : 0,
                          TRUE);
}

LRESULT CBasePanel::OnWindowPosChangedMsg(WPARAM wParam, LPARAM lParam)
{
    // The default handling of this message is what sends WM_SIZE, so it runs before the tabs are
    // laid out.
    const LRESULT result = Default();
    const auto* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
    // Nothing is laid out for a change that neither moves, sizes nor shows the window, such as a
    // new stacking order.
    if (pPos && (pPos->flags & SWP_NOMOVE) && (pPos->flags & SWP_NOSIZE) && !(pPos->flags & SWP_SHOWWINDOW))
        return result;
    CRect rc;
    GetClientRect(&rc);
    int x = (rc.Width() - kStripWidth) / 2;
    if (x <= 0)
        x = 0;
    // Both tab managers have members of the same names, so each use must say which row it means.
    CTSKTabManager::m_rcTabs = CRect(x, rc.top, rc.left + kStripWidth, rc.top + 20);
    CTSKTab2Manager::m_rcTabs = CRect(x, rc.top + 20, rc.left + kStripWidth, rc.top + 40);
    CTSKTabManager::m_nMinTabWidth = 70;
    CTSKTab2Manager::m_nMinTabWidth = 70;
    const CRect& r1 = CTSKTabManager::m_rcTabs;
    const CRect& r2 = CTSKTab2Manager::m_rcTabs;
    // The layout runs without a device context here; UpdateTabs repeats it with one that has the
    // tab font selected.
    CTSKTabManager::LayoutTabs(this, nullptr, r1.left, r1.top, r1.right, r1.bottom);
    CTSKTab2Manager::LayoutTabs(this, nullptr, r2.left, r2.top, r2.right, r2.bottom);
    (void)wParam;
    return result;
}

void CBasePanel::UpdateTabs()
{
    // m_bFillingTabs holds the layout back while ShowCategories inserts tabs; that method calls
    // UpdateTabs itself once the rows are complete.
    if (m_bFillingTabs || !::IsWindow(GetSafeHwnd()))
        return;
    CClientDC dc(this);
    CFont font;
    // OnDraw creates the same font. Change both together, or the tabs are laid out with another
    // font than they are drawn with.
    font.CreateFont(-14, 0, 0, 0, 500, FALSE, FALSE, FALSE, 178, 3, 2, 1, 2, L"Tahoma");
    CFont* pOld = dc.SelectObject(&font);
    const CRect& r1 = CTSKTabManager::m_rcTabs;
    const CRect& r2 = CTSKTab2Manager::m_rcTabs;
    CTSKTabManager::LayoutTabs(this, &dc, r1.left, r1.top, r1.right, r1.bottom);
    CTSKTab2Manager::LayoutTabs(this, &dc, r2.left, r2.top, r2.right, r2.bottom);
    // The old font goes back before the local CFont is destroyed, since GDI objects must not be
    // deleted while selected.
    dc.SelectObject(pOld);
    Invalidate(FALSE);
}

void CBasePanel::SetCurTab(CTSKTabManagerItem* pTab)
{
    if (pTab != CTSKTabManager::m_pCurTab) {
        CTSKTabManager::m_pCurTab = pTab;
        UpdateTabs();
    }
    // The rows share one choice: picking a tab in either row clears the current tab of the other.
    CTSKTab2Manager::m_pCurTab = nullptr;
}

void CBasePanel::SetCurTab(CTSKTab2ManagerItem* pTab)
{
    if (pTab != CTSKTab2Manager::m_pCurTab) {
        CTSKTab2Manager::m_pCurTab = pTab;
        UpdateTabs();
    }
    CTSKTabManager::m_pCurTab = nullptr;
}

// Maps a tab's position in its row to its item number in the category list. The two differ once an
// item has no title: if item 1 is untitled, tab 1 stands for item 2. A position outside the row
// gives -1, for which FetchText finds no category.
int CBasePanel::ItemOf(const std::vector<int>& items, int nTab)
{
    return nTab >= 0 && nTab < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(nTab)] : -1;
}

BOOL CBasePanel::OnTabClick(CTSKTabManagerItem* pTab)
{
    if (pTab)
        FetchText(ItemOf(m_arrFirstRowItems, pTab->m_nIndex));
    // A nonzero result lets OnLButtonDown go on to ClickTab.
    return 1;
}

BOOL CBasePanel::OnTab2Click(CTSKTab2ManagerItem* pTab)
{
    if (pTab)
        FetchText(ItemOf(m_arrSecondRowItems, pTab->m_nIndex));
    return 1;
}

BOOL CBasePanel::ReadAppConfig()
{
    // Emptied first, so that a missing file, a parse error or an absent attribute leaves no
    // address from an earlier read.
    m_strTitleUrl.clear();
    m_strContentUrl.clear();
    const CString strPath = GetHostExeDir() + L"\\Config\\AppConfig.xml";
    const std::optional<std::string> bytes = plat::ReadFileBytes(strPath);
    if (!bytes)
        return FALSE;
    TiXmlDocument doc;
    if (!plat::ParseXmlText(doc, *bytes, "AppConfig.xml", TIXML_ENCODING_LEGACY)) {
        TRACE(L"basepanel: AppConfig.xml: %S\n", doc.ErrorDesc());
        return FALSE;
    }
    const TiXmlElement* pRoot = doc.FirstChildElement("BaseInfo");
    if (!pRoot)
        return FALSE;
    if (const char* p = pRoot->Attribute("title_url"))
        m_strTitleUrl = p;
    if (const char* p = pRoot->Attribute("content_url"))
        m_strContentUrl = p;
    // Both addresses are required, because titles alone would give tabs whose text cannot be
    // fetched.
    return !m_strTitleUrl.empty() && !m_strContentUrl.empty();
}

CString CBasePanel::GetMarketPrefix()
{
    if (m_stock.m_dwMarket == MARKET_SHSE)
        m_strPrefix = L"SH";
    else if (m_stock.m_dwMarket == MARKET_SZSE)
        m_strPrefix = L"SZ";
    return m_strPrefix;
}

CString CBasePanel::GetCodeText() const
{
    // strnlen bounds the read, as a code that fills the whole array has no terminating NUL.
    std::string code(m_stock.m_szCode, strnlen(m_stock.m_szCode, sizeof m_stock.m_szCode));
    if (code.size() > 6)
        code.resize(6);
    return CString(plat::GbkToWide(code));
}

void CBasePanel::ClearText()
{
    if (!::IsWindow(m_textView.GetSafeHwnd()))
        return;
    // The range 0 to -1 selects the whole text, so the empty replacement deletes all of it.
    m_textView.SetSel(0, -1);
    m_textView.ReplaceSel(L"");
}

BOOL CBasePanel::LoadCategories()
{
    // Tabs, item lists and pending numbers are reset before the configuration is read, so a failed
    // read leaves an empty panel and not the tabs of the previous stock.
    m_mapCategories.clear();
    CTSKTabManager::RemoveAllTabs();
    CTSKTab2Manager::RemoveAllTabs();
    m_arrFirstRowItems.clear();
    m_arrSecondRowItems.clear();
    m_nPendingTitles = m_nPendingText = 0; // answers for the previous stock no longer count
    ClearText();
    Invalidate(TRUE);
    if (!ReadAppConfig())
        return FALSE;
    // The stock counts as loaded from here on, before any answer has arrived; OnViewCommand
    // compares with it to avoid a second load.
    m_loadedStock = m_stock;
    m_strPrefix = GetMarketPrefix();
    m_strCode = GetCodeText();
    // The configured address has to end where the prefix belongs: for Shanghai 600000,
    // SH&StockNo=600000 is appended.
    const std::wstring url = BaseAddress(m_strTitleUrl) + static_cast<LPCWSTR>(UrlEncode(m_strPrefix)) + L"&StockNo=" +
                             static_cast<LPCWSTR>(UrlEncode(m_strCode));
    m_nPendingTitles = StartFetch(url, false);
    return TRUE;
}

void CBasePanel::FetchText(int nItem)
{
    m_nWorkerTab = nItem;
    ClearText();
    const auto it = m_mapCategories.find(nItem);
    if (it == m_mapCategories.end()) {
        // With no category to ask for, the awaited text is given up too; otherwise a late answer
        // could fill the view just cleared.
        m_nPendingText = 0;
        return;
    }
    // The whole address is made here, from what the tab and the panel hold now.
    const std::wstring url = BaseAddress(m_strContentUrl) + static_cast<LPCWSTR>(UrlEncode(m_strPrefix)) +
                             L"&StockNo=" + static_cast<LPCWSTR>(UrlEncode(m_strCode)) + L"&Cat=" +
                             static_cast<LPCWSTR>(UrlEncode(CString(plat::GbkToWide(it->second))));
    m_nPendingText = StartFetch(url, true);
}

unsigned CBasePanel::StartFetch(const std::wstring& url, bool bCompressed)
{
    auto pFetch = std::make_shared<Fetch>(++m_nNextFetch, url, bCompressed);
    const HWND hWnd = GetSafeHwnd();
    // The worker shares the fetch record and reaches the panel only by posting to its window,
    // which a closed panel no longer has.
    const bool bStarted = plat::StartWorker([pFetch, hWnd] {
        // The request runs outside the lock, so the panel never waits on the mutex for the
        // server's reply.
        const bool bAnswered = pFetch->bCompressed ? pFetch->request.SendCompressed(L"POST") : pFetch->request.Send(L"POST");
        {
            // The results and bDone are stored in a block that ends before the post, so the record
            // is complete and unlocked when the message is handled.
            std::lock_guard lock(pFetch->lock);
            pFetch->bAnswered = bAnswered;
            pFetch->strBody = pFetch->request.GetBody();
            pFetch->bDone = true;
        }
        ::PostMessage(hWnd, WM_BASEINFO_THREAD_END, pFetch->nNumber, 0);
    });
    if (!bStarted) {
        TRACE(L"启动线程失败:\n");
        // 0 in a pending field means that no answer is awaited.
        return 0;
    }
    // The worker may have posted already, but the window handles the message only after this
    // thread is back in its message loop, so the record is in the list by then.
    m_fetches.push_back(pFetch);
    return pFetch->nNumber;
}

LRESULT CBasePanel::OnThreadEnd(WPARAM wParam, LPARAM /*lParam*/)
{
    const auto nNumber = static_cast<unsigned>(wParam);
    const auto it = std::find_if(m_fetches.begin(), m_fetches.end(),
                                 [nNumber](const std::shared_ptr<Fetch>& p) { return p->nNumber == nNumber; });
    // Cancelled fetches have left the list, so their messages end here.
    if (it == m_fetches.end())
        return 0;
    const std::shared_ptr<Fetch> pFetch = *it;
    bool bAnswered = false;
    std::wstring body;
    {
        std::lock_guard lock(pFetch->lock);
        if (!pFetch->bDone)
            return 0;
        bAnswered = pFetch->bAnswered;
        body = std::move(pFetch->strBody);
    }
    m_fetches.erase(it);
    // Pending numbers tell current answers from old ones: if text fetch 5 is followed by a click
    // that starts 6, answer 5 matches neither field and is dropped. A failed request also clears
    // its number, and the view stays empty.
    if (nNumber == m_nPendingTitles) {
        m_nPendingTitles = 0;
        if (bAnswered)
            ShowCategories(body);
    } else if (nNumber == m_nPendingText) {
        m_nPendingText = 0;
        if (bAnswered)
            ShowText(body);
    }
    // Anything else is a stale answer: a later click or another stock replaced it.
    return 0;
}

void CBasePanel::ShowCategories(const std::wstring& body)
{
    // The parser works on bytes, so the wide body goes back to GBK; titles are widened again below
    // and categories when a text is fetched.
    const std::string ansi = plat::WideToGbk(body);
    TiXmlDocument doc;
    if (!plat::ParseXmlText(doc, ansi, "categories", TIXML_ENCODING_LEGACY)) {
        TRACE(L"basepanel: the category list is no XML: %S\n", doc.ErrorDesc());
        return;
    }
    const TiXmlElement* pRoot = doc.FirstChildElement("Root");
    if (!pRoot)
        return;
    int nItem = 0;
    m_bFillingTabs = true;
    for (const TiXmlElement* pItem = pRoot->FirstChildElement("Item"); pItem; pItem = pItem->NextSiblingElement(), ++nItem) {
        if (nItem == kMaxCategories) {
            int nItems = nItem;
            // The current element is not in the count yet, so this loop starts with it and not
            // with the next one.
            for (; pItem; pItem = pItem->NextSiblingElement())
                ++nItems;
            TRACE(L"basepanel: the category list has %d items; the %d after the first %d get no tab\n", nItems,
                  nItems - kMaxCategories, kMaxCategories);
            break;
        }
        const char* szCategory = pItem->Attribute("Category");
        m_mapCategories[nItem] = szCategory ? szCategory : "";
        const char* szTitle = pItem->Attribute("Title");
        // An untitled item keeps its number and category but gets no tab, which is why each row
        // records the item numbers of its tabs.
        if (!szTitle)
            continue;
        const std::wstring title = plat::GbkToWide(szTitle);
        // The row is chosen by item number, not by tabs made, so untitled items leave the first
        // row with fewer tabs.
        if (nItem < kFirstRowTabs) {
            auto* pTab = new CTSKTabManagerItem();
            pTab->m_strText = title.c_str();
            CTSKTabManager::InsertTab(pTab, -1, this);
            // Must stay in step with the inserted tabs, because ItemOf reads this list by the
            // tab's index.
            m_arrFirstRowItems.push_back(nItem);
        } else {
            auto* pTab = new CTSKTab2ManagerItem();
            pTab->m_strText = title.c_str();
            CTSKTab2Manager::InsertTab(pTab, -1, this);
            m_arrSecondRowItems.push_back(nItem);
        }
    }
    m_bFillingTabs = false;
    // The first tab of the first row opens without a click: SetCurTab marks it and OnTabClick
    // fetches its text.
    if (!CTSKTabManager::m_arrTabs.empty()) {
        CTSKTabManagerItem* pFirst = CTSKTabManager::m_arrTabs.front().get();
        SetCurTab(pFirst);
        OnTabClick(pFirst);
    }
    UpdateTabs();
}

void CBasePanel::ShowText(const std::wstring& body)
{
    CHARFORMATW cf{};
    m_textView.GetDefaultCharFormat(cf);
    cf.dwMask |= CFM_BOLD | CFM_COLOR | CFM_SIZE | CFM_FACE;
    // CFE_AUTOCOLOR has to be cleared, or the control would use the system text colour and ignore
    // crTextColor.
    cf.dwEffects &= ~(CFE_BOLD | CFE_AUTOCOLOR);
    // The height is in twips, twentieths of a point: 210 is 10.5 points.
    cf.yHeight = 210;
    cf.crTextColor = RGB(196, 196, 46);
    wcsncpy(cf.szFaceName, L"宋体", LF_FACESIZE - 1);
    m_textView.SetSel(0, -1);
    // The format is applied to the selection before the text replaces it, so that the new text
    // takes it on.
    m_textView.SetSelectionCharFormat(cf);
    m_textView.ReplaceSel(body.c_str(), FALSE);
    Invalidate(TRUE);
    // The insertion leaves the caret at the end and can scroll the view; going back by the number
    // of the first visible line shows the text from its start.
    if (m_textView.GetFirstVisibleLine() != 0)
        m_textView.LineScroll(-m_textView.GetFirstVisibleLine());
}

// OnDraw fills the whole client area itself, so erasing beforehand would only add flicker.
BOOL CBasePanel::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CBasePanel::DrawTabs(CDC* pDC)
{
    const auto drawTab = [pDC](const CRect& rcTab, const CString& strText, bool bCurrent) {
        if (rcTab.IsRectEmpty())
            return;
        pDC->Draw3dRect(&rcTab, kTabColor, kTabColor);
        CRect rcInside = rcTab;
        // One pixel less on each side keeps the fill from covering the frame just drawn.
        rcInside.DeflateRect(1, 1);
        pDC->FillSolidRect(&rcInside, 0x000000);
        pDC->SetTextColor(bCurrent ? kCurTabText : kTabColor);
        CRect rcText = rcTab;
        pDC->DrawText(strText, &rcText, DT_CENTER);
    };
    for (const auto& tab : CTSKTabManager::m_arrTabs)
        drawTab(tab->m_rcTab, tab->m_strText, tab.get() == CTSKTabManager::m_pCurTab);
    for (const auto& tab : CTSKTab2Manager::m_arrTabs)
        drawTab(tab->m_rcTab, tab->m_strText, tab.get() == CTSKTab2Manager::m_pCurTab);
}

void CBasePanel::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CMemDC dc(pDC, &rc);
    dc.FillSolidRect(&rc, 0x000000);
    CFont font;
    font.CreateFont(-14, 0, 0, 0, 500, FALSE, FALSE, FALSE, 178, 3, 2, 1, 2, L"Tahoma");
    CFont* pOldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    DrawTabs(&dc);
    dc.SetTextColor(0x808080);
    dc.Draw3dRect(&m_rcPrevButton, 0x808080, 0x808080);
    dc.Draw3dRect(&m_rcNextButton, 0x808080, 0x808080);
    // DrawText takes a modifiable rectangle, so it gets copies; the members also serve as the hit
    // areas in OnLButtonDown.
    CRect rcPrev = m_rcPrevButton, rcNext = m_rcNextButton;
    dc.DrawText(L"上个股票", &rcPrev, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.DrawText(L"下个股票", &rcNext, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Width 0 gives a pen one pixel wide, used for the red line along the top edge.
    CPen pen(PS_SOLID, 0, 0x0000FF);
    CPen* pOldPen = dc.SelectObject(&pen);
    dc.MoveTo(rc.left, rc.top);
    dc.LineTo(rc.right, rc.top);
    // Pen and font are declared after dc and so destroyed before it; both must be deselected by
    // then.
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldFont);
}

void CBasePanel::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CTSKTabManagerItem* pTab = CTSKTabManager::HitTest(point)) {
        // With WS_TABSTOP set, a click on the tab that is already current also takes the keyboard
        // focus.
        if ((GetStyle() & WS_TABSTOP) && pTab == CTSKTabManager::m_pCurTab)
            SetFocus();
        if (OnTabClick(pTab))
            CTSKTabManager::ClickTab(pTab);
    } else if (CTSKTab2ManagerItem* pTab2 = CTSKTab2Manager::HitTest(point)) {
        if ((GetStyle() & WS_TABSTOP) && pTab2 == CTSKTab2Manager::m_pCurTab)
            SetFocus();
        if (OnTab2Click(pTab2))
            CTSKTab2Manager::ClickTab(pTab2);
    }
    stockkey_t next{};
    BOOL bStepped = FALSE;
    const bool bPrev = m_rcPrevButton.PtInRect(point) != FALSE;
    const bool bNext = m_rcNextButton.PtInRect(point) != FALSE;
    if (bPrev || bNext) {
        // View 3035 steps through the stock profile in the direction of the button. In view 3015
        // both buttons ask for the same thing, the index of the other market. In other views
        // bStepped stays FALSE and the click changes no stock.
        if (m_nViewId == 3035) {
            CStockProfile* pProfile = GetStockProfile();
            bStepped = pProfile && (bPrev ? pProfile->GetPrevStock(m_stock, next) : pProfile->GetNextStock(m_stock, next));
        } else if (m_nViewId == 3015) {
            bStepped = GetOtherMarketIndex(&next, m_stock);
        }
    }
    if (bStepped) {
        // The profile is not null here, since in this view bStepped is set only through a valid
        // pProfile.
        if (m_nViewId == 3035)
            GetStockProfile()->SetCurrentStock(next);
        // The new stock is set first because LoadCategories builds its request from m_stock.
        CPanel::SetStock(next);
        LoadCategories();
        Invalidate(TRUE);
        if (m_pOwnerPanel)
            m_pOwnerPanel->SetStock(next);
    }
    CPanel::OnLButtonDown(nFlags, point);
}
