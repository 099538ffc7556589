/*
 * Builds panels and items that record the calls made on them, and makes the panels creatable by
 * class name. A table gives each routing name a default view id and a colour; a template turns
 * each row into its own class with its own run-time class record, and ScopedSpyPanels registers
 * the chosen records. Overrides write to the shared spy log, some of them then passing the call to
 * the base class, so the log shows the order across panels and items.
 */
#include "tests/support/SpyPanels.h"

#include "core/TrellisApp.h"
#include "tests/support/SpyLog.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace testsupport {

namespace {

struct SpyKind {
    const char* szName;
    int nDefaultViewId;
    COLORREF clrFill;
};

// A row's index is the template argument N of its class, so a new row gets a class and a record
// without further code.
constexpr SpyKind kSpyKinds[] = {
    {"CMarketIndexPanel", 3010, RGB(40, 0, 0)},      {"CPlateMonitorPanel", 3021, RGB(0, 40, 0)},
    {"CIndividualSharePanel", 3030, RGB(0, 0, 60)},  {"CPanoramaPanel", 3040, RGB(40, 40, 0)},
    {"CMultiStockPanel", 3050, RGB(0, 40, 40)},      {"CPreiodKLinePanel", 3060, RGB(40, 0, 40)},
    {"CListItemPanel", 3070, RGB(30, 30, 30)},       {"CWebBrowserPanel", 3110, RGB(60, 60, 60)},
    {"CBasePanel", 3120, RGB(20, 20, 50)},
};
constexpr int kSpyKindCount = static_cast<int>(std::size(kSpyKinds));

// One spy class per routing name, each with its own run-time class record of that name.
template <int N>
class CSpyPanelOf final : public CSpyPanel {
public:
    CSpyPanelOf() : CSpyPanel(kSpyKinds[N].szName, kSpyKinds[N].nDefaultViewId, kSpyKinds[N].clrFill) {}
    // Written by hand because the usual MFC macros name the record after the C++ class, while here
    // the name must come from the table.
    CRuntimeClass* GetRuntimeClass() const override { return &s_class; }
    static CObject* CreateObject() { return new CSpyPanelOf; }
    static CRuntimeClass s_class;
};

template <int N>
CRuntimeClass CSpyPanelOf<N>::s_class = {kSpyKinds[N].szName, static_cast<int>(sizeof(CSpyPanelOf<N>)), 0xFFFF,
                                          &CSpyPanelOf<N>::CreateObject, RUNTIME_CLASS(CSpyPanel)};

// Turns a run-time index into a template argument: the pack expands to the records of classes 0 to
// N-1 in table order. nKind must be a valid row index, as it is not checked here.
template <int... N>
CRuntimeClass* SpyClassOf(int nKind, std::integer_sequence<int, N...>)
{
    CRuntimeClass* classes[] = {&CSpyPanelOf<N>::s_class...};
    return classes[nKind];
}

CRuntimeClass* SpyClassNamed(const std::string& name)
{
    for (int i = 0; i < kSpyKindCount; ++i)
        if (name == kSpyKinds[i].szName)
            return SpyClassOf(i, std::make_integer_sequence<int, kSpyKindCount>());
    return nullptr;
}

std::string Describe(const viewcmd_t& cmd)
{
    char line[128];
    // The four market bytes carry no terminator, so the fifth byte, left zero, ends the string.
    char market[5] = {};
    std::memcpy(market, &cmd.dwMarket, 4);
    // The precisions stop reading at 16 and 24 characters even without a terminator. The longest
    // line is 14 + 11 + 1 + 11 + 1 + 4 + 1 + 16 + 1 + 24 = 84 characters, which fits in 128. Empty
    // fields print "-" so that the number of words stays fixed, and szCmd is shown for kind 2
    // alone.
    std::snprintf(line, sizeof line, "OnViewCommand %d %d %s %.16s %.24s", cmd.nKind, cmd.nViewId,
                  market[0] ? market : "-", cmd.szCode[0] ? cmd.szCode : "-",
                  cmd.nKind == 2 && cmd.szCmd[0] ? cmd.szCmd : "-");
    return line;
}

} // namespace

IMPLEMENT_DYNAMIC(CSpyPanel, CPanel)

BEGIN_MESSAGE_MAP(CSpyPanel, CPanel)
    ON_WM_CREATE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CSpyPanel::CSpyPanel(std::string strName, int nDefaultViewId, COLORREF clrFill)
    : m_strName(std::move(strName)), m_nDefaultViewId(nDefaultViewId), m_clrFill(clrFill)
{
}

CSpyPanel::~CSpyPanel() { Spy(m_strName, "deleted"); }

int CSpyPanel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // For a child window, hMenu carries the child id instead of a menu.
    m_nChildId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpCreateStruct->hMenu));
    Spy(m_strName, "OnCreate " + std::to_string(m_nChildId));
    return CPanel::OnCreate(lpCreateStruct);
}

void CSpyPanel::OnActivate(UINT nState, CWnd*, BOOL) { Spy(m_strName, "WM_ACTIVATE " + std::to_string(nState)); }

void CSpyPanel::SetViewId(int nViewId)
{
    Spy(m_strName, "SetViewId " + std::to_string(nViewId));
    // Zero picks the table's default, so SetViewId(0) on CMarketIndexPanel shows 3010, while the
    // log keeps the 0 that was asked for.
    m_nViewId = nViewId ? nViewId : m_nDefaultViewId;
}

void CSpyPanel::OnViewCommand(viewcmd_t* pCmd)
{
    Spy(m_strName, Describe(*pCmd));
    // Stores a copy, so tests can read the command after the caller's buffer is gone. The history
    // flag is pushed alongside, so equal indexes in the two vectors belong to the same command.
    m_vecCommands.push_back(*pCmd);
    m_vecRecordHistory.push_back(GetTrellisApp()->m_bRecordHistory);
    if (pCmd->nKind == 1)
        SetStock(MakeStockKey(pCmd->dwMarket, pCmd->szCode));
    // Unlike SetViewId, this takes the id as it is, even 0.
    m_nViewId = pCmd->nViewId;
}

void CSpyPanel::OnHide() { Spy(m_strName, "OnHide"); }
void CSpyPanel::OnShow() { Spy(m_strName, "OnShow"); }

void CSpyPanel::SetMode(int nMode)
{
    Spy(m_strName, "SetMode " + std::to_string(nMode));
    CPanel::SetMode(nMode);
}

void CSpyPanel::RedrawAll()
{
    Spy(m_strName, "RedrawAll");
    CPanel::RedrawAll();
}

void CSpyPanel::RefreshAll()
{
    Spy(m_strName, "RefreshAll");
    CPanel::RefreshAll();
}

void CSpyPanel::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(rc, m_clrFill);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(230, 230, 230));
    CString text;
    text.Format(L"%hs %d", m_strName.c_str(), m_nViewId);
    pDC->TextOut(8, 8, text);
}

std::vector<std::string> AllSpyPanelNames()
{
    std::vector<std::string> names;
    for (const SpyKind& kind : kSpyKinds)
        names.emplace_back(kind.szName);
    return names;
}

ScopedSpyPanels::ScopedSpyPanels() : ScopedSpyPanels(AllSpyPanelNames()) {}

ScopedSpyPanels::ScopedSpyPanels(const std::vector<std::string>& names)
{
    // A name missing from the table is skipped without an error, and its class stays unregistered.
    for (const std::string& name : names)
        if (CRuntimeClass* pClass = SpyClassNamed(name))
            m_registrations.push_back(std::make_unique<plat::RuntimeClassRegistration>(pClass));
}

ScopedSpyPanels::~ScopedSpyPanels() = default;

CSpyItem::~CSpyItem() { Spy(m_strName, "deleted"); }

BOOL CSpyItem::CreateIn(CWnd* pParent, UINT nId)
{
    return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), pParent, nId);
}

void CSpyItem::Reload() { Spy(m_strName, "Reload"); }
void CSpyItem::StopPush() { Spy(m_strName, "StopPush"); }

BOOL CSpyItem::SetStock(stockkey_t key, int nLock)
{
    // The base runs first because the line reports its answer; SetMode below logs before calling
    // the base.
    const BOOL bTaken = CItem::SetStock(key, nLock);
    Spy(m_strName, std::string("SetStock ") + key.m_szCode + (bTaken ? " taken" : " refused"));
    return bTaken;
}

void CSpyItem::SetMode(int nMode)
{
    Spy(m_strName, "SetMode " + std::to_string(nMode));
    CItem::SetMode(nMode);
}

void CSpyItem::Refresh() { Spy(m_strName, "Refresh"); }
void CSpyItem::OnDraw(CDC*) {}

BOOL CSpyHolderPanel::CreateIn(CWnd* pParent, UINT nId)
{
    return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), pParent, nId);
}

} // namespace testsupport
