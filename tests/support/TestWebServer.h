// A web server of the tests' own (cpp-httplib) on a free port of 127.0.0.1, plain or over TLS with
// a certificate made for the run, whose pages a test sets: fixed answers, redirects, answers that
// never come, answers that trickle, and large ones. The HTTP client and the browser are tried
// against it where the host's information server has no such page.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace testsupport {

struct webreply_t {
    int nStatus = 200;
    std::string strBody;
    std::string strType = "text/html; charset=utf-8";
    std::string strLocation; // a redirect's target
};

// An answer of status 200 with the body.
inline webreply_t WebReply(std::string body, std::string type = "text/html; charset=utf-8")
{
    webreply_t reply;
    reply.strBody = std::move(body);
    reply.strType = std::move(type);
    return reply;
}

class CTestWebServer {
public:
    // With bTls the server speaks https with a self-signed certificate for 127.0.0.1, which the
    // HTTP client trusts once given CertificatePem (plat::SetHttpTrustedCertificates).
    explicit CTestWebServer(bool bTls = false);
    ~CTestWebServer();
    CTestWebServer(const CTestWebServer&) = delete;
    CTestWebServer& operator=(const CTestWebServer&) = delete;

    // Listens on a free port on a thread of its own, once; false when no server could be started.
    // Pages may be set before or after.
    bool Start();
    // Lets every held answer go and stops listening.
    void Stop();
    int Port() const { return m_nPort; }
    // "http://127.0.0.1:PORT" or "https://..."
    std::string BaseUrl() const;
    const std::string& CertificatePem() const { return m_strCertPem; }

    // GET and POST of the path answer what fn makes of the query's parameters.
    using Handler = std::function<webreply_t(const std::map<std::string, std::string>& params)>;
    void Answer(const std::string& path, Handler fn);
    void Answer(const std::string& path, const webreply_t& reply);
    // A redirect (302) to url.
    void Redirect(const std::string& path, const std::string& url);
    // nBytes of text.
    void Large(const std::string& path, std::size_t nBytes);
    // The request is taken and never answered, until Release or Stop.
    void Hang(const std::string& path);
    // The headers go at once; then a byte every 20 ms and no end, until Release, Stop or the
    // client goes.
    void Trickle(const std::string& path);
    // Ends every held or trickling answer.
    void Release();

    // Requests received so far.
    int RequestCount() const { return m_nRequests; }
    // Trickling answers that found their client gone (the connection closed under them).
    int ClientsGone() const { return m_nClientsGone; }
    // Answers that are held or trickling now.
    int HeldCount() const { return m_nHeld; }

private:
    using Route = std::function<void(const httplib::Request&, httplib::Response&)>;
    void SetRoute(const std::string& path, Route route);
    // Waits up to nMs while nothing released the held answers; true when released.
    bool WaitReleased(int nMs);

    bool m_bTls;
    std::string m_strCertPem;
    std::unique_ptr<httplib::Server> m_pServer;
    std::thread m_thread;
    int m_nPort = 0;
    std::mutex m_lock; // guards the routes and the release
    std::map<std::string, Route> m_routes;
    std::condition_variable m_released;
    bool m_bRelease = false;
    std::atomic<int> m_nRequests{0};
    std::atomic<int> m_nHeld{0};
    std::atomic<int> m_nClientsGone{0};
};

} // namespace testsupport
