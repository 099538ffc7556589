// The HTTP client over the host's information server on a free port: splitting addresses, plain
// and compressed answers, the verbs, damaged and oversized answers, statuses and time-outs; and
// over the tests' own server, plain and TLS: redirects, answers that never come, and large ones.
#include "host/web/InfoServer.h"
#include "panels/HttpRequest.h"
#include "platform/base/textcodec.h"
#include "platform/http/winhttp.h"
#include "tests/support/TestWebServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

std::wstring Wide(const std::string& s) { return plat::Utf8ToWide(s); }

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Start(0)); }
    void TearDown() override
    {
        plat::SetDefaultHttpTimeouts(plat::HttpTimeouts{});
        plat::SetHttpTrustedCertificates("");
    }

    std::wstring Url(const std::string& path) const { return Wide(m_server.BaseUrl() + path); }

    CInfoServer m_server;
};

TEST(HttpCrackUrl, SplitsHttpAndHttpsAddresses)
{
    struct Case {
        const wchar_t* url;
        INTERNET_SCHEME scheme;
        const wchar_t* host;
        INTERNET_PORT port;
        const wchar_t* path;
    } cases[] = {
        {L"http://info.example.com/a/b?x=1&y=2", INTERNET_SCHEME_HTTP, L"info.example.com", 80, L"/a/b?x=1&y=2"},
        {L"HTTPS://info.example.com", INTERNET_SCHEME_HTTPS, L"info.example.com", 443, L""},
        {L"http://127.0.0.1:18631/news/station?NewsId=3", INTERNET_SCHEME_HTTP, L"127.0.0.1", 18631, L"/news/station?NewsId=3"},
        {L"https://user:pw@host.cn:8443/p#frag", INTERNET_SCHEME_HTTPS, L"host.cn", 8443, L"/p"},
    };
    for (const Case& c : cases) {
        wchar_t szHost[260] = {}, szPath[1300] = {};
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof parts;
        parts.lpszHostName = szHost;
        parts.dwHostNameLength = 260;
        parts.lpszUrlPath = szPath;
        parts.dwUrlPathLength = 1300;
        ASSERT_TRUE(WinHttpCrackUrl(c.url, 0, 0, &parts)) << c.url;
        EXPECT_EQ(parts.nScheme, c.scheme) << c.url;
        EXPECT_STREQ(szHost, c.host) << c.url;
        EXPECT_EQ(parts.nPort, c.port) << c.url;
        EXPECT_STREQ(szPath, c.path) << c.url;
    }
    // The last ones are read as another host by a reader that ends the host at a backslash, as
    // browsers do, than by the one that fetches.
    for (const wchar_t* bad : {L"ftp://host/file", L"no scheme", L"http://:80/", L"http://host:99999/",
                               L"http://listed.test\\@other.test/", L"http://listed.test:80\\@other.test:8080/p"}) {
        wchar_t szHost[260] = {};
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof parts;
        parts.lpszHostName = szHost;
        parts.dwHostNameLength = 260;
        EXPECT_FALSE(WinHttpCrackUrl(bad, 0, 0, &parts)) << bad;
    }
    // A path that does not fit its buffer fails the split.
    wchar_t szPath[8] = {};
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszUrlPath = szPath;
    parts.dwUrlPathLength = 8;
    EXPECT_FALSE(WinHttpCrackUrl(L"http://host/a-rather-long-path", 0, 0, &parts));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(HttpTest, PlainAndCompressedAnswersAreDecoded)
{
    CHttpRequest titles(Url("/baseinfo/title?Market=SH&StockNo=600000"));
    ASSERT_TRUE(titles.Send(L"post")); // the verb in any case
    EXPECT_EQ(titles.GetStatusCode(), 200u);
    EXPECT_EQ(titles.GetHost(), L"127.0.0.1");
    EXPECT_NE(titles.GetHeaders().find(L"HTTP/1.1 200"), std::wstring::npos);
    EXPECT_NE(titles.GetBody().find(L"Title=\"公司概况\""), std::wstring::npos); // GBK read as ANSI

    CHttpRequest text(Url("/baseinfo/content?Market=SZ&StockNo=000002&Cat=cwfx"));
    ASSERT_TRUE(text.SendCompressed(L"POST"));
    EXPECT_EQ(text.GetBody(), InfoCategoryText("SZ", "000002", "cwfx"));

    CHttpRequest page(Url("/news/station"));
    ASSERT_TRUE(page.Send(L"GET"));
    EXPECT_EQ(page.GetCharset(), L"utf-8");
    EXPECT_NE(page.GetBody().find(L"股市情报站"), std::wstring::npos);
}

TEST_F(HttpTest, OnlyGetAndPostReachTheServer)
{
    for (const wchar_t* verb : {L"PUT", L"DELETE", L"", L"GETX"}) {
        CHttpRequest request(Url("/news/station"));
        EXPECT_FALSE(request.Send(verb)) << verb;
    }
    EXPECT_EQ(m_server.RequestCount(), 0);
}

TEST_F(HttpTest, DamagedOrOversizedCompressedAnswersAreErrors)
{
    for (CInfoServer::Fault fault :
         {CInfoServer::Fault::CorruptBzip2, CInfoServer::Fault::Oversized, CInfoServer::Fault::NotBzip2}) {
        m_server.SetFault(fault);
        CHttpRequest request(Url("/baseinfo/content?Market=SH&StockNo=600000&Cat=gsgk"));
        EXPECT_FALSE(request.SendCompressed(L"POST")) << static_cast<int>(fault);
        EXPECT_TRUE(request.GetBody().empty()) << static_cast<int>(fault);
        EXPECT_EQ(request.GetStatusCode(), 200u);
    }
}

TEST_F(HttpTest, ErrorStatusesAndMissingServersAreNoAnswer)
{
    CHttpRequest missing(Url("/web/NoSuchPage?StockNo=600000"));
    EXPECT_FALSE(missing.Send(L"GET"));
    EXPECT_EQ(missing.GetStatusCode(), 404u);
    EXPECT_TRUE(missing.GetBody().empty());

    const std::wstring strGone = Url("/news/station");
    m_server.Stop();
    CHttpRequest gone(strGone);
    EXPECT_FALSE(gone.Send(L"GET"));
    EXPECT_EQ(gone.GetStatusCode(), 0u);
}

TEST_F(HttpTest, ASlowServerRunsIntoTheTimeOut)
{
    const plat::HttpTimeouts quick{.nResolve = 100, .nConnect = 300, .nSend = 100, .nReceive = 100};
    plat::SetDefaultHttpTimeouts(quick);
    m_server.SetFault(CInfoServer::Fault::Slow, 5000);
    CHttpRequest request(Url("/baseinfo/content?Market=SH&StockNo=600000&Cat=gsgk"));
    EXPECT_FALSE(request.SendCompressed(L"POST"));
    EXPECT_TRUE(request.GetBody().empty());
    // Given up once: a time-out is not tried again.
    EXPECT_EQ(m_server.RequestCount(), 1);
}

// Milliseconds since start.
long long MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(HttpTest, ANeverAnsweringServerEndsWithinTheTimeOuts)
{
    const plat::HttpTimeouts timeouts{.nResolve = 1000, .nConnect = 1000, .nSend = 1000, .nReceive = 400};
    plat::SetDefaultHttpTimeouts(timeouts);
    testsupport::CTestWebServer web;
    web.Hang("/hang");       // takes the request and says nothing
    web.Trickle("/trickle"); // answers a byte at a time, never to the end
    ASSERT_TRUE(web.Start());
    for (const char* path : {"/hang", "/trickle"}) {
        const int nBefore = web.RequestCount();
        const auto start = std::chrono::steady_clock::now();
        CHttpRequest request(Wide(web.BaseUrl() + path));
        EXPECT_FALSE(request.Send(L"GET")) << path;
        const long long nMs = MsSince(start);
        // The connection is made at once, so the answer's time-out alone holds the caller; a
        // second more is allowed for a loaded machine, far less than the other time-outs together.
        EXPECT_GE(nMs, timeouts.nReceive - 50) << path;
        EXPECT_LT(nMs, timeouts.nReceive + 1000) << path;
        EXPECT_EQ(web.RequestCount() - nBefore, 1) << path;
    }
}

TEST_F(HttpTest, AnswersRefusedForTheirContentAreNotTriedAgain)
{
    testsupport::CTestWebServer web;
    web.Large("/big", plat::kMaxHttpBody + 1024);
    web.Redirect("/loop", "/loop");
    ASSERT_TRUE(web.Start());
    const struct {
        const char* path;
        int nRequests; // one exchange, with each redirect it followed
    } cases[] = {
        {"/big", 1},
        {"/loop", 6},
    };
    for (const auto& c : cases) {
        const int nBefore = web.RequestCount();
        CHttpRequest request(Wide(web.BaseUrl() + c.path));
        EXPECT_FALSE(request.Send(L"GET")) << c.path;
        EXPECT_TRUE(request.GetBody().empty()) << c.path;
        EXPECT_EQ(web.RequestCount() - nBefore, c.nRequests) << c.path;
    }
}

TEST_F(HttpTest, AnHttpsAddressIsNotLedToPlainHttp)
{
    testsupport::CTestWebServer tls(true);
    ASSERT_TRUE(tls.Start());
    tls.Answer("/page", testsupport::WebReply("<p>secure</p>"));
    tls.Redirect("/up", tls.BaseUrl() + "/page");
    tls.Redirect("/down", m_server.BaseUrl() + "/news/station");
    plat::SetHttpTrustedCertificates(tls.CertificatePem());

    // The server's certificate is trusted, and a redirect within https is followed.
    for (const char* path : {"/page", "/up"}) {
        CHttpRequest request(Wide(tls.BaseUrl() + path));
        ASSERT_TRUE(request.Send(L"GET")) << path;
        EXPECT_EQ(request.GetBody(), L"<p>secure</p>") << path;
    }
    CHttpRequest down(Wide(tls.BaseUrl() + "/down"));
    EXPECT_FALSE(down.Send(L"GET"));
    EXPECT_TRUE(down.GetBody().empty());
    EXPECT_EQ(m_server.RequestCount(), 0) << "the plain address was not asked";
}

TEST_F(HttpTest, ACancelledRequestEndsAtOnce)
{
    testsupport::CTestWebServer web;
    web.Trickle("/slow");
    ASSERT_TRUE(web.Start());
    CHttpRequest request(Wide(web.BaseUrl() + "/slow"));
    std::chrono::steady_clock::time_point ended;
    std::thread worker([&] {
        EXPECT_FALSE(request.Send(L"GET"));
        ended = std::chrono::steady_clock::now();
    });
    while (web.HeldCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto cancelled = std::chrono::steady_clock::now();
    request.Cancel();
    worker.join();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - cancelled).count(), 200);
    // The connection went with it, and nothing was tried again.
    const auto start = std::chrono::steady_clock::now();
    while (web.ClientsGone() == 0 && MsSince(start) < 2000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(web.ClientsGone(), 1);
    EXPECT_EQ(web.RequestCount(), 1);

    // A request cancelled before it is sent does not go.
    CHttpRequest early(Wide(web.BaseUrl() + "/slow"));
    early.Cancel();
    EXPECT_FALSE(early.Send(L"GET"));
    EXPECT_EQ(web.RequestCount(), 1);
}

TEST(HttpDecode, CharsetChoosesTheDecoding)
{
    EXPECT_EQ(FindHttpCharset(L"HTTP/1.1 200 OK\r\nContent-Type: text/html; Charset=UTF-8\r\n\r\n"), L"utf-8");
    EXPECT_EQ(FindHttpCharset(L"HTTP/1.1 200 OK\r\nContent-Type: text/xml;charset=gbk;q=1\r\n\r\n"), L"gbk");
    EXPECT_EQ(FindHttpCharset(L"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n"), L"");

    struct Case {
        std::string bytes;
        const wchar_t* charset;
        bool bOk;
        std::wstring text;
    } cases[] = {
        {"\xE8\xB5\x84\xE8\xAE\xAF", L"utf-8", true, L"资讯"},
        {"\xD7\xCA\xD1\xB6", L"gbk", true, L"资讯"},
        {"\xD7\xCA\xD1\xB6", L"", true, L"资讯"},
        {"ok \xC0\xAF", L"utf-8", false, L""},         // an overlong form
        {"\xED\xA0\x80", L"utf-8", false, L""},        // a surrogate
        {"\xE8\xB5", L"utf-8", false, L""},            // cut short
        {"", L"utf-8", true, L""},
    };
    for (const Case& c : cases) {
        std::wstring text = L"stale";
        EXPECT_EQ(DecodeHttpBody(c.bytes, c.charset, false, &text), c.bOk) << c.bytes;
        EXPECT_EQ(text, c.text) << c.bytes;
    }
}

} // namespace
