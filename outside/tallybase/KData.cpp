/*
 * Holds the bars of one stock and K type, computes averages and extremes over them, and builds
 * week and month bars from daily ones. While a rights format is active, the base array holds
 * adjusted bars and m_raw the originals, index for index; methods that change the array must
 * change both. With RIGHTS_NONE the base array itself is raw and m_raw is not used.
 * ChangeCurFormat() moves between these states.
 */
#include "outside/tallybase/KData.h"

#include "outside/tallybase/StockDate.h"
#include "platform/base/debug.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

DWORD DateOf(const kdata_t& bar) { return bar.m_date; }

bool IsPrice(float v) { return std::isfinite(v) && v > 0.0f; }

} // namespace

CKData::CKData(int nKType) : m_nKType(nKType) { m_factors.Clear(); }

BOOL CKData::IsValidBar(const kdata_t& bar) const
{
    return tally::DayOfBarDate(bar.m_date, m_nKType) && IsPrice(bar.m_fOpen) && IsPrice(bar.m_fHigh) &&
           IsPrice(bar.m_fLow) && IsPrice(bar.m_fClose) && std::isfinite(bar.m_fVolume) && bar.m_fVolume >= 0.0f &&
           std::isfinite(bar.m_fAmount) && bar.m_fAmount >= 0.0f;
}

// A bar whose date gives no day has no factor to look up and comes back unchanged.
kdata_t CKData::Adjusted(const kdata_t& raw) const
{
    const std::optional<DWORD> day = tally::DayOfBarDate(raw.m_date, m_nKType);
    return day ? tally::AdjustBar(raw, m_factors.FactorOf(*day, m_nCurFormat)) : raw;
}

int CKData::InsertKDataSort(const kdata_t& bar)
{
    if (!IsValidBar(bar)) {
        TRACE(L"Tallybase: bar of date %lu refused (K type %d): no date or no prices\n", bar.m_date, m_nKType);
        return -1;
    }
    if (m_nCurFormat == RIGHTS_NONE)
        return InsertOrReplace(bar, DateOf);
    const int nSize = GetSize();
    const int i = InsertOrReplace(Adjusted(bar), DateOf);
    // Growth tells an insertion from a replacement, so m_raw gets the same change at the same
    // index.
    if (GetSize() > nSize)
        m_raw.InsertAt(i, bar);
    else
        m_raw.ElementAt(i) = bar;
    return i;
}

// Appends without the validity check or sorting of InsertKDataSort(), so the caller must supply
// bars in date order.
int CKData::Add(const kdata_t& bar)
{
    if (m_nCurFormat == RIGHTS_NONE)
        return CSPRecordArray::Add(bar);
    m_raw.Add(bar);
    return CSPRecordArray::Add(Adjusted(bar));
}

void CKData::SetSize(int n, int /*nGrowBy*/)
{
    CSPRecordArray::SetSize(n);
    // An emptied array also drops its factors and format, so bars loaded next are taken as raw.
    if (GetSize() == 0) {
        m_raw.RemoveAll();
        m_factors.Clear();
        m_nCurFormat = RIGHTS_NONE;
    } else if (m_nCurFormat != RIGHTS_NONE) {
        m_raw.SetSize(n);
    }
}

void CKData::RemoveAt(int i, int count)
{
    CSPRecordArray::RemoveAt(i, count);
    if (m_nCurFormat != RIGHTS_NONE)
        m_raw.RemoveAt(i, count);
}

int CKData::GetIndexByDate(DWORD date) const { return FindKey(date, DateOf); }

// An index out of range gives 0, which IsPrice() rejects.
float CKData::MaindataAt(int i) const { return i >= 0 && i < GetSize() ? ElementAt(i).m_fClose : 0.0f; }

BOOL CKData::GetMA(double* pdOut, int nIndex, int nDays) const
{
    // The window must fit completely: for nDays 5 the first usable index is 4, which averages bars
    // 0 to 4.
    if (!pdOut || nDays < 1 || nIndex < 0 || nIndex >= GetSize() || nIndex + 1 < nDays)
        return FALSE;
    double dSum = 0;
    for (int i = nIndex - nDays + 1; i <= nIndex; ++i) {
        const float fPrice = MaindataAt(i);
        if (!IsPrice(fPrice))
            return FALSE;
        dSum += fPrice;
    }
    *pdOut = dSum / nDays;
    return TRUE;
}

BOOL CKData::GetMACLOSE(double* pdOut, int nIndex, int nDays) const { return GetMA(pdOut, nIndex, nDays); }

BOOL CKData::GetMinMaxInfo(int nFirst, int nLast, float* pfMin, float* pfMax) const
{
    if (!pfMin || !pfMax)
        return FALSE;
    const int first = std::max(nFirst, 0), last = std::min(nLast, GetSize() - 1);
    // The infinities remain if the range is empty or holds no usable price, and the finite check
    // below then returns FALSE with the outputs untouched.
    float fMin = std::numeric_limits<float>::infinity(), fMax = -fMin;
    for (int i = first; i <= last; ++i) {
        const kdata_t& bar = ElementAt(i);
        if (IsPrice(bar.m_fLow))
            fMin = std::min(fMin, bar.m_fLow);
        if (IsPrice(bar.m_fHigh))
            fMax = std::max(fMax, bar.m_fHigh);
    }
    if (!std::isfinite(fMin) || !std::isfinite(fMax))
        return FALSE;
    *pfMin = fMin;
    *pfMax = fMax;
    return TRUE;
}

// Compares a bar with the nDays bars before it, itself excluded: index 5 with nDays 5 looks at
// bars 0 to 4. Equalling the old extreme does not count as new, and with no usable earlier price
// the answer is FALSE.
BOOL CKData::IsNewValue(int nIndex, BOOL bHigh, int nDays) const
{
    if (nDays < 1 || nIndex < nDays || nIndex >= GetSize())
        return FALSE;
    const auto valueOf = [bHigh](const kdata_t& bar) { return bHigh ? bar.m_fHigh : bar.m_fLow; };
    const float fValue = valueOf(ElementAt(nIndex));
    if (!IsPrice(fValue))
        return FALSE;
    bool bAny = false;
    float fExtreme = 0;
    for (int i = nIndex - nDays; i < nIndex; ++i) {
        const float v = valueOf(ElementAt(i));
        if (!IsPrice(v))
            continue;
        fExtreme = !bAny ? v : bHigh ? std::max(fExtreme, v) : std::min(fExtreme, v);
        bAny = true;
    }
    return bAny && (bHigh ? fValue > fExtreme : fValue < fExtreme);
}

// Only stores the records; bars already adjusted keep their factors until the next
// ChangeCurFormat().
void CKData::SetDRData(const CDRData& drdata)
{
    m_drRecords.assign(drdata.GetData(), drdata.GetData() + drdata.GetSize());
}

BOOL CKData::ChangeCurFormat(int nMode, DWORD dwDateLimit, double dRatioLimit)
{
    if (nMode != RIGHTS_NONE && nMode != RIGHTS_BACKWARD && nMode != RIGHTS_FORWARD)
        return FALSE;
    if (m_nCurFormat != RIGHTS_NONE) {
        ASSERT(m_raw.GetSize() == GetSize());
        // Back to the raw bars first; every conversion starts from them.
        static_cast<CSPRecordArray<kdata_t>&>(*this) = m_raw;
        m_raw.RemoveAll();
        m_factors.Clear();
        m_nCurFormat = RIGHTS_NONE;
    }
    // An empty array stays at RIGHTS_NONE even when another mode was asked for, yet the call
    // succeeds.
    if (nMode == RIGHTS_NONE || IsEmpty())
        return TRUE;
    m_raw = static_cast<const CSPRecordArray<kdata_t>&>(*this);
    m_factors.Compute(m_raw.GetData(), m_raw.GetSize(), m_nKType, m_drRecords, dwDateLimit, dRatioLimit);
    // Must be set before the loop, because Adjusted() reads the mode from it.
    m_nCurFormat = nMode;
    for (int i = 0; i < GetSize(); ++i)
        ElementAt(i) = Adjusted(m_raw[i]);
    return TRUE;
}

// Folds consecutive daily bars with the same week or month key into one bar. It relies on
// ascending dates, since a key that returns later would open a second bar for the same period.
BOOL CKData::BuildPeriods(const CKData& day, CKData& target, int nKType)
{
    if (tally::IsMinutePeriod(day.GetKType())) {
        TRACE(L"Tallybase: no week or month series from bars of K type %d\n", day.GetKType());
        return FALSE;
    }
    // Built apart from target, so day and target may be the same object; target's rights records
    // are carried over because the final move replaces them.
    CKData out(nKType);
    out.m_drRecords = target.m_drRecords;
    std::int64_t nOpenKey = 0;
    double dVolume = 0, dAmount = 0;
    int nSkipped = 0;
    for (int i = 0; i < day.GetSize(); ++i) {
        const kdata_t& bar = day[i];
        const std::optional<std::int64_t> nDay = tally::DayNumberOfCode(bar.m_date);
        if (!nDay || !day.IsValidBar(bar)) {
            ++nSkipped;
            continue;
        }
        // A month's key is its date without the day: 20240315 gives 202403.
        const std::int64_t nKey = nKType == KTYPE_WEEK ? tally::WeekOfDayNumber(*nDay) : bar.m_date / 100;
        if (out.IsEmpty() || nKey != nOpenKey) {
            // The period starts as a copy of its first valid bar and keeps that bar's date and
            // open.
            out.CSPRecordArray::Add(bar);
            nOpenKey = nKey;
            dVolume = bar.m_fVolume;
            dAmount = bar.m_fAmount;
            continue;
        }
        kdata_t& period = out.ElementAt(out.GetSize() - 1);
        period.m_fHigh = std::max(period.m_fHigh, bar.m_fHigh);
        period.m_fLow = std::min(period.m_fLow, bar.m_fLow);
        period.m_fClose = bar.m_fClose;
        // Summed in double because a float holds whole numbers exactly only up to 16777216, beyond
        // which small volumes could be lost.
        dVolume += bar.m_fVolume;
        dAmount += bar.m_fAmount;
        period.m_fVolume = static_cast<float>(dVolume);
        period.m_fAmount = static_cast<float>(dAmount);
    }
    if (nSkipped > 0)
        TRACE(L"Tallybase: %d bars without a date or prices passed over in a period build\n", nSkipped);
    target = std::move(out);
    return TRUE;
}

BOOL CKData::DayToWeek(const CKData& day, CKData& week) { return BuildPeriods(day, week, KTYPE_WEEK); }

BOOL CKData::DayToMonth(const CKData& day, CKData& month) { return BuildPeriods(day, month, KTYPE_MONTH); }
