/*
 * Builds the category trees, each a tabbed list of stocks or sectors, and the per-stock tables
 * over the simulated market. CSimCategories fills its full tree and its sector tree at
 * construction, and makes the trees for a source or a stock on first request, keeping them under a
 * mutex. Nodes store a category id and ask the market for its members at each call, while the
 * code, finance and rating tables are copied once and indexed by the security's position in the
 * universe. Names are UTF-8 inside and GBK in nodes and code entries.
 */
#include "host/market/SimCategories.h"

#include "host/market/SimCategoryIds.h"
#include "platform/base/chinatime.h"
#include "platform/base/textcodec.h"

#include <algorithm>

#include <cstring>

namespace simmarket {
namespace {

std::string Gbk(const std::string& utf8) { return plat::WideToGbk(plat::Utf8ToWide(utf8)); }

// A market other than Shenzhen or BI falls through to SH.
const char* PrefixOf(DWORD dwMarket)
{
    return dwMarket == MARKET_SZSE ? "SZ" : dwMarket == MARKET_CNBI ? "BI" : "SH";
}

// The order here is the order of the tabs in the full tree and of a stock's own categories. The
// list lives in a static, so the returned reference stays valid.
const std::vector<std::pair<int, std::string>>& TopCategories()
{
    static const std::vector<std::pair<int, std::string>> s_top = {
        {CATEGORY_HS_A, "沪深A股"},     {CATEGORY_SH_A, "上证A股"},    {CATEGORY_SZ_A, "深证A股"},
        {CATEGORY_SME, "中小板"},       {CATEGORY_CHINEXT, "创业板"},  {CATEGORY_STAR, "科创板"},
        {CATEGORY_HS_B, "沪深B股"},     {CATEGORY_SH_B, "上证B股"},    {CATEGORY_SZ_B, "深证B股"},
        {CATEGORY_SH_ALL, "沪市股票"},  {CATEGORY_SZ_ALL, "深市股票"}, {CATEGORY_CHINEXT_SECTOR, "创业板"},
        {CATEGORY_INDEX, "指数"},       {CATEGORY_SECTOR_INDEX, "板块指数"}, {CATEGORY_SECTORS, "板块"},
        {CATEGORY_OWN, "自选股"},
    };
    return s_top;
}

// The categories that are another name of a list, left out of a stock's own categories.
bool IsAlias(int nId)
{
    return nId == CATEGORY_SH_ALL || nId == CATEGORY_SZ_ALL || nId == CATEGORY_CHINEXT_SECTOR;
}

// The tab of the panorama's bottom list that shows the sector chosen in the sector ranking: the
// list fills it itself.
constexpr int kChosenSectorTab = CATEGORY_SECTORS;

// The tabs of the category sources 1..7, in the order the lists count them.
const std::vector<int>& SourceTabs(int nSource)
{
    // Must stand before s_sources, whose initializer copies it.
    static const std::vector<int> s_classes = [] {
        std::vector<int> ids;
        for (const auto& [id, name] : CSimUniverse::SectorClasses())
            ids.push_back(id);
        return ids;
    }();
    static const std::map<int, std::vector<int>> s_sources = [] {
        std::map<int, std::vector<int>> sources;
        // The stock lists: the keyboard fairy's list codes count these tabs (F6 the own stocks,
        // 60 all A shares, 61 Shanghai's, 63 Shenzhen's, 69 the 002 board, 610 the 300 board).
        sources[1] = {CATEGORY_OWN,  CATEGORY_HS_A,   CATEGORY_HS_B, CATEGORY_SH_A,  CATEGORY_SZ_A,  CATEGORY_STAR,
                      CATEGORY_SME, CATEGORY_CHINEXT, CATEGORY_SH_B, CATEGORY_SZ_B, CATEGORY_INDEX, CATEGORY_SECTOR_INDEX};
        // The sector lists of the sector monitor, the index page and the panorama: the classes.
        sources[2] = s_classes;
        sources[4] = s_classes;
        sources[7] = s_classes;
        // The hot sectors: every sector, then by class.
        sources[3] = {CATEGORY_SECTOR_INDEX};
        sources[3].insert(sources[3].end(), s_classes.begin(), s_classes.end());
        // The index page's market indices.
        sources[5] = {CATEGORY_INDEX};
        // The panorama's bottom list: all A shares, the chosen sector, the own stocks.
        sources[6] = {CATEGORY_HS_A, kChosenSectorTab, CATEGORY_OWN};
        return sources;
    }();
    // An unknown source gets this empty list, which ForSource takes as a sign to read the number
    // as a category id. It is static because a reference to it is returned.
    static const std::vector<int> s_none;
    const auto it = s_sources.find(nSource);
    return it == s_sources.end() ? s_none : it->second;
}

} // namespace

// Searches the fixed categories, then the sector classes, then the single sectors, and the first
// match wins. An empty result means an unknown id, and ForSource relies on that.
std::string CategoryName(const CSimMarket& market, int nId)
{
    for (const auto& [id, name] : TopCategories())
        if (id == nId)
            return name;
    for (const auto& [id, name] : CSimUniverse::SectorClasses())
        if (id == nId)
            return name;
    if (const CSimSector* s = market.Universe().FindSector(nId))
        return s->strName;
    return {};
}

bool CSimCategoryNode::HasStocks() { return m_pMarket && !m_pMarket->CategoryMembers(m_nStockCategory).empty(); }

// Writes prefix and code per stock with a newline between entries and none at the end, as in
// SH600000, newline, SZ000001. The text is built anew at each call, so it follows the current
// members.
std::string CSimCategoryNode::StockText()
{
    std::string text;
    if (!m_pMarket)
        return text;
    for (int i : m_pMarket->CategoryMembers(m_nStockCategory)) {
        const CSimSecurity* s = m_pMarket->Universe().Get(i);
        if (!s)
            continue;
        if (!text.empty())
            text += '\n';
        text += PrefixOf(s->key.m_dwMarket);
        text += s->key.m_szCode;
    }
    return text;
}

void CSimCategoryNode::GetStockList(char* pBuffer, int* pnLength)
{
    if (!pnLength)
        return;
    const std::string text = StockText();
    // The size query reports the text without a terminator, so a caller who wants one must add a
    // byte.
    if (!pBuffer) {
        *pnLength = static_cast<int>(text.size());
        return;
    }
    // Fills at most *pnLength bytes; the text is terminated when there is room for it.
    const std::size_t room = *pnLength > 0 ? static_cast<std::size_t>(*pnLength) : 0;
    // With a 17-byte text, a room of 18 copies 17 bytes and a NUL, 17 copies the text alone, and
    // 10 cuts it inside the second code. A zero or negative length gives room 0 and writes
    // nothing.
    const std::size_t n = std::min(room, text.size());
    std::memcpy(pBuffer, text.data(), n);
    if (n < room)
        pBuffer[n] = '\0';
    *pnLength = static_cast<int>(n);
}

// The tail pointer lets a child be appended without walking the list and keeps the children in the
// order they were added. The links are plain pointers; the manager owns the nodes.
void CSimCategoryNode::AddChild(CSimCategoryNode* pChild)
{
    if (m_pLastChild)
        m_pLastChild->m_pNext = pChild;
    else
        m_pFirstChild = pChild;
    m_pLastChild = pChild;
}

// Keeps a pointer to the market, which must outlive the node. Until this is called the node has no
// stocks of its own.
void CSimCategoryNode::SetStocks(const CSimMarket* pMarket, int nCategory)
{
    m_pMarket = pMarket;
    m_nStockCategory = nCategory;
}

// The root has id 0 and no name and is not entered in m_byId, so GetCategory does not find it by
// that id.
CSimCategoryMgr::CSimCategoryMgr()
{
    m_nodes.push_back(std::make_unique<CSimCategoryNode>(0, std::string()));
    m_pRoot = m_nodes.back().get();
}

ICategoryNode* CSimCategoryMgr::GetCategory(int nId)
{
    const auto it = m_byId.find(nId);
    return it == m_byId.end() ? nullptr : it->second;
}

CSimCategoryNode* CSimCategoryMgr::Add(CSimCategoryNode* pParent, int nId, const std::string& strUtf8Name)
{
    // Nodes are held by unique_ptr, so their addresses stay fixed as the container grows; the
    // root, the sibling links and m_byId all hold raw pointers to them.
    m_nodes.push_back(std::make_unique<CSimCategoryNode>(nId, Gbk(strUtf8Name)));
    CSimCategoryNode* pNode = m_nodes.back().get();
    (pParent ? pParent : m_pRoot)->AddChild(pNode);
    // emplace keeps the first entry: if an id is added twice, both nodes are in the tree but the
    // lookup finds the earlier one.
    m_byId.emplace(nId, pNode);
    return pNode;
}

CSimCategories::CSimCategories(const CSimMarket& market) : m_market(market)
{
    for (const auto& [id, name] : TopCategories())
        Fill(m_tree, nullptr, id);
    Fill(m_sectors, nullptr, CATEGORY_SECTORS);
}

// Adds a node and, below it, what it contains: the sectors category gets the classes, and a class
// gets its sectors. The recursion ends at a sector, whose id must not equal a class id.
void CSimCategories::Fill(CSimCategoryMgr& tree, CSimCategoryNode* pParent, int nId)
{
    CSimCategoryNode* pNode = tree.Add(pParent, nId, CategoryName(m_market, nId));
    pNode->SetStocks(&m_market, nId);
    if (nId == CATEGORY_SECTORS) {
        for (const auto& [classId, name] : CSimUniverse::SectorClasses())
            Fill(tree, pNode, classId);
    }
    for (const auto& [classId, name] : CSimUniverse::SectorClasses()) {
        if (classId != nId)
            continue;
        for (const CSimSector& sector : m_market.Universe().Sectors())
            if (sector.nClass == classId)
                Fill(tree, pNode, sector.nId);
    }
}

ICategoryMgr* CSimCategories::ForSource(int nCategory)
{
    std::lock_guard lock(m_mutex);
    // Creates an empty slot for a new number. The reference is used to fill it further down, and
    // later calls return the same tree.
    auto& tree = m_sources[nCategory];
    if (!tree) {
        const std::vector<int>& tabs = SourceTabs(nCategory);
        if (tabs.empty() && CategoryName(m_market, nCategory).empty()) {
            // Removes the empty slot again. The reference tree is dead after this, so the function
            // must leave at once.
            m_sources.erase(nCategory);
            return nullptr;
        }
        tree = std::make_unique<CSimCategoryMgr>();
        // The conditional yields a temporary vector, a copy when there are tabs, and the range
        // loop keeps it alive to the end.
        for (int id : tabs.empty() ? std::vector<int>{nCategory} : tabs) {
            // Fill would hang all classes and sectors under this tab, so the node is added bare.
            if (nCategory == 6 && id == kChosenSectorTab)
                tree->Add(nullptr, id, "板块个股"); // no stocks of its own
            else
                Fill(*tree, nullptr, id);
        }
    }
    return tree.get();
}

ICategoryMgr* CSimCategories::ForStock(const stockkey_t& key, bool bSectorsOnly)
{
    const int index = m_market.Find(key);
    // Depends on Get giving null for the negative index that Find returns for an unknown key.
    const CSimSecurity* s = m_market.Universe().Get(index);
    if (!s)
        return nullptr;
    std::lock_guard lock(m_mutex);
    // A stock can have two trees, one for each value of the flag. Which categories a tree lists is
    // settled when it is built, while the stocks under each node are still read live.
    auto& tree = m_stockTrees[{index, bSectorsOnly}];
    if (tree)
        return tree.get();
    std::vector<int> ids;
    if (!bSectorsOnly) {
        for (const auto& [id, name] : TopCategories()) {
            if (id == CATEGORY_SECTORS || id == CATEGORY_OWN || IsAlias(id))
                continue;
            const std::vector<int> members = m_market.CategoryMembers(id);
            if (std::find(members.begin(), members.end(), index) != members.end())
                ids.push_back(id);
        }
    }
    // An id of 0 means the stock has no sector of that class. The order here is the order of the
    // nodes.
    for (int id : {s->nIndustry, s->nRegion, s->nConcept, s->nHolders})
        if (id != 0)
            ids.push_back(id);
    // With bSectorsOnly a stock in no sector gives null; without it the caller gets a tree even
    // when no category matched.
    if (bSectorsOnly && ids.empty())
        return nullptr;
    tree = std::make_unique<CSimCategoryMgr>();
    for (int id : ids) {
        CSimCategoryNode* pNode = tree->Add(nullptr, id, CategoryName(m_market, id));
        pNode->SetStocks(&m_market, id);
    }
    return tree.get();
}

// Entry i must belong to security i, because Find uses the universe's index directly. A security
// may therefore not be skipped here.
CSimCodeTable::CSimCodeTable(const CSimMarket& market) : m_market(market)
{
    for (const CSimSecurity& s : market.Universe().Securities()) {
        stkcode_t e;
        e.m_strCode = s.key.m_szCode;
        e.m_nMarket = static_cast<int>(s.key.m_dwMarket);
        e.m_strName = Gbk(s.strName);
        e.m_strSpell = s.strSpell;
        // A sector id of 0 becomes an empty string, not "0".
        const auto text = [](int id) { return id ? std::to_string(id) : std::string(); };
        e.m_strIndustry = text(s.nIndustry);
        e.m_strRegion = text(s.nRegion);
        e.m_strConcept = text(s.nConcept);
        e.m_strHolders = text(s.nHolders);
        m_entries.push_back(std::move(e));
    }
}

const stkcode_t* CSimCodeTable::Find(const char* szCode, DWORD dwMarket)
{
    const int i = m_market.Universe().Find(dwMarket, szCode);
    return i >= 0 ? &m_entries[static_cast<std::size_t>(i)] : nullptr;
}

// A record is stored for every security, even when the market has none to give, so that the
// positions match the universe. FindByCode treats m_dwMarket 0 as no record and returns null.
CSimFinanceTable::CSimFinanceTable(const CSimMarket& market) : m_market(market)
{
    for (std::size_t i = 0; i < market.Universe().Securities().size(); ++i)
        m_records.push_back(market.Finance(static_cast<int>(i)));
}

const stockfinance_t* CSimFinanceTable::FindByCode(const char* szCode, DWORD dwMarket)
{
    const int i = m_market.Universe().Find(dwMarket, szCode);
    return i >= 0 && m_records[static_cast<std::size_t>(i)].m_dwMarket != 0 ? &m_records[static_cast<std::size_t>(i)]
                                                                             : nullptr;
}

CSimRatingTable::CSimRatingTable(const CSimMarket& market) : m_market(market)
{
    for (std::size_t i = 0; i < market.Universe().Securities().size(); ++i)
        m_records.push_back(market.Rating(static_cast<int>(i)));
}

// The pointer leads into m_records, so it is good for as long as the table lives.
const stockrating_t* CSimRatingTable::Find(stockkey_t key)
{
    const int i = m_market.Find(key);
    return i >= 0 && m_records[static_cast<std::size_t>(i)].m_dwMarket != 0 ? &m_records[static_cast<std::size_t>(i)]
                                                                             : nullptr;
}

void CSimDRDataSource::GetDRData(std::vector<drdata_t>* pRecords, stockkey_t key)
{
    if (!pRecords)
        return;
    const int i = m_market.Find(key);
    if (i < 0)
        return;
    // The clock is read at each call, so the answer can change as it moves. Records are appended
    // and what the caller's vector already holds is kept; an unknown stock leaves it untouched.
    const std::vector<drdata_t> records = m_market.RightsRecords(i, plat::Now());
    pRecords->insert(pRecords->end(), records.begin(), records.end());
}

} // namespace simmarket
