// CRealTime: data intake, day slots, layout, price range and the overlay. Drawing is in
// RealTimeDraw.cpp and RealTimeSubChart.cpp, the mouse in RealTimeMouse.cpp.
#include "realtime/RealTime.h"

#include "core/QuoteMath.h"
#include "core/QuotePacket.h"
#include "core/RowConverters.h"
#include "core/StockClass.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealTimeScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CRealTime::CRealTime() = default;

CRealTime::~CRealTime() { m_stock.Clear(); }

BOOL CRealTime::SetStock(stockkey_t key)
{
    if (key.m_szCode[0] == '\0')
        return FALSE;
    m_key = key;
    return TRUE;
}

BOOL CRealTime::ClearData()
{
    m_stock.GetReport().RemoveAll();
    for (CMinute& day : m_days)
        day.RemoveAll();
    m_stock.GetFFMinute().RemoveAll();
    m_stock.GetExtMinute().RemoveAll();
    m_news.SetSize(0);
    m_markers.clear();
    m_lastReport = report_t{};
    m_nCursorIndex = -1;
    // With no list date, the next dated record sets the day of the lists, even if it is older than
    // the data just removed.
    m_nListDate = 0;
    return TRUE;
}

CMinute& CRealTime::GetDayMinute()
{
    return m_nCurDay >= 0 && m_nCurDay < static_cast<int>(m_days.size()) ? m_days[static_cast<std::size_t>(m_nCurDay)]
                                                                           : m_days[0];
}

void CRealTime::GetOverlayKey(stockkey_t* pOut) const
{
    if (!pOut)
        return;
    *pOut = MakeStockKey(m_overlay.GetStockInfo().GetMarket(), m_overlay.GetStockInfo().GetStockCode());
}

void CRealTime::RemoveOverlay()
{
    m_overlay.Clear();
    m_overlay.SetStockCode(0, "");
    m_overlayLastReport = report_t{};
    m_bOverlay = 0;
    Repaint();
}

double CRealTime::GetReferencePrice() const
{
    // A price set from outside wins over the snapshot, so a past day is measured against its own
    // previous close.
    if (m_fPrevClose >= QUOTE_EPSILON)
        return m_fPrevClose;
    return m_lastReport.m_fPrevClose > QUOTE_EPSILON ? m_lastReport.m_fPrevClose : 0.0;
}

BOOL CRealTime::GetIndexKey(int i, stockkey_t* pOut) const
{
    if (!pOut || i < 0 || i >= static_cast<int>(m_indexKeys.size()))
        return FALSE;
    *pOut = m_indexKeys[static_cast<std::size_t>(i)];
    return TRUE;
}

// Keeps the count usable as a divisor and as a slot bound: 0 gives 1 and 12 gives 10.
int CRealTime::ShownDays() const { return std::clamp(m_nDays, 1, static_cast<int>(m_days.size())); }

void CRealTime::Repaint()
{
    // The window check lets packets arrive before the owner is created or after it is destroyed.
    if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
        m_pOwner->Invalidate(TRUE);
}

// --- Packet intake -------------------------------------------------------------------------

BOOL CRealTime::IsOwnRecord(DWORD dwMarket, const char* szCode) const
{
    return m_key.m_szCode[0] != '\0' && IsSameStock(dwMarket, szCode, m_key);
}

BOOL CRealTime::IsOverlayRecord(DWORD dwMarket, const char* szCode) const
{
    if (!m_bOverlay)
        return FALSE;
    const CStockInfo& info = m_overlay.GetStockInfo();
    return info.GetStockCode()[0] != '\0' && dwMarket == info.GetMarket() && std::strcmp(szCode, info.GetStockCode()) == 0;
}

BOOL CRealTime::IsForeignDay(std::int32_t t) const
{
    return m_bHistory && m_nHistoryDate > 0 && RecordDateCode(t) != m_nHistoryDate;
}

void CRealTime::SortDays()
{
    // Newest first by the first record's time, empty slots last; the series move as values.
    std::stable_sort(m_days.begin(), m_days.end(), [](const CMinute& a, const CMinute& b) {
        // Two empty slots compare as equal, which keeps the ordering strict, and no empty series
        // gets as far as a[0].
        if (a.IsEmpty() || b.IsEmpty())
            return !a.IsEmpty() && b.IsEmpty();
        return a[0].m_time > b[0].m_time;
    });
}

namespace {

// A minute at the time it stands at on the chart (see TradedMinuteTime); FALSE for a minute of
// before the open in which nothing was traded yet.
BOOL AtTradedMinute(const minute_t& in, minute_t* pOut)
{
    *pOut = in;
    // A record without a time cannot be moved on the chart; it passes unchanged and the caller
    // decides by its date.
    if (in.m_time <= 0)
        return TRUE;
    pOut->m_time = TradedMinuteTime(in.m_time);
    // A time moved forward marks a minute from before the open. It is kept only with both a volume
    // and a price, so an untraded one does not take the place of the first minute.
    const bool bBeforeOpen = pOut->m_time > in.m_time;
    return !bBeforeOpen || (in.m_fVolume > QUOTE_EPSILON && in.m_fPrice > QUOTE_EPSILON);
}

} // namespace

// Changes state as well as answering: a later day empties the lists before TRUE comes back, so
// call it only for records that are already known to be the stock's own. A record without a date
// is let through and leaves the lists alone. The day slots are not touched, as they hold several
// days side by side.
BOOL CRealTime::TakeListDay(std::int32_t t)
{
    const int nDate = RecordDateCode(t);
    if (nDate <= 0 || nDate < m_nListDate)
        return nDate > 0 ? FALSE : TRUE;
    if (nDate > m_nListDate) {
        // The first date seen is only noted; there is no earlier day to clear away.
        if (m_nListDate > 0) {
            // A new trading day: yesterday's snapshots and sub-chart minutes are no part of it.
            m_stock.GetReport().RemoveAll();
            m_stock.GetExtMinute().RemoveAll();
            m_stock.GetFFMinute().RemoveAll();
        }
        m_nListDate = nDate;
    }
    return TRUE;
}

void CRealTime::StoreExtMinute(const minute_t& in)
{
    // The auxiliary minutes carry their volumes where the day's minutes carry the price.
    const ext_minute_t ext = ExtMinuteOf(in);
    minute_t minute = in;
    minute.m_time = TradedMinuteTime(in.m_time);
    // The same rule as for the price minutes, but judged by inner plus outer volume, because the
    // auxiliary record uses the price and volume fields differently.
    if (minute.m_time > in.m_time && !(ext.m_fInnerVolume + ext.m_fOuterVolume > QUOTE_EPSILON))
        return;
    if (TakeListDay(minute.m_time))
        m_stock.GetExtMinute().InsertMinuteSort(minute);
}

// All slots are searched for the date before a free one is used, so a date never gets two slots.
// Only a new slot calls for sorting; a minute added to an existing slot leaves the order of the
// days as it was.
BOOL CRealTime::StoreDayMinute(const minute_t& in)
{
    minute_t minute{};
    if (!AtTradedMinute(in, &minute))
        return FALSE;
    const int nDate = RecordDateCode(minute.m_time);
    if (nDate <= 0)
        return FALSE;
    CMinute* pFree = nullptr;
    for (CMinute& day : m_days) {
        if (day.IsEmpty()) {
            if (!pFree)
                pFree = &day;
        } else if (RecordDateCode(day[0].m_time) == nDate) {
            return day.InsertMinuteSort(minute) >= 0;
        }
    }
    if (!pFree) {
        // Ten days are held: a newer day takes the place of the oldest, an older one is dropped.
        CMinute& oldest = m_days.back();
        // The last slot is the oldest because SortDays runs after each new slot. With days 2 to 11
        // held, day 12 empties the slot of day 2 and is then sorted to slot 0, while day 1 is
        // refused.
        if (RecordDateCode(oldest[0].m_time) > nDate)
            return FALSE;
        oldest.RemoveAll();
        pFree = &oldest;
    }
    // The insert must come before the sort, which needs the first record's time to place the slot.
    // After the sort pFree may point at another day, so the result is taken here.
    const BOOL bStored = pFree->InsertMinuteSort(minute) >= 0;
    SortDays();
    return bStored;
}

void CRealTime::TakeReports(const quote_packet_t* pPacket, intake_t* pResult)
{
    for (const report_t& report : GetPacketRecords<report_t>(pPacket)) {
        // The buffer is one longer than the record's field, which leaves room for a terminating
        // zero when the code fills the field.
        char szCode[sizeof report.m_szCode + 1];
        CopyRecordText(szCode, report.m_szCode);
        // The order of the tests matters: TakeListDay may empty the lists, so a record of another
        // stock must not reach it.
        if (IsOwnRecord(report.m_dwMarket, szCode) && TakeListDay(report.m_time)) {
            pResult->bMatched = true;
            // Taken before the insert and whatever its result, so the last snapshot follows the
            // packet even when the list does not store the record.
            m_lastReport = report;
            if (m_stock.GetReport().InsertReportSort(report) >= 0) {
                minute_t minute{};
                if (ReportToMinute(&minute, &report))
                    StoreDayMinute(minute);
                if (ReportToExtMinute(&minute, &report))
                    StoreExtMinute(minute);
            }
        }
        // Not an else branch: the overlay may be the same stock, and then one record serves both.
        if (IsOverlayRecord(report.m_dwMarket, szCode)) {
            pResult->bMatched = true;
            m_overlayLastReport = report;
            if (m_overlay.GetReport().InsertReportSort(report) >= 0) {
                minute_t minute{}, traded{};
                // The overlay has one list for all its days; GetOverlayPrice cuts out the day it
                // needs.
                if (ReportToMinute(&minute, &report) && AtTradedMinute(minute, &traded))
                    m_overlay.GetMinute().InsertMinuteSort(traded);
            }
        }
    }
}

void CRealTime::TakeMinutes(const quote_packet_t* pPacket, intake_t* pResult)
{
    const int nKind = pPacket->m_nType;
    for (const minute_t& minute : GetPacketRecords<minute_t>(pPacket)) {
        char szCode[sizeof minute.m_szCode + 1];
        CopyRecordText(szCode, minute.m_szCode);
        if (IsOwnRecord(minute.m_dwMarket, szCode) && !IsForeignDay(minute.m_time)) {
            pResult->bMatched = true;
            // Three routes: auxiliary minutes go to their own list, past minutes go straight to
            // the day slots, and live minutes must first pass TakeListDay. Past minutes skip that
            // test because it would refuse the older days they bring.
            if (nKind == PK_MINUTE_OWN)
                StoreExtMinute(minute);
            else if (nKind == PK_HIS_MINUTE || TakeListDay(minute.m_time))
                StoreDayMinute(minute);
        }
        minute_t traded{};
        // Only live minutes feed the overlay, and they are not held to the history date.
        if (nKind == PK_MINUTE && IsOverlayRecord(minute.m_dwMarket, szCode) && AtTradedMinute(minute, &traded)) {
            pResult->bMatched = true;
            m_overlay.GetMinute().InsertMinuteSort(traded);
        }
    }
}

void CRealTime::TakeNews(const quote_packet_t* pPacket, intake_t* pResult)
{
    // The stock's own news, and for an index the market-wide news (records without a code).
    const BOOL bIndex = GetIndexKind(m_key) != 0;
    for (const newsindex_t& record : GetPacketRecords<newsindex_t>(pPacket)) {
        char szCode[sizeof record.m_szCode + 1];
        CopyRecordText(szCode, record.m_szCode);
        // A record with a code must match the stock; one without a code counts only when the chart
        // shows an index.
        const bool bOwn = szCode[0] != '\0' ? IsOwnRecord(record.m_dwMarket, szCode) != FALSE : bIndex != FALSE;
        if (!bOwn || record.m_time <= 0 || IsForeignDay(record.m_time))
            continue;
        // The packet's record is read-only, so a copy gets its date, worked out from the record's
        // time so that the two agree.
        newsindex_t copy = record;
        copy.m_date = static_cast<DWORD>(RecordDateCode(record.m_time));
        m_news.InsertDataSort(copy);
        pResult->bMatched = true;
    }
}

void CRealTime::OnReceiveData(const quote_packet_t* pPacket)
{
    if (!pPacket)
        return;
    intake_t result;
    switch (pPacket->m_nType) {
    case PK_REPORT:
        // In history mode live snapshots are left out before anything changes, so the last
        // snapshot cannot alter the reference price of the past day.
        if (m_bHistory)
            return;
        TakeReports(pPacket, &result);
        result.bChanged = result.bMatched;
        break;
    case PK_MINUTE:
    case PK_HIS_MINUTE:
    case PK_MINUTE_OWN:
        TakeMinutes(pPacket, &result);
        result.bChanged = true;
        break;
    case PK_FF_MINUTE:
        for (const ffsnap_t& snap : GetPacketRecords<ffsnap_t>(pPacket)) {
            char szCode[sizeof snap.m_szCode + 1];
            CopyRecordText(szCode, snap.m_szCode);
            amount_minute_data_t minute{};
            if (!IsOwnRecord(snap.m_dwMarket, szCode) || IsForeignDay(snap.m_time))
                continue;
            result.bMatched = true;
            // The day is tested on the converted minute, and only after the conversion succeeded,
            // so a failed one cannot start the lists again.
            if (FFMinuteToAmountMinute(&snap, &minute) && TakeListDay(minute.m_time))
                m_stock.GetFFMinute().InsertFFMinuteSort(minute);
        }
        result.bChanged = result.bMatched;
        break;
    case PK_FF_MINUTE_RAW: {
        const int nBefore = m_stock.GetFFMinute().GetSize();
        for (const amount_minute_data_t& minute : GetPacketRecords<amount_minute_data_t>(pPacket)) {
            char szCode[sizeof minute.m_szCode + 1];
            CopyRecordText(szCode, minute.m_szCode);
            if (IsOwnRecord(minute.m_dwMarket, szCode) && !IsForeignDay(minute.m_time) && TakeListDay(minute.m_time))
                m_stock.GetFFMinute().InsertFFMinuteSort(minute);
        }
        result.bChanged = m_stock.GetFFMinute().GetSize() != nBefore;
        break;
    }
    case PK_NEWS_INDEX:
        TakeNews(pPacket, &result);
        result.bChanged = result.bMatched;
        break;
    default:
        return;
    }
    if (result.bChanged)
        Repaint();
}

// --- Layout and range -----------------------------------------------------------------------

void CRealTime::Layout(RECT rcIn, BOOL bSub)
{
    const CRect rc(rcIn);
    if (rc.IsRectEmpty())
        return;
    m_rcAll = rc;
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom, H = rc.Height();
    m_rcRightButton = CRect(R - 18, T + 3, R - 4, T + 17);
    m_rcBottomButton = CRect(R - 18, B - 17, R - 4, B - 3);

    const int nPlotHeight = H - m_nTimeAxisHeight - m_nTopMargin;
    const int nPlotBottom = B - m_nTabHeight - m_nTimeAxisHeight;
    m_rcPrice = CRect(L + m_nLeftMargin, T + m_nTopMargin, R - m_nRightMargin, T + nPlotHeight * 7 / 10);
    m_rcVolume = CRect(L + m_nLeftMargin, m_rcPrice.bottom, R - m_nRightMargin, nPlotBottom);
    m_rcInfo = CRect(L, T + m_nTopMargin, L + m_nLeftMargin, T + m_nTopMargin + 210);
    if (bSub) {
        m_rcSub = CRect(L + m_nLeftMargin, B - m_nTimeAxisHeight, R - m_nRightMargin, nPlotBottom);
        if (m_nSubMode >= RT_SUB_FUND_LINE && m_nSubMode <= RT_SUB_BUY_SELL) {
            m_rcPrice.bottom = T + nPlotHeight * 5 / 10;
            m_rcVolume.top = m_rcPrice.bottom;
            m_rcVolume.bottom = (m_rcVolume.top + nPlotBottom) / 2;
            m_rcSub.top = m_rcVolume.bottom;
        }
    }

    const int nDays = ShownDays();
    // Columns run from right to left with the newest day at the right edge. The division rounds
    // down, so 500 pixels for 3 days give columns of 166 and leave 2 pixels unused at the left.
    const int w = m_rcPrice.Width() / nDays;
    m_dayPriceRects.clear();
    m_dayVolumeRects.clear();
    for (int i = 0; i < nDays; ++i) {
        const int right = m_rcPrice.right - i * w;
        const int left = m_rcPrice.right - (i + 1) * w;
        m_dayPriceRects.emplace_back(left, m_rcPrice.top, right, m_rcPrice.bottom);
        m_dayVolumeRects.emplace_back(left, m_rcVolume.top, right, m_rcVolume.bottom);
    }
    m_nRowHeight = std::max(18, m_rcPrice.Height() / 14);
}

namespace {

// Widens [lo, hi] by a price above 0.0001; a lower bound not yet set takes the price.
void Widen(double p, double* pLo, double* pHi)
{
    // A lower bound of 0 would stay for good, since no price lies below it. From 0 and 0, a price
    // of 10.2 sets both bounds; 10.0 then lowers only the first.
    if (*pLo < QUOTE_EPSILON)
        *pLo = p;
    if (p > QUOTE_EPSILON && p < *pLo)
        *pLo = p;
    if (p > *pHi)
        *pHi = p;
}

// Records of [tFrom, tTo) in records of ascending time: the first index and the count.
template <class TArray>
void TimeSpan(const TArray& records, std::int32_t tFrom, std::int32_t tTo, int* pFirst, int* pCount)
{
    const auto* base = records.GetData();
    const int n = records.GetSize();
    if (!base || n == 0) {
        *pFirst = *pCount = 0;
        return;
    }
    using T = std::remove_cv_t<std::remove_pointer_t<decltype(base)>>;
    // Two binary searches, valid only for ascending times. The end is exclusive, so a record at
    // midnight belongs to the day that starts then.
    const auto* first = std::partition_point(base, base + n, [&](const T& r) { return r.m_time < tFrom; });
    const auto* last = std::partition_point(first, base + n, [&](const T& r) { return r.m_time < tTo; });
    *pFirst = static_cast<int>(first - base);
    *pCount = static_cast<int>(last - first);
}

// Midnight of a day code and of the day after; FALSE for no day.
BOOL DayBounds(int nDate, std::int32_t* pFrom, std::int32_t* pTo)
{
    time_t t = 0;
    if (nDate <= 0 || !FromStockTimeDay(static_cast<DWORD>(nDate), &t))
        return FALSE;
    *pFrom = static_cast<std::int32_t>(t);
    *pTo = static_cast<std::int32_t>(t + 86400);
    return TRUE;
}

} // namespace

// Finds the calendar day of the slot, cuts that day out of the overlay's minutes and scales the
// price found by the two previous closes. With an own close of 10 and an overlay close of 50, an
// overlay price of 55 becomes 11, so both curves show the same 10 percent rise.
BOOL CRealTime::GetOverlayPrice(int nSlot, int nSeconds, double* pPrice)
{
    if (!m_bOverlay || !pPrice || nSlot < 0 || nSlot >= static_cast<int>(m_days.size()))
        return FALSE;
    const CMinute& day = m_days[static_cast<std::size_t>(nSlot)];
    const CMinute& overlay = m_overlay.GetMinute();
    const double dOverlayClose = m_overlayLastReport.m_fPrevClose;
    const double dOwnClose = GetReferencePrice();
    // Only an overlay that can be put on the own scale is drawn (and widens the range).
    if (day.IsEmpty() || overlay.IsEmpty() || dOverlayClose <= QUOTE_EPSILON || dOwnClose <= QUOTE_EPSILON)
        return FALSE;
    std::int32_t tFrom = 0, tTo = 0;
    int nFirst = 0, nCount = 0;
    if (!DayBounds(RecordDateCode(day[0].m_time), &tFrom, &tTo))
        return FALSE;
    TimeSpan(overlay, tFrom, tTo, &nFirst, &nCount);
    const int i = FindByTradeSecond(overlay.GetData() + nFirst, nCount, nSeconds);
    if (i < 0)
        return FALSE;
    // The index found counts from the start of the day's span, so nFirst has to be added back.
    const double p = overlay[nFirst + i].m_fPrice;
    if (p <= QUOTE_EPSILON)
        return FALSE;
    *pPrice = p * dOwnClose / dOverlayClose;
    return TRUE;
}

// Collects the lowest and highest price and then widens the smaller side to make the range
// symmetric around the base. With base 10, low 9.9 and high 10.3, half is 0.3 and the range 9.7 to
// 10.3. When no price is known at all, base and both bounds are 0.
CRealTime::price_range_t CRealTime::CalcPriceRange()
{
    price_range_t range;
    double base = GetReferencePrice();
    double lo = base, hi = base;
    const CReport& reports = m_stock.GetReport();
    if (!reports.IsEmpty()) {
        const report_t& last = reports[reports.GetSize() - 1];
        if (last.m_fPrice > QUOTE_EPSILON && last.m_fHigh > QUOTE_EPSILON && last.m_fLow > QUOTE_EPSILON) {
            // Replacing the bounds loses nothing, because the distances below are measured from
            // the base again.
            lo = last.m_fLow;
            hi = last.m_fHigh;
        }
    }
    const int nDays = ShownDays();
    for (int t = 0; t < nDays; ++t) {
        const CMinute& day = m_days[static_cast<std::size_t>(t)];
        for (int j = 0; j < day.GetSize(); ++j) {
            Widen(day[j].m_fPrice, &lo, &hi);
            // Volumes add up over the day, so a minute's own volume is the difference from the one
            // before: totals of 1000 and 1500 give 500. The first minute has none before it and
            // counts in full.
            const double v = j == 0 ? day[j].m_fVolume : day[j].m_fVolume - day[j - 1].m_fVolume;
            range.dMaxVolume = std::max(range.dMaxVolume, v);
        }
    }
    if (GetIndexKind(m_key) != 0) {
        const CMinute& ext = m_stock.GetExtMinute();
        for (int j = 0; j < ext.GetSize(); ++j) {
            const ext_minute_t rec = ExtMinuteOf(ext[j]);
            if (rec.m_fIndexLine > QUOTE_EPSILON)
                Widen(rec.m_fIndexLine, &lo, &hi);
        }
    }
    // The overlay is sampled at the minutes of slot 0 only, whatever the number of days shown.
    const CMinute& today = m_days[0];
    for (int j = 0; j < today.GetSize(); ++j) {
        double p = 0;
        if (GetOverlayPrice(0, RecordTradeSeconds(today[j].m_time), &p))
            Widen(p, &lo, &hi);
    }
    // Without a reference price the middle of the prices found serves as the axis.
    if (base < QUOTE_EPSILON)
        base = (lo + hi) / 2;
    // The last term keeps the range open when the price has not moved: base 10 gives at least 9.99
    // to 10.01.
    const double half = std::max({std::fabs(lo - base), std::fabs(hi - base), base * 0.001});
    range.dBase = base;
    range.dMin = base - half;
    range.dMax = base + half;
    return range;
}
