/*
 * Builds the Chinese text pages shown for one stock, one page per category code. InfoText turns
 * the market and code strings into a security, accepts A and B shares only, gathers the stock's
 * finance figures, rights events and a hash of its key, and then picks the page by the category
 * code. The larger pages come from the helpers above it, while the announcements, industry,
 * business, managers and capital pages are put together in place. Figures missing from the
 * market's tables are drawn from CSimRandom generators seeded with the stock's hash and a text
 * label, so a label or the order of draws is part of the result. Nothing is kept between calls.
 */
#include "host/market/SimInfoText.h"

#include "host/market/SimCalendar.h"
#include "host/market/SimRandom.h"
#include "platform/base/textcodec.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>

namespace simmarket {
namespace {

// Formats into a fixed buffer of 512 wide characters. When the result does not fit or cannot be
// formatted, vswprintf reports a negative count and the caller gets an empty string, so long texts
// are joined with += and only single rows go through here. String arguments must be wide pointers
// (%ls).
std::wstring Format(const wchar_t* szFormat, ...)
{
    wchar_t buf[512];
    va_list args;
    va_start(args, szFormat);
    const int n = std::vswprintf(buf, std::size(buf), szFormat, args);
    va_end(args);
    return n > 0 ? std::wstring(buf, static_cast<std::size_t>(n)) : std::wstring();
}

std::wstring Wide(const std::string& s) { return plat::Utf8ToWide(s); }

// Splits a YYYYMMDD number by division: 20230930 gives 2023, then 202309 % 100 = 9, then 30,
// printed as 2023-09-30.
std::wstring Date(int nDay) { return Format(L"%04d-%02d-%02d", nDay / 10000, nDay / 100 % 100, nDay % 100); }

// Shares and yuan in units of ten thousand (万) or a hundred million (亿).
std::wstring Big(double v, const wchar_t* szUnit)
{
    // The magnitude decides the unit, so losses and outflows are scaled like gains: 250000000
    // prints as 2.50亿 and -35000 as -3.50万. Values below ten thousand stay in 万 as fractions, 500
    // being 0.05万.
    if (std::abs(v) >= 1e8)
        return Format(L"%.2f亿%ls", v / 1e8, szUnit);
    return Format(L"%.2f万%ls", v / 1e4, szUnit);
}

std::wstring SectorName(const CSimUniverse& u, int nId)
{
    // Id 0 means that the stock has no such sector and skips the lookup; it prints as "--", as
    // does an id the universe does not know.
    const CSimSector* p = nId ? u.FindSector(nId) : nullptr;
    return p ? Wide(p->strName) : L"--";
}

// Profile picks a city by region id modulo 10 and the capital page draws an index from 0 to 9, so
// the list has to keep ten entries, and its order ties cities to regions.
const wchar_t* const kCities[] = {L"上海市", L"北京市", L"广州市", L"杭州市", L"南京市",
                                  L"济南市", L"成都市", L"武汉市", L"福州市", L"深圳市"};
// Twenty surnames here and sixteen given names below; the draws use the literal bounds 19 and 15,
// which have to follow any change in length.
const wchar_t* const kSurnames[] = {L"王", L"李", L"张", L"刘", L"陈", L"杨", L"黄", L"赵", L"周", L"吴",
                                    L"徐", L"孙", L"马", L"朱", L"胡", L"郭", L"何", L"林", L"罗", L"高"};
const wchar_t* const kGiven[] = {L"建国", L"志强", L"海涛", L"晓东", L"文博", L"丽华", L"国平", L"振宇",
                                 L"晨曦", L"明远", L"立新", L"雪梅", L"春林", L"宏伟", L"静怡", L"子涵"};
// Holders fills rows two to ten from a shuffle of this list, so it needs at least ten entries;
// with exactly ten, the one shuffled to the front is left out.
const wchar_t* const kHolders[] = {L"香港中央结算有限公司", L"中国证券金融股份有限公司", L"中央汇金资产管理有限责任公司",
                                   L"全国社保基金一零三组合", L"中国人寿保险股份有限公司－传统－普通保险产品",
                                   L"华夏上证50交易型开放式指数证券投资基金", L"易方达沪深300交易型开放式指数发起式证券投资基金",
                                   L"基本养老保险基金八零二组合", L"中国平安人寿保险股份有限公司－自有资金",
                                   L"招商银行股份有限公司－兴全合润混合型证券投资基金"};
// The managers page prints one row per entry with a newly drawn person, so the repeated title
// yields two rows.
const wchar_t* const kTitles[] = {L"董事长", L"副董事长", L"总经理", L"副总经理", L"财务总监", L"董事会秘书",
                                  L"独立董事", L"独立董事", L"监事会主席", L"职工监事"};
const wchar_t* const kBusiness[] = {L"主营产品", L"技术服务", L"海外业务", L"其他业务"};

// The four quarter ends before the finance table's report date, then it: YYYYMMDD.
std::vector<int> QuarterEnds(int nReportDate, int nCount)
{
    std::vector<int> out;
    // The month gives the quarter by rounding up: 9 gives (9 + 2) / 3 = 3, and 10 gives 4.
    int y = nReportDate / 10000, q = (nReportDate / 100 % 100 + 2) / 3;
    for (int k = 0; k < nCount; ++k) {
        static const int kEnds[] = {331, 630, 930, 1231};
        // Walks backwards and inserts at the front, so the list comes out oldest first. From
        // 20230930 with a count of 8 it runs from 20211231 to 20230930.
        out.insert(out.begin(), y * 10000 + kEnds[q - 1]);
        // Stepping back from the first quarter leads to the fourth quarter of the year before.
        if (--q == 0) {
            q = 4;
            --y;
        }
    }
    return out;
}

std::wstring Header(const CSimSecurity& s, const wchar_t* szTitle)
{
    return L"【" + std::wstring(szTitle) + L"】\r\n证券代码：" + Wide(s.key.m_szCode) + L"    证券简称：" + Wide(s.strName) +
           L"\r\n\r\n";
}

std::wstring Profile(const CSimMarket& m, const CSimSecurity& s, const stockfinance_t& f, const std::vector<drdata_t>& rights,
                     std::uint64_t h)
{
    const CSimUniverse& u = m.Universe();
    // The label gives this page a random stream of its own, apart from those of the other pages.
    CSimRandom r(Hash(h, "profile"));
    std::wstring t;
    const std::wstring name = Wide(s.strName);
    // Drops a leading ST or *ST mark, which belongs to the short name but not to the company's
    // full name. Searching backwards from position 0 tests the start of the string only.
    const std::wstring bare = name.rfind(L"ST", 0) == 0 ? name.substr(2) : name.rfind(L"*ST", 0) == 0 ? name.substr(3) : name;
    // Region ids count up from 500501, so 500503 takes the city at index 2. A stock without a
    // region gets the first city.
    const std::wstring city = kCities[static_cast<std::size_t>(s.nRegion ? (s.nRegion - 500501) % 10 : 0)];
    t += L"公司全称：" + bare + L"股份有限公司\r\n";
    t += L"上市地点：" + std::wstring(s.key.m_dwMarket == MARKET_SZSE ? L"深圳证券交易所" : L"上海证券交易所") + L"\r\n";
    t += L"上市日期：" + Date(static_cast<int>(f.m_dwListingDate)) + L"\r\n";
    // The founding lies two to nine years of 365 days, and up to 300 more days, before the
    // listing.
    t += L"成立日期：" + Date(AddDays(static_cast<int>(f.m_dwListingDate), -365 * r.Int(2, 9) - r.Int(0, 300))) + L"\r\n";
    t += L"所属行业：" + SectorName(u, s.nIndustry) + L"\r\n";
    t += L"所属地区：" + SectorName(u, s.nRegion) + L"\r\n";
    t += L"概念板块：" + SectorName(u, s.nConcept) + L"\r\n";
    t += L"注册地址：" + city + L"高新技术产业开发区创新路" + std::to_wstring(r.Int(1, 999)) + L"号\r\n";
    // The share count doubles as the registered capital in yuan, which amounts to a par value of
    // one yuan a share.
    t += L"注册资本：" + Big(f.m_fTotalShares, L"元") + L"\r\n";
    t += L"总股本：" + Big(f.m_fTotalShares, L"股") + L"\r\n";
    t += L"流通股本：" + Big(f.m_fAShares + f.m_fBShares, L"股") + L"\r\n";
    t += L"法人代表：" + std::wstring(kSurnames[r.Int(0, 19)]) + kGiven[r.Int(0, 15)] + L"\r\n";
    t += L"员工人数：" + std::to_wstring(r.Int(800, 90000)) + L"人\r\n\r\n";
    t += L"经营范围：\r\n    公司主要从事" + SectorName(u, s.nIndustry) + L"相关业务，产品与服务覆盖全国主要省市，"
         L"并积极拓展海外市场。公司坚持稳健经营，持续加大研发投入，主营业务收入稳步增长。\r\n\r\n";
    t += L"历史沿革：\r\n";
    t += L"    " + Date(static_cast<int>(f.m_dwListingDate)) + L"  公司股票在" +
         (s.key.m_dwMarket == MARKET_SZSE ? L"深圳" : L"上海") + L"证券交易所挂牌上市。\r\n";
    // A plan is named after the year before its ex-date: an event in 2023 is told as the plan for
    // 2022.
    for (const drdata_t& d : rights)
        t += L"    " + Date(static_cast<int>(d.m_date)) + L"  实施" + std::to_wstring(d.m_date / 10000 - 1) + L"年度利润分配方案。\r\n";
    return t;
}

std::wstring Finance(const CSimSecurity& s, const stockfinance_t& f, std::uint64_t h)
{
    // Eight quarters to the finance table's report date; the year's figures accumulate quarter by
    // quarter, and the last quarter is the table's own.
    CSimRandom r(Hash(h, "quarters"));
    const std::vector<int> ends = QuarterEnds(static_cast<int>(f.m_dwReportDate), 8);
    // The report's figures cover the year up to its month, so earnings of 0.75 in a September
    // report scale to 0.75 * 12 / 9 = 1.00 for the whole year.
    const double months = f.m_dwReportDate / 100 % 100;
    const double yearlyEps = f.m_fEps * 12 / months;
    std::wstring t = L"主要财务指标（单位：元）\r\n\r\n";
    t += L"报告期        每股收益  每股净资产  净资产收益率  营业收入          净利润\r\n";
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const int end = ends[k];
        // Number of quarters accumulated by the row's date: June gives 6 / 3 = 2, December 4.
        const double quarters = end / 100 % 100 / 3.0;
        const bool bLast = k + 1 == ends.size();
        // Rows of an earlier year are divided by the profit growth: growth of 25% gives 1 / 1.25 =
        // 0.8. The factor is applied once, however many years back the row lies.
        const double growth = end / 10000 == static_cast<int>(f.m_dwReportDate) / 10000 ? 1.0 : 1.0 / (1 + f.m_fProfitGrowth / 100);
        // The last row repeats the table's figure and makes no draw. The others take their share
        // of the year with up to 10% of noise: yearly earnings of 1.00 give about 0.50 at the half
        // year.
        const double eps = bLast ? f.m_fEps : yearlyEps * growth * quarters / 4 * r.Uniform(0.9, 1.1);
        // Net assets shrink by 2% of the reported value for each quarter back, so the oldest of
        // eight rows shows 86% of it.
        const double nav = bLast ? f.m_fNetAssetsPerShare : f.m_fNetAssetsPerShare * (1 - 0.02 * static_cast<double>(ends.size() - 1 - k));
        // The factor 4 / 3 turns nine months of revenue into a year's. It agrees with the scaling
        // of the earnings above only for a report date in September, as CSimMarket::Finance sets
        // it.
        const double revenue = bLast ? f.m_fMainRevenue : f.m_fMainRevenue * 4 / 3 * growth * quarters / 4 * r.Uniform(0.9, 1.1);
        t += Format(L"%ls    %8.4f  %10.4f  %11.2f%%  %-16ls  %ls\r\n", Date(end).c_str(), eps, nav, nav > 0 ? eps / nav * 100 : 0,
                    Big(revenue, L"元").c_str(), Big(eps * f.m_fTotalShares, L"元").c_str());
    }
    t += L"\r\n资产负债（" + Date(static_cast<int>(f.m_dwReportDate)) + L"）\r\n";
    t += L"    资产总计：" + Big(f.m_fTotalAssets, L"元") + L"\r\n";
    t += L"    流动资产：" + Big(f.m_fCurrentAssets, L"元") + L"\r\n";
    t += L"    固定资产：" + Big(f.m_fFixedAssets, L"元") + L"\r\n";
    t += L"    无形资产：" + Big(f.m_fIntangibleAssets, L"元") + L"\r\n";
    t += L"    负债合计：" + Big(f.m_fTotalLiabilities, L"元") + L"\r\n";
    t += L"    流动负债：" + Big(f.m_fCurrentLiabilities, L"元") + L"\r\n";
    t += L"    股东权益：" + Big(f.m_fEquity, L"元") + L"\r\n";
    t += Format(L"    股东权益比率：%.2f%%\r\n", f.m_fEquityRatio);
    t += L"\r\n现金流量\r\n";
    t += L"    经营活动现金流量净额：" + Big(f.m_fOperatingCashFlow, L"元") + L"\r\n";
    t += L"    投资活动现金流量净额：" + Big(f.m_fInvestingCashFlow, L"元") + L"\r\n";
    t += L"    筹资活动现金流量净额：" + Big(f.m_fFinancingCashFlow, L"元") + L"\r\n";
    t += L"    现金及现金等价物净增加额：" + Big(f.m_fCashIncrease, L"元") + L"\r\n";
    t += Format(L"\r\n净利润增长率：%.2f%%    主营收入增长率：%.2f%%    毛利率：%.2f%%\r\n", f.m_fProfitGrowth,
                f.m_fRevenueGrowth, f.m_fGrossMargin);
    return t;
}

std::wstring Holders(const stockfinance_t& f, const stockrating_t& rating, std::uint64_t h)
{
    CSimRandom r(Hash(h, "holders"));
    std::wstring t = Format(L"股东户数：%d户    户均持股：%.0f股\r\n\r\n十大股东（截至%ls）\r\n", rating.m_nHolders,
                            rating.m_fAvgHolding, Date(static_cast<int>(f.m_dwReportDate)).c_str());
    t += L"名次  股东名称                                          持股数量          占总股本比例\r\n";
    // The largest holder holds part of the restricted shares and more; the others less and less.
    double share = r.Uniform(0.15, 0.45);
    std::vector<std::size_t> order(std::size(kHolders));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Shuffles the indices from the end: i runs from 9 down to 1 in the body, and each place swaps
    // with a drawn place at or before it, so no holder is listed twice.
    for (std::size_t i = order.size(); i-- > 1;)
        std::swap(order[i], order[static_cast<std::size_t>(r.Int(0, static_cast<int>(i)))]);
    for (int k = 0; k < 10; ++k) {
        // The first row is always the controlling holder, so the shuffle is read from index 1 on.
        const std::wstring holder = k == 0 ? L"控股股东集团有限公司" : kHolders[order[static_cast<std::size_t>(k)]];
        t += Format(L"%2d    %-48ls  %-16ls  %.2f%%\r\n", k + 1, holder.c_str(), Big(f.m_fTotalShares * share, L"股").c_str(),
                    share * 100);
        // Each holder owns between a quarter and four fifths of the share above it, which keeps
        // the table in descending order.
        share *= r.Uniform(0.25, 0.8);
    }
    return t;
}

std::wstring Structure(const stockfinance_t& f)
{
    std::wstring t = L"股本结构（截至" + Date(static_cast<int>(f.m_dwReportDate)) + L"）\r\n\r\n";
    // Percentages are taken of all shares and are 0 when there are none. The rows overlap, since
    // the last four split up the restricted shares, so the column is not meant to add up to 100.
    const auto row = [&](const wchar_t* szName, double v) {
        t += Format(L"    %-12ls %-16ls %6.2f%%\r\n", szName, Big(v, L"股").c_str(), f.m_fTotalShares > 0 ? v / f.m_fTotalShares * 100 : 0);
    };
    row(L"总股本", f.m_fTotalShares);
    row(L"流通A股", f.m_fAShares);
    row(L"流通B股", f.m_fBShares);
    row(L"限售股份", f.m_fRestricted);
    row(L"国家持股", f.m_fStateShares);
    row(L"境内法人持股", f.m_fDomesticLegalPerson);
    row(L"境内自然人持股", f.m_fDomesticNaturalPerson);
    row(L"其他发起人股", f.m_fOtherPromoter);
    return t;
}

std::wstring Dividends(const std::vector<drdata_t>& records)
{
    std::wstring t = L"分红送配（除权除息日  方案）\r\n\r\n";
    if (records.empty())
        t += L"    上市以来暂无分红送配记录。\r\n";
    // Runs backwards through the records, so that the last one comes first on the page.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        std::wstring plan;
        // Records hold amounts per share while plans are quoted per ten shares: a bonus of 0.3
        // reads 10送3.0股 and a dividend of 0.25 reads 10派2.50元. One event may carry several parts
        // on its line.
        if (it->m_fBonus > 0)
            plan += Format(L"10送%.1f股 ", it->m_fBonus * 10);
        if (it->m_fDividend > 0)
            plan += Format(L"10派%.2f元(含税) ", it->m_fDividend * 10);
        if (it->m_fRights > 0)
            plan += Format(L"10配%.1f股 配股价%.2f元 ", it->m_fRights * 10, it->m_fRightsPrice);
        t += L"    " + Date(static_cast<int>(it->m_date)) + L"  " + plan + L"\r\n";
    }
    return t;
}

} // namespace

std::wstring InfoText(const CSimMarket& market, const std::string& strMarket, const std::string& strCode,
                      const std::string& strCat, std::int64_t t)
{
    // Market strings other than the exact "SZ" and "SH" become market 0.
    const DWORD dwMarket = strMarket == "SZ" ? MARKET_SZSE : strMarket == "SH" ? MARKET_SHSE : 0;
    const int index = market.Universe().Find(dwMarket, strCode.c_str());
    const CSimSecurity* s = market.Universe().Get(index);
    // Indices and sectors have no company behind them, so they get the same empty text as an
    // unknown code.
    if (!s || (s->kind != SecurityKind::AShare && s->kind != SecurityKind::BShare))
        return {};
    const stockfinance_t f = market.Finance(index);
    // The same recipe as KeyHash in SimMarket.cpp; labels hashed on top of it keep the streams of
    // texts and tables apart.
    const std::uint64_t h = Hash(Hash(market.Seed(), s->key.m_dwMarket), s->key.m_szCode);
    // Rights and news are the parts that depend on t; the finance and rating tables are the same
    // for any time.
    const std::vector<drdata_t> rights = market.RightsRecords(index, t);
    // Serves the pages built below in this function. Its label is the category code, while
    // Profile, Finance and Holders seed generators of their own.
    CSimRandom r(Hash(h, strCat));
    if (strCat == "gsgk")
        return Header(*s, L"公司概况") + Profile(market, *s, f, rights, h);
    if (strCat == "cwfx")
        return Header(*s, L"财务分析") + Finance(*s, f, h);
    if (strCat == "gdyj")
        return Header(*s, L"股东研究") + Holders(f, market.Rating(index), h);
    if (strCat == "gbjg")
        return Header(*s, L"股本结构") + Structure(f);
    if (strCat == "fhrz")
        return Header(*s, L"分红融资") + Dividends(rights);
    if (strCat == "gsgg") {
        std::wstring text = Header(*s, L"公司公告");
        // The same 400 days that News itself reaches back at most. The list comes oldest first and
        // is printed in reverse.
        const std::vector<newsindex_t> news = market.News(index, t - 400LL * 86400, t);
        if (news.empty())
            text += L"    近期暂无公告。\r\n";
        for (auto it = news.rbegin(); it != news.rend(); ++it) {
            // Takes the title up to its terminator or the end of the field, whichever comes first,
            // and converts it from GBK.
            const std::string title(it->m_szTitle, strnlen(it->m_szTitle, sizeof(it->m_szTitle)));
            text += L"    " + Date(DayOfTime(it->m_time)) + L"  " + plat::GbkToWide(title) + L"\r\n";
        }
        return text;
    }
    if (strCat == "hyfx") {
        // The stock among the other stocks of its industry, by the finance table's figures.
        std::wstring text = Header(*s, L"行业分析") + L"所属行业：" + SectorName(market.Universe(), s->nIndustry) +
                            L"\r\n\r\n代码      名称          每股收益  每股净资产  净资产收益率\r\n";
        // The members include the stock itself, so its own row stands among its competitors. A
        // stock without a known industry gets the heading alone.
        if (const CSimSector* pSector = market.Universe().FindSector(s->nIndustry))
            for (int m : pSector->members) {
                const CSimSecurity& o = *market.Universe().Get(m);
                const stockfinance_t of = market.Finance(m);
                text += Format(L"%-8ls  %-10ls  %8.4f  %10.4f  %11.2f%%\r\n", Wide(o.key.m_szCode).c_str(), Wide(o.strName).c_str(),
                               of.m_fEps, of.m_fNetAssetsPerShare, of.m_fRoe);
            }
        return text;
    }
    if (strCat == "jyfx") {
        std::wstring text = Header(*s, L"经营分析") + L"主营构成（" + Date(static_cast<int>(f.m_dwReportDate)) +
                            L"）\r\n\r\n项目        营业收入          占比      毛利率\r\n";
        // The part of the revenue not yet handed out. With draws of 0.5 the four lines take 0.5,
        // 0.25, 0.125 and, as the last takes the remainder, 0.125, so the parts add up to the
        // whole.
        double left = 1;
        for (std::size_t k = 0; k < std::size(kBusiness); ++k) {
            const double part = k + 1 == std::size(kBusiness) ? left : left * r.Uniform(0.4, 0.8);
            left -= part;
            text += Format(L"%-10ls  %-16ls  %6.2f%%  %6.2f%%\r\n", kBusiness[k], Big(f.m_fMainRevenue * part, L"元").c_str(),
                           part * 100, f.m_fGrossMargin * r.Uniform(0.7, 1.3));
        }
        text += L"\r\n经营评述：\r\n    报告期内公司实现营业收入" + Big(f.m_fMainRevenue, L"元") + L"，归属于股东的净利润" +
                Big(f.m_fNetProfit, L"元") + Format(L"，同比变动%.2f%%。\r\n", f.m_fProfitGrowth);
        return text;
    }
    if (strCat == "ggjs") {
        std::wstring text = Header(*s, L"高管介绍") + L"姓名      职务          性别  年龄  学历\r\n";
        for (const wchar_t* szTitle : kTitles)
            text += Format(L"%-8ls  %-12ls  %ls    %d    %ls\r\n",
                           (std::wstring(kSurnames[r.Int(0, 19)]) + kGiven[r.Int(0, 15)]).c_str(), szTitle,
                           r.Chance(0.7) ? L"男" : L"女", r.Int(38, 66), r.Chance(0.5) ? L"硕士" : r.Chance(0.5) ? L"博士" : L"本科");
        return text;
    }
    if (strCat == "zbyz") {
        std::wstring text = Header(*s, L"资本运作") + L"募集资金来源\r\n\r\n";
        // The offering is put at a tenth of the shares, at half to all of the base price.
        text += L"    " + Date(static_cast<int>(f.m_dwListingDate)) + L"  首次公开发行  募集资金" +
                Big(f.m_fTotalShares * 0.1 * s->dBasePrice * r.Uniform(0.5, 1.0), L"元") + L"\r\n";
        // Lists only events that sold rights shares; bonus shares and dividends raise no money.
        for (const drdata_t& d : rights)
            if (d.m_fRights > 0)
                text += L"    " + Date(static_cast<int>(d.m_date)) + Format(L"  配股  10配%.1f股  配股价%.2f元\r\n", d.m_fRights * 10,
                                                                       d.m_fRightsPrice);
        // The projects share out the full tenth at base price, without the draw used in the line
        // on the offering; each takes 5% to 30% of it.
        const double raised = f.m_fTotalShares * 0.1 * s->dBasePrice;
        text += L"\r\n募集资金投向\r\n\r\n项目                      拟投入金额        进度\r\n";
        static const wchar_t* const kProjects[] = {L"产能扩建项目", L"研发中心建设项目", L"营销网络建设项目",
                                                   L"信息化系统升级项目", L"补充流动资金"};
        for (const wchar_t* szProject : kProjects)
            text += Format(L"%-24ls  %-16ls  %ls\r\n", szProject, Big(raised * r.Uniform(0.05, 0.3), L"元").c_str(),
                           r.Chance(0.6) ? L"已完成" : L"建设中");
        text += L"\r\n控股子公司\r\n\r\n";
        for (int k = 1; k <= 5; ++k)
            text += Format(L"    %ls%ls有限公司  持股%d%%\r\n", kCities[r.Int(0, 9)], Wide(s->strName).c_str(), r.Int(51, 100));
        return text;
    }
    // An unknown category looks the same to the caller as an unknown stock.
    return {};
}

} // namespace simmarket
