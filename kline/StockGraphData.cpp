// CStockGraph: packets into bars, the long periods, rights adjustment, history paging and the
// stock switch.
#include "kline/StockGraph.h"

#include "core/DataRequest.h"
#include "core/QuotePacket.h"
#include "core/RowConverters.h"
#include "core/StockClass.h"
#include "core/StockHelpers.h"
#include "core/StockTime.h"
#include "kline/KLineProfile.h"
#include "kline/LongPeriods.h"
#include "platform/base/debug.h"

#include <algorithm>
#include <cstring>

namespace {

// Rights records dated on or after this day whose price factor exceeds kRightsRatioLimit either
// way are taken for bad data and skipped.
constexpr DWORD kRightsDateLimit = 20040519;
constexpr double kRightsRatioLimit = 11.0;

// Index into m_kdata of a period: day, week, month, year, 60, 30, 15, 5 and 1 minute.
int SeriesSlot(int nKType)
{
    switch (nKType) {
    case KTYPE_WEEK: return 1;
    case KTYPE_MONTH: return 2;
    case KTYPE_YEAR: return 3;
    case KTYPE_MIN60: return 4;
    case KTYPE_MIN30: return 5;
    case KTYPE_MIN15: return 6;
    case KTYPE_MIN5: return 7;
    case KTYPE_MIN1: return 8;
    default: return 0;
    }
}

constexpr int kSlotKTypes[9] = {KTYPE_DAY,   KTYPE_WEEK,  KTYPE_MONTH, KTYPE_YEAR, KTYPE_MIN60,
                                KTYPE_MIN30, KTYPE_MIN15, KTYPE_MIN5,  KTYPE_MIN1};

BOOL IsLongPeriod(int nKType) { return nKType == KTYPE_WEEK || nKType == KTYPE_MONTH || nKType == KTYPE_YEAR; }


// Fund-flow indicators, which read the daily fund-flow records as well as the bars.
BOOL ReadsFundFlow(int nTechId) { return (nTechId >= 61 && nTechId <= 73) || nTechId == 75; }

CString CodeText(const char (&szCode)[8])
{
    char sz[9] = {};
    CopyRecordText(sz, szCode);
    return CString(sz);
}

} // namespace

CStockGraph::CStockGraph()
{
    SetKTypes();
    m_nRights = RIGHTS_NONE;
    SetProfileRightsMode(RIGHTS_NONE);
    const int nOption = ProfileKLineOption();
    SetProfileKLineOption(nOption >= 1 && nOption <= 3 ? nOption : 1);
}

CStockGraph::~CStockGraph()
{
    m_techSet.ReleaseAllCaches();
    ClearData();
    m_report = report_t{};
    m_arrNewsMarks.clear();
    m_arrRightsMarks.clear();
}

void CStockGraph::SetKTypes()
{
    for (int i = 0; i < 9; ++i)
        m_kdata[static_cast<std::size_t>(i)].SetKType(kSlotKTypes[i]);
}

CKData* CStockGraph::GetKData(int nKType) { return &m_kdata[static_cast<std::size_t>(SeriesSlot(nKType))]; }

BOOL CStockGraph::BelongsToChart(DWORD dwMarket, const char* szCode) const
{
    char sz[9] = {};
    std::memcpy(sz, szCode, 8);
    return IsSameStock(dwMarket, sz, m_stock);
}

void CStockGraph::ResetView()
{
    m_nFirst = m_nLast = m_nCursor = m_nHover = -1;
    m_arrSelected.clear();
    m_bRightGap = TRUE;
}

BOOL CStockGraph::SetStock(stockkey_t key)
{
    if (IsSameStock(key.m_dwMarket, key.m_szCode, m_stock))
        return TRUE;
    ResetView();
    ClearData();
    m_stock = key;
    m_bDayLoaded = m_bWeekLoaded = m_bMonthLoaded = m_bYearLoaded = FALSE;
    m_bMin1Loaded = m_bMin5Loaded = m_bMin15Loaded = m_bMin30Loaded = m_bMin60Loaded = FALSE;
    m_bFundFlowLoaded = FALSE;
    m_bFirstQuote = FALSE;
    m_fPitch = std::clamp(m_fPitch, 3.0f, 30.0f);
    m_nPagesLeft = 0;
    m_bDayMore = m_bWeekMore = TRUE;
    m_bWholeDaysAsked = FALSE;
    return TRUE;
}

BOOL CStockGraph::BindData()
{
    CKData* pKData = GetKData(m_nKType);
    for (int nId = 1; nId <= 76; ++nId) {
        CTechnique* pTech = m_techSet.GetTechById(nId);
        if (!pTech)
            continue;
        pTech->m_pKData = pKData;
        if (ReadsFundFlow(nId))
            pTech->m_pFundFlow = &m_fundFlow;
        pTech->ReleaseCache();
    }
    return TRUE;
}

void CStockGraph::SeriesChanged()
{
    // Caches hold one slot per bar index: bars put in front, rescaled or replaced would leave
    // values of other bars in them.
    BindData();
}

void CStockGraph::ClearData()
{
    for (CKData& series : m_kdata)
        series.SetSize(0);
    m_drData.SetSize(0);
    m_fundFlow.SetSize(0);
    m_news.SetSize(0);
    SetKTypes();
    m_techSet.ReleaseAllCaches();
    m_report = report_t{};
    m_pFinance = nullptr;
}

void CStockGraph::OnReceiveData(const quote_packet_t* pPacket)
{
    if (!pPacket)
        return;
    switch (pPacket->m_nType) {
    case PK_KDATA_DAY: ReceiveDayBars(pPacket); break;
    case PK_NEWS_INDEX: ReceiveNews(pPacket); break;
    case PK_REPORT: ReceiveReports(pPacket); break;
    case PK_KDATA_1MIN: ReceiveMinuteBars(pPacket, KTYPE_MIN1); break;
    case PK_KDATA_5MIN: ReceiveMinuteBars(pPacket, KTYPE_MIN5); break;
    case PK_KDATA_15MIN: ReceiveMinuteBars(pPacket, KTYPE_MIN15); break;
    case PK_KDATA_30MIN: ReceiveMinuteBars(pPacket, KTYPE_MIN30); break;
    case PK_KDATA_60MIN: ReceiveMinuteBars(pPacket, KTYPE_MIN60); break;
    case PK_FF_MINUTE: ReceiveFundFlow(pPacket, TRUE); break;
    case PK_FF_DAY: ReceiveFundFlow(pPacket, FALSE); break;
    case PK_KDATA_WEEK: ReceiveLongBars(pPacket, KTYPE_WEEK); break;
    case PK_KDATA_MONTH: ReceiveLongBars(pPacket, KTYPE_MONTH); break;
    case PK_KDATA_YEAR: ReceiveLongBars(pPacket, KTYPE_YEAR); break;
    default: break;
    }
}

void CStockGraph::AnchorOrReset(CKData& series)
{
    const int d = m_bHistory && m_dwAnchorDate != 0 ? series.GetIndexByDate(m_dwAnchorDate) : -1;
    if (d < 0 || m_nLast < 0) {
        ResetView();
        return;
    }
    // The bar that was at the right edge stays there while older bars arrive in front.
    const int nDelta = d - m_nLast;
    m_nFirst += nDelta;
    m_nLast = d;
    if (m_nCursor >= 0)
        m_nCursor += nDelta;
}

void CStockGraph::ReceiveDayBars(const quote_packet_t* pPacket)
{
    const auto bars = GetPacketRecords<kdata_t>(pPacket);
    if (bars.empty())
        return;

    // Day bars of the overlay stock, whatever the packet begins with: the overlay has a request of
    // its own, whose answer holds only its records.
    const char* szOverlay = m_stockOverlay.GetStockInfo().GetStockCode();
    const DWORD dwOverlayMarket = m_stockOverlay.GetStockInfo().GetMarket();
    if (szOverlay[0] != '\0') {
        BOOL bOverlayTaken = FALSE;
        for (const kdata_t& bar : bars)
            if (bar.m_dwMarket == dwOverlayMarket && CodeText(bar.m_szCode) == CString(szOverlay) &&
                m_stockOverlay.GetKDataDay().InsertKDataSort(bar) >= 0)
                bOverlayTaken = TRUE;
        if (bOverlayTaken) {
            ++m_nOverlayVersion;
            if (!BelongsToChart(bars[0].m_dwMarket, bars[0].m_szCode))
                RepaintOwner();
        }
    }

    if (!BelongsToChart(bars[0].m_dwMarket, bars[0].m_szCode))
        return;
    // A long period takes day bars when it is built from them: an index's always, a stock's in a
    // rights mode once the whole history was asked for.
    if (m_nKType != KTYPE_DAY && !(IsLongPeriod(m_nKType) && (IsIndexMarket() || m_bWholeDaysAsked)))
        return;
    m_bDayLoaded = TRUE;
    TRACE(L"-----CStockGraph ReceiveData dataK:code:%s, nCount:%d, firstDay:%d-----\n",
          CodeText(bars[0].m_szCode).GetString(), pPacket->m_nCount, static_cast<int>(bars[0].m_date));

    CKData& day = m_kdata[0];
    const BOOL bWasEmpty = day.IsEmpty();
    const DWORD dwOldest = bWasEmpty ? 0 : day[0].m_date;
    int nTaken = 0;
    for (const kdata_t& bar : bars)
        if (BelongsToChart(bar.m_dwMarket, bar.m_szCode) && day.InsertKDataSort(bar) >= 0)
            ++nTaken;
    // Another page may be asked for only when this answer reached further back; a server that
    // answers past the first listing day with the same bars would otherwise be asked forever.
    if (nTaken > 0 && (bWasEmpty || day[0].m_date < dwOldest))
        m_bDayMore = TRUE;
    else if (!m_bDayMore)
        m_nPagesLeft = 0;

    // In a long period of an index the view stays on its weeks, months or years through the
    // rebuild (ApplyRights); the day bars' indices are not the ones shown.
    if (m_nKType == KTYPE_DAY)
        AnchorOrReset(day);
    ApplyRights(); // rebuilds an index's long period once for the whole packet
    if (nTaken > 0)
        RepaintOwner();
}

void CStockGraph::ReceiveLongBars(const quote_packet_t* pPacket, int nKType)
{
    if (m_nKType != nKType)
        return;
    const auto bars = GetPacketRecords<kdata_t>(pPacket);
    if (bars.empty() || !BelongsToChart(bars[0].m_dwMarket, bars[0].m_szCode))
        return;
    CKData& series = *GetKData(nKType);
    const BOOL bWasEmpty = series.IsEmpty();
    const DWORD dwOldest = bWasEmpty ? 0 : series[0].m_date;
    if (nKType == KTYPE_WEEK) {
        m_bWeekLoaded = TRUE;
        TRACE(L"-----CStockGraph ReciveKDataWeek dataK:code:%s, nCount:%d, firstDay:%d-----\n",
              CodeText(bars[0].m_szCode).GetString(), pPacket->m_nCount, static_cast<int>(bars[0].m_date));
    } else if (nKType == KTYPE_MONTH) {
        m_bMonthLoaded = TRUE;
    } else {
        m_bYearLoaded = TRUE;
    }
    // In a rights mode the series is built from the adjusted day bars; the server's bars are not
    // adjusted and would show other prices.
    const BOOL bAdjustedBuild = BuildsFromWholeDays();
    if (bAdjustedBuild)
        RequestWholeDays();
    int nTaken = 0;
    for (const kdata_t& bar : bars)
        if (!bAdjustedBuild && BelongsToChart(bar.m_dwMarket, bar.m_szCode) && InsertPeriodBar(series, bar, nKType) >= 0)
            ++nTaken;
    if (nKType == KTYPE_WEEK) {
        if (nTaken > 0 && (bWasEmpty || series[0].m_date < dwOldest))
            m_bWeekMore = TRUE;
        else if (!m_bWeekMore)
            m_nPagesLeft = 0;
        AnchorOrReset(series);
    } else {
        ResetView();
    }
    SeriesChanged();
    if (nTaken > 0)
        RepaintOwner();
}

void CStockGraph::ReceiveMinuteBars(const quote_packet_t* pPacket, int nKType)
{
    const auto bars = GetPacketRecords<kdata_t>(pPacket);
    if (bars.empty() || !BelongsToChart(bars[0].m_dwMarket, bars[0].m_szCode))
        return;
    if (IsDayBasedPeriod(m_nKType)) {
        // Nothing is stored while a day-based period is shown, but the view follows the news.
        ResetView();
        RepaintOwner();
        return;
    }
    switch (nKType) {
    case KTYPE_MIN1: m_bMin1Loaded = TRUE; break;
    case KTYPE_MIN5: m_bMin5Loaded = TRUE; break;
    case KTYPE_MIN15: m_bMin15Loaded = TRUE; break;
    case KTYPE_MIN30: m_bMin30Loaded = TRUE; break;
    default: m_bMin60Loaded = TRUE; break;
    }
    CKData& series = *GetKData(nKType);
    int nTaken = 0;
    for (kdata_t bar : bars) {
        if (!BelongsToChart(bar.m_dwMarket, bar.m_szCode) || bar.m_fClose == 0.0f || bar.m_fOpen == 0.0f)
            continue;
        const time_t t = bar.m_time;
        const DWORD dwCode = ToStockTimeMin(&t);
        // The 09:30 bar only repeats the opening auction.
        if (dwCode == 0xFFFFFFFFu || dwCode % 1000 == 930)
            continue;
        bar.m_date = dwCode;
        if (series.InsertKDataSort(bar) >= 0)
            ++nTaken;
    }
    if (nTaken == 0)
        return;
    ResetView();
    if (nKType == m_nKType)
        SeriesChanged();
    RepaintOwner();
}

void CStockGraph::ReceiveReports(const quote_packet_t* pPacket)
{
    if (m_nRights == RIGHTS_BACKWARD)
        return;
    BOOL bTaken = FALSE, bInserted = FALSE;
    for (const report_t& report : GetPacketRecords<report_t>(pPacket)) {
        if (!BelongsToChart(report.m_dwMarket, report.m_szCode))
            continue;
        bTaken = TRUE;
        m_report = report;
        kdata_t bar{};
        if (report.m_fOpen > 0.0001f && ReportToKData(&report, &bar) && m_kdata[0].InsertKDataSort(bar) >= 0) {
            bInserted = TRUE;
            if (!m_bFirstQuote) {
                ResetView();
                m_bFirstQuote = TRUE;
            }
        }
    }
    if (bInserted && m_nKType == KTYPE_DAY)
        SeriesChanged();
    // At denser zooms the live bar is stored without a redraw.
    if (bTaken && m_fPitch >= 1.0f)
        RepaintOwner();
}

void CStockGraph::ReceiveNews(const quote_packet_t* pPacket)
{
    TRACE(L"klineitem recv dataNews: nCount=%d\n", pPacket->m_nCount);
    const BOOL bIndexChart = GetIndexKind(m_stock) != 0;
    for (newsindex_t news : GetPacketRecords<newsindex_t>(pPacket)) {
        const BOOL bEmptyCode = news.m_szCode[0] == '\0';
        if (!(bEmptyCode ? bIndexChart : BelongsToChart(news.m_dwMarket, news.m_szCode)))
            continue;
        const time_t t = news.m_time;
        news.m_date = ToStockTime(&t, IsDayBasedPeriod(m_nKType));
        m_news.InsertDataSort(news);
    }
}

void CStockGraph::ReceiveFundFlow(const quote_packet_t* pPacket, BOOL bSnapshots)
{
    BOOL bTaken = FALSE;
    if (bSnapshots) {
        for (const ffsnap_t& snap : GetPacketRecords<ffsnap_t>(pPacket)) {
            amount_day_data_t record{};
            if (!BelongsToChart(snap.m_dwMarket, snap.m_szCode) || !FFMinuteToAmountDay(&snap, &record) ||
                m_fundFlow.InsertFFDataSort(record) < 0)
                continue;
            bTaken = TRUE;
            if (!m_bFirstFundFlow) {
                ResetView();
                m_bFirstFundFlow = TRUE;
            }
        }
    } else {
        const auto records = GetPacketRecords<amount_day_data_t>(pPacket);
        if (records.empty() || !BelongsToChart(records[0].m_dwMarket, records[0].m_szCode))
            return;
        m_bFundFlowLoaded = TRUE;
        for (const amount_day_data_t& record : records)
            if (BelongsToChart(record.m_dwMarket, record.m_szCode) && m_fundFlow.InsertFFDataSort(record) >= 0)
                bTaken = TRUE;
    }
    if (!bTaken)
        return;
    if (HasStock())
        BindData();
    RepaintOwner();
}

BOOL CStockGraph::DayHistoryCovers(const CKData& longSeries)
{
    const CKData& day = m_kdata[0];
    return !day.IsEmpty() && (longSeries.IsEmpty() || day[0].m_date <= longSeries[0].m_date);
}

void CStockGraph::ApplyRights()
{
    if (m_nRights < RIGHTS_NONE || m_nRights > RIGHTS_FORWARD)
        m_nRights = RIGHTS_NONE;
    if (!IsDayBasedPeriod(m_nKType))
        return;
    CKData& shown = *GetKData(m_nKType);
    const DWORD dwRightEdge = m_nLast >= 0 && m_nLast < shown.GetSize() ? shown[m_nLast].m_date : 0;
    const DWORD dwCursor = m_nCursor >= 0 && m_nCursor < shown.GetSize() ? shown[m_nCursor].m_date : 0;
    CKData& day = m_kdata[0];
    day.SetDRData(m_drData);
    day.ChangeCurFormat(m_nRights, kRightsDateLimit, kRightsRatioLimit);
    if (IsLongPeriod(m_nKType)) {
        if (BuildsFromWholeDays()) {
            // Built from the adjusted day bars held, and again once the whole history is there;
            // never the server's bars, which cannot be adjusted.
            RequestWholeDays();
            RebuildLongPeriods(&day);
        } else if (DayHistoryCovers(shown)) {
            // Unadjusted: rebuilt from the day bars where they reach, else the server's bars,
            // which need no adjustment, stay.
            RebuildLongPeriods(&day);
        }
    }
    if (dwRightEdge != 0)
        KeepViewOn(shown, dwRightEdge, dwCursor);
    SeriesChanged();
}

BOOL CStockGraph::BuildsFromWholeDays() const
{
    return m_nRights != RIGHTS_NONE && IsLongPeriod(m_nKType) && !IsIndexMarket();
}

void CStockGraph::RequestWholeDays()
{
    if (m_bWholeDaysAsked || !m_pDataRequest || !HasStock())
        return;
    m_bWholeDaysAsked = TRUE;
    const int nPaging = ProfilePaging();
    m_pDataRequest->RequestKDataDay(&m_stock, GetTodayDate(), -10000, nPaging);
}

void CStockGraph::KeepViewOn(const CKData& series, DWORD dwRightEdge, DWORD dwCursor)
{
    const int d = FindPeriodBar(series, dwRightEdge, m_nKType);
    if (d < 0) {
        ResetView();
        return;
    }
    const int nDelta = d - m_nLast;
    if (nDelta == 0)
        return;
    // A rebuilt series has other indices: the bar of the right edge's period stays there, as
    // when older bars arrive in front.
    m_nFirst += nDelta;
    m_nLast = d;
    if (m_nCursor >= 0) {
        const int c = FindPeriodBar(series, dwCursor, m_nKType);
        m_nCursor = c >= 0 ? c : m_nCursor + nDelta;
    }
    m_arrSelected.clear();
}

void CStockGraph::RebuildLongPeriods(CKData* pDay)
{
    if (!pDay || !IsLongPeriod(m_nKType))
        return;
    CKData& series = *GetKData(m_nKType);
    series.SetSize(0);
    SetKTypes();
    BuildLongPeriod(*pDay, m_nKType, &series);
    SeriesChanged();
}

void CStockGraph::SetDRData(std::vector<drdata_t*> vecRecords)
{
    for (const drdata_t* pRecord : vecRecords)
        if (pRecord)
            m_drData.InsertDRDataSort(*pRecord);
}

BOOL CStockGraph::LoadFinance()
{
    IFinanceTable* pTable = m_pDataRequest ? m_pDataRequest->GetFinanceTable() : nullptr;
    if (!pTable || !HasStock())
        return FALSE;
    m_pFinance = pTable->FindByCode(m_stock.m_szCode, m_stock.m_dwMarket);
    return m_pFinance != nullptr;
}

BOOL CStockGraph::RequestHistory()
{
    const int n = BarsThatFit(m_rcBars.right - m_rcBars.left, m_fPitch);
    const BOOL bDay = m_nKType == KTYPE_DAY && m_bDayMore;
    const BOOL bWeek = m_nKType == KTYPE_WEEK && m_bWeekMore;
    if (!m_bHistory || !m_pDataRequest || n <= 0 || !HasStock() || !(bDay || bWeek))
        return FALSE;
    CKData& series = *GetKData(m_nKType);
    DWORD dwDate = 0;
    int nCount = 0;
    if (series.IsEmpty()) {
        dwDate = 0; // the first page reaches today
        m_dwAnchorDate = 0;
        nCount = n;
    } else {
        dwDate = series[0].m_date;
        const int nNewest = series.GetSize() - 1;
        long long f = m_nLast >= 0 ? m_nLast : nNewest;
        const long long nSpan = m_nLast - m_nFirst;
        if (m_nFirst >= 0 && m_nLast >= 0 && nSpan + 1 > n)
            return FALSE; // more bars shown than fit: the view does not reach the oldest bar
        if (m_nFirst >= 0 && nSpan + 1 < n && m_nCursor >= 0 && nSpan > 0)
            f += (n - nSpan - 1) * (f - m_nCursor) / nSpan;
        f = std::min<long long>(f, nNewest);
        f = std::max<long long>(f, n - 1);
        f = std::min<long long>(f, nNewest);
        if (f < 0 || f >= series.GetSize()) {
            TRACE(L"warning: RequestPathKData:nPartEnd:%d, KLineSize:%d\n", static_cast<int>(f), series.GetSize());
            return FALSE;
        }
        nCount = n - static_cast<int>(f);
        if (nCount <= 0)
            return FALSE;
        m_dwAnchorDate = series[static_cast<int>(f)].m_date;
    }
    if (bDay)
        RequestDayPage(dwDate, TRUE, nCount);
    else if (!IsIndexMarket())
        RequestWeekPage(dwDate, TRUE, nCount);
    return TRUE;
}

BOOL CStockGraph::ContinueHistory()
{
    const BOOL bDay = m_nKType == KTYPE_DAY && m_bDayMore;
    const BOOL bWeek = m_nKType == KTYPE_WEEK && m_bWeekMore;
    if (!m_bHistory || !m_pDataRequest || m_nPagesLeft < 1 || !HasStock() || !(bDay || bWeek))
        return FALSE;
    const CKData& series = *GetKData(m_nKType);
    const DWORD dwDate = series.IsEmpty() ? 0 : series[0].m_date;
    if (bDay)
        return RequestDayPage(dwDate, FALSE, 0);
    if (IsIndexMarket())
        return FALSE;
    return RequestWeekPage(dwDate, FALSE, 0);
}

BOOL CStockGraph::RequestDayPage(DWORD dwDate, BOOL bInit, int nCount) { return RequestPage(dwDate, bInit, nCount, FALSE); }

BOOL CStockGraph::RequestWeekPage(DWORD dwDate, BOOL bInit, int nCount) { return RequestPage(dwDate, bInit, nCount, TRUE); }

BOOL CStockGraph::RequestPage(DWORD dwOldest, BOOL bInit, int nCount, BOOL bWeek)
{
    if (bInit)
        m_nPagesLeft = nCount / 250 + 1;
    // A page ends today when nothing is held yet, else on the day before the oldest bar held, in
    // weeks as in days: a period's bar carries the date of its last trading day, so today's week
    // is dated today and a week cut short by holidays may end on any weekday.
    int nDate = GetTodayDate();
    if (dwOldest != 0) {
        time_t t = 0;
        if (!FromStockTimeDay(dwOldest, &t))
            return FALSE;
        t -= 86400;
        nDate = ToStockTimeDay(&t);
    }
    if (nDate <= 0)
        return FALSE;
    int nPage = 250;
    if (m_nPagesLeft >= 2) {
        nPage = 500;
        m_nPagesLeft -= 2;
    } else {
        m_nPagesLeft = std::max(m_nPagesLeft - 1, 0);
    }
    const int nPaging = ProfilePaging();
    if (bWeek) {
        m_pDataRequest->RequestKDataWeek(&m_stock, nDate, -nPage, nPaging);
        m_bWeekMore = FALSE;
    } else {
        m_pDataRequest->RequestKDataDay(&m_stock, nDate, -nPage, nPaging);
        m_pDataRequest->RequestFundFlowDay(&m_stock, nDate, -nPage, nPaging);
        m_bDayMore = FALSE;
    }
    return TRUE;
}

void CStockGraph::RequestIndexHistory()
{
    if (!HasStock() || !IsDayBasedPeriod(m_nKType) || !m_pDataRequest)
        return;
    const CKData& day = m_kdata[0];
    const int nDate = day.IsEmpty() ? GetTodayDate() : static_cast<int>(day[0].m_date);
    const int nPaging = ProfilePaging();
    m_pDataRequest->RequestKDataDay(&m_stock, nDate, -10000, nPaging);
    m_pDataRequest->RequestFundFlowDay(&m_stock, nDate, -10000, nPaging);
}

void CStockGraph::GetOverlayKey(stockkey_t* pKey)
{
    if (!pKey)
        return;
    *pKey = MakeStockKey(m_stockOverlay.GetStockInfo().GetMarket(), m_stockOverlay.GetStockInfo().GetStockCode());
}

void CStockGraph::RemoveOverlay()
{
    m_stockOverlay.Clear();
    m_stockOverlay.SetStockCode(0, "");
    ++m_nOverlayVersion;
    m_bOverlay = FALSE;
    RepaintOwner();
}

void CStockGraph::SetOverlay(stockkey_t key)
{
    m_stockOverlay.Clear();
    m_stockOverlay.SetStockCode(key.m_dwMarket, key.m_szCode);
    ++m_nOverlayVersion;
    m_bOverlay = TRUE;
}

BOOL CStockGraph::HasOwnerWindow() const { return m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()); }

void CStockGraph::RepaintOwner()
{
    if (!HasOwnerWindow())
        return;
    if (m_bOwnerUpdates) {
        m_pOwner->InvalidateRect(IsRectEmpty(&m_rcLayout) ? nullptr : &m_rcLayout, TRUE);
        return;
    }
    m_pOwner->InvalidateRect(nullptr, TRUE);
    m_pOwner->UpdateWindow();
}
