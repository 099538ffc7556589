// The simulated information servers of the host: one HTTP server on a local port that answers
//   /baseinfo/title?Market=SH&StockNo=600000          the basic-information category list (XML, GBK)
//   /baseinfo/content?Market=SH&StockNo=600000&Cat=gsgk   a category's text, bzip2-compressed GBK
//   /news/station[?NewsId=N]                          the news station page (HTML, UTF-8)
//   /news/stock?StockNo=600000&Id=N                   the news of one stock
//   /web/NAME?StockNo=600000                          the stock pages named in StockWebAddr.xml
// It listens on 127.0.0.1 only. Tests start it on a free port and may make its basic-information
// texts arrive late or damaged.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

class CInfoServer {
public:
    // How the category texts answer.
    enum class Fault { None, Slow, CorruptBzip2, Oversized, NotBzip2 };

    CInfoServer();
    ~CInfoServer();
    CInfoServer(const CInfoServer&) = delete;
    CInfoServer& operator=(const CInfoServer&) = delete;

    // Listens on 127.0.0.1:nPort (0: a free port) on a thread of its own; false when the port
    // cannot be had.
    bool Start(int nPort);
    void Stop();
    int Port() const { return m_nPort; }
    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const;

    // Fault::Slow holds each text answer nDelayMs before it goes (and longer answers of the
    // slow kind end early when the server stops).
    void SetFault(Fault fault, int nDelayMs = 0)
    {
        m_fault = fault;
        m_nDelayMs = nDelayMs;
    }
    // Where the category texts come from: the text of a stock's category (market "SH" or "SZ",
    // code, category id). Set before Start. Without one, or when it answers nothing, the server
    // answers its own short text.
    using ContentSource = std::function<std::wstring(const std::string&, const std::string&, const std::string&)>;
    void SetContentSource(ContentSource source) { m_source = std::move(source); }
    // Requests answered so far.
    int RequestCount() const { return m_nRequests; }

private:
    void Route();

    std::unique_ptr<httplib::Server> m_pServer;
    std::thread m_thread;
    int m_nPort = 0;
    std::atomic<Fault> m_fault{Fault::None};
    std::atomic<int> m_nDelayMs{0};
    std::atomic<int> m_nRequests{0};
    std::atomic<bool> m_bStopping{false};
    ContentSource m_source;
};

// Binds the server to 127.0.0.1:nPort (0: a free port) and runs it on *pThread, returning once it
// listens; the port, or 0 when it cannot be had. Stopping the server ends the thread.
int ListenOnLocalPort(httplib::Server& server, int nPort, std::thread* pThread);

// The category list and texts the server gives a stock (also for tests that check them).
struct infocategory_t {
    const char* szId;
    const wchar_t* szTitle;
};
const infocategory_t* InfoCategories(int* pnCount);
// The text of one category of a stock, as the server sends it before compression.
std::wstring InfoCategoryText(const std::string& strMarket, const std::string& strCode, const std::string& strCat);
