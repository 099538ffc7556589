// The user profile: what the user chose and where the user is.
//
// One object, reached through GetStockProfile, keeps the column sets of the stock lists, the
// indicators of the K-line charts with the user's parameters, the rights mode, the stock and
// category last shown and what paging from one stock to the next needs.
//
// Files:
// - TechIndexConfig.ini in the host's folder (GetTechIndexConfigPath), section TECH_INDEX: the
//   default and current indicator lists. The profile reads and writes it there only, and so do
//   the K-line charts, so a choice written once is the one read at the next start.
// - profile.set in the current directory: the indicator lists, the rights mode, the K-line option
//   and the indicator parameters. Read when the profile is first asked for, written by Save when
//   the user confirms the indicator chooser.
// Every write goes to a temporary file renamed over the old one, so an interrupted write leaves
// the old file whole.
//
// User-interface thread only.
#pragma once

#include "core/ListGrid.h"
#include "core/StockKey.h"
#include "indicators/TechniqueSet.h"
#include "outside/tallybase/SPDWordArray.h"
#include "platform/base/cstring.h"

#include <array>
#include <vector>

class CSPArchive;

// Number of list types with a column set of their own (1 to 19).
constexpr int LIST_TYPE_COUNT = 19;

class CStockProfile {
public:
    // Every list and vector empty, the values documented below; reads no file.
    CStockProfile();
    virtual ~CStockProfile();
    CStockProfile(const CStockProfile&) = delete;
    CStockProfile& operator=(const CStockProfile&) = delete;

    // Stores (or loads, by the archive's direction) the indicator windows, the main-chart
    // indicators, the rights mode, the K-line option and the indicator set's parameters, in this
    // order. A load that runs out of data keeps its defaults for what it could not read.
    virtual void Serialize(CSPArchive& ar);

    // Writes profile.set; FALSE (with one debug line) when it cannot be written, the old file
    // then being left as it was.
    BOOL Save();
    // Reads profile.set. A missing, short or corrupt file leaves the defaults (one debug line for
    // a file that is there but cannot be used); FALSE then.
    BOOL Load();

    // Main chart and indicator windows from KLINE_DEFAULT ("1", read up to 3 characters) and
    // TECH_DEFAULT ("14,12,61,63", up to 127 characters).
    void LoadDefaultTechs();
    // The same from KLINE_CURRENT and TECH_CURRENT; TRUE.
    BOOL LoadCurrentTechs();
    // LoadDefaultTechs; TRUE when there is an indicator window afterwards.
    BOOL ResetTechs();
    // The main-chart list becomes the text's id (1 when empty or outside 1..11).
    void ParseKLineTech(const CString& strText);
    // The window list becomes the ids of a comma-separated text that lie in 12..76, in order;
    // an empty piece ends the list; 14, 12, 61, 63 when no id is left.
    void ParseTechList(const CString& strText);

    // Main-chart indicator ids (1..11) without zeros, ids above 11 and repeats; {1} at the first
    // call when empty.
    CSPDWordArray& GetKLineTechs();
    // Indicator-window ids (12..76) in window order without main-chart ids. The first call takes
    // the current lists of TechIndexConfig.ini when it holds them (the charts write them on every
    // draw, so they are never older than profile.set), or when the list is still empty.
    CSPDWordArray& GetTechs();
    // Indicator ids of the compact charts; {14} when empty.
    CSPDWordArray& GetCompactTechs();
    // A main-chart id (1..11) replaces the main-chart list. A window id (12..76) not yet shown
    // replaces window nIndex, or the last window for -1 or an index past the end, or becomes the
    // first window of an empty list. FALSE for an id outside 1..76 or one already shown.
    BOOL PutTech(int nIndex, int nTechId);
    // A main-chart id as PutTech; a window id (12..76) not yet shown is appended. FALSE otherwise.
    BOOL AddTech(int nTechId);
    // Removes window nIndex; FALSE for an empty list or an index outside it.
    BOOL RemoveTech(int nIndex);
    // n counts the main chart and the windows (1..10): removes windows from the end, or appends
    // the lowest ids of 12..76 not yet shown. FALSE for n outside 1..10 or no change.
    BOOL SetWindowCount(int n);

    // The live column set of a list type (type 5's for types outside 1..19), filled with the
    // type's default on first use. Changes made to it last until the library unloads.
    CSPDWordArray& GetColumnSet(int nListType);
    // Column ids offered for insertion into lists, by group.
    const std::vector<int>& GetQuoteColumnChoices();
    const std::vector<int>& GetFundFlowColumnChoices();
    const std::vector<int>& GetFinanceColumnChoices();
    const std::vector<int>& GetRatingColumnChoices();
    const std::vector<int>& GetPlateColumnChoices();
    // TRUE for the quote and fund-flow columns, which the server can sort by.
    BOOL IsServerSortColumn(int nColumnId);

    // The stock last shown in a single-stock view (an empty code is stored too).
    void SetCurrentStock(stockkey_t key);
    // FALSE, out untouched, when the stored code is empty.
    BOOL GetCurrentStock(stockkey_t& out);
    // The stock and period last shown on a K-line page; FALSE and nothing stored for an empty
    // code.
    BOOL SetLastKLine(stockkey_t key, int nPeriod);
    BOOL GetLastKLine(stockkey_t& out, int& nPeriod);
    // The stock after (before) key in the browse list, wrapping at the ends; FALSE, out
    // untouched, when key is in no source.
    BOOL GetNextStock(stockkey_t key, stockkey_t& out);
    BOOL GetPrevStock(stockkey_t key, stockkey_t& out);
    // The stocks paging walks for key: the rankings board's while the rankings dialog is open,
    // else the rows of the last market list, else the user's own stocks, else all stocks; the
    // first of the three sources that holds key, all stocks in any case.
    std::vector<stockkey_t> BuildBrowseList(stockkey_t key);

    int m_bRankingsOpen = 0;                 // 1 while the rankings dialog exists
    std::vector<stockkey_t> m_vecRankingKeys; // the rankings board's stocks in board order
    std::array<CSPDWordArray, LIST_TYPE_COUNT> m_arrColumns; // column sets of list types 1..19
    std::vector<int> m_vecQuoteChoices;
    std::vector<int> m_vecFundFlowChoices;
    std::vector<int> m_vecFinanceChoices;
    std::vector<int> m_vecRatingChoices;
    std::vector<int> m_vecPlateChoices;
    CSPDWordArray m_arrTechs;        // indicator windows below the main chart (12..76)
    CSPDWordArray m_arrCompactTechs; // indicators of the compact charts
    CSPDWordArray m_arrKLineTechs;   // main-chart indicators (1..11), in practice one
    CTechniqueSet m_techSet;         // the user's indicator parameters
    int m_nRightsMode = 1;           // RIGHTS_*; the K-line engines reset it to 1
    int m_nKLineOption = 1;          // 1..3, clamped by the K-line engines
    stockkey_t m_keyCurrent{};       // the stock last shown in a single-stock view
    int m_nCurCategory = 110001;     // category last loaded by a list (CATEGORY_HS_A)
    int m_nCurViewId = 0;            // view id last given to NotifyViewChanged
    stockkey_t m_keyLastKLine{};     // stock last shown on a K-line page
    int m_nLastKLinePeriod = 5;      // its period (KTYPE_*), day at first
    // The grid of the market list last set to a list type 1..5; empty once that grid is
    // destroyed. Only paging reads it.
    CListGridRef m_pLastListGrid;
    int m_bPaging = 0;               // 1 while a view pages to the next or previous stock

private:
    BOOL StepStock(stockkey_t key, stockkey_t& out, int nStep);

    BOOL m_bKLineTechsAsked = FALSE; // GetKLineTechs was called
    BOOL m_bTechsAsked = FALSE;      // GetTechs was called
};

// The profile, built and loaded from profile.set on the first call, kept until unload.
CStockProfile* GetStockProfile();

// Full path of TechIndexConfig.ini: the host's folder, where the profile and the K-line charts
// read and write it.
CString GetTechIndexConfigPath();
// Full path of profile.set: the current directory.
CString GetProfileSetPath();

// Copies KLINE_CURRENT and TECH_CURRENT to KLINE_DEFAULT and TECH_DEFAULT in
// TechIndexConfig.ini; FALSE (with one debug line) when the file cannot be written.
BOOL SaveTechsAsDefault();
