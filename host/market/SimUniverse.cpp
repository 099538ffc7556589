/*
 * Builds the simulated market's list of securities from a seed: indices, one security per sector,
 * A shares on seven boards and a dozen B shares, some with known names and levels, the others
 * drawn. The constructor works in a fixed order: sectors first, since securities are made from
 * them, then the stocks, and membership last, when positions in m_securities are final. Those
 * positions tie the parts together: m_index maps a market and code to one, Find returns it, Get
 * resolves it, and indices and sectors list their members by it. DailyLimitOf stands apart and
 * derives the price band from a security's kind, treatment flag, code and day.
 */
#include "host/market/SimUniverse.h"

#include "host/market/SimRandom.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace simmarket {
namespace {

// One row of a named stock. The last three values may be left out, as the B share table does, but
// the A share code copies them over the drawn ones, so rows in the A share tables need them.
struct Named {
    const char* code;
    const char* name;
    const char* spell;
    double level = 0;  // the price a trader knows it by
    double shares = 0; // its total shares
    // Written as yyyymmdd, so that dates compare as plain integers.
    int listDate = 0;
};

// Well-known names for a part of the codes, at the price levels and with the share capital and
// listing dates a trader knows them by; the rest get made-up names.
const Named kKnownShanghai[] = {
    {"600000", "浦发银行", "PFYH", 7.2, 2.935e10, 19991110}, {"600036", "招商银行", "ZSYH", 32, 2.522e10, 20020409},
    {"600519", "贵州茅台", "GZMT", 1650, 1.256e9, 20010827}, {"600028", "中国石化", "ZGSH", 6.0, 1.214e11, 20010808},
    {"600030", "中信证券", "ZXZQ", 20, 1.482e10, 20030106},  {"600050", "中国联通", "ZGLT", 4.8, 3.18e10, 20021009},
    {"600104", "上汽集团", "SQJT", 14, 1.168e10, 19971125},  {"600276", "恒瑞医药", "HRYY", 45, 6.38e9, 20001018},
    {"600887", "伊利股份", "YLGF", 27, 6.366e9, 19960312},   {"600900", "长江电力", "CJDL", 26, 2.447e10, 20031118},
    {"601398", "工商银行", "GSYH", 5.2, 3.564e11, 20061027}, {"601318", "中国平安", "ZGPA", 42, 1.821e10, 20070301},
    {"601288", "农业银行", "NYYH", 3.8, 3.5e11, 20100715},   {"601988", "中国银行", "ZGYH", 4.0, 2.944e11, 20060705},
    {"601857", "中国石油", "ZGSY", 8.0, 1.83e11, 20071105},  {"601088", "中国神华", "ZGSH", 35, 1.987e10, 20071009},
    {"601166", "兴业银行", "XYYH", 16.5, 2.077e10, 20070205}, {"601628", "中国人寿", "ZGRS", 30, 2.826e10, 20070109},
    {"603288", "海天味业", "HTWY", 38, 5.56e9, 20140211},    {"603259", "药明康德", "YMKD", 50, 2.95e9, 20180508},
    {"688981", "中芯国际", "ZXGJ", 45, 7.95e9, 20200716},    {"688111", "金山办公", "JSBG", 250, 4.6e8, 20191118},
};
// Codes keep their leading zeros, because a stock finds its row by comparing the text; the number
// they read as decides the board, so "002594" is 2594 and falls to the board starting at 2000.
const Named kKnownShenzhen[] = {
    {"000001", "平安银行", "PAYH", 10, 1.941e10, 19910403}, {"000002", "万科A", "WKA", 9, 1.193e10, 19910129},
    {"000333", "美的集团", "MDJT", 60, 7.0e9, 20130918},     {"000651", "格力电器", "GLDQ", 36, 5.63e9, 19961118},
    {"000858", "五粮液", "WLY", 140, 3.88e9, 19980427},      {"000725", "京东方A", "JDFA", 4.0, 3.76e10, 20010112},
    {"002594", "比亚迪", "BYD", 220, 2.91e9, 20110630},      {"002415", "海康威视", "HKWS", 32, 9.33e9, 20100528},
    {"002475", "立讯精密", "LXJM", 30, 7.18e9, 20100915},    {"300750", "宁德时代", "NDSD", 180, 4.4e9, 20180611},
    {"300059", "东方财富", "DFCF", 13, 1.58e10, 20100319},   {"300760", "迈瑞医疗", "MRYL", 280, 1.21e9, 20181016},
};

// The three tables give 24 x 24 x 18 = 10368 names, far more than the 350 A shares need. An index
// is drawn modulo the table's length, so adding an entry changes the names that the same seed
// gives.
const char* const kNameHeads[] = {"华", "东", "中", "金", "长", "恒", "天", "海", "新", "国", "宏", "永",
                                  "盛", "鼎", "嘉", "瑞", "信", "泰", "光", "联", "安", "和", "正", "远"};
const char* const kNameMiddles[] = {"信", "达", "源", "通", "丰", "华", "盛", "力", "宇", "鑫", "科", "晨",
                                    "凯", "诚", "立", "峰", "德", "航", "阳", "利", "汇", "锦", "创", "维"};
const char* const kNameTails[] = {"科技", "股份", "电子", "医药", "实业", "能源", "材料", "智能", "控股",
                                  "电气", "化工", "传媒", "环保", "生物", "精密", "汽车", "食品", "地产"};

// An industry's id follows from its place here. The first entry must stay the banks, because the
// constructor gives kIndustryFirst to the bank codes.
const char* const kIndustries[] = {"银行", "证券", "保险", "房地产", "钢铁", "煤炭", "有色金属", "石油化工",
                                   "电力", "汽车", "家电", "食品饮料", "酿酒", "医药", "电子元件", "半导体",
                                   "计算机", "通信", "传媒", "建筑", "建材", "机械", "电气设备", "交通运输",
                                   "航空", "农林牧渔", "纺织服装", "商业百货", "旅游酒店", "环保"};
const char* const kRegions[] = {"上海板块", "北京板块", "广东板块", "浙江板块", "江苏板块",
                                "山东板块", "四川板块", "湖北板块", "福建板块", "深圳板块"};
const char* const kConcepts[] = {"新能源", "人工智能", "芯片概念", "5G概念", "锂电池", "光伏概念",
                                 "大数据", "云计算", "国企改革", "创新药", "新能源车", "数字货币"};
// The heavy-holder sectors keep the ids the rankings menus open them by.
const struct {
    int nId;
    const char* szName;
} kHolders[] = {{520536, "基金重仓"}, {520520, "社保重仓"}, {520535, "QFII重仓"}};

// The thirty industries take ids 500460 to 500489, which makes 500475 the sixteenth. At most 41
// fit before the regions begin at 500501; ids must not overlap, since sectors are looked up by id
// alone, whatever their class.
constexpr int kIndustryFirst = 500460; // so that the default sector 500475 is an industry
constexpr int kRegionFirst = 500501;
constexpr int kConceptFirst = 500601;

// The sector classes, in their order under the sector group.
constexpr int kIndustryClass = 970050;
constexpr int kRegionClass = 970051;
constexpr int kConceptClass = 970052;
constexpr int kHoldersClass = 970053;

std::string SpellOf(const std::string& name, std::uint64_t h)
{
    // Made-up initials: four letters drawn from the name's hash.
    std::string s;
    // The size is in bytes, and a Chinese character takes three in UTF-8: a made-up name of four
    // characters has 12 bytes and gets four letters, a shorter one fewer.
    for (int i = 0; i < 4 && i < static_cast<int>(name.size() / 3); ++i)
        s += static_cast<char>('A' + (Hash(h, i) % 26));
    return s;
}

} // namespace

const std::vector<std::pair<int, std::string>>& CSimUniverse::SectorClasses()
{
    // Built once, on the first call, so the returned reference stays valid for callers to keep.
    static const std::vector<std::pair<int, std::string>> s_classes = {
        {kIndustryClass, "行业板块"}, {kRegionClass, "地区板块"}, {kConceptClass, "概念板块"}, {kHoldersClass, "重仓板块"}};
    return s_classes;
}

CSimUniverse::CSimUniverse(std::uint64_t seed)
{
    // This generator serves the indices and then the sectors, one draw after another, so inserting
    // an index shifts the levels of those that follow. Stocks have generators of their own and are
    // not affected.
    CSimRandom rng(Hash(seed, "universe"));
    // The member lists start empty and are filled at the end of the constructor, once the stocks
    // exist.
    const auto addSectors = [&](const char* const* names, int count, int first, int nClass) {
        for (int i = 0; i < count; ++i)
            m_sectors.push_back(CSimSector{first + i, nClass, names[i], {}});
    };
    addSectors(kIndustries, static_cast<int>(std::size(kIndustries)), kIndustryFirst, kIndustryClass);
    addSectors(kRegions, static_cast<int>(std::size(kRegions)), kRegionFirst, kRegionClass);
    addSectors(kConcepts, static_cast<int>(std::size(kConcepts)), kConceptFirst, kConceptClass);
    for (const auto& holders : kHolders)
        m_sectors.push_back(CSimSector{holders.nId, kHoldersClass, holders.szName, {}});

    // Market indices.
    struct IndexDef {
        DWORD market;
        const char* code;
        const char* name;
        double level;
    };
    const IndexDef indices[] = {
        {MARKET_SHSE, "000001", "上证指数", 1800}, {MARKET_SHSE, "000002", "A股指数", 1900},
        {MARKET_SHSE, "000003", "B股指数", 120},   {MARKET_SHSE, "000016", "上证50", 1400},
        {MARKET_SHSE, "000300", "沪深300", 1700},  {MARKET_SHSE, "000905", "中证500", 2600},
        {MARKET_SZSE, "399001", "深证成指", 5200}, {MARKET_SZSE, "399002", "深成指R", 5600},
        {MARKET_SZSE, "399003", "成份B指", 2800},  {MARKET_SZSE, "399005", "中小板指", 2300},
        {MARKET_SZSE, "399006", "创业板指", 1000}, {MARKET_SZSE, "399106", "深证综指", 500},
    };
    for (const IndexDef& d : indices) {
        CSimSecurity s;
        s.key = MakeStockKey(d.market, d.code);
        s.kind = SecurityKind::Index;
        s.strName = d.name;
        // Within a tenth of the listed level: 1800 gives 1620 to 1980.
        s.dBasePrice = d.level * rng.Uniform(0.9, 1.1);
        s.dVolatility = 0.012;
        s.dLimit = 0;
        s.nListDate = 19901219;
        AddSecurity(s);
    }
    for (const CSimSector& sector : m_sectors) {
        CSimSecurity s;
        // The sector's id in decimal is its code, six digits long like a stock's, which is the
        // length Find reads.
        s.key = MakeStockKey(MARKET_CNBI, std::to_string(sector.nId).c_str());
        s.kind = SecurityKind::Sector;
        s.strName = sector.strName;
        s.dBasePrice = rng.Uniform(600, 1400);
        s.dVolatility = 0.015;
        s.dLimit = 0;
        s.nListDate = 20000104;
        AddSecurity(s);
    }

    // A shares across the boards, then B shares.
    struct Board {
        // A range of a thousand codes from first, to be filled with count stocks. The known table
        // may cover several boards; the constructor picks the rows whose code lies in the range.
        DWORD market;
        int first;
        int count;
        int step;
        int listFrom, listTo;
        const Named* known;
        std::size_t knownCount;
    };
    const Board boards[] = {
        {MARKET_SHSE, 600000, 90, 7, 19991110, 20080101, kKnownShanghai, std::size(kKnownShanghai)},
        {MARKET_SHSE, 601000, 50, 19, 20060101, 20120101, kKnownShanghai, std::size(kKnownShanghai)},
        {MARKET_SHSE, 603000, 40, 23, 20110101, 20200101, kKnownShanghai, std::size(kKnownShanghai)},
        {MARKET_SHSE, 688000, 30, 29, 20190722, 20230101, kKnownShanghai, std::size(kKnownShanghai)},
        {MARKET_SZSE, 0, 50, 17, 19910403, 20060101, kKnownShenzhen, std::size(kKnownShenzhen)},
        {MARKET_SZSE, 2000, 50, 13, 20040625, 20150101, kKnownShenzhen, std::size(kKnownShenzhen)},
        {MARKET_SZSE, 300000, 40, 19, 20091030, 20210101, kKnownShenzhen, std::size(kKnownShenzhen)},
    };
    std::set<std::string> usedNames;
    for (const Board& b : boards) {
        std::vector<std::string> codes;
        // Known codes go in first, so they are part of the board's count and the made-up ones only
        // fill what is left.
        for (std::size_t k = 0; k < b.knownCount; ++k) {
            const int n = std::atoi(b.known[k].code);
            if (n >= b.first && n < b.first + 1000)
                codes.push_back(b.known[k].code);
        }
        // Steps through the range until the board is full, skipping codes already there. With
        // first 600000 and step 7, i = 5 gives 600036, a known code, so the loop goes on to
        // 600043. Count and step must keep the codes inside the board's thousand.
        for (int i = 0; static_cast<int>(codes.size()) < b.count; ++i) {
            char code[8];
            std::snprintf(code, sizeof(code), "%06d", b.first + 1 + i * b.step);
            if (std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        }
        // Code order fixes the order of the stocks in the universe, and also which of two stocks
        // drawing the same name keeps it.
        std::sort(codes.begin(), codes.end());
        for (const std::string& code : codes) {
            CSimSecurity s;
            s.key = MakeStockKey(b.market, code.c_str());
            s.kind = SecurityKind::AShare;
            // Seeded by the code, so a stock's draws do not depend on how many stocks come before
            // it, except where a taken name forces another round of draws below.
            const std::uint64_t h = Hash(seed, code);
            CSimRandom r(h);
            const Named* pKnown = nullptr;
            for (std::size_t k = 0; k < b.knownCount; ++k)
                if (code == b.known[k].code)
                    pKnown = &b.known[k];
            if (pKnown) {
                s.strName = pKnown->name;
                s.strSpell = pKnown->spell;
            } else {
                // Repeats until the name is new. Each repeat takes three more draws from r, so the
                // price, shares and sectors drawn afterwards change with it.
                do {
                    // Drawn one by one, tail first: the operands of one expression are evaluated
                    // in an order each compiler chooses, and the names must not depend on it.
                    const char* pTail = kNameTails[r.Int(0, std::size(kNameTails) - 1)];
                    const char* pMiddle = kNameMiddles[r.Int(0, std::size(kNameMiddles) - 1)];
                    const char* pHead = kNameHeads[r.Int(0, std::size(kNameHeads) - 1)];
                    s.strName = std::string(pHead) + pMiddle + pTail;
                } while (!usedNames.insert(s.strName).second);
                s.strSpell = SpellOf(s.strName, h);
            }
            // Even on a logarithmic scale, so cheap stocks are as common as in a real list: half
            // the prices fall below 10, the geometric mean of 2.5 and 40.
            s.dBasePrice = std::exp(r.Uniform(std::log(2.5), std::log(40.0)));
            s.dVolatility = r.Uniform(0.016, 0.032);
            s.dLimit = 0.10;
            s.dShares = std::round(std::exp(r.Uniform(std::log(2e8), std::log(3e10))) / 1e4) * 1e4;
            // Drawn here but applied only after the known share capital has replaced the drawn
            // one, so that the tradable part is a share of the final total.
            const double tradable = r.Uniform(0.4, 1.0);
            const int listYear = b.listFrom / 10000 + r.Int(0, std::max(0, b.listTo / 10000 - b.listFrom / 10000));
            // A date before the board's first is raised to it: 19990304 on the board from 19991110
            // becomes 19991110. Days stop at 28 so that the date exists in any month.
            s.nListDate = std::max(b.listFrom, listYear * 10000 + r.Int(1, 12) * 100 + r.Int(1, 28));
            // The known values replace the drawn ones instead of skipping the draws, so the sector
            // draws below come from the same place in the sequence either way.
            if (pKnown) {
                s.dBasePrice = pKnown->level;
                s.bSteadyLevel = true;
                s.dVolatility = std::min(s.dVolatility, 0.02);
                s.dShares = pKnown->shares;
                s.nListDate = pKnown->listDate;
            } else if (b.first != 300000 && b.first != 688000 && Hash(seed, code + "ST") % 30 == 0) {
                // A few companies under special treatment, traded in a narrower band.
                const bool bStar = Hash(seed, code + "*ST") % 2 == 0;
                // Cuts by bytes: six bytes are two characters of three, so 华信科技 becomes *ST华信, and
                // the spelling keeps two letters to match. The choice uses hashes of its own and
                // takes nothing from r.
                s.strName = (bStar ? "*ST" : "ST") + s.strName.substr(0, 6);
                s.strSpell = (bStar ? "*ST" : "ST") + s.strSpell.substr(0, 2);
                s.nSpecialTreatment = bStar ? 2 : 1;
            }
            s.dTradable = std::round(s.dShares * tradable / 1e4) * 1e4;
            s.nIndustry = kIndustryFirst + r.Int(0, std::size(kIndustries) - 1);
            s.nRegion = kRegionFirst + r.Int(0, std::size(kRegions) - 1);
            s.nConcept = kConceptFirst + r.Int(0, std::size(kConcepts) - 1);
            // Zero means no heavy-holder sector, which is the case for about four stocks in ten;
            // the membership loop skips it.
            s.nHolders = r.Chance(0.6) ? kHolders[r.Int(0, std::size(kHolders) - 1)].nId : 0;
            // Overrides the industry after it was drawn, so the region and later draws are the
            // same as without the override.
            if (std::strncmp(code.c_str(), "6013", 4) == 0 || code == "600000" || code == "600036" || code == "601166" ||
                code == "601288" || code == "601988" || code == "000001")
                s.nIndustry = kIndustryFirst; // the banks
            AddSecurity(s);
        }
    }
    // These rows carry no level, shares or date; the loop below draws them.
    const Named bShares[] = {{"900901", "云赛B股", "YSBG"}, {"900905", "老凤祥B", "LFXB"},
                             {"900911", "金桥B股", "JQBG"}, {"900922", "佳通B股", "JTBG"},
                             {"900932", "陆家B股", "LJBG"}, {"900948", "伊泰B股", "YTBG"},
                             {"200002", "万科B", "WKB"},    {"200011", "深物业B", "SWYB"},
                             {"200012", "南玻B", "NBB"},    {"200055", "方大B", "FDB"},
                             {"200429", "粤高速B", "YGSB"}, {"200625", "长安B", "CAB"}};
    for (const Named& n : bShares) {
        CSimSecurity s;
        s.key = MakeStockKey(n.code[0] == '9' ? MARKET_SHSE : MARKET_SZSE, n.code);
        s.kind = SecurityKind::BShare;
        s.strName = n.name;
        s.strSpell = n.spell;
        CSimRandom r(Hash(seed, n.code));
        s.dBasePrice = r.Uniform(0.4, 4.0);
        s.dVolatility = r.Uniform(0.012, 0.025);
        s.dLimit = 0.10;
        // Shanghai B shares, whose codes start with 9, are priced to three decimals, Shenzhen ones
        // to two.
        s.nDecimals = n.code[0] == '9' ? 3 : 2;
        s.dShares = std::round(r.Uniform(3e8, 3e9) / 1e4) * 1e4;
        s.dTradable = std::round(s.dShares * r.Uniform(0.2, 0.5) / 1e4) * 1e4;
        s.nListDate = 19960101 + r.Int(0, 4) * 10000;
        s.nIndustry = kIndustryFirst + r.Int(0, std::size(kIndustries) - 1);
        s.nRegion = kRegionFirst + r.Int(0, std::size(kRegions) - 1);
        AddSecurity(s);
    }

    // Must follow the last AddSecurity: members are stored as positions, and the index rules
    // choose among the stocks present at this moment.
    AddIndexMembers();
    for (std::size_t i = 0; i < m_securities.size(); ++i) {
        const CSimSecurity& s = m_securities[i];
        // A stock joins up to four sectors, one of each class. Walking the securities in order
        // leaves each member list sorted by position.
        for (int id : {s.nIndustry, s.nRegion, s.nConcept, s.nHolders})
            if (id != 0)
                for (CSimSector& sector : m_sectors)
                    if (sector.nId == id)
                        sector.members.push_back(static_cast<int>(i));
    }
}

// Gives each index its members by a rule on kind, market, code prefix or size. An index whose code
// has no branch here keeps an empty list.
void CSimUniverse::AddIndexMembers()
{
    // Positions of the A and B shares that pick accepts, in ascending order. It passes pick the
    // stored element itself, which the rule for 000905 relies on.
    const auto stocks = [&](auto&& pick) {
        std::vector<int> out;
        for (std::size_t i = 0; i < m_securities.size(); ++i) {
            const CSimSecurity& s = m_securities[i];
            if ((s.kind == SecurityKind::AShare || s.kind == SecurityKind::BShare) && pick(s))
                out.push_back(static_cast<int>(i));
        }
        return out;
    };
    // The largest by capitalisation at the start of the simulated years, in the universe's order.
    const auto largest = [&](std::vector<int> from, std::size_t n) {
        const auto cap = [&](int i) { return m_securities[static_cast<std::size_t>(i)].dShares * m_securities[static_cast<std::size_t>(i)].dBasePrice; };
        // Stable, so stocks of equal capitalisation keep the universe's order and the cut at n
        // comes out the same on each platform.
        std::stable_sort(from.begin(), from.end(), [&](int a, int b) { return cap(a) > cap(b); });
        // With fewer than n candidates they are all kept.
        from.resize(std::min(n, from.size()));
        // Back to ascending positions, which the binary search in hs300 requires.
        std::sort(from.begin(), from.end());
        return from;
    };
    const auto isA = [](const CSimSecurity& s) { return s.kind == SecurityKind::AShare; };
    const auto isB = [](const CSimSecurity& s) { return s.kind == SecurityKind::BShare; };
    const auto inSh = [](const CSimSecurity& s) { return s.key.m_dwMarket == MARKET_SHSE; };
    const auto board = [](const CSimSecurity& s, const char* prefix) { return std::strncmp(s.key.m_szCode, prefix, 3) == 0; };
    // Takes 300 of the 350 A shares, which leaves 50 for 000905. Computed once, before the loop,
    // because two indices use it.
    const std::vector<int> hs300 = largest(stocks(isA), 300);
    const std::vector<int> szLargest = largest(stocks([&](const CSimSecurity& s) { return isA(s) && !inSh(s); }), 100);
    for (CSimSecurity& index : m_securities) {
        if (index.kind != SecurityKind::Index)
            continue;
        const std::string code = index.key.m_szCode;
        if (index.key.m_dwMarket == MARKET_SHSE) {
            if (code == "000001")
                index.members = stocks(inSh);
            else if (code == "000002")
                index.members = stocks([&](const CSimSecurity& s) { return isA(s) && inSh(s); });
            else if (code == "000003")
                index.members = stocks([&](const CSimSecurity& s) { return isB(s) && inSh(s); });
            else if (code == "000016")
                index.members = largest(stocks([&](const CSimSecurity& s) { return isA(s) && inSh(s); }), 50);
            else if (code == "000300")
                index.members = hs300;
            else if (code == "000905")
                index.members = stocks([&](const CSimSecurity& s) {
                    // The position is worked out from the element's address, so s must refer into
                    // m_securities; a lambda taking a copy would give a meaningless number.
                    return isA(s) && !std::binary_search(hs300.begin(), hs300.end(), static_cast<int>(&s - m_securities.data()));
                });
        } else {
            // Both indices share one list, the 100 largest of the 140 Shenzhen A shares.
            if (code == "399001" || code == "399002")
                index.members = szLargest;
            else if (code == "399003")
                index.members = stocks([&](const CSimSecurity& s) { return isB(s) && !inSh(s); });
            else if (code == "399005")
                index.members = stocks([&](const CSimSecurity& s) { return isA(s) && board(s, "002"); });
            else if (code == "399006")
                index.members = stocks([&](const CSimSecurity& s) { return isA(s) && board(s, "300"); });
            else if (code == "399106")
                index.members = stocks([](const CSimSecurity& s) { return s.key.m_dwMarket == MARKET_SZSE; });
        }
    }
}

void CSimUniverse::AddSecurity(CSimSecurity security)
{
    // The size before the push is the position the new security gets, and the key must be read
    // before the record is moved from. A repeated key would redirect the index to the newer
    // record, with both left in the vector.
    m_index[{security.key.m_dwMarket, security.key.m_szCode}] = static_cast<int>(m_securities.size());
    m_securities.push_back(std::move(security));
}

// Returns the position in m_securities, or -1 for a null or unknown code.
int CSimUniverse::Find(DWORD dwMarket, const char* szCode) const
{
    if (!szCode)
        return -1;
    // Reads at most six characters, so a code field without a terminator is fine; anything after
    // the sixth is ignored.
    const std::string code(szCode, strnlen(szCode, 6));
    // Without a definite market the first match in this order wins: "000001" gives the Shanghai
    // index, not the Shenzhen stock of the same code.
    if (dwMarket == 0 || dwMarket == MARKET_WNKU) {
        for (DWORD m : {MARKET_SHSE, MARKET_SZSE, MARKET_CNBI}) {
            const auto it = m_index.find({m, code});
            if (it != m_index.end())
                return it->second;
        }
        return -1;
    }
    const auto it = m_index.find({dwMarket, code});
    return it == m_index.end() ? -1 : it->second;
}

// Null for a position out of range, so the -1 of a failed Find can be passed straight in. The
// pointer refers into the vector and would not survive its growth.
const CSimSecurity* CSimUniverse::Get(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_securities.size()) ? &m_securities[nIndex] : nullptr;
}

const CSimSector* CSimUniverse::FindSector(int nId) const
{
    for (const CSimSector& s : m_sectors)
        if (s.nId == nId)
            return &s;
    return nullptr;
}

// The band as a fraction of the price, on a day given as yyyymmdd; 0 for indices and sectors,
// which have none.
double DailyLimitOf(const CSimSecurity& security, int nDay)
{
    if (security.kind == SecurityKind::Index || security.kind == SecurityKind::Sector)
        return 0;
    const char* code = security.key.m_szCode;
    // Tested before the code prefixes, so special treatment decides whatever the board.
    if (security.nSpecialTreatment != 0)
        return 0.05;
    if (std::strncmp(code, "688", 3) == 0)
        return 0.20;
    // The band of these codes widens on a date: 300059 gets 0.10 on 20200821 and 0.20 from
    // 20200824 on. History must therefore pass the day of the bar, not today.
    if (std::strncmp(code, "300", 3) == 0 && nDay >= 20200824)
        return 0.20;
    return 0.10;
}

} // namespace simmarket
