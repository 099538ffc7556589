// The list columns: every column's title, request mask, sort item, text and colour for a rising,
// a falling and a flat stock and for a row without values; the number formats; and the row
// comparison of local sorts over rows with missing values and NaNs.
#include "core/ColorFont.h"
#include "core/HostInterfaces.h"
#include "core/HostObjects.h"
#include "core/ListColumns.h"
#include "core/ListFormat.h"
#include "tests/support/FakeCategories.h"
#include "tests/support/RecordingDataRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kRise = RGB(250, 10, 10);
constexpr COLORREF kFall = RGB(10, 250, 10);
constexpr COLORREF kPlane = RGB(200, 200, 200);
constexpr COLORREF kOther = RGB(220, 220, 0);
constexpr COLORREF kCodeName = RGB(0, 200, 250);

// Colour codes of the table: R rise, F fall, P plane, O other, C code and name, and the fixed
// colours of the classification columns.
COLORREF ColorOf(char c)
{
    switch (c) {
    case 'R': return kRise;
    case 'F': return kFall;
    case 'P': return kPlane;
    case 'C': return kCodeName;
    case 'G': return RGB(0, 255, 0);
    case 'r': return RGB(255, 0, 0);
    case 'Y': return RGB(255, 255, 0);
    default: return kOther;
    }
}

void SetText(char* pField, std::size_t nSize, const char* szText) { std::strncpy(pField, szText, nSize); }

class FakeCodeTable : public IStkCodeTable {
public:
    const stkcode_t* Find(const char* szCode, DWORD dwMarket) override
    {
        const auto it = m_entries.find({szCode, dwMarket});
        return it == m_entries.end() ? nullptr : &it->second;
    }
    const stkcode_t* FindByKey(stockkey_t key) override { return Find(key.m_szCode, key.m_dwMarket); }
    void Add(const char* szCode, DWORD dwMarket, const wchar_t* szName)
    {
        stkcode_t entry;
        entry.m_strCode = szCode;
        entry.m_nMarket = static_cast<int>(dwMarket);
        entry.m_strName = CStringA(CString(szName)).GetString();
        m_entries[{szCode, dwMarket}] = entry;
    }
    std::map<std::pair<std::string, DWORD>, stkcode_t> m_entries;
};

// The host's code table and categories, and a colour table with a colour of its own per role
// the columns use.
class ListColumnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_codes.Add("000002", MARKET_SZSE, L"万科A");
        m_codes.Add("600048", MARKET_SHSE, L"保利发展");
        m_request.SetCodeTable(&m_codes);
        SetHostDataRequest(&m_request);
        m_categories.Add(150001, L"社保重仓");
        m_categories.Add(120101, L"房地产");
        m_categories.Add(130001, L"广东");
        m_categories.Add(140001, L"深圳本地");
        SetHostCategoryMgr(&m_categories);
        auto& roles = GetColorFont()->m_clrRoles;
        m_savedRoles = roles;
        roles[CColorFont::clrRise] = kRise;
        roles[CColorFont::clrFall] = kFall;
        roles[CColorFont::clrPlane] = kPlane;
        roles[CColorFont::clrListOther] = kOther;
        roles[CColorFont::clrListCodeName] = kCodeName;
    }
    void TearDown() override
    {
        GetColorFont()->m_clrRoles = m_savedRoles;
        SetHostCategoryMgr(nullptr);
        SetHostDataRequest(nullptr);
    }

    // Shenzhen 000002 up 10% on its previous close of 10: every block filled.
    static stock_row_t RisingRow(rowlink_t* pLink)
    {
        stock_row_t row;
        row.m_pListRow = pLink;
        report_t& r = row.m_report;
        r.m_dwMarket = MARKET_SZSE;
        SetText(r.m_szCode, sizeof r.m_szCode, "000002");
        SetText(r.m_szName, sizeof r.m_szName, "WK A");
        r.m_fPrevClose = 10;
        r.m_fOpen = 10.5f;
        r.m_fHigh = 11.5f;
        r.m_fLow = 9.75f;
        r.m_fPrice = 11;
        r.m_fVolume = 1234500;
        r.m_fAmount = 135000000;
        const float bidPrices[5] = {10.99f, 10.98f, 10.97f, 10.96f, 10.95f};
        const float askPrices[5] = {11.01f, 11.02f, 11.03f, 11.04f, 11.05f};
        for (int i = 0; i < 5; ++i) {
            r.m_fBuyPrice[i] = bidPrices[i];
            r.m_fSellPrice[i] = askPrices[i];
            r.m_fBuyVolume[i] = static_cast<float>(500 - 100 * i);
            r.m_fSellVolume[i] = static_cast<float>(100 + 100 * i);
        }
        r.m_fInnerVolume = 600000;
        r.m_fVolumeRatio = 1.5f;
        r.m_fRiseSpeed = 0.25f;
        r.m_fLastVolume = 3000;
        r.m_fTurnover = 2.5f;
        row.m_nDate = 20240105;

        fflist_t& ff = row.m_fundFlow;
        ff.m_fAmount = 5e8f;
        ff.m_fSellAmount = 2e8f;
        ff.m_fBuyAmount = 3e8f;
        ff.m_fStrength = 12.5f;
        ff.m_fBigStrength = 3.25f;
        ff.m_fNetInflow = 1e8f;
        for (int i = 0; i < 3; ++i) {
            ff.m_fNetInflowDays[i] = (2 + i) * 1e8f;
            ff.m_fStrengthDays[i] = 1.5f + i;
        }
        ff.m_fNetInflowLastWeek = 5e7f;
        for (int i = 0; i < 5; ++i) {
            ff.m_fClassNetInflow[i] = (i + 1) * 1e4f;
            ff.m_fClassStrength[i] = (i + 1) * 0.1f;
        }

        stockfinance_t& f = row.m_finance;
        f.m_dwMarket = MARKET_SZSE;
        SetText(f.m_szCode, sizeof f.m_szCode, "000002");
        f.m_dwPublishDate = 20231028;
        f.m_dwReportDate = 20230930;
        f.m_dwListingDate = 19910129;
        float* pPerShare = &f.m_fEps; // columns 64 to 95: 0.5, 1.0, 1.5, ...
        for (int i = 0; i < 32; ++i)
            pPerShare[i] = (i + 1) * 0.5f;
        f.m_fTotalShares = 1e9f;
        float* pCapital = &f.m_fAShares; // columns 98 to 111
        pCapital[0] = 8e8f;
        for (int i = 1; i < 14; ++i)
            pCapital[i] = i * 10000.0f;

        row.m_rating.m_nGrowthStars = 3;
        row.m_rating.m_fAvgHolding = 1234.4f;
        row.m_rating.m_nHolders = 56789;
        row.m_rating.m_nRatingStars = 4;
        row.m_rating.m_fForecastPrice = 12.5f;
        row.m_code.m_strHolders = "150001";
        row.m_code.m_strIndustry = "120101";
        row.m_code.m_strRegion = "130001";
        row.m_code.m_strConcept = "140001";

        blockstat_t& p = row.m_plate;
        p.m_fLatest = 1050.5f;
        p.m_fHigh = 1060;
        p.m_fLow = 1040;
        p.m_fPrevClose = 1045;
        p.m_fChangePercent = 0.53f;
        p.m_fWeightedChangePercent = 0.61f;
        p.m_fVolume = 2e9f;
        p.m_fAmount = 3e10f;
        p.m_fTurnover = 1.25f;
        p.m_fRiseSpeed = 0.12f;
        p.m_fBuyAmount = 4e9f;
        p.m_fSellAmount = 3.5e9f;
        p.m_fStrength = 8.5f;
        p.m_fBigStrength = 2.75f;
        p.m_fNetInflow = 5e8f;
        p.m_fRisingShare = 0.65f;
        p.m_dwLeadMarket = MARKET_SHSE;
        SetText(p.m_szLeadCode, sizeof p.m_szLeadCode, "600048");
        return row;
    }
    // The same stock down from 12, with more asked than bid and a falling sector.
    static stock_row_t FallingRow(rowlink_t* pLink)
    {
        stock_row_t row = RisingRow(pLink);
        report_t& r = row.m_report;
        r.m_fPrevClose = 12;
        r.m_fOpen = 11.5f;
        r.m_fRiseSpeed = -0.25f;
        r.m_fLastVolume = -3000;
        for (int i = 0; i < 5; ++i) {
            r.m_fBuyVolume[i] = static_cast<float>(100 + 100 * i);
            r.m_fSellVolume[i] = static_cast<float>(500 - 100 * i);
        }
        row.m_plate.m_fChangePercent = -0.53f;
        row.m_plate.m_fWeightedChangePercent = -0.61f;
        row.m_plate.m_fRiseSpeed = -0.12f;
        row.m_plate.m_fLatest = 1040.5f;
        return row;
    }
    // The same stock at its previous close of 11, no last deal, bids and asks balanced.
    static stock_row_t FlatRow(rowlink_t* pLink)
    {
        stock_row_t row = RisingRow(pLink);
        report_t& r = row.m_report;
        r.m_fPrevClose = 11;
        r.m_fOpen = 11;
        r.m_fRiseSpeed = 0;
        r.m_fLastVolume = 0;
        for (int i = 0; i < 5; ++i)
            r.m_fSellVolume[i] = r.m_fBuyVolume[i];
        row.m_plate.m_fChangePercent = 0;
        row.m_plate.m_fWeightedChangePercent = 0;
        row.m_plate.m_fRiseSpeed = 0;
        row.m_plate.m_fLatest = 1045;
        return row;
    }

    testsupport::CRecordingDataRequest m_request;
    FakeCodeTable m_codes;
    testsupport::CFakeCategories m_categories;
    std::array<COLORREF, CColorFont::CLR_ROLE_COUNT> m_savedRoles{};
};

struct column_case_t {
    int nId;
    const wchar_t* szTitle;
    DWORD dwMask;
    int nSortItem;
    const wchar_t* szRise;
    char cRise;
    const wchar_t* szFall;
    char cFall;
    const wchar_t* szFlat;
    char cFlat;
    const wchar_t* szMissing; // a value-initialised row that no list shows
    char cMissing;
};

const column_case_t kColumns[] = {
        {1, L"序号", 0x0, -1, L"7", 'O', L"7", 'O', L"7", 'O', L"-", 'O'},
        {2, L"代码", 0x0, 0, L"000002", 'C', L"000002", 'C', L"000002", 'C', L"-", 'C'},
        {3, L"名称", 0x0, 1, L"万科A", 'C', L"万科A", 'C', L"万科A", 'C', L"-", 'C'},
        {4, L"现价", 0x20, 6, L"11.00", 'R', L"11.00", 'F', L"11.00", 'P', L"-", 'P'},
        {5, L"涨跌", 0x26, 12, L"1.00", 'R', L"-1.00", 'F', L"0.00", 'P', L"0.00", 'P'},
        {6, L"涨幅%", 0x22, 13, L"10.00", 'R', L"-8.33", 'F', L"0.00", 'P', L"0.00", 'O'},
        {7, L"成交量", 0x40, 7, L"1.23万", 'O', L"1.23万", 'O', L"1.23万", 'O', L"-", 'O'},
        {8, L"现手", 0x40000, 20, L"30", 'R', L"30", 'F', L"-", 'P', L"-", 'P'},
        {9, L"昨收", 0x2, 2, L"10.00", 'O', L"12.00", 'O', L"11.00", 'O', L"-", 'O'},
        {10, L"开盘价", 0x4, 3, L"10.50", 'R', L"11.50", 'F', L"11.00", 'P', L"-", 'P'},
        {11, L"最高价", 0x8, 4, L"11.50", 'R', L"11.50", 'F', L"11.50", 'R', L"-", 'P'},
        {12, L"最低价", 0x10, 5, L"9.75", 'F', L"9.75", 'F', L"9.75", 'F', L"-", 'P'},
        {13, L"委买价", 0x100, -1, L"10.99", 'R', L"10.99", 'F', L"10.99", 'F', L"-", 'P'},
        {14, L"委卖价", 0x400, -1, L"11.01", 'R', L"11.01", 'F', L"11.01", 'R', L"-", 'P'},
        {15, L"涨速", 0x20000, 16, L"0.25", 'R', L"-0.25", 'F', L"0.00", 'P', L"0.00", 'P'},
        {16, L"振幅%", 0x1A, 14, L"17.50", 'O', L"14.58", 'O', L"15.91", 'O', L"-", 'O'},
        {17, L"量比", 0x10000, 17, L"1.50", 'O', L"1.50", 'O', L"1.50", 'O', L"0.00", 'O'},
        {18, L"均价", 0xC0, 15, L"10.94", 'R', L"10.94", 'F', L"10.94", 'F', L"0.00", 'O'},
        {19, L"委比", 0xA00, 11, L"16.67", 'R', L"-16.67", 'F', L"0.00", 'P', L"0.00", 'P'},
        {20, L"委差", 0xA00, -1, L"4.00", 'R', L"-4.00", 'F', L"0.00", 'P', L"0.00", 'P'},
        {21, L"市盈率", 0x20, -1, L"16.50", 'O', L"16.50", 'O', L"16.50", 'O', L"-", 'O'},
        {22, L"市净率", 0x0, -1, L"11.00", 'O', L"11.00", 'O', L"11.00", 'O', L"-", 'O'},
        {23, L"买价三", 0x100, -1, L"10.97", 'R', L"10.97", 'F', L"10.97", 'F', L"-", 'P'},
        {24, L"买价二", 0x100, -1, L"10.98", 'R', L"10.98", 'F', L"10.98", 'F', L"-", 'P'},
        {25, L"买价一", 0x100, -1, L"10.99", 'R', L"10.99", 'F', L"10.99", 'F', L"-", 'P'},
        {26, L"卖价一", 0x400, -1, L"11.01", 'R', L"11.01", 'F', L"11.01", 'R', L"-", 'P'},
        {27, L"卖价二", 0x400, -1, L"11.02", 'R', L"11.02", 'F', L"11.02", 'R', L"-", 'P'},
        {28, L"卖价三", 0x400, -1, L"11.03", 'R', L"11.03", 'F', L"11.03", 'R', L"-", 'P'},
        {29, L"买量三", 0x200, -1, L"3", 'O', L"3", 'O', L"3", 'O', L"-", 'O'},
        {30, L"买量二", 0x200, -1, L"4", 'O', L"2", 'O', L"4", 'O', L"-", 'O'},
        {31, L"买量一", 0x200, -1, L"5", 'O', L"1", 'O', L"5", 'O', L"-", 'O'},
        {32, L"卖量一", 0x800, -1, L"1", 'O', L"5", 'O', L"5", 'O', L"-", 'O'},
        {33, L"卖量二", 0x800, -1, L"2", 'O', L"4", 'O', L"4", 'O', L"-", 'O'},
        {34, L"卖量三", 0x800, -1, L"3", 'O', L"3", 'O', L"3", 'O', L"-", 'O'},
        {35, L"外盘", 0x1040, 19, L"6345", 'R', L"6345", 'R', L"6345", 'R', L"-", 'R'},
        {36, L"内盘", 0x1000, 18, L"6000", 'F', L"6000", 'F', L"6000", 'F', L"-", 'F'},
        {37, L"换手率", 0x200000, 25, L"2.50", 'O', L"2.50", 'O', L"2.50", 'O', L"0.00", 'O'},
        {38, L"日期", 0x0, -1, L"24/01/05", 'O', L"24/01/05", 'O', L"24/01/05", 'O', L"-", 'O'},
        {39, L"成交额", 0x80, 8, L"1.35亿", 'O', L"1.35亿", 'O', L"1.35亿", 'O', L"-", 'O'},
        {40, L"大单力度", 0x0, 47, L"3.25", 'O', L"3.25", 'O', L"3.25", 'O', L"0.00", 'O'},
        {41, L"资金净流", 0x0, 39, L"1.00亿", 'O', L"1.00亿", 'O', L"1.00亿", 'O', L"0.00", 'O'},
        {42, L"资金强度", 0x0, 40, L"12.50", 'O', L"12.50", 'O', L"12.50", 'O', L"0.00", 'O'},
        {43, L"成交总额", 0x0, 28, L"5.00亿", 'O', L"5.00亿", 'O', L"5.00亿", 'O', L"0.00", 'O'},
        {44, L"买入金额", 0x0, 50, L"3.00亿", 'O', L"3.00亿", 'O', L"3.00亿", 'O', L"0.00", 'O'},
        {45, L"卖出金额", 0x0, 49, L"2.00亿", 'O', L"2.00亿", 'O', L"2.00亿", 'O', L"0.00", 'O'},
        {46, L"5日资金净流", 0x0, 41, L"2.00亿", 'O', L"2.00亿", 'O', L"2.00亿", 'O', L"0.00", 'O'},
        {47, L"5日资金强度", 0x0, 42, L"1.50", 'O', L"1.50", 'O', L"1.50", 'O', L"0.00", 'O'},
        {48, L"10日资金净流", 0x0, 43, L"3.00亿", 'O', L"3.00亿", 'O', L"3.00亿", 'O', L"0.00", 'O'},
        {49, L"10日资金强度", 0x0, 44, L"2.50", 'O', L"2.50", 'O', L"2.50", 'O', L"0.00", 'O'},
        {50, L"60日资金净流", 0x0, 45, L"4.00亿", 'O', L"4.00亿", 'O', L"4.00亿", 'O', L"0.00", 'O'},
        {51, L"60日资金强度", 0x0, 46, L"3.50", 'O', L"3.50", 'O', L"3.50", 'O', L"0.00", 'O'},
        {52, L"资金净流合计", 0x0, -1, L"1.00亿", 'O', L"1.00亿", 'O', L"1.00亿", 'O', L"0.00", 'O'},
        {53, L"超级机构资金净流", 0x0, 33, L"5.00万", 'O', L"5.00万", 'O', L"5.00万", 'O', L"0.00", 'O'},
        {54, L"机构资金净流", 0x0, 32, L"4.00万", 'O', L"4.00万", 'O', L"4.00万", 'O', L"0.00", 'O'},
        {55, L"大户资金净流", 0x0, 31, L"3.00万", 'O', L"3.00万", 'O', L"3.00万", 'O', L"0.00", 'O'},
        {56, L"中户资金净流", 0x0, 30, L"2.00万", 'O', L"2.00万", 'O', L"2.00万", 'O', L"0.00", 'O'},
        {57, L"散户资金净流", 0x0, 29, L"1.00万", 'O', L"1.00万", 'O', L"1.00万", 'O', L"0.00", 'O'},
        {58, L"资金强度合计", 0x0, -1, L"12.50", 'O', L"12.50", 'O', L"12.50", 'O', L"0.00", 'O'},
        {59, L"超级机构资金强度", 0x0, 38, L"0.50", 'O', L"0.50", 'O', L"0.50", 'O', L"0.00", 'O'},
        {60, L"机构资金强度", 0x0, 37, L"0.40", 'O', L"0.40", 'O', L"0.40", 'O', L"0.00", 'O'},
        {61, L"大户资金强度", 0x0, 36, L"0.30", 'O', L"0.30", 'O', L"0.30", 'O', L"0.00", 'O'},
        {62, L"中户资金强度", 0x0, 35, L"0.20", 'O', L"0.20", 'O', L"0.20", 'O', L"0.00", 'O'},
        {63, L"散户资金强度", 0x0, 34, L"0.10", 'O', L"0.10", 'O', L"0.10", 'O', L"0.00", 'O'},
        {64, L"每股收益", 0x0, -1, L"0.50", 'O', L"0.50", 'O', L"0.50", 'O', L"0.00", 'O'},
        {65, L"每股净资产", 0x0, -1, L"1.00", 'O', L"1.00", 'O', L"1.00", 'O', L"0.00", 'O'},
        {66, L"净资产收益率", 0x0, -1, L"1.50", 'O', L"1.50", 'O', L"1.50", 'O', L"0.00", 'O'},
        {67, L"每股经营现金", 0x0, -1, L"2.00", 'O', L"2.00", 'O', L"2.00", 'O', L"0.00", 'O'},
        {68, L"每股公积金", 0x0, -1, L"2.50", 'O', L"2.50", 'O', L"2.50", 'O', L"0.00", 'O'},
        {69, L"每股未分配", 0x0, -1, L"3.00", 'O', L"3.00", 'O', L"3.00", 'O', L"0.00", 'O'},
        {70, L"股东权益比", 0x0, -1, L"3.50", 'O', L"3.50", 'O', L"3.50", 'O', L"0.00", 'O'},
        {71, L"净利润同比", 0x0, -1, L"4.00", 'O', L"4.00", 'O', L"4.00", 'O', L"0.00", 'O'},
        {72, L"主营收入同比", 0x0, -1, L"4.50", 'O', L"4.50", 'O', L"4.50", 'O', L"0.00", 'O'},
        {73, L"销售毛利率", 0x0, -1, L"5.00", 'O', L"5.00", 'O', L"5.00", 'O', L"0.00", 'O'},
        {74, L"调整每股净资", 0x0, -1, L"5.50", 'O', L"5.50", 'O', L"5.50", 'O', L"0.00", 'O'},
        {75, L"总资产", 0x0, -1, L"6.00", 'O', L"6.00", 'O', L"6.00", 'O', L"0.00", 'O'},
        {76, L"流动资产", 0x0, -1, L"6.50", 'O', L"6.50", 'O', L"6.50", 'O', L"0.00", 'O'},
        {77, L"固定资产", 0x0, -1, L"7.00", 'O', L"7.00", 'O', L"7.00", 'O', L"0.00", 'O'},
        {78, L"无形资产", 0x0, -1, L"7.50", 'O', L"7.50", 'O', L"7.50", 'O', L"0.00", 'O'},
        {79, L"流动负债", 0x0, -1, L"8.00", 'O', L"8.00", 'O', L"8.00", 'O', L"0.00", 'O'},
        {80, L"长期负债", 0x0, -1, L"8.50", 'O', L"8.50", 'O', L"8.50", 'O', L"0.00", 'O'},
        {81, L"总负债", 0x0, -1, L"9.00", 'O', L"9.00", 'O', L"9.00", 'O', L"0.00", 'O'},
        {82, L"股东权益", 0x0, -1, L"9.50", 'O', L"9.50", 'O', L"9.50", 'O', L"0.00", 'O'},
        {83, L"资本公积金", 0x0, -1, L"10.00", 'O', L"10.00", 'O', L"10.00", 'O', L"0.00", 'O'},
        {84, L"经营现金流量", 0x0, -1, L"10.50", 'O', L"10.50", 'O', L"10.50", 'O', L"0.00", 'O'},
        {85, L"投资现金流量", 0x0, -1, L"11.00", 'O', L"11.00", 'O', L"11.00", 'O', L"0.00", 'O'},
        {86, L"筹资现金流量", 0x0, -1, L"11.50", 'O', L"11.50", 'O', L"11.50", 'O', L"0.00", 'O'},
        {87, L"现金增加额", 0x0, -1, L"12.00", 'O', L"12.00", 'O', L"12.00", 'O', L"0.00", 'O'},
        {88, L"主营收入", 0x0, -1, L"12.50", 'O', L"12.50", 'O', L"12.50", 'O', L"0.00", 'O'},
        {89, L"主营利润", 0x0, -1, L"13.00", 'O', L"13.00", 'O', L"13.00", 'O', L"0.00", 'O'},
        {90, L"营业利润", 0x0, -1, L"13.50", 'O', L"13.50", 'O', L"13.50", 'O', L"0.00", 'O'},
        {91, L"投资收益", 0x0, -1, L"14.00", 'O', L"14.00", 'O', L"14.00", 'O', L"0.00", 'O'},
        {92, L"营业外收支", 0x0, -1, L"14.50", 'O', L"14.50", 'O', L"14.50", 'O', L"0.00", 'O'},
        {93, L"利润总额", 0x0, -1, L"15.00", 'O', L"15.00", 'O', L"15.00", 'O', L"0.00", 'O'},
        {94, L"净利润", 0x0, -1, L"15.50", 'O', L"15.50", 'O', L"15.50", 'O', L"0.00", 'O'},
        {95, L"未分配利润", 0x0, -1, L"16.00", 'O', L"16.00", 'O', L"16.00", 'O', L"0.00", 'O'},
        {96, L"总股本", 0x0, -1, L"10.00亿", 'O', L"10.00亿", 'O', L"10.00亿", 'O', L"0.00", 'O'},
        {97, L"流通股本", 0x0, -1, L"8.00亿", 'O', L"8.00亿", 'O', L"8.00亿", 'O', L"0.00", 'O'},
        {98, L"A股", 0x0, -1, L"8.00亿", 'O', L"8.00亿", 'O', L"8.00亿", 'O', L"0.00", 'O'},
        {99, L"B股", 0x0, -1, L"1.00万", 'O', L"1.00万", 'O', L"1.00万", 'O', L"0.00", 'O'},
        {100, L"境外上市股", 0x0, -1, L"2.00万", 'O', L"2.00万", 'O', L"2.00万", 'O', L"0.00", 'O'},
        {101, L"其他流通股", 0x0, -1, L"3.00万", 'O', L"3.00万", 'O', L"3.00万", 'O', L"0.00", 'O'},
        {102, L"限售股合计", 0x0, -1, L"4.00万", 'O', L"4.00万", 'O', L"4.00万", 'O', L"0.00", 'O'},
        {103, L"国家持股", 0x0, -1, L"5.00万", 'O', L"5.00万", 'O', L"5.00万", 'O', L"0.00", 'O'},
        {104, L"国有法人股", 0x0, -1, L"6.00万", 'O', L"6.00万", 'O', L"6.00万", 'O', L"0.00", 'O'},
        {105, L"境内法人股", 0x0, -1, L"7.00万", 'O', L"7.00万", 'O', L"7.00万", 'O', L"0.00", 'O'},
        {106, L"境内自然人股", 0x0, -1, L"8.00万", 'O', L"8.00万", 'O', L"8.00万", 'O', L"0.00", 'O'},
        {107, L"其他发起人股", 0x0, -1, L"9.00万", 'O', L"9.00万", 'O', L"9.00万", 'O', L"0.00", 'O'},
        {108, L"募集法人股", 0x0, -1, L"10.00万", 'O', L"10.00万", 'O', L"10.00万", 'O', L"0.00", 'O'},
        {109, L"境外法人股", 0x0, -1, L"11.00万", 'O', L"11.00万", 'O', L"11.00万", 'O', L"0.00", 'O'},
        {110, L"境外自然人股", 0x0, -1, L"12.00万", 'O', L"12.00万", 'O', L"12.00万", 'O', L"0.00", 'O'},
        {111, L"优先股", 0x0, -1, L"13.00万", 'O', L"13.00万", 'O', L"13.00万", 'O', L"0.00", 'O'},
        {112, L"流通市值", 0x0, -1, L"88.00亿", 'O', L"88.00亿", 'O', L"88.00亿", 'O', L"0.00", 'O'},
        {113, L"总市值", 0x0, -1, L"110.00亿", 'O', L"110.00亿", 'O', L"110.00亿", 'O', L"0.00", 'O'},
        {114, L"发布日期", 0x0, -1, L"20231028", 'O', L"20231028", 'O', L"20231028", 'O', L"0", 'O'},
        {115, L"报告日期", 0x0, -1, L"20230930", 'O', L"20230930", 'O', L"20230930", 'O', L"0", 'O'},
        {116, L"上市日期", 0x0, -1, L"19910129", 'O', L"19910129", 'O', L"19910129", 'O', L"0", 'O'},
        {117, L"成长指数", 0x0, -1, L"***", 'O', L"***", 'O', L"***", 'O', L" ", 'O'},
        {118, L"户均持股", 0x0, -1, L"1234", 'O', L"1234", 'O', L"1234", 'O', L"0", 'O'},
        {119, L"持股人数", 0x0, -1, L"56789", 'O', L"56789", 'O', L"56789", 'O', L"0", 'O'},
        {120, L"千股千评", 0x0, -1, L"基本面评估:****,机构预测价格:12.50", 'O', L"基本面评估:****,机构预测价格:12.50", 'O', L"基本面评估:****,机构预测价格:12.50", 'O', L"基本面评估:,机构预测价格:0.00", 'O'},
        {121, L"重仓主体", 0x0, -1, L"社保重仓", 'G', L"社保重仓", 'G', L"社保重仓", 'G', L"-", 'G'},
        {122, L"行业", 0x0, -1, L"房地产", 'O', L"房地产", 'O', L"房地产", 'O', L"-", 'O'},
        {123, L"地区", 0x0, -1, L"广东", 'r', L"广东", 'r', L"广东", 'r', L"-", 'r'},
        {124, L"概念", 0x0, -1, L"深圳本地", 'Y', L"深圳本地", 'Y', L"深圳本地", 'Y', L"-", 'Y'},
        {125, L"涨幅", 0x0, -1, L"0.53", 'R', L"-0.53", 'F', L"0.00", 'P', L"0.00", 'P'},
        {126, L"资金净流", 0x0, -1, L"5.00亿", 'O', L"5.00亿", 'O', L"5.00亿", 'O', L"0.00", 'O'},
        {127, L"资金强度", 0x0, -1, L"8.50", 'O', L"8.50", 'O', L"8.50", 'O', L"0.00", 'O'},
        {128, L"买入资金", 0x0, -1, L"40.00亿", 'O', L"40.00亿", 'O', L"40.00亿", 'O', L"0.00", 'O'},
        {129, L"卖出资金", 0x0, -1, L"35.00亿", 'O', L"35.00亿", 'O', L"35.00亿", 'O', L"0.00", 'O'},
        {130, L"涨速", 0x0, -1, L"0.12", 'R', L"-0.12", 'F', L"0.00", 'P', L"0.00", 'P'},
        {131, L"领涨股", 0x0, -1, L"保利发展", 'O', L"保利发展", 'O', L"保利发展", 'O', L"-", 'O'},
        {132, L"  最新", 0x0, -1, L"1050.50", 'R', L"1040.50", 'F', L"1045.00", 'P', L"0.00", 'P'},
        {133, L"  最高", 0x0, -1, L"1060.00", 'R', L"1060.00", 'R', L"1060.00", 'R', L"0.00", 'P'},
        {134, L"  最低", 0x0, -1, L"1040.00", 'F', L"1040.00", 'F', L"1040.00", 'F', L"0.00", 'P'},
        {135, L"  昨收", 0x0, -1, L"1045.00", 'O', L"1045.00", 'O', L"1045.00", 'O', L"0.00", 'O'},
        {136, L"总成交量", 0x0, -1, L"20.00亿", 'O', L"20.00亿", 'O', L"20.00亿", 'O', L"0.00", 'O'},
        {137, L"5日大单净流", 0x0, -1, L"2.00亿", 'O', L"2.00亿", 'O', L"2.00亿", 'O', L"0.00", 'O'},
        {138, L"10日大单净流", 0x0, -1, L"3.00亿", 'O', L"3.00亿", 'O', L"3.00亿", 'O', L"0.00", 'O'},
        {139, L"60日大单净流", 0x0, -1, L"4.00亿", 'O', L"4.00亿", 'O', L"4.00亿", 'O', L"0.00", 'O'},
        {140, L"上周净流", 0x0, -1, L"5000.00万", 'O', L"5000.00万", 'O', L"5000.00万", 'O', L"0.00", 'O'},
        {141, L"均涨幅", 0x0, -1, L"0.53", 'R', L"-0.53", 'F', L"0.00", 'P', L"0.00", 'P'},
        {142, L"权涨幅", 0x0, -1, L"0.61", 'R', L"-0.61", 'F', L"0.00", 'P', L"0.00", 'P'},
        {143, L"资金净流", 0x0, -1, L"5.00亿", 'O', L"5.00亿", 'O', L"5.00亿", 'O', L"0.00", 'O'},
        {144, L"资金强度", 0x0, -1, L"8.50", 'O', L"8.50", 'O', L"8.50", 'O', L"0.00", 'O'},
        {145, L"大单力度", 0x0, -1, L"2.75", 'O', L"2.75", 'O', L"2.75", 'O', L"0.00", 'O'},
        {146, L" 总成交", 0x0, -1, L"300.00亿", 'O', L"300.00亿", 'O', L"300.00亿", 'O', L"0.00", 'O'},
        {147, L"换手率", 0x0, -1, L"1.25", 'O', L"1.25", 'O', L"1.25", 'O', L"0.00", 'O'},
        {148, L"领涨股", 0x0, -1, L"保利发展", 'O', L"保利发展", 'O', L"保利发展", 'O', L"-", 'O'},
        {149, L"涨股比", 0x0, -1, L"0.65", 'O', L"0.65", 'O', L"0.65", 'O', L"0.00", 'O'},
};

TEST_F(ListColumnsTest, EveryColumnsTitleMaskSortTextAndColour)
{
    ASSERT_EQ(std::size(kColumns), 149u);
    rowlink_t link{nullptr, 7};
    stock_row_t rows[4] = {RisingRow(&link), FallingRow(&link), FlatRow(&link), stock_row_t{}};
    const char* const names[4] = {"rising", "falling", "flat", "missing"};
    for (const column_case_t& c : kColumns) {
        SCOPED_TRACE(c.nId);
        EXPECT_EQ(GetColumnTitle(c.nId), c.szTitle);
        EXPECT_EQ(GetColumnRequestMask(c.nId), c.dwMask);
        EXPECT_EQ(GetSortFieldId(c.nId), c.nSortItem);
        const wchar_t* texts[4] = {c.szRise, c.szFall, c.szFlat, c.szMissing};
        const char colours[4] = {c.cRise, c.cFall, c.cFlat, c.cMissing};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(GetCellText(rows[i], c.nId), texts[i]) << names[i];
            EXPECT_EQ(GetCellColor(c.nId, rows[i]), ColorOf(colours[i])) << names[i];
        }
    }
}

TEST_F(ListColumnsTest, ColumnsOutsideTheCatalogue)
{
    stock_row_t row = RisingRow(nullptr);
    for (int nId : {0, 150, -1, 1000}) {
        EXPECT_EQ(GetColumnTitle(nId), L"") << nId;
        EXPECT_EQ(GetCellText(row, nId), L"-") << nId;
        EXPECT_EQ(GetCellColor(nId, row), kOther) << nId;
        EXPECT_EQ(GetSortFieldId(nId), -1) << nId;
        EXPECT_EQ(GetColumnRequestMask(nId), 0u) << nId;
    }
    EXPECT_EQ(GetCellText(row, 1), L"-") << "a row no list shows has no number";
}

TEST_F(ListColumnsTest, ShanghaiBSharesShowThreeDecimals)
{
    stock_row_t row = RisingRow(nullptr);
    row.m_report.m_fPrice = 0.6125f;
    EXPECT_EQ(GetCellText(row, 4), L"0.61");
    row.m_report.m_dwMarket = MARKET_SHSE;
    EXPECT_EQ(GetCellText(row, 4), L"0.61") << "code 000002 is no B share";
    SetText(row.m_report.m_szCode, sizeof row.m_report.m_szCode, "900901");
    EXPECT_EQ(GetCellText(row, 4), L"0.613");
    EXPECT_EQ(GetCellText(row, 9), L"10.000");
}

TEST_F(ListColumnsTest, ValuesThatAreNoNumberShowADash)
{
    stock_row_t row = RisingRow(nullptr);
    row.m_report.m_fLow = 100000;
    EXPECT_EQ(GetCellText(row, 12), L"-");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    row.m_report.m_fPrice = nan;
    row.m_report.m_fRiseSpeed = nan;
    row.m_fundFlow.m_fNetInflow = std::numeric_limits<float>::infinity();
    row.m_plate.m_fLatest = nan;
    for (int nId : {4, 15, 41, 132})
        EXPECT_EQ(GetCellText(row, nId), L"-") << nId;
    EXPECT_EQ(GetCellColor(132, row), kPlane);
    row.m_rating.m_nGrowthStars = 0x7FFFFFFF;
    EXPECT_EQ(GetCellText(row, 117), L"**********") << "a damaged star count shows ten";
}

TEST(ListFormatTest, BigNumbers)
{
    const struct {
        double x;
        BOOL bInteger;
        const wchar_t* text;
    } cases[] = {
        {9999.99, FALSE, L"9999.99"},  {-9999.99, TRUE, L"-10000"},    {12345, FALSE, L"1.23万"},
        {-20000, TRUE, L"-2万"},       {99999999, FALSE, L"10000.00万"}, {1.2e8, TRUE, L"1.20亿"},
        {-3.456e9, FALSE, L"-34.56亿"}, {0, TRUE, L"0"},               {0, FALSE, L"0.00"},
        {std::nan(""), FALSE, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatBigNumber(c.x, c.bInteger), c.text) << c.x;
    EXPECT_EQ(BigNumberText(12345), L"1.23万");
    EXPECT_EQ(CompareText(L"b", L"a"), 1);
    EXPECT_EQ(CompareText(L"A", L"a"), -1);
    EXPECT_EQ(CompareText(L"中", L"中"), 0);
}

// A value of a column and the order it sorts in.
double SortValue(stock_row_t& row, int nColumnId)
{
    InfoDetail v;
    FillInfoDetail(row, nColumnId, v);
    return v.m_nKind == InfoDetail::KIND_FLOAT ? v.m_fValue : (v.m_nKind == InfoDetail::KIND_NONE ? std::nan("") : v.m_dValue);
}

TEST_F(ListColumnsTest, SortsOfRowsWithMissingValuesAndNaNsKeepThemLastInBothDirections)
{
    // Column 36 (inner volume) has no value at or below 0.0001; column 4 gets NaN prices.
    std::mt19937 random(20240105);
    std::uniform_int_distribution<int> pick(0, 9);
    std::vector<stock_row_t> rows(10000);
    int nNoValue = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        report_t& r = rows[i].m_report;
        const int k = pick(random);
        r.m_fInnerVolume = k < 2 ? 0.0f : static_cast<float>(pick(random) * 1000 + 1);
        r.m_fPrice = k == 2 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(pick(random));
        nNoValue += k < 3 ? 1 : 0;
    }
    for (int nColumn : {36, 4}) {
        for (BOOL bAscending : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message() << "column " << nColumn << (bAscending ? " ascending" : " descending"));
            std::vector<stock_row_t> sorted = rows;
            std::sort(sorted.begin(), sorted.end(), [&](stock_row_t& a, stock_row_t& b) {
                const int n = CompareRowsByColumn(nColumn, a, b, bAscending);
                return bAscending ? n < 0 : n > 0;
            });
            std::size_t nFirstMissing = sorted.size();
            for (std::size_t i = 0; i < sorted.size(); ++i)
                if (std::isnan(SortValue(sorted[i], nColumn))) {
                    nFirstMissing = i;
                    break;
                }
            for (std::size_t i = nFirstMissing; i < sorted.size(); ++i)
                ASSERT_TRUE(std::isnan(SortValue(sorted[i], nColumn))) << "a value after the missing ones at " << i;
            for (std::size_t i = 1; i < nFirstMissing; ++i) {
                const double a = SortValue(sorted[i - 1], nColumn);
                const double b = SortValue(sorted[i], nColumn);
                ASSERT_TRUE(bAscending ? a <= b : a >= b) << i;
            }
            EXPECT_GT(sorted.size() - nFirstMissing, 0u);
        }
    }
}

TEST_F(ListColumnsTest, TheComparisonIsConsistentInBothArgumentOrders)
{
    stock_row_t up = RisingRow(nullptr);
    stock_row_t down = FallingRow(nullptr);
    stock_row_t none;
    stock_row_t nan = RisingRow(nullptr);
    nan.m_report.m_fPrice = std::numeric_limits<float>::quiet_NaN();
    // Column 6: up 10% against down 8.33%.
    EXPECT_EQ(CompareRowsByColumn(6, up, down), 1);
    EXPECT_EQ(CompareRowsByColumn(6, down, up), -1);
    EXPECT_EQ(CompareRowsByColumn(6, up, up), 0);
    EXPECT_EQ(CompareRowsByColumn(-1, up, down), 0);
    // Texts by ordinal order: codes 000002 and empty.
    EXPECT_EQ(CompareRowsByColumn(2, up, none), 1);
    // A row without a value (column 36 of an empty row) or with NaN: greater in both orders
    // for an ascending sort, smaller for a descending one.
    EXPECT_EQ(CompareRowsByColumn(36, none, up), 1);
    EXPECT_EQ(CompareRowsByColumn(36, up, none), -1);
    EXPECT_EQ(CompareRowsByColumn(36, none, none), 0);
    EXPECT_EQ(CompareRowsByColumn(4, nan, up), 1);
    EXPECT_EQ(CompareRowsByColumn(4, up, nan), -1);
    EXPECT_EQ(CompareRowsByColumn(4, nan, up, FALSE), -1);
    EXPECT_EQ(CompareRowsByColumn(4, up, nan, FALSE), 1);

    InfoDetail a;
    InfoDetail b;
    FillInfoDetail(up, 120, a);
    EXPECT_EQ(a.m_nColumn, 120);
    EXPECT_EQ(a.m_nKind, InfoDetail::KIND_INT);
    FillInfoDetail(up, 1, b);
    EXPECT_EQ(b.m_nKind, InfoDetail::KIND_NONE);
    EXPECT_EQ(CompareInfoDetail(b, b), 0);
    EXPECT_EQ(CompareInfoDetail(a, b), 1) << "a value is less than a missing one";
}

} // namespace
