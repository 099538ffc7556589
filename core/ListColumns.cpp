// Cell values, texts and colours of the list columns, and the row comparison of local sorts.
#include "core/ListColumns.h"

#include "core/ColorFont.h"
#include "core/ListFormat.h"
#include "core/QuoteMath.h"
#include "core/StockHelpers.h"
#include "platform/base/textcodec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// A growth or rating star count comes from the host's tables; more than this is a damaged
// record, shown as this many.
constexpr int kMaxStars = 10;
// A low at or above this is no price (an unset field of some feeds).
constexpr double kMaxLow = 100000.0;

// Looked up through GetColorFont() at every call, so no colour is kept here. The index is not
// range-checked: nRole must be one of the CColorFont role constants.
COLORREF Role(int nRole) { return GetColorFont()->m_clrRoles[static_cast<std::size_t>(nRole)]; }
COLORREF OtherColor() { return Role(CColorFont::clrListOther); }

// False for zero, negative numbers and NaN, because the comparison fails for NaN. A signed
// quantity has to go through fabs first, as column 8 does.
bool Present(double d) { return d > QUOTE_EPSILON; }

// The text of a fixed-size ANSI field that need not be terminated.
CString FieldText(const char* p, std::size_t nSize)
{
    return CString(plat::GbkToWide(std::string_view(p, ::strnlen(p, nSize))));
}

// Shanghai B shares (codes 90xxxx) are priced to three decimals.
bool HasThreeDecimals(const report_t& r)
{
    // Both tests are needed, since the code prefix alone says nothing about the market. A Shanghai
    // row with code 900901 shows a price of 1.234 as "1.234"; another row shows it as "1.23".
    return r.m_dwMarket == MARKET_SHSE && r.m_szCode[0] == '9' && r.m_szCode[1] == '0';
}

// Text A: the price format of the row, empty when the number is not valid.
CString PriceText(const report_t& r, double d, bool bValid)
{
    // An empty result is how a cell text says "no value"; GetCellText turns it into "-". The
    // finite test also keeps NaN and infinities out of the format.
    CString s;
    if (bValid && std::isfinite(d))
        s = FormatFigure(HasThreeDecimals(r) ? L"%.3f" : L"%.2f", d);
    return s;
}

CString WholeText(double d, bool bValid)
{
    CString s;
    if (bValid && std::isfinite(d))
        s = FormatFigure(L"%.0f", d);
    return s;
}

CString Stars(int n)
{
    // A negative count gives an empty text and 25 gives ten stars, so a bad record cannot produce
    // an endless cell.
    return CString(L'*', std::clamp(n, 0, kMaxStars));
}

// The name of the category whose decimal id is the text.
CString CategoryNameOf(const std::string& strId)
{
    if (strId.empty())
        return CString();
    // Text that does not start with a number reads as id 0 and is looked up as that; only the
    // empty text skips the lookup.
    return GetCategoryName(std::atoi(strId.c_str()));
}

// Float fields of the finance record by column: 64..96 from the earnings per share on, 98..111
// from the A-share capital on, each in the record's order.
float FinanceField(const stockfinance_t& f, int nColumnId)
{
    // Column 97 lies between the two runs and is computed in FillInfoDetail, so it must not reach
    // this function. The arithmetic holds only while the floats of each run stay adjacent and in
    // column order in stockfinance_t.
    const float* pFirst = nColumnId <= 96 ? &f.m_fEps : &f.m_fAShares;
    // Column 66 gives index 2, the third float from m_fEps on; column 100 gives index 2 counted
    // from m_fAShares.
    const int nIndex = nColumnId <= 96 ? nColumnId - 64 : nColumnId - 98;
    float fValue;
    // Copied byte by byte, so the field's address need not be aligned for a float.
    std::memcpy(&fValue, reinterpret_cast<const BYTE*>(pFirst) + nIndex * sizeof(float), sizeof fValue);
    return fValue;
}

// The fund-flow row's field of columns 40..63; the investor classes run retail to
// super-institution in the record and super-institution to retail in the columns.
float FundFlowField(const fflist_t& ff, int nColumnId)
{
    switch (nColumnId) {
    case 40: return ff.m_fBigStrength;
    case 41:
    case 52: return ff.m_fNetInflow;
    case 42:
    case 58: return ff.m_fStrength;
    case 43: return ff.m_fAmount;
    case 44: return ff.m_fBuyAmount;
    case 45: return ff.m_fSellAmount;
    case 46: return ff.m_fNetInflowDays[0];
    case 47: return ff.m_fStrengthDays[0];
    case 48: return ff.m_fNetInflowDays[1];
    case 49: return ff.m_fStrengthDays[1];
    case 50: return ff.m_fNetInflowDays[2];
    case 51: return ff.m_fStrengthDays[2];
    default: break;
    }
    // The index runs against the column id to reverse the class order: column 53 reads class 4 and
    // column 57 reads class 0.
    if (nColumnId >= 53 && nColumnId <= 57)
        return ff.m_fClassNetInflow[57 - nColumnId];
    // Whatever the switch and the range above did not take ends here, so an id outside 40..63
    // would index outside the array; FillInfoDetail checks the range before calling.
    return ff.m_fClassStrength[63 - nColumnId]; // 59..63
}

// The sector row's field of the sector columns that have a typed value.
bool PlateField(const blockstat_t& p, int nColumnId, float* pValue)
{
    switch (nColumnId) {
    case 125:
    case 141: *pValue = p.m_fChangePercent; return true;
    case 126:
    case 143: *pValue = p.m_fNetInflow; return true;
    case 127:
    case 144: *pValue = p.m_fStrength; return true;
    case 128: *pValue = p.m_fBuyAmount; return true;
    case 129: *pValue = p.m_fSellAmount; return true;
    case 130: *pValue = p.m_fRiseSpeed; return true;
    case 132: *pValue = p.m_fLatest; return true;
    case 133: *pValue = p.m_fHigh; return true;
    case 134: *pValue = p.m_fLow; return true;
    case 136: *pValue = p.m_fVolume; return true;
    case 142: *pValue = p.m_fWeightedChangePercent; return true;
    case 145: *pValue = p.m_fBigStrength; return true;
    case 146: *pValue = p.m_fAmount; return true;
    case 147: *pValue = p.m_fTurnover; return true;
    case 149: *pValue = p.m_fRisingShare; return true;
    // Leaves *pValue untouched. The lead stock columns 131 and 148 end here because they have a
    // text but no typed value.
    default: return false;
    }
}

float PriceDifference(const report_t& r)
{
    // Without an open price the difference is 0, not minus the whole previous close: with a price
    // of 0 and a previous close of 10 the cell would otherwise read -10.00.
    return std::fabs(r.m_fOpen) > QUOTE_EPSILON ? r.m_fPrice - r.m_fPrevClose : 0.0f;
}

struct bid_ask_t {
    double dDiff = 0.0;
    double dRatio = 0.0;
};

bid_ask_t BidAsk(const report_t& r)
{
    // The members start at 0, so a row for which CalcBidAskRatio writes nothing yields 0 for both;
    // its result is not looked at.
    bid_ask_t b;
    CalcBidAskRatio(&b.dDiff, r, &b.dRatio);
    return b;
}

// Text and empty details also come back as 0.0, which cannot be told from a real zero. Callers
// test the kind first.
double Value(const InfoDetail& v)
{
    switch (v.m_nKind) {
    case InfoDetail::KIND_INT: return v.m_nValue;
    case InfoDetail::KIND_DOUBLE: return v.m_dValue;
    case InfoDetail::KIND_FLOAT: return v.m_fValue;
    default: return 0.0;
    }
}

// NaN has to count as missing: it compares neither less nor greater than any number, so it would
// seem equal to all of them and break the sort order. Infinities, zeros and empty texts are
// values.
bool IsMissing(const InfoDetail& v)
{
    if (v.m_nKind == InfoDetail::KIND_NONE)
        return true;
    return (v.m_nKind == InfoDetail::KIND_DOUBLE || v.m_nKind == InfoDetail::KIND_FLOAT) && std::isnan(Value(v));
}

void SetDouble(InfoDetail& out, double d)
{
    out.m_nKind = InfoDetail::KIND_DOUBLE;
    out.m_dValue = d;
}

void SetFloat(InfoDetail& out, float f)
{
    out.m_nKind = InfoDetail::KIND_FLOAT;
    out.m_fValue = f;
}

void SetText(InfoDetail& out, CString s)
{
    out.m_nKind = InfoDetail::KIND_TEXT;
    out.m_strValue = std::move(s);
}

// The text of a column with a text rule of its own; FALSE for the columns whose text is the
// formatted typed value.
bool OwnText(stock_row_t& row, int nColumnId, CString& s)
{
    const report_t& r = row.m_report;
    // Returning true with s still empty means the cell has no value. GetCellText then shows "-"
    // and does not fall back to the typed value, which may well be 0 for the same cell.
    switch (nColumnId) {
    // Only rows linked to a grid have a number here; the others keep the empty text.
    case 1:
        if (row.m_pListRow)
            s.Format(L"%d", row.m_pListRow->nGridRow);
        return true;
    case 2: s = FieldText(r.m_szCode, sizeof r.m_szCode); return true;
    // The name shown is looked up by code and market, while FillInfoDetail sorts the column by the
    // name stored in the report itself. The code is copied into a string first because the lookup
    // takes a terminated one.
    case 3: {
        const std::string strCode(r.m_szCode, ::strnlen(r.m_szCode, sizeof r.m_szCode));
        s = GetStockNameByCode(strCode.c_str(), r.m_dwMarket);
        return true;
    }
    case 4: s = PriceText(r, r.m_fPrice, Present(r.m_fPrice)); return true;
    // Presence is tested on the raw volume, not on the hundredth that is shown, so a volume of 50
    // still shows "0.50".
    case 7: {
        const double d = r.m_fVolume * 0.01;
        if (Present(r.m_fVolume))
            s = FormatBigNumber(d, FALSE);
        return true;
    }
    // The volume is signed. The sign is dropped from the text and survives only in the colour that
    // GetCellColor picks for column 8.
    case 8: s = WholeText(std::fabs(r.m_fLastVolume) / 100.0, Present(std::fabs(r.m_fLastVolume))); return true;
    case 9: s = PriceText(r, r.m_fPrevClose, Present(r.m_fPrevClose)); return true;
    case 10: s = PriceText(r, r.m_fOpen, Present(r.m_fOpen)); return true;
    case 11: s = PriceText(r, r.m_fHigh, Present(r.m_fHigh)); return true;
    // The upper bound applies to the text alone: the typed value and the colour of the column take
    // the low as it is.
    case 12: s = PriceText(r, r.m_fLow, Present(r.m_fLow) && r.m_fLow < kMaxLow); return true;
    case 13:
    case 25: s = PriceText(r, r.m_fBuyPrice[0], Present(r.m_fBuyPrice[0])); return true;
    case 14:
    case 26: s = PriceText(r, r.m_fSellPrice[0], Present(r.m_fSellPrice[0])); return true;
    // Zero and negative speeds are real values, so only finiteness is tested, unlike the prices.
    case 15:
        if (std::isfinite(r.m_fRiseSpeed))
            s = FormatFigure(L"%.2f", r.m_fRiseSpeed);
        return true;
    case 16: {
        double d = 0.0;
        const bool bValid = CalcAmplitude(r, &d);
        s = PriceText(r, d, bValid);
        return true;
    }
    // A failed ratio leaves the text empty here, while the typed value of the same cell becomes 0.
    // The cell then shows "-" but sorts as 0; column 22 works the same way.
    case 21: {
        double d = 0.0;
        const bool bValid = CalcPERatio(&d, r.m_fPrice, row.m_finance);
        s = PriceText(r, d, bValid);
        return true;
    }
    case 22: {
        double d = 0.0;
        const bool bValid = CalcRatio(&d, r.m_fPrice, row.m_finance.m_fNetAssetsPerShare);
        s = PriceText(r, d, bValid);
        return true;
    }
    case 23: s = PriceText(r, r.m_fBuyPrice[2], Present(r.m_fBuyPrice[2])); return true;
    case 24: s = PriceText(r, r.m_fBuyPrice[1], Present(r.m_fBuyPrice[1])); return true;
    case 27: s = PriceText(r, r.m_fSellPrice[1], Present(r.m_fSellPrice[1])); return true;
    case 28: s = PriceText(r, r.m_fSellPrice[2], Present(r.m_fSellPrice[2])); return true;
    case 29:
    case 30:
    case 31: {
        // The columns list the buy levels from the outside in: column 29 reads index 2 and column
        // 31 reads index 0. The sell levels below run the other way, column 32 reading index 0.
        const float f = r.m_fBuyVolume[31 - nColumnId]; // levels 3, 2, 1
        s = WholeText(f * 0.01, Present(f));
        return true;
    }
    case 32:
    case 33:
    case 34: {
        const float f = r.m_fSellVolume[nColumnId - 32]; // levels 1, 2, 3
        s = WholeText(f * 0.01, Present(f));
        return true;
    }
    case 35: {
        // What remains of the total volume after the inner part. Widened to double before
        // subtracting, so the difference is not rounded to float.
        const double d = static_cast<double>(r.m_fVolume) - r.m_fInnerVolume;
        s = WholeText(d * 0.01, Present(d));
        return true;
    }
    case 36: s = WholeText(r.m_fInnerVolume * 0.01, Present(r.m_fInnerVolume)); return true;
    case 38:
        // The date is a decimal yyyymmdd: 20240315 gives 2024 % 100 = 24, 202403 % 100 = 3 and 15,
        // hence "24/03/15". Without a date the text stays empty.
        if (row.m_nDate > 0)
            s.Format(L"%.2d/%.2d/%.2d", row.m_nDate / 10000 % 100, row.m_nDate / 100 % 100, row.m_nDate % 100);
        return true;
    case 39:
        if (Present(r.m_fAmount))
            s = FormatBigNumber(r.m_fAmount, FALSE);
        return true;
    // Passed as valid without a test, so a date of 0 shows "0" and not "-".
    case 114: s = WholeText(row.m_finance.m_dwPublishDate, true); return true;
    case 115: s = WholeText(row.m_finance.m_dwReportDate, true); return true;
    case 116: s = WholeText(row.m_finance.m_dwListingDate, true); return true;
    case 117: {
        const int n = row.m_rating.m_nGrowthStars;
        // The single space is deliberate: GetCellText replaces only an empty text, so a row
        // without stars gets a blank cell instead of "-".
        s = n > 0 ? Stars(n) : CString(L" ");
        return true;
    }
    case 118: s = WholeText(row.m_rating.m_fAvgHolding, true); return true;
    case 119: s = WholeText(row.m_rating.m_nHolders, true); return true;
    case 120: {
        CString strPrice;
        if (std::isfinite(row.m_rating.m_fForecastPrice))
            strPrice = FormatFigure(L"%.2f", row.m_rating.m_fForecastPrice);
        // The labels are always present, so this cell never turns into "-". Without stars or a
        // finite forecast only the part after the label is blank.
        s = L"基本面评估:" + Stars(row.m_rating.m_nRatingStars) + L",机构预测价格:" + strPrice;
        return true;
    }
    case 121: s = CategoryNameOf(row.m_code.m_strHolders); return true;
    case 122: s = CategoryNameOf(row.m_code.m_strIndustry); return true;
    case 123: s = CategoryNameOf(row.m_code.m_strRegion); return true;
    case 124: s = CategoryNameOf(row.m_code.m_strConcept); return true;
    case 131:
    case 148: {
        const blockstat_t& p = row.m_plate;
        const std::string strCode(p.m_szLeadCode, ::strnlen(p.m_szLeadCode, sizeof p.m_szLeadCode));
        if (!strCode.empty())
            s = GetStockNameByCode(strCode.c_str(), p.m_dwLeadMarket);
        return true;
    }
    default: return false;
    }
}

// The market value of the tradable shares (112) or of all shares (113) at the price: always a
// number, 0 without the capital.
double MarketValue(const stock_row_t& row, int nColumnId)
{
    double dCapital = 0.0;
    if (nColumnId == 112) {
        // A failed lookup is set back to 0, whatever the call left in dCapital, so the product is
        // 0 as well.
        if (!GetCapitalByClass(&dCapital, row.m_finance))
            dCapital = 0.0;
    } else {
        dCapital = row.m_finance.m_fTotalShares;
    }
    // A capital of 1e8 at a price of 12.5 gives 1.25e9, which GetCellText shows as "12.50亿".
    return dCapital * row.m_report.m_fPrice;
}

} // namespace

// Produces the value behind sorting and behind every text that OwnText does not supply. The kind
// starts as KIND_NONE, so a branch that sets nothing leaves the cell missing. Columns with a rule
// of their own are taken by the switch; the regular runs follow by id range, sector columns last.
BOOL FillInfoDetail(stock_row_t& row, int nColumnId, InfoDetail& out)
{
    out.m_nColumn = nColumnId;
    out.m_nKind = InfoDetail::KIND_NONE;
    const report_t& r = row.m_report;
    switch (nColumnId) {
    case 2: SetText(out, FieldText(r.m_szCode, sizeof r.m_szCode)); return TRUE;
    case 3: SetText(out, FieldText(r.m_szName, sizeof r.m_szName)); return TRUE;
    case 4: SetDouble(out, r.m_fPrice); return TRUE;
    case 5: SetFloat(out, PriceDifference(r)); return TRUE;
    case 6: {
        double d = 0.0;
        // A failed calculation counts as 0, not as missing. Column 6 has no text rule, so the cell
        // shows "0.00" and sorts among the unchanged rows, while GetCellColor gives it the neutral
        // colour.
        if (!CalcChangePercent(r, &d))
            d = 0.0;
        SetFloat(out, static_cast<float>(d));
        return TRUE;
    }
    case 7: SetDouble(out, r.m_fVolume * 0.01); return TRUE;
    case 8: SetDouble(out, std::fabs(r.m_fLastVolume) / 100.0); return TRUE;
    case 9: SetDouble(out, r.m_fPrevClose); return TRUE;
    case 10: SetDouble(out, r.m_fOpen); return TRUE;
    case 11: SetDouble(out, r.m_fHigh); return TRUE;
    case 12: SetDouble(out, r.m_fLow); return TRUE;
    case 13:
    case 25: SetDouble(out, r.m_fBuyPrice[0]); return TRUE;
    case 14:
    case 26: SetDouble(out, r.m_fSellPrice[0]); return TRUE;
    case 15: SetDouble(out, r.m_fRiseSpeed); return TRUE;
    case 16: {
        double d = 0.0;
        if (!CalcAmplitude(r, &d))
            d = 0.0;
        SetDouble(out, d);
        return TRUE;
    }
    case 17: SetDouble(out, r.m_fVolumeRatio); return TRUE;
    case 18: {
        double d = 0.0;
        if (!CalcAveragePrice(&d, r))
            d = 0.0;
        SetDouble(out, d);
        return TRUE;
    }
    case 19: SetDouble(out, BidAsk(r).dRatio); return TRUE;
    case 20: SetDouble(out, BidAsk(r).dDiff * 0.01); return TRUE;
    case 21: {
        double d = 0.0;
        if (!CalcPERatio(&d, r.m_fPrice, row.m_finance))
            d = 0.0;
        SetDouble(out, d);
        return TRUE;
    }
    case 22: {
        double d = 0.0;
        if (!CalcRatio(&d, r.m_fPrice, row.m_finance.m_fNetAssetsPerShare))
            d = 0.0;
        SetDouble(out, d);
        return TRUE;
    }
    case 23: SetDouble(out, r.m_fBuyPrice[2]); return TRUE;
    case 24: SetDouble(out, r.m_fBuyPrice[1]); return TRUE;
    case 27: SetDouble(out, r.m_fSellPrice[1]); return TRUE;
    case 28: SetDouble(out, r.m_fSellPrice[2]); return TRUE;
    case 29:
    case 30:
    case 31: SetDouble(out, r.m_fBuyVolume[31 - nColumnId] * 0.01); return TRUE;
    case 32:
    case 33:
    case 34: SetDouble(out, r.m_fSellVolume[nColumnId - 32] * 0.01); return TRUE;
    case 35: {
        const double d = static_cast<double>(r.m_fVolume) - r.m_fInnerVolume;
        // Unlike most volume columns, 35 and 36 stay KIND_NONE without a positive volume, so such
        // rows sort last instead of counting as 0.
        if (Present(d))
            SetDouble(out, d * 0.01);
        return TRUE;
    }
    case 36:
        if (Present(r.m_fInnerVolume))
            SetDouble(out, r.m_fInnerVolume * 0.01);
        return TRUE;
    case 37: SetDouble(out, r.m_fTurnover); return TRUE;
    case 39: SetDouble(out, r.m_fAmount); return TRUE;
    case 97: {
        double d = 0.0;
        if (!GetCapitalByClass(&d, row.m_finance))
            d = 0.0;
        SetDouble(out, d);
        return TRUE;
    }
    case 112:
    case 113: SetDouble(out, MarketValue(row, nColumnId)); return TRUE;
    case 135: SetFloat(out, row.m_plate.m_fPrevClose); return TRUE;
    case 137:
    case 138:
    // Column 137 reads index 0 and column 139 index 2.
    case 139: SetFloat(out, row.m_fundFlow.m_fNetInflowDays[nColumnId - 137]); return TRUE;
    case 140: SetFloat(out, row.m_fundFlow.m_fNetInflowLastWeek); return TRUE;
    case 114: SetDouble(out, row.m_finance.m_dwPublishDate); return TRUE;
    case 115: SetDouble(out, row.m_finance.m_dwReportDate); return TRUE;
    case 116: SetDouble(out, row.m_finance.m_dwListingDate); return TRUE;
    case 117: SetDouble(out, row.m_rating.m_nGrowthStars); return TRUE;
    case 118: SetDouble(out, row.m_rating.m_fAvgHolding); return TRUE;
    case 119: SetDouble(out, row.m_rating.m_nHolders); return TRUE;
    // The only integer column. Sorting goes by the rating stars alone; the forecast price in the
    // cell text plays no part.
    case 120:
        out.m_nKind = InfoDetail::KIND_INT;
        out.m_nValue = row.m_rating.m_nRatingStars;
        return TRUE;
    case 121: SetText(out, CategoryNameOf(row.m_code.m_strHolders)); return TRUE;
    case 122: SetText(out, CategoryNameOf(row.m_code.m_strIndustry)); return TRUE;
    case 123: SetText(out, CategoryNameOf(row.m_code.m_strRegion)); return TRUE;
    case 124: SetText(out, CategoryNameOf(row.m_code.m_strConcept)); return TRUE;
    default: break;
    }
    if (nColumnId >= 40 && nColumnId <= 63) {
        SetFloat(out, FundFlowField(row.m_fundFlow, nColumnId));
        return TRUE;
    }
    // The gap at 97 matches FinanceField, which cannot map that id; the switch has already
    // returned for it.
    if ((nColumnId >= 64 && nColumnId <= 96) || (nColumnId >= 98 && nColumnId <= 111)) {
        SetDouble(out, FinanceField(row.m_finance, nColumnId));
        return TRUE;
    }
    float f = 0.0f;
    // Columns 1, 38, 131 and 148 and ids outside the catalogue match nothing and keep KIND_NONE.
    // Sorting by one of them finds all rows equal.
    if (PlateField(row.m_plate, nColumnId, &f))
        SetFloat(out, f);
    return TRUE;
}

BOOL GetCellValue(int nColumnId, stock_row_t& row, double* pValue)
{
    if (!pValue)
        return FALSE;
    InfoDetail v;
    FillInfoDetail(row, nColumnId, v);
    // Text columns are refused because Value would report them as 0. On any FALSE return *pValue
    // keeps what the caller had in it; an infinity is still returned as a value.
    if (IsMissing(v) || v.m_nKind == InfoDetail::KIND_TEXT)
        return FALSE;
    *pValue = Value(v);
    return TRUE;
}

CString GetCellText(stock_row_t& row, int nColumnId)
{
    CString s;
    // OwnText goes first and has the final say for its columns. The others are formatted from the
    // typed value: a value of 12345 shows as "1.23万".
    if (!OwnText(row, nColumnId, s)) {
        double d = 0.0;
        if (GetCellValue(nColumnId, row, &d))
            s = FormatBigNumber(d, FALSE);
    }
    // Catches both the texts left empty by OwnText and the numbers that FormatBigNumber refuses,
    // such as infinities.
    if (s.IsEmpty())
        s = L"-";
    return s;
}

// Works from the raw fields, not from the text. Prices are compared with the row's previous close,
// signed figures with 0; the sector columns use the sector's own previous close.
COLORREF GetCellColor(int nColumnId, stock_row_t& row)
{
    const report_t& r = row.m_report;
    const blockstat_t& p = row.m_plate;
    switch (nColumnId) {
    case 2:
    case 3: return Role(CColorFont::clrListCodeName);
    case 4: return CompareColor(r.m_fPrice, r.m_fPrevClose);
    case 5: return CompareColor(PriceDifference(r), 0.0);
    case 6: {
        // The failure has to be told apart here: a plain 0 would get the unchanged colour from
        // CompareColor instead of the neutral one.
        double d = 0.0;
        return CalcChangePercent(r, &d) ? CompareColor(d, 0.0) : OtherColor();
    }
    case 8: return CompareColor(r.m_fLastVolume / 100.0, 0.0);
    case 10: return CompareColor(r.m_fOpen, r.m_fPrevClose);
    case 11: return CompareColor(r.m_fHigh, r.m_fPrevClose);
    case 12: return CompareColor(r.m_fLow, r.m_fPrevClose);
    case 13:
    case 25: return CompareColor(r.m_fBuyPrice[0], r.m_fPrevClose);
    case 14:
    case 26: return CompareColor(r.m_fSellPrice[0], r.m_fPrevClose);
    case 15: return CompareColor(r.m_fRiseSpeed, 0.0);
    case 18: {
        double d = 0.0;
        return CalcAveragePrice(&d, r) ? CompareColor(d, r.m_fPrevClose) : OtherColor();
    }
    case 19:
    // Both columns follow the sign of the ratio, so the difference and the ratio of a row share a
    // colour.
    case 20: return CompareColor(BidAsk(r).dRatio, 0.0);
    case 23: return CompareColor(r.m_fBuyPrice[2], r.m_fPrevClose);
    case 24: return CompareColor(r.m_fBuyPrice[1], r.m_fPrevClose);
    case 27: return CompareColor(r.m_fSellPrice[1], r.m_fPrevClose);
    case 28: return CompareColor(r.m_fSellPrice[2], r.m_fPrevClose);
    case 35: return Role(CColorFont::clrRise);
    case 36: return Role(CColorFont::clrFall);
    case 121: return RGB(0, 255, 0);
    case 123: return RGB(255, 0, 0);
    case 124: return RGB(255, 255, 0);
    case 125:
    case 141: return CompareColor(p.m_fChangePercent, 0.0);
    case 130: return CompareColor(p.m_fRiseSpeed, 0.0);
    case 132: return CompareColor(p.m_fLatest, p.m_fPrevClose);
    case 133: return CompareColor(p.m_fHigh, p.m_fPrevClose);
    case 134: return CompareColor(p.m_fLow, p.m_fPrevClose);
    case 142: return CompareColor(p.m_fWeightedChangePercent, 0.0);
    default: return OtherColor();
    }
}

// The sign is the reverse of a usual comparison, +1 meaning that x is the lesser. Keep it in every
// branch: CompareRowsByColumn relies on it when it passes its arguments swapped.
int CompareInfoDetail(const InfoDetail& x, const InfoDetail& y)
{
    const bool bMissingX = IsMissing(x);
    const bool bMissingY = IsMissing(y);
    if (bMissingX || bMissingY)
        return bMissingX == bMissingY ? 0 : (bMissingX ? -1 : 1);
    // Details of different kinds are ordered by kind number alone, which gives mixed input a fixed
    // order without comparing a text with a number.
    if (x.m_nKind != y.m_nKind)
        return x.m_nKind < y.m_nKind ? 1 : -1;
    if (x.m_nKind == InfoDetail::KIND_TEXT)
        return -CompareText(x.m_strValue, y.m_strValue);
    // Compared directly, since the difference of two large integers could overflow.
    if (x.m_nKind == InfoDetail::KIND_INT)
        return x.m_nValue < y.m_nValue ? 1 : (x.m_nValue > y.m_nValue ? -1 : 0);
    // NaN was dealt with above, so the 0 at the end means real equality. Widening a float to
    // double loses nothing.
    const double a = Value(x);
    const double b = Value(y);
    return a < b ? 1 : (a > b ? -1 : 0);
}

int CompareRowsByColumn(int nColumnId, stock_row_t& a, stock_row_t& b)
{
    return CompareRowsByColumn(nColumnId, a, b, TRUE);
}

int CompareRowsByColumn(int nColumnId, stock_row_t& a, stock_row_t& b, BOOL bAscending)
{
    // Column -1 means no sort column. With all rows equal, a stable sort leaves them in their
    // order.
    if (nColumnId == -1)
        return 0;
    InfoDetail va;
    InfoDetail vb;
    FillInfoDetail(a, nColumnId, va);
    FillInfoDetail(b, nColumnId, vb);
    const bool bMissingA = IsMissing(va);
    const bool bMissingB = IsMissing(vb);
    if (bMissingA || bMissingB) {
        // Two rows without a value must be equal; ranking either above the other would give
        // contradictory answers when the arguments are exchanged.
        if (bMissingA == bMissingB)
            return 0;
        // The row without a value goes last: greater in an ascending sort, smaller in a
        // descending one.
        const int nMissingA = bAscending ? 1 : -1;
        return bMissingA ? nMissingA : -nMissingA;
    }
    // The arguments are swapped to undo the reversed sign: for a = 10 and b = 12, x is 12 and y is
    // 10, so the result is -1, a being smaller. The direction does not change this result; the
    // caller applies it.
    return CompareInfoDetail(vb, va);
}
