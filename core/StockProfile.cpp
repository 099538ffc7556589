/*
 * Holds the user's chart indicators, list columns and current stocks, and works out which stock
 * comes next when browsing. Indicator choices come from two places: the binary profile.set, read
 * once when GetStockProfile first runs, and the TECH_INDEX section of the ini file, which GetTechs
 * consults on its first call and which wins when it has a current list. Ids 1 to 11 belong to the
 * main chart and 12 to 76 to the windows below it, and the editing methods keep the two lists
 * apart. Column sets and choices are filled on first use. StepStock takes its neighbours from the
 * best list BuildBrowseList can find.
 */
#include "core/StockProfile.h"

#include "core/CategoryIds.h"
#include "core/StockHelpers.h"
#include "core/StockList.h"
#include "core/StockRow.h"
#include "outside/tallybase/SPArchive.h"
#include "outside/tallybase/SPFile.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/profile.h"
#include "platform/base/textcodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr wchar_t kSection[] = L"TECH_INDEX";
constexpr int kFirstWindowTech = 12;
constexpr int kLastWindowTech = 76;
constexpr int kLastMainTech = 11;
constexpr int kMaxWindowCount = 10; // the main chart and nine indicator windows
// 76 - 12 + 1 = 65, the most entries a window list can hold without repeats; Load uses it as the
// upper bound.
constexpr int kWindowTechCount = kLastWindowTech - kFirstWindowTech + 1;
// Buffer sizes of the two kinds of key: a main-chart id is read up to 3 characters, a window
// list up to 127.
constexpr DWORD kKLineChars = 4;
constexpr DWORD kTechListChars = 128;

bool IsMainTech(long nId) { return nId >= 1 && nId <= kLastMainTech; }
bool IsWindowTech(long nId) { return nId >= kFirstWindowTech && nId <= kLastWindowTech; }

bool Contains(const CSPDWordArray& arr, DWORD dwValue)
{
    for (int i = 0; i < arr.GetSize(); ++i)
        if (arr[i] == dwValue)
            return true;
    return false;
}

void SetDefaultWindows(CSPDWordArray& arr)
{
    arr.RemoveAll();
    for (DWORD id : {14u, 12u, 61u, 63u})
        arr.Add(id);
}

// The leading decimal number of a text converted to ANSI, as atoi reads it.
long LeadingNumber(const CString& strText)
{
    // Text that does not start with a number gives 0, which neither IsMainTech nor IsWindowTech
    // accepts, so callers need no separate error check.
    const std::string ansi = plat::WideToGbk(strText.str());
    return std::strtol(ansi.c_str(), nullptr, 10);
}

CString ReadKey(LPCWSTR szKey, LPCWSTR szDefault, DWORD nChars)
{
    // The call writes at most nChars - 1 characters and a terminator, so the buffer can be read as
    // a string even when a value is cut.
    std::vector<wchar_t> buffer(nChars, L'\0');
    GetPrivateProfileStringW(kSection, szKey, szDefault, buffer.data(), nChars, GetTechIndexConfigPath());
    return CString(buffer.data());
}

BOOL HasKey(LPCWSTR szKey)
{
    // A default no value can equal tells a missing key from a present one.
    constexpr wchar_t kMissing[] = L"\x1\x2";
    // A key that is present but empty reads as an empty text, not as the default, and so counts as
    // present. GetTechs relies on this to respect a saved empty list.
    return ReadKey(szKey, kMissing, kTechListChars) != kMissing;
}

void FillColumns(CSPDWordArray& arr, std::initializer_list<std::pair<DWORD, DWORD>> ranges)
{
    for (const auto& [first, last] : ranges)
        for (DWORD id = first; id <= last; ++id)
            arr.Add(id);
}

void FillChoices(std::vector<int>& vec, std::initializer_list<std::pair<int, int>> ranges)
{
    // A filled vector is left alone, so the getters can call this every time without doubling the
    // ids.
    if (!vec.empty())
        return;
    for (const auto& [first, last] : ranges)
        for (int id = first; id <= last; ++id)
            vec.push_back(id);
}

// The default column set of a list type 1..19, as ranges of ids in display order.
void FillDefaultColumns(CSPDWordArray& arr, int nListType)
{
    using R = std::pair<DWORD, DWORD>;
    // Makes a range of a single id, for sets whose display order does not follow the numbers. In
    // type 6, for instance, column 6 comes before column 4.
    const auto one = [](DWORD id) { return R{id, id}; };
    switch (nListType) {
    case 1: FillColumns(arr, {{1, 39}}); break;
    // Gives 1 to 4, then 6, 40 to 51 and 53 to 63; ids 5 and 52 are left out.
    case 2: FillColumns(arr, {{1, 4}, one(6), {40, 51}, {53, 63}}); break;
    case 3: FillColumns(arr, {{1, 4}, one(6), {64, 116}}); break;
    case 4: FillColumns(arr, {{1, 4}, one(6), {117, 124}}); break;
    case 6:
        FillColumns(arr, {{1, 3}, one(6), one(4), one(15), one(41), one(46), one(48), one(42), one(40), one(7),
                          one(17), one(37), one(11), one(12)});
        break;
    case 13:
    case 18:
        FillColumns(arr, {{1, 3}, one(6), one(4), one(15), one(41), one(42), one(40), one(7), one(17), one(37),
                          one(11), one(12)});
        break;
    case 7:
        FillColumns(arr, {{1, 3}, one(125), one(132), one(130), one(126), one(127), one(145), one(136), one(133),
                          one(134)});
        break;
    case 8: FillColumns(arr, {{1, 3}, one(6), one(4), one(15), one(7), one(17), one(37), one(11), one(12)}); break;
    case 9: FillColumns(arr, {{1, 3}, {125, 131}}); break;
    case 10: FillColumns(arr, {{1, 3}, {137, 140}}); break;
    case 11: FillColumns(arr, {{1, 3}, {64, 70}}); break;
    case 12: FillColumns(arr, {{1, 6}, one(41), one(42), one(40)}); break;
    case 14: FillColumns(arr, {{1, 3}, {141, 149}}); break;
    case 15: FillColumns(arr, {{1, 3}, one(6), one(4), one(41), one(42), one(40), one(43), one(37)}); break;
    case 16:
    case 17: FillColumns(arr, {{1, 4}, one(6), one(41)}); break;
    case 19: FillColumns(arr, {{1, 3}, one(125), one(130), one(126), one(127), one(146)}); break;
    default: FillColumns(arr, {{1, 3}}); break; // type 5
    }
}

// The key of a market and a code of which at most 8 characters count, the rest zero.
stockkey_t KeyOfRow(const report_t& report)
{
    // The zeroed key also supplies the terminator, as strncpy adds none when all 8 characters are
    // used.
    stockkey_t key{};
    key.m_dwMarket = report.m_dwMarket;
    std::strncpy(key.m_szCode, report.m_szCode, std::min(sizeof(report.m_szCode), std::size_t{8}));
    return key;
}

bool HoldsKey(const std::vector<stockkey_t>& keys, const stockkey_t& key)
{
    return std::any_of(keys.begin(), keys.end(), [&](const stockkey_t& k) { return IsSameStockKey(&k, key); });
}

std::vector<stockkey_t> GridKeys(const IListGrid& grid)
{
    std::vector<stockkey_t> keys;
    if (grid.GetColumnCount() <= 0)
        return keys;
    // Fixed rows at the top are headings and are skipped; a negative count is treated as 0. The
    // keys follow the grid's present row order, so browsing follows what the user sees.
    for (int nRow = std::max(grid.GetFixedRowCount(), 0); nRow < grid.GetRowCount(); ++nRow) {
        // Column 0 carries the link from a grid row to its list row. Rows without a link, or whose
        // link has no row, give no key.
        const auto* pLink = reinterpret_cast<const rowlink_t*>(grid.GetItemData(nRow, 0));
        if (pLink && pLink->pRow)
            keys.push_back(KeyOfRow(pLink->pRow->m_report));
    }
    return keys;
}

} // namespace

CStockProfile::CStockProfile() = default;
CStockProfile::~CStockProfile() = default;

// An absolute path is needed here: the Windows profile functions look for a bare file name in the
// Windows folder.
CString GetTechIndexConfigPath() { return GetExePath(L"\\TechIndexConfig.ini"); }
// Relative to the process's current directory, unlike the ini file, so Save and Load meet the same
// file only while that directory stays the same.
CString GetProfileSetPath() { return L".\\profile.set"; }

CStockProfile* GetStockProfile()
{
    static CStockProfile s_profile;
    // The profile is constructed first and loaded by the second static, so the file is read
    // exactly once, on the first call. A failed load still leaves a usable object with its
    // defaults.
    static const BOOL s_bLoaded = s_profile.Load();
    (void)s_bLoaded;
    return &s_profile;
}

// Serves both directions. The order of the calls is the file format, so a field moved or inserted
// here makes existing profile.set files read wrongly.
void CStockProfile::Serialize(CSPArchive& ar)
{
    m_arrTechs.Serialize(ar);
    m_arrKLineTechs.Serialize(ar);
    if (ar.IsLoading())
        ar >> m_nRightsMode >> m_nKLineOption;
    else
        ar << m_nRightsMode << m_nKLineOption;
    m_techSet.Serialize(ar);
}

// Writes a temporary file and puts it in place of profile.set only after every step has succeeded,
// so a failed write leaves the previous profile as it was.
BOOL CStockProfile::Save()
{
    const CString strPath = GetProfileSetPath();
    const CString strTemp = plat::TempPathFor(strPath);
    CSPFile file;
    // The temporary is made anew: a link planted under its name is removed, never written through.
    if (!file.Open(strTemp, CSPFile::modeCreateNew | CSPFile::modeWrite)) {
        TRACE(L"profile: cannot write %s\n", strPath.GetString());
        return FALSE;
    }
    BOOL bOk = FALSE;
    {
        // The inner scope destroys the archive before the file is flushed and closed, as the
        // archive buffers into that file.
        CSPArchive ar(&file, CSPArchive::store, 4096);
        Serialize(ar);
        ar.Close();
        bOk = ar.IsOk();
    }
    // Flush stands first so that it runs even when the archive has already failed.
    bOk = file.Flush() && bOk;
    file.Close();
    if (!bOk) {
        TRACE(L"profile: cannot write %s\n", strPath.GetString());
        DeleteFileW(strTemp);
        return FALSE;
    }
    return plat::ReplaceFileWith(strPath, strTemp);
}

// FALSE means the defaults are in force. A missing file touches no member; a bad one may have
// overwritten several by the time it is noticed, so all of them are reset together.
BOOL CStockProfile::Load()
{
    const CString strPath = GetProfileSetPath();
    CSPFile file;
    if (!PathFileExistsW(strPath) || !file.Open(strPath, CSPFile::modeRead)) {
        TRACE(L"profile: no %s, the indicators keep their defaults\n", strPath.GetString());
        return FALSE;
    }
    CSPArchive ar(&file, CSPArchive::load, 4096);
    Serialize(ar);
    // The counts are checked before the entries. The id loops below stop at the first bad id, and
    // each list must hold only ids of its own range.
    bool bValid = ar.IsOk() && m_nRightsMode >= 1 && m_nRightsMode <= 3 && m_nKLineOption >= 1 &&
                  m_nKLineOption <= 3 && m_arrTechs.GetSize() <= kWindowTechCount &&
                  m_arrKLineTechs.GetSize() <= kLastMainTech;
    for (int i = 0; bValid && i < m_arrTechs.GetSize(); ++i)
        bValid = IsWindowTech(m_arrTechs[i]);
    for (int i = 0; bValid && i < m_arrKLineTechs.GetSize(); ++i)
        bValid = IsMainTech(m_arrKLineTechs[i]);
    if (!bValid) {
        TRACE(L"profile: %s is short or damaged, the indicators keep their defaults\n", strPath.GetString());
        m_arrTechs.RemoveAll();
        m_arrKLineTechs.RemoveAll();
        m_nRightsMode = 1;
        m_nKLineOption = 1;
        m_techSet.LoadAllDefaults();
        return FALSE;
    }
    return TRUE;
}

// Leaves exactly one id. Empty text, "abc" or "12" all end as 1, since 12 already belongs to the
// windows.
void CStockProfile::ParseKLineTech(const CString& strText)
{
    m_arrKLineTechs.RemoveAll();
    long nId = strText.IsEmpty() ? 1 : LeadingNumber(strText);
    if (!IsMainTech(nId))
        nId = 1;
    m_arrKLineTechs.Add(static_cast<DWORD>(nId));
}

// Reads comma-separated window ids, dropping those outside 12 to 76 but keeping order and repeats.
// "14,5,61" gives 14 and 61. If nothing usable remains, the four default windows are set, so this
// never leaves the list empty.
void CStockProfile::ParseTechList(const CString& strText)
{
    m_arrTechs.RemoveAll();
    const auto append = [this](const CString& strPiece) {
        const long nId = LeadingNumber(strPiece);
        if (IsWindowTech(nId))
            m_arrTechs.Add(static_cast<DWORD>(nId));
    };
    CString strRest = strText;
    int nComma;
    // The test is > 0 rather than >= 0, so an empty piece stops the loop: "14,,13" yields 14 and
    // leaves ",13".
    while ((nComma = strRest.Find(L',')) > 0) {
        append(strRest.Left(nComma));
        strRest = strRest.Mid(nComma + 1);
    }
    // What is left counts by its leading number: after an empty piece (",13") that is none, so
    // the list ends there.
    append(strRest);
    if (m_arrTechs.GetSize() == 0)
        SetDefaultWindows(m_arrTechs);
}

void CStockProfile::LoadDefaultTechs()
{
    ParseKLineTech(ReadKey(L"KLINE_DEFAULT", L"1", kKLineChars));
    ParseTechList(ReadKey(L"TECH_DEFAULT", L"14,12,61,63", kTechListChars));
}

BOOL CStockProfile::LoadCurrentTechs()
{
    ParseKLineTech(ReadKey(L"KLINE_CURRENT", L"1", kKLineChars));
    // The charts write an empty list when the user chose the main chart alone (a missing key
    // reads as the default): that is what the next start shows, not the default windows.
    const CString strTechs = ReadKey(L"TECH_CURRENT", L"14,12,61,63", kTechListChars);
    // The empty case has to be caught here because ParseTechList would turn it into the default
    // windows.
    if (strTechs.IsEmpty())
        m_arrTechs.RemoveAll();
    else
        ParseTechList(strTechs);
    return TRUE;
}

BOOL CStockProfile::ResetTechs()
{
    LoadDefaultTechs();
    // Resets the lists in memory only; neither the ini file nor profile.set is written.
    return m_arrTechs.GetSize() > 0;
}

// Returns the live list after tidying it. Only the first call supplies id 1 for an empty list.
CSPDWordArray& CStockProfile::GetKLineTechs()
{
    if (!m_bKLineTechsAsked) {
        m_bKLineTechsAsked = TRUE;
        if (m_arrKLineTechs.GetSize() == 0)
            m_arrKLineTechs.Add(1);
    }
    // Walking backwards keeps the indexes still to be visited valid after RemoveAt, and the
    // earliest of several equal ids stays: 3, 5, 3 becomes 3, 5.
    for (int i = m_arrKLineTechs.GetSize() - 1; i >= 0; --i) {
        const DWORD dwId = m_arrKLineTechs[i];
        bool bRepeat = false;
        for (int j = 0; j < i && !bRepeat; ++j)
            bRepeat = m_arrKLineTechs[j] == dwId;
        if (dwId == 0 || dwId > static_cast<DWORD>(kLastMainTech) || bRepeat)
            m_arrKLineTechs.RemoveAt(i);
    }
    return m_arrKLineTechs;
}

CSPDWordArray& CStockProfile::GetTechs()
{
    // Only the first call may load. Later an empty list means that the user closed all windows,
    // and loading again would bring them back.
    if (!m_bTechsAsked) {
        m_bTechsAsked = TRUE;
        // LoadCurrentTechs replaces the main-chart id as well as the windows, so references and
        // values taken from GetKLineTechs before this may show a new id afterwards.
        if (m_arrTechs.GetSize() == 0 || HasKey(L"TECH_CURRENT"))
            LoadCurrentTechs();
    }
    for (int i = m_arrTechs.GetSize() - 1; i >= 0; --i)
        if (IsMainTech(m_arrTechs[i]))
            m_arrTechs.RemoveAt(i);
    return m_arrTechs;
}

CSPDWordArray& CStockProfile::GetCompactTechs()
{
    // Checked on every call, so a caller that empties the list finds 14 in it again next time.
    if (m_arrCompactTechs.GetSize() == 0)
        m_arrCompactTechs.Add(14);
    return m_arrCompactTechs;
}

// Replaces one indicator. A main-chart id takes over the main chart whatever nIndex says; a window
// id goes into the slot nIndex. FALSE means nothing was changed: the id is in neither range or
// already has a window.
BOOL CStockProfile::PutTech(int nIndex, int nTechId)
{
    if (IsMainTech(nTechId)) {
        m_arrKLineTechs.RemoveAll();
        m_arrKLineTechs.Add(static_cast<DWORD>(nTechId));
        return TRUE;
    }
    if (!IsWindowTech(nTechId))
        return FALSE;
    CSPDWordArray& arr = GetTechs();
    if (arr.GetSize() == 0) {
        arr.Add(static_cast<DWORD>(nTechId));
        return TRUE;
    }
    if (Contains(arr, static_cast<DWORD>(nTechId)))
        return FALSE;
    // An index outside the list means the last window. With 14, 12, 61, 63, putting 20 at index 9
    // gives 14, 12, 61, 20.
    const int nSlot = (nIndex < 0 || nIndex >= arr.GetSize()) ? arr.GetSize() - 1 : nIndex;
    arr[nSlot] = static_cast<DWORD>(nTechId);
    return TRUE;
}

BOOL CStockProfile::AddTech(int nTechId)
{
    // The main chart holds a single indicator, so adding one there is a replacement.
    if (IsMainTech(nTechId))
        return PutTech(0, nTechId);
    CSPDWordArray& arr = GetTechs();
    if (!IsWindowTech(nTechId) || Contains(arr, static_cast<DWORD>(nTechId)))
        return FALSE;
    arr.Add(static_cast<DWORD>(nTechId));
    return TRUE;
}

BOOL CStockProfile::RemoveTech(int nIndex)
{
    CSPDWordArray& arr = GetTechs();
    if (nIndex < 0 || nIndex >= arr.GetSize())
        return FALSE;
    arr.RemoveAt(nIndex);
    return TRUE;
}

// n counts the main chart too, so n - 1 windows remain below it. FALSE means an invalid n or a
// count that already fits.
BOOL CStockProfile::SetWindowCount(int n)
{
    if (n < 1 || n > kMaxWindowCount)
        return FALSE;
    CSPDWordArray& arr = GetTechs();
    if (n == 1) {
        arr.RemoveAll();
        return TRUE;
    }
    const int nWindows = n - 1;
    if (nWindows < arr.GetSize()) {
        // Shrinking drops windows from the end: 14, 12, 61, 63 with n = 3 becomes 14, 12.
        arr.SetSize(nWindows);
        return TRUE;
    }
    if (nWindows == arr.GetSize())
        return FALSE;
    // Growing appends the lowest ids not yet shown. 14, 12, 61, 63 with n = 7 needs six windows
    // and gains 13 and 15. At most nine are asked for and 65 ids exist, so the target is always
    // reached.
    for (DWORD id = kFirstWindowTech; id <= static_cast<DWORD>(kLastWindowTech) && arr.GetSize() < nWindows; ++id)
        if (!Contains(arr, id))
            arr.Add(id);
    return TRUE;
}

CSPDWordArray& CStockProfile::GetColumnSet(int nListType)
{
    // Unknown types share the set of type 5, which starts as columns 1 to 3. This also keeps the
    // array index below in range.
    if (nListType < 1 || nListType > LIST_TYPE_COUNT)
        nListType = 5;
    CSPDWordArray& arr = m_arrColumns[static_cast<std::size_t>(nListType - 1)];
    // An emptied set gets its defaults back on the next call. Otherwise the caller's changes
    // through the returned reference persist in this object.
    if (arr.GetSize() == 0)
        FillDefaultColumns(arr, nListType);
    return arr;
}

const std::vector<int>& CStockProfile::GetQuoteColumnChoices()
{
    FillChoices(m_vecQuoteChoices, {{4, 39}});
    return m_vecQuoteChoices;
}

const std::vector<int>& CStockProfile::GetFundFlowColumnChoices()
{
    FillChoices(m_vecFundFlowChoices, {{40, 63}, {137, 140}});
    return m_vecFundFlowChoices;
}

const std::vector<int>& CStockProfile::GetFinanceColumnChoices()
{
    FillChoices(m_vecFinanceChoices, {{64, 115}});
    return m_vecFinanceChoices;
}

const std::vector<int>& CStockProfile::GetRatingColumnChoices()
{
    FillChoices(m_vecRatingChoices, {{117, 123}});
    return m_vecRatingChoices;
}

const std::vector<int>& CStockProfile::GetPlateColumnChoices()
{
    FillChoices(m_vecPlateChoices, {{125, 135}, {141, 148}});
    return m_vecPlateChoices;
}

// TRUE for ids 4 to 63 and 137 to 140, the union of the quote and fund-flow choices: 63 passes, 64
// does not. Going through the getters makes sure both lists are filled before the search.
BOOL CStockProfile::IsServerSortColumn(int nColumnId)
{
    const auto holds = [nColumnId](const std::vector<int>& vec) {
        return std::find(vec.begin(), vec.end(), nColumnId) != vec.end();
    };
    return holds(GetQuoteColumnChoices()) || holds(GetFundFlowColumnChoices());
}

// Takes an empty key as well, after which GetCurrentStock answers FALSE.
void CStockProfile::SetCurrentStock(stockkey_t key) { m_keyCurrent = key; }

BOOL CStockProfile::GetCurrentStock(stockkey_t& out)
{
    if (m_keyCurrent.m_szCode[0] == '\0')
        return FALSE;
    out = m_keyCurrent;
    return TRUE;
}

BOOL CStockProfile::SetLastKLine(stockkey_t key, int nPeriod)
{
    // An empty key is refused so that the last valid stock and its period stay together.
    if (key.m_szCode[0] == '\0')
        return FALSE;
    m_keyLastKLine = key;
    m_nLastKLinePeriod = nPeriod;
    return TRUE;
}

BOOL CStockProfile::GetLastKLine(stockkey_t& out, int& nPeriod)
{
    if (m_keyLastKLine.m_szCode[0] == '\0')
        return FALSE;
    out = m_keyLastKLine;
    nPeriod = m_nLastKLinePeriod;
    return TRUE;
}

// Picks the list the user is most likely browsing: open rankings, then the last list grid, then
// the user's own stocks, then all A shares. Each of the first three is used only if it contains
// the key. The last is returned unchecked, so the caller must still look for the key. The result
// is a copy and does not follow later changes.
std::vector<stockkey_t> CStockProfile::BuildBrowseList(stockkey_t key)
{
    if (m_bRankingsOpen && !m_vecRankingKeys.empty() && HoldsKey(m_vecRankingKeys, key))
        return m_vecRankingKeys;
    if (const IListGrid* pGrid = m_pLastListGrid.Get()) {
        std::vector<stockkey_t> keys = GridKeys(*pGrid);
        if (HoldsKey(keys, key))
            return keys;
    }
    {
        std::vector<stockkey_t> keys;
        if (LoadCategoryStocks(keys, CATEGORY_MY_STOCKS) && HoldsKey(keys, key))
            return keys;
    }
    std::vector<stockkey_t> keys;
    CStockList* pAll = GetAllStockList();
    keys.reserve(static_cast<std::size_t>(pAll->GetCount()));
    for (int i = 0; i < pAll->GetCount(); ++i)
        keys.push_back(KeyOfRow(pAll->GetAt(i)->m_report));
    return keys;
}

BOOL CStockProfile::StepStock(stockkey_t key, stockkey_t& out, int nStep)
{
    const std::vector<stockkey_t> keys = BuildBrowseList(key);
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const stockkey_t& k) { return IsSameStockKey(&k, key); });
    // Also covers an empty list, so nCount below is at least 1 and the modulo is defined.
    if (it == keys.end())
        return FALSE;
    const std::ptrdiff_t nCount = static_cast<std::ptrdiff_t>(keys.size());
    // Adding nCount keeps the sum from going negative and makes the list circular: from place 0 of
    // 5, a step of -1 gives (0 - 1 + 5) % 5 = 4, and from place 4 a step of 1 gives 0.
    const std::ptrdiff_t nAt = ((it - keys.begin()) + nStep + nCount) % nCount;
    out = keys[static_cast<std::size_t>(nAt)];
    return TRUE;
}

BOOL CStockProfile::GetNextStock(stockkey_t key, stockkey_t& out) { return StepStock(key, out, 1); }
BOOL CStockProfile::GetPrevStock(stockkey_t key, stockkey_t& out) { return StepStock(key, out, -1); }

BOOL SaveTechsAsDefault()
{
    const CString strPath = GetTechIndexConfigPath();
    // Copies what the ini file holds as current, not the lists in memory, so changes the charts
    // have not yet written there are not included. Missing current keys save the built-in
    // defaults.
    const CString strKLine = ReadKey(L"KLINE_CURRENT", L"1", kKLineChars);
    const CString strTechs = ReadKey(L"TECH_CURRENT", L"14,12,61,63", kTechListChars);
    if (!WritePrivateProfileStringW(kSection, L"KLINE_DEFAULT", strKLine, strPath) ||
        !WritePrivateProfileStringW(kSection, L"TECH_DEFAULT", strTechs, strPath)) {
        TRACE(L"profile: cannot save the default indicators to %s\n", strPath.GetString());
        return FALSE;
    }
    return TRUE;
}
