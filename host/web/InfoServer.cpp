/*
 * Serves canned stock information over HTTP from a background thread. Start builds a fresh server,
 * registers the handlers through Route and lets ListenOnLocalPort bind and run it; Stop undoes
 * this in reverse. Each handler filters its request parameters through Param, looks them up in the
 * constant tables and encodes the answer, with category texts going through GBK and bzip2 and
 * pages through UTF-8. Handlers run on the HTTP library's threads, so the fault, the delay, the
 * counter and the stop flag they share with the owner are atomics.
 */
#include "host/web/InfoServer.h"

#include "platform/base/textcodec.h"

#include <bzlib.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>

namespace {

// Ids may hold only ASCII letters and digits, at most 32 of them, because the requested Cat is
// filtered to that form before it is compared.
const infocategory_t kCategories[] = {
    {"gsgk", L"公司概况"}, {"cwfx", L"财务分析"}, {"gdyj", L"股东研究"}, {"gbjg", L"股本结构"},
    {"fhrz", L"分红融资"}, {"gsgg", L"公司公告"}, {"hyfx", L"行业分析"}, {"jyfx", L"经营分析"},
    {"ggjs", L"高管介绍"}, {"zbyz", L"资本运作"},
};

struct newsitem_t {
    // Unique within kNews and compared as decimal text, so a request for "01" doesn't find item 1.
    int nId;
    const wchar_t* szTitle;
    const wchar_t* szText;
};

const newsitem_t kNews[] = {
    {1, L"沪深两市早盘小幅高开", L"沪深两市早盘小幅高开，成交温和放大，银行与券商板块领涨。"},
    {2, L"央行开展公开市场操作", L"央行今日开展逆回购操作，市场流动性保持合理充裕。"},
    {3, L"新能源汽车板块午后走强", L"新能源汽车产业链午后集体走强，多只个股涨幅居前。"},
    {4, L"两市融资余额继续回升", L"截至昨日，两市融资余额连续第三个交易日回升。"},
    {5, L"多家公司披露年度业绩预告", L"多家上市公司披露年度业绩预告，预增公司占比过半。"},
};

// Lower-case letters and digits only: what a stock code, market or category id consists of.
std::string Sanitized(const std::string& s, std::size_t nMax)
{
    // The limit counts kept characters, not those read: with nMax 6, "60-00.00" gives "600000" and
    // "sh600000" gives "sh6000".
    std::string out;
    for (char c : s) {
        if (out.size() >= nMax)
            break;
        // Upper case has to pass as well, or the market "SZ" would be lost and page codes would
        // change.
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            out += c;
    }
    return out;
}

// An absent parameter and one without a single permitted character both come back empty, so
// handlers have one case to test.
std::string Param(const httplib::Request& req, const char* szName, std::size_t nMax = 16)
{
    return req.has_param(szName) ? Sanitized(req.get_param_value(szName), nMax) : std::string();
}

// Returns an empty string when compression fails.
std::string Bzip2(const std::string& text)
{
    // The bound bzip2 gives for incompressible input is 1% more plus 600 bytes; the extra byte
    // makes up for the integer division. 1000 bytes of text get a buffer of 1611.
    std::string out(text.size() + text.size() / 100 + 601, '\0');
    // Holds the buffer's capacity going in and the compressed length coming out, to which the
    // string is then cut.
    unsigned int nLen = static_cast<unsigned int>(out.size());
    // The library takes a non-const source pointer but only reads from it. The arguments 6, 0 and
    // 30 are the block size in units of 100 kB, no diagnostic output, and the work factor.
    if (BZ2_bzBuffToBuffCompress(out.data(), &nLen, const_cast<char*>(text.data()), static_cast<unsigned int>(text.size()),
                                 6, 0, 30) != BZ_OK)
        return std::string();
    out.resize(nLen);
    return out;
}

// Both arguments are inserted as they are, so they must already be valid HTML. The encoding has to
// stay UTF-8 to agree with the meta tag.
std::string Page(const std::wstring& title, const std::wstring& body)
{
    return plat::WideToUtf8(L"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + L"</title></head><body>" +
                            body + L"</body></html>");
}

std::wstring Wide(const std::string& s) { return plat::Utf8ToWide(s); }

// The code lands inside a single-quoted argument of a double-quoted attribute without escaping, so
// it must hold no quotes or markup. Callers pass a literal or text filtered by Param.
std::wstring StockButtons(const std::wstring& code)
{
    return L"<p><a href=\"#\" data-external=\"AddSelfSelectStk\" data-args=\"'" + code + L"', 1\">加入自选股</a> "
           L"<a href=\"#\" data-external=\"ShowStkKLine\" data-args=\"'" + code + L"', 1\">查看K线</a></p>";
}

struct webpage_t {
    const char* szName;
    const wchar_t* szTitle;
    // All three rows must be set: the page handler turns each into a std::wstring, which a null
    // pointer would break.
    const wchar_t* szRows[3];
};

const webpage_t kWebPages[] = {
    {"TenCurrentShareHolder", L"十大流通股东", {L"第一名 国有法人 持股 12.5%", L"第二名 证券投资基金 持股 4.1%", L"第三名 社保基金 持股 2.0%"}},
    {"GrailBlockTradeList", L"大盘大宗交易", {L"今日大宗交易 36 笔", L"成交总额 18.6 亿元", L"折价成交占比 61%"}},
    {"BillBoardList", L"龙虎榜数据", {L"买入前五 合计 2.3 亿元", L"卖出前五 合计 1.7 亿元", L"机构专用席位 净买入"}},
    {"BlockTradeList", L"大宗交易", {L"成交价 10.52 元", L"成交量 120 万股", L"买方营业部 上海某证券营业部"}},
    {"ShareHolderChip", L"股东筹码变化", {L"股东户数 较上期减少 3.2%", L"户均持股 较上期增加 3.3%", L"筹码趋于集中"}},
    {"BaseAnalyse", L"财务对比", {L"每股收益 0.86 元", L"净资产收益率 11.4%", L"毛利率 行业前三"}},
};

} // namespace

const infocategory_t* InfoCategories(int* pnCount)
{
    *pnCount = static_cast<int>(std::size(kCategories));
    return kCategories;
}

std::wstring InfoCategoryText(const std::string& strMarket, const std::string& strCode, const std::string& strCat)
{
    // Stays in place when no category id matches, so an unknown category still yields a text
    // rather than an error.
    const wchar_t* szTitle = L"未知栏目";
    for (const infocategory_t& c : kCategories)
        if (strCat == c.szId)
            szTitle = c.szTitle;
    const std::wstring code = Wide(strCode);
    // The match is exact: an empty market or "sz" in lower case counts as Shanghai.
    const std::wstring market = strMarket == "SZ" ? L"深圳证券交易所" : L"上海证券交易所";
    return L"【" + std::wstring(szTitle) + L"】\r\n证券代码：" + code + L"\r\n上市地点：" + market +
           L"\r\n\r\n本栏目资料由模拟资讯服务提供，仅用于演示。\r\n资料更新日期：当日收盘后。\r\n";
}

CInfoServer::CInfoServer() = default;

// Stopping here also joins the thread; destroying a std::thread that is still joinable would
// terminate the program.
CInfoServer::~CInfoServer() { Stop(); }

std::string CInfoServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_nPort); }

bool CInfoServer::Start(int nPort)
{
    // Makes a restart possible: the old thread must be joined before m_thread is assigned again.
    Stop();
    m_pServer = std::make_unique<httplib::Server>();
    m_bStopping = false;
    // Handlers are registered before the listening thread exists, so no request meets a
    // half-filled routing table.
    Route();
    m_nPort = ListenOnLocalPort(*m_pServer, nPort, &m_thread);
    if (m_nPort == 0) {
        m_pServer.reset();
        return false;
    }
    return true;
}

// The thread keeps a reference to the server, which must therefore outlive it, and *pThread must
// not be joinable on entry, since assigning over a running thread terminates the program.
int ListenOnLocalPort(httplib::Server& server, int nPort, std::thread* pThread)
{
    if (nPort == 0)
        nPort = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", nPort))
        nPort = 0;
    // Covers both failures: the library reports a negative port when it finds no free one, and a
    // refused fixed port was set to 0 above.
    if (nPort <= 0)
        return 0;
    *pThread = std::thread([&server] { server.listen_after_bind(); });
    // A stop before the listening loop runs would be lost, and the loop would never end.
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return nPort;
}

void CInfoServer::Stop()
{
    // Makes repeated calls harmless, including the one from the destructor after a failed Start.
    if (!m_pServer)
        return;
    // Set before the server is stopped, so that a handler held by Fault::Slow leaves its wait
    // instead of delaying the join below.
    m_bStopping = true;
    m_pServer->stop();
    if (m_thread.joinable())
        m_thread.join();
    // Only after the join, because the thread is still using the server until then.
    m_pServer.reset();
    m_nPort = 0;
}

// The handlers capture this, so they may run only while the object lives; Stop in the destructor
// sees to that.
void CInfoServer::Route()
{
    httplib::Server& svr = *m_pServer;
    const auto title = [this](const httplib::Request& req, httplib::Response& res) {
        // Counted on entry, so requests refused with 400 or 404 are included.
        ++m_nRequests;
        std::wstring xml = L"<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<Root>\r\n";
        for (const infocategory_t& c : kCategories)
            xml += L"  <Item Title=\"" + std::wstring(c.szTitle) + L"\" Category=\"" + Wide(c.szId) + L"\"/>\r\n";
        xml += L"</Root>\r\n";
        // The list is the same for every stock; the number is only required to be present, and one
        // that filters down to nothing is refused too.
        if (Param(req, "StockNo").empty()) {
            res.status = 400;
            return;
        }
        res.set_content(plat::WideToGbk(xml), "text/xml");
    };
    const auto content = [this](const httplib::Request& req, httplib::Response& res) {
        ++m_nRequests;
        const std::string code = Param(req, "StockNo"), cat = Param(req, "Cat", 32);
        const std::string market = Param(req, "Market");
        std::wstring wide = m_source ? m_source(market, code, cat) : std::wstring();
        if (wide.empty())
            wide = InfoCategoryText(market, code, cat);
        std::string text = plat::WideToGbk(wide);
        // The fault is read once per request. Slow and Oversized go on to the normal compression
        // at the end, while CorruptBzip2 and NotBzip2 send their own answer and return.
        switch (m_fault.load()) {
        case Fault::Slow: {
            // Held in small steps so that stopping the server ends the wait.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nDelayMs.load());
            // The clock is checked every 10 ms, so a delay of 25 ms ends after about 30.
            while (!m_bStopping && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            break;
        }
        case Fault::CorruptBzip2: {
            std::string packed = Bzip2(text);
            // Damage starts halfway, so the stream still begins like valid bzip2 and fails only
            // during decompression. XOR with a non-zero value changes each byte it touches: in 200
            // bytes, those at 100, 107 and so on up to 198.
            for (std::size_t i = packed.size() / 2; i < packed.size(); i += 7)
                packed[i] = static_cast<char>(packed[i] ^ 0x5A);
            res.set_content(packed, "application/octet-stream");
            return;
        }
        // Replaces the text by 164864 bytes that are still compressed properly, so the size shows
        // only once the client unpacks them.
        case Fault::Oversized: text = std::string(0x28000 + 1024, 'A'); break;
        case Fault::NotBzip2: res.set_content(text, "application/octet-stream"); return;
        case Fault::None: break;
        }
        res.set_content(Bzip2(text), "application/octet-stream");
    };
    // GET and POST share a handler, as the library also puts the fields of a form-encoded body
    // among the parameters.
    svr.Get("/baseinfo/title", title);
    svr.Post("/baseinfo/title", title);
    svr.Get("/baseinfo/content", content);
    svr.Post("/baseinfo/content", content);

    svr.Get("/news/station", [this](const httplib::Request& req, httplib::Response& res) {
        ++m_nRequests;
        const std::string id = Param(req, "NewsId", 8);
        std::wstring body = L"<h1>股市情报站</h1>";
        // Without a matching NewsId no article is added and the page shows just the list.
        for (const newsitem_t& n : kNews)
            if (id == std::to_string(n.nId))
                body += L"<h2>" + std::wstring(n.szTitle) + L"</h2><p>" + n.szText + L"</p><hr>";
        body += L"<ul>";
        for (const newsitem_t& n : kNews)
            body += L"<li>" + std::to_wstring(n.nId) + L". " + n.szTitle + L"</li>";
        body += L"</ul><h2>今日焦点个股 600000</h2>" + StockButtons(L"600000");
        res.set_content(Page(L"股市情报站", body), "text/html; charset=utf-8");
    });
    svr.Get("/news/stock", [this](const httplib::Request& req, httplib::Response& res) {
        ++m_nRequests;
        const std::wstring code = Wide(Param(req, "StockNo", 6));
        const std::string id = Param(req, "Id", 8);
        std::wstring body = L"<h1>信息地雷 " + code + L"</h1>";
        // A missing or unknown Id falls back to the first item, so this page always has an
        // article.
        const newsitem_t* pItem = &kNews[0];
        for (const newsitem_t& n : kNews)
            if (id == std::to_string(n.nId))
                pItem = &n;
        body += L"<h2>" + std::wstring(pItem->szTitle) + L"</h2><p>" + pItem->szText + L"</p>" + StockButtons(code);
        res.set_content(Page(L"信息地雷 " + code, body), "text/html; charset=utf-8");
    });
    svr.Get(R"(/web/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
        ++m_nRequests;
        const std::string name = req.matches[1];
        const std::wstring code = Wide(Param(req, "StockNo", 6));
        for (const webpage_t& p : kWebPages) {
            if (name != p.szName)
                continue;
            std::wstring body = L"<h1>" + std::wstring(p.szTitle) + L" " + code + L"</h1><table>";
            for (const wchar_t* szRow : p.szRows)
                body += L"<tr><td>" + std::wstring(szRow) + L"</td></tr>";
            body += L"</table>" + StockButtons(code);
            res.set_content(Page(std::wstring(p.szTitle) + L" " + code, body), "text/html; charset=utf-8");
            return;
        }
        // Reached only when no table entry has the name, since a match returns from inside the
        // loop.
        res.status = 404;
    });
}
