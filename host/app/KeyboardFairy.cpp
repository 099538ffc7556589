/*
 * Turns typing in the main window into requests for a view. A keyboard hook collects characters
 * into a typed string, which is matched against a catalogue of list codes and securities; a mouse
 * hook closes the pop-up on a press outside it. The typed text, the matches and the selection
 * belong to the fairy, and the pop-up reads them back when it is placed and painted, so they must
 * be updated before Place is called. A chosen match or a function key becomes a FairyRequest that
 * goes to the sender given at construction.
 */
#include "host/app/KeyboardFairy.h"

#include "host/market/SimUniverse.h"
#include "outside/quickpick/Quickpick.h"
#include "platform/wnd/InputHooks.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Also the step of Page Up and Page Down.
constexpr int kVisibleRows = 8;
constexpr std::size_t kMaxMatches = 60;
// Characters beyond this many are swallowed while the pop-up is open, not passed on.
constexpr std::size_t kMaxTyped = 8;
constexpr int kPopupWidth = 260;
constexpr int kRowHeight = 18;
constexpr int kHeaderHeight = 20;

// The stock panel and the index panel (a request for the panel itself keeps the page shown, the
// real-time page at first), and their pages: minutes, K-line, ticks, price table, basic
// information.
constexpr int kStockPanel = 3030;
constexpr int kIndexPanel = 3010;
// Offsets added to a panel's number to name one page: 3030 + PAGE_KLINE is view 3032, 3010 +
// PAGE_MINUTES is 3011. Reordering the names would change the views requested.
enum PageKind { PAGE_MINUTES = 1, PAGE_KLINE, PAGE_TICKS, PAGE_PRICES, PAGE_BASEINFO };
constexpr int kListView = 3070;
constexpr int kRankingsView = 3100;

// The list codes: the stock list's category tabs and the rankings dialog's boards.
struct ListCode {
    const char* szCode;
    const char* szCaption; // UTF-8
    int nViewId;
};
// Codes must be in upper case, because Match compares them with upper-cased typing. The table's
// order is the order in which equally good matches are listed.
constexpr ListCode kListCodes[] = {
    {"F6", "自选股", kListView},           {"60", "沪深A股", kListView},         {"67", "沪深A股", kListView},
    {"68", "沪深B股", kListView},          {"61", "上证A股", kListView},         {"63", "深证A股", kListView},
    {"611", "科创板", kListView},          {"69", "中小板", kListView},          {"610", "创业板", kListView},
    {"612", "上证B股", kListView},         {"613", "深证B股", kListView},        {"614", "指数", kListView},
    {"616", "板块指数", kListView},        {"81", "上证A股综合排名", kRankingsView}, {"82", "上证B股综合排名", kRankingsView},
    {"83", "深证A股综合排名", kRankingsView}, {"84", "深证B股综合排名", kRankingsView}, {"85", "综合排名", kRankingsView},
    {"86", "综合排名", kRankingsView},     {"89", "沪深A股综合排名", kRankingsView}, {"810", "综合排名", kRankingsView},
    {"812", "综合排名", kRankingsView},    {"813", "综合排名", kRankingsView},   {"814", "综合排名", kRankingsView},
    {"815", "综合排名", kRankingsView},
};

std::string Upper(std::string text)
{
    // The cast matters: toupper is undefined for a negative char, which a byte above 127 can be.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Tests virtual keys, not characters: the number pad has key codes of its own, while its
// characters arrive as ordinary digits.
bool IsTypedKey(WPARAM vk)
{
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9);
}

// The range test comes first because isalnum accepts only values that fit an unsigned char.
bool IsTypedChar(WPARAM ch) { return ch < 128 && std::isalnum(static_cast<int>(ch)); }

std::string StockText(const stockkey_t& key)
{
    const char* szPrefix = key.m_dwMarket == MARKET_SZSE ? "SZ" : key.m_dwMarket == MARKET_CNBI ? "BI" : "SH";
    // The length is bounded at 6, so a code that fills its field without a terminator is still
    // read correctly. Shanghai's 600000 gives "SH600000"; a market other than the two tested also
    // gets "SH".
    return szPrefix + std::string(key.m_szCode, strnlen(key.m_szCode, 6));
}

bool IsIndexKey(const stockkey_t& key)
{
    // Everything in the MARKET_CNBI market counts as an index; in other markets the code decides.
    return key.m_dwMarket == MARKET_CNBI || IsMarketIndexCode(key.m_szCode, key.m_dwMarket);
}

// The stock shown last: the newest view of the history that had one.
stockkey_t ShownStock()
{
    // Entries with an empty code are views opened without a stock and are skipped; 600000 serves
    // when no entry has one.
    const auto history = QuickpickGetHistory();
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (it->key.m_szCode[0])
            return it->key;
    return MakeStockKey(MARKET_SHSE, "600000");
}

} // namespace

CFairyCatalog::CFairyCatalog(const simmarket::CSimUniverse& universe)
{
    // List codes go in ahead of the securities, so Match lists them first within each of its
    // passes.
    for (const ListCode& list : kListCodes) {
        FairyEntry e;
        e.strCode = list.szCode;
        e.strName = plat::Utf8ToWide(list.szCaption);
        e.nListViewId = list.nViewId;
        m_entries.push_back(std::move(e));
    }
    for (const auto& security : universe.Securities()) {
        FairyEntry e;
        e.key = security.key;
        e.strCode.assign(security.key.m_szCode, strnlen(security.key.m_szCode, 6));
        e.strName = plat::Utf8ToWide(security.strName);
        // Upper-cased once here, so that Match need not convert every entry at each keystroke.
        e.strSpell = Upper(security.strSpell);
        e.bIndex = security.kind == simmarket::SecurityKind::Index || security.kind == simmarket::SecurityKind::Sector;
        m_entries.push_back(std::move(e));
    }
}

// Two passes put exact codes before prefixes: typing "61" lists code 61 first, then 611, 610, 612
// and so on in catalogue order. The pointers returned point into m_entries, so they hold only
// while the catalogue lives and its vector is unchanged.
std::vector<const FairyEntry*> CFairyCatalog::Match(const std::string& strTyped, std::size_t nMax) const
{
    std::vector<const FairyEntry*> out;
    const std::string typed = Upper(strTyped);
    // An empty text is a prefix of everything and would match the whole catalogue.
    if (typed.empty())
        return out;
    const auto starts = [&typed](const std::string& text) { return text.compare(0, typed.size(), typed) == 0; };
    for (const FairyEntry& e : m_entries)
        if (e.strCode == typed && out.size() < nMax)
            out.push_back(&e);
    // Excluding exact codes keeps an entry from being listed twice.
    for (const FairyEntry& e : m_entries)
        if (e.strCode != typed && (starts(e.strCode) || (!e.strSpell.empty() && starts(e.strSpell))) && out.size() < nMax)
            out.push_back(&e);
    return out;
}

// The pop-up: the text typed over the matches, the chosen one highlighted. It never takes the
// activation or the keyboard, which stay with the main window; a click on a line chooses it.
class CKeyboardFairy::CPopup : public CWnd {
public:
    // The size is in tenths of a point, so 100 means 10 points.
    explicit CPopup(CKeyboardFairy& fairy) : m_fairy(fairy) { m_font.CreatePointFont(100, L"宋体"); }

    // Creates the window on first use, then sizes and shows it in the lower right corner of the
    // frame's client area. Three matches give a height of 20 + 3 * 18 + 2 = 76; without matches
    // just the header remains, 22 high.
    void Place(HWND hFrame)
    {
        const int nRows = std::min<int>(kVisibleRows, static_cast<int>(m_fairy.Matches().size()));
        const int nHeight = kHeaderHeight + nRows * kRowHeight + 2;
        RECT rc;
        ::GetClientRect(hFrame, &rc);
        POINT pt{rc.right - kPopupWidth - 4, rc.bottom - nHeight - 4};
        ::ClientToScreen(hFrame, &pt);
        if (!m_hWnd)
            CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, nullptr, L"键盘精灵", WS_POPUP | WS_BORDER, pt.x, pt.y,
                     kPopupWidth, nHeight, hFrame, nullptr);
        if (!m_hWnd)
            return;
        const int nSelected = m_fairy.Selected();
        // Scrolls only as far as needed to keep the selection visible: with the top at 0,
        // selecting index 8 moves the top to 1.
        if (nSelected < m_nTop)
            m_nTop = nSelected;
        else if (nSelected >= m_nTop + kVisibleRows)
            m_nTop = nSelected - kVisibleRows + 1;
        SetWindowPos(&CWnd::wndTopMost, pt.x, pt.y, kPopupWidth, nHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        Invalidate(FALSE);
    }
    void ResetScroll() { m_nTop = 0; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        // The click is still delivered, but the main window stays active.
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_LBUTTONDOWN: {
            // The coordinate is signed, hence the cast to short.
            const int y = static_cast<short>(HIWORD(lParam));
            // With the top at 5, a click at y = 60 falls in row (60 - 20) / 18 = 2 and chooses
            // index 7. Choose checks the range, so a click below the last match is harmless here.
            if (y >= kHeaderHeight)
                m_fairy.Choose(m_nTop + (y - kHeaderHeight) / kRowHeight);
            return 0;
        }
        // Paint fills the whole client area, so erasing first would only add flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }

private:
    void Paint()
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(rc, RGB(16, 20, 36));
        CFont* pOld = dc.SelectObject(&m_font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 0));
        CRect rcHead(4, 0, rc.right - 4, kHeaderHeight);
        dc.DrawText(plat::Utf8ToWide(m_fairy.Typed()).c_str(), -1, rcHead, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        dc.FillSolidRect(0, kHeaderHeight - 1, rc.Width(), 1, RGB(80, 90, 120));
        const auto& matches = m_fairy.Matches();
        for (int i = 0; i < kVisibleRows && m_nTop + i < static_cast<int>(matches.size()); ++i) {
            const FairyEntry& e = *matches[static_cast<std::size_t>(m_nTop + i)];
            const CRect rcRow(0, kHeaderHeight + i * kRowHeight, rc.right, kHeaderHeight + (i + 1) * kRowHeight);
            const bool bChosen = m_nTop + i == m_fairy.Selected();
            if (bChosen)
                dc.FillSolidRect(rcRow, RGB(0, 70, 140));
            dc.SetTextColor(bChosen ? RGB(255, 255, 255) : RGB(210, 210, 210));
            CRect rcCode(rcRow.left + 6, rcRow.top, rcRow.left + 80, rcRow.bottom);
            dc.DrawText(plat::Utf8ToWide(e.strCode).c_str(), -1, rcCode, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            CRect rcName(rcRow.left + 84, rcRow.top, rcRow.right - 4, rcRow.bottom);
            dc.DrawText(e.strName.c_str(), -1, rcName, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        }
        // The font must leave the device context before the context ends, since m_font is used
        // again at the next paint.
        dc.SelectObject(pOld);
    }

    CKeyboardFairy& m_fairy;
    CFont m_font;
    // Index of the match in the first visible row.
    int m_nTop = 0;
};

CKeyboardFairy::CKeyboardFairy(const simmarket::CSimUniverse& universe, HWND hFrame, Sender send)
    : m_catalog(universe), m_hFrame(hFrame), m_send(std::move(send))
{
    // Both hooks capture this, so the destructor has to remove them.
    plat::SetKeyboardHook([this](UINT nMsg, WPARAM wParam) { return OnKey(nMsg, wParam); });
    plat::SetMousePressHook([this](UINT, POINT pt) { OnMousePress(pt); });
}

CKeyboardFairy::~CKeyboardFairy()
{
    // The hooks go first, so that no key or press reaches the object while it is being torn down.
    plat::SetKeyboardHook({});
    plat::SetMousePressHook({});
    if (m_pPopup && m_pPopup->m_hWnd)
        m_pPopup->DestroyWindow();
}

// Close only hides the window, so existence alone does not mean open.
bool CKeyboardFairy::IsOpen() const { return m_pPopup && m_pPopup->m_hWnd && m_pPopup->IsWindowVisible(); }

bool CKeyboardFairy::TakesTyping() const
{
    // A captured mouse means a drag or similar action is under way.
    if (!QuickpickIsEnabled() || !::IsWindow(m_hFrame) || GetCapture())
        return false;
    // A negative key state means the key is down; Ctrl and Alt combinations are left to the
    // windows.
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    // Only the main window's typing: not a dialog's, a message box's or the rankings'.
    const HWND hActive = GetActiveWindow();
    if (hActive && hActive != m_hFrame && !(m_pPopup && hActive == m_pPopup->m_hWnd) && ::IsWindowVisible(hActive))
        return false;
    // A disabled frame, or a disabled direct child of it, usually means that something modal is
    // running.
    if (!::IsWindowEnabled(m_hFrame))
        return false;
    for (HWND h = ::GetWindow(m_hFrame, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (!::IsWindowEnabled(h))
            return false;
    // An edit box the user sees and may type in keeps its typing (lists and grids that take
    // characters for their own keys do not).
    const HWND hFocus = GetFocus();
    if (!hFocus || !::IsWindowVisible(hFocus) || (::GetWindowLong(hFocus, GWL_STYLE) & ES_READONLY))
        return true;
    // Edit controls report DLGC_HASSETSEL, which tells them from other controls that take
    // characters.
    return !(::SendMessage(hFocus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL);
}

// Answers true for a message the fairy has taken. A typed key's press is taken without effect; the
// WM_CHAR that follows opens the pop-up or extends its text.
bool CKeyboardFairy::OnKey(UINT nMsg, WPARAM wParam)
{
    if (nMsg == WM_KEYUP || nMsg == WM_SYSKEYUP) {
        // A release is taken only if its press was, so the window with the focus does not see half
        // of a keystroke.
        if (wParam < m_takenKeys.size() && m_takenKeys.test(wParam)) {
            m_takenKeys.reset(wParam);
            return true;
        }
        return false;
    }
    if (nMsg == WM_CHAR) {
        if (IsOpen()) {
            if (IsTypedChar(wParam) && m_strTyped.size() < kMaxTyped)
                Retype(m_strTyped + static_cast<char>(wParam));
            return true;
        }
        if (!IsTypedChar(wParam) || !TakesTyping())
            return false;
        Retype(std::string(1, static_cast<char>(wParam)));
        return true;
    }
    if (nMsg != WM_KEYDOWN)
        return false;
    const auto take = [this, wParam] {
        if (wParam < m_takenKeys.size())
            m_takenKeys.set(wParam);
        return true;
    };
    if (IsOpen()) {
        if (!QuickpickIsEnabled()) {
            Close();
            return false;
        }
        switch (wParam) {
        case VK_UP: Move(-1); return take();
        case VK_DOWN: Move(1); return take();
        case VK_PRIOR: Move(-kVisibleRows); return take();
        case VK_NEXT: Move(kVisibleRows); return take();
        case VK_RETURN: Choose(m_nSelected); return take();
        case VK_ESCAPE: Close(); return take();
        case VK_BACK:
            // Removing the last character closes the pop-up, since an empty text matches nothing.
            if (m_strTyped.size() <= 1)
                Close();
            else
                Retype(m_strTyped.substr(0, m_strTyped.size() - 1));
            return take();
        default:
            break;
        }
        if (IsTypedKey(wParam))
            return take(); // its character follows
        Close();           // any other key: the pop-up goes and the key does its own work
    }
    // A key that has just closed the pop-up gets here too, so F5 pressed over an open pop-up both
    // closes it and switches the page.
    if (!TakesTyping())
        return false;
    if (IsTypedKey(wParam))
        return take();
    FairyRequest request;
    if (GetKeyState(VK_SHIFT) >= 0 && RequestOfFunctionKey(static_cast<UINT>(wParam), &request)) {
        Send(request);
        return take();
    }
    return false;
}

void CKeyboardFairy::OnMousePress(POINT ptScreen)
{
    if (!IsOpen())
        return;
    CRect rc;
    m_pPopup->GetWindowRect(&rc);
    if (!rc.PtInRect(ptScreen))
        Close();
}

void CKeyboardFairy::Retype(std::string strTyped)
{
    // The focus is remembered only on opening, so further typing does not overwrite the window to
    // return to.
    if (!IsOpen())
        m_hFocusBefore = GetFocus();
    m_strTyped = Upper(std::move(strTyped));
    m_matches = m_catalog.Match(m_strTyped, kMaxMatches);
    m_nSelected = 0;
    if (!m_pPopup)
        m_pPopup = std::make_unique<CPopup>(*this);
    m_pPopup->ResetScroll();
    m_pPopup->Place(m_hFrame);
}

void CKeyboardFairy::Move(int nDelta)
{
    if (m_matches.empty())
        return;
    // The selection stops at both ends instead of wrapping: Page Down from index 58 of 60 lands on
    // 59.
    m_nSelected = std::clamp(m_nSelected + nDelta, 0, static_cast<int>(m_matches.size()) - 1);
    m_pPopup->Place(m_hFrame);
}

void CKeyboardFairy::Choose(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_matches.size())) {
        // Return with no matches closes the pop-up; an index outside a non-empty list is ignored.
        if (m_matches.empty())
            Close();
        return;
    }
    // Built before Close, which empties m_matches. Closing before sending means the pop-up is gone
    // and the focus settled when the sender acts.
    const FairyRequest request = RequestOfEntry(*m_matches[static_cast<std::size_t>(nIndex)]);
    Close();
    Send(request);
}

void CKeyboardFairy::Close()
{
    m_strTyped.clear();
    m_matches.clear();
    m_nSelected = 0;
    if (m_pPopup && m_pPopup->m_hWnd && m_pPopup->IsWindowVisible()) {
        // Read before hiding, because hiding a window can itself move the focus.
        const HWND hFocus = GetFocus();
        m_pPopup->ShowWindow(SW_HIDE);
        // The keyboard goes back where it was, should the pop-up have taken it.
        if ((!hFocus || hFocus == m_pPopup->m_hWnd) && ::IsWindow(m_hFocusBefore))
            ::SetFocus(m_hFocusBefore);
    }
}

void CKeyboardFairy::Send(const FairyRequest& request) const
{
    if (m_send)
        m_send(request);
}

FairyRequest CKeyboardFairy::RequestOfEntry(const FairyEntry& entry) const
{
    FairyRequest request;
    // A non-zero list view marks a list code, whose code travels as text; a security travels as a
    // stock instead.
    if (entry.nListViewId) {
        request.nViewId = entry.nListViewId;
        request.strText = entry.strCode;
        return request;
    }
    // The panel keeps the kind of page shown last; at first it shows the real-time page.
    request.nViewId = entry.bIndex ? kIndexPanel : kStockPanel;
    request.strStock = StockText(entry.key);
    return request;
}

// Writes *pRequest only when the key has a meaning. Most pages are those of the panel suited to
// the stock shown last.
bool CKeyboardFairy::RequestOfFunctionKey(UINT nKey, FairyRequest* pRequest) const
{
    const stockkey_t stock = ShownStock();
    const int nPanel = IsIndexKey(stock) ? kIndexPanel : kStockPanel;
    const int nShownView = AfxGetUIState()->m_nViewId;
    FairyRequest r;
    r.strStock = StockText(stock);
    switch (nKey) {
    case VK_F1: r.nViewId = nPanel + PAGE_TICKS; break;
    case VK_F2: r.nViewId = nPanel + PAGE_PRICES; break;
    case VK_F3: r.nViewId = kIndexPanel + PAGE_MINUTES; r.strStock = "SH000001"; break;
    case VK_F4: r.nViewId = kIndexPanel + PAGE_MINUTES; r.strStock = "SZ399001"; break;
    case VK_F5: // minutes and K-line in turn
        // For a stock, view 3031 on screen leads to 3032; with any other view shown the key leads
        // to 3031.
        r.nViewId = nPanel + (nShownView == nPanel + PAGE_MINUTES ? PAGE_KLINE : PAGE_MINUTES);
        break;
    // Replaces the whole request, so the stock set above is not sent.
    case VK_F6: r = FairyRequest{kListView, {}, "F6"}; break;
    // Goes to the view already on screen, or to the K-line page when none is recorded, and carries
    // the key's name as text.
    case VK_F8: r = FairyRequest{nShownView ? nShownView : nPanel + PAGE_KLINE, {}, "F8"}; break;
    case VK_F10: r.nViewId = nPanel + PAGE_BASEINFO; break;
    default: return false;
    }
    *pRequest = r;
    return true;
}
