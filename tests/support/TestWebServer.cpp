/*
 * Runs an httplib server on its own thread, with one catch-all handler that looks the path up in a
 * route map at each request. Fixed answers, redirects and large bodies all become a webreply_t,
 * which one Answer overload turns into a response. Held and trickling answers instead wait on a
 * condition variable that shares its mutex with the routes. Stop sets the release flag before it
 * stops the listener and joins the thread. The flag is never cleared, so held answers requested
 * after a release end at once.
 */
#include "tests/support/TestWebServer.h"

#include "host/web/InfoServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>

namespace testsupport {
namespace {

struct X509Free {
    void operator()(X509* p) const { X509_free(p); }
};
struct KeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

// A self-signed certificate for 127.0.0.1, valid from a day ago for a day.
bool MakeCertificate(KeyPtr* pKey, X509Ptr* pCert)
{
    KeyPtr key(EVP_EC_gen("P-256"));
    X509Ptr cert(X509_new());
    if (!key || !cert)
        return false;
    // The version field counts from zero: 2 means X.509 v3, the version that allows the extensions
    // added below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -86400);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* pName = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(pName, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which makes the certificate self-issued.
    X509_set_issuer_name(cert.get(), pName);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // The address goes in the subject alternative name because clients match an IP there, and
    // CA:TRUE lets the certificate serve as its own trust anchor.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                     std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
        X509_EXTENSION* pExt = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!pExt)
            return false;
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_add_ext(cert.get(), pExt, -1);
        X509_EXTENSION_free(pExt);
    }
    // Signing comes last because the signature covers every field and extension set above.
    if (!X509_sign(cert.get(), key.get(), EVP_sha256()))
        return false;
    *pKey = std::move(key);
    *pCert = std::move(cert);
    return true;
}

std::string Pem(X509* pCert)
{
    BIO* pBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(pBio, pCert);
    char* pData = nullptr;
    // pData points into the BIO's own buffer, so the text is copied out before BIO_free.
    const long nLen = BIO_get_mem_data(pBio, &pData);
    std::string pem(pData, static_cast<std::size_t>(nLen));
    BIO_free(pBio);
    return pem;
}

} // namespace

CTestWebServer::CTestWebServer(bool bTls) : m_bTls(bTls)
{
    if (m_bTls) {
        KeyPtr key;
        X509Ptr cert;
        // On failure m_pServer stays null, which Start reports as false.
        if (!MakeCertificate(&key, &cert))
            return;
        m_strCertPem = Pem(cert.get());
        // The server takes its own references.
        m_pServer = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
    } else {
        m_pServer = std::make_unique<httplib::Server>();
    }
    // One route takes every path, so that pages may be set while the server runs.
    const auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
        // The route is copied under the lock and called after it is dropped. A held route takes
        // m_lock itself in WaitReleased, so calling it under the lock would deadlock.
        Route route;
        {
            std::lock_guard lock(m_lock);
            const auto it = m_routes.find(req.path);
            if (it != m_routes.end())
                route = it->second;
        }
        // Requests that end in 404 are counted too.
        ++m_nRequests;
        if (route)
            route(req, res);
        else
            res.status = 404;
    };
    m_pServer->Get(".*", dispatch);
    m_pServer->Post(".*", dispatch);
}

CTestWebServer::~CTestWebServer() { Stop(); }

std::string CTestWebServer::BaseUrl() const
{
    return std::string(m_bTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_nPort);
}

bool CTestWebServer::Start()
{
    if (!m_pServer || !m_pServer->is_valid() || m_thread.joinable())
        return false;
    m_nPort = ListenOnLocalPort(*m_pServer, 0, &m_thread);
    return m_nPort != 0;
}

void CTestWebServer::Stop()
{
    if (!m_thread.joinable())
        return;
    // Held handlers must be let go first, since the listening thread waits for its workers to
    // finish and the join would wait with it.
    Release();
    m_pServer->stop();
    m_thread.join();
}

void CTestWebServer::Release()
{
    {
        std::lock_guard lock(m_lock);
        m_bRelease = true;
    }
    m_released.notify_all();
}

bool CTestWebServer::WaitReleased(int nMs)
{
    std::unique_lock lock(m_lock);
    // The predicate is tested before waiting, so a release that came earlier returns true
    // immediately, and a spurious wakeup does not count as one.
    return m_released.wait_for(lock, std::chrono::milliseconds(nMs), [this] { return m_bRelease; });
}

void CTestWebServer::SetRoute(const std::string& path, Route route)
{
    std::lock_guard lock(m_lock);
    m_routes[path] = std::move(route);
}

void CTestWebServer::Answer(const std::string& path, Handler fn)
{
    SetRoute(path, [fn](const httplib::Request& req, httplib::Response& res) {
        std::map<std::string, std::string> params;
        // emplace keeps the first value of a repeated name: a=1&a=2 gives "1".
        for (const auto& [name, value] : req.params)
            params.emplace(name, value);
        const webreply_t reply = fn(params);
        res.status = reply.nStatus;
        if (!reply.strLocation.empty())
            res.set_header("Location", reply.strLocation);
        res.set_content(reply.strBody, reply.strType.c_str());
    });
}

void CTestWebServer::Answer(const std::string& path, const webreply_t& reply)
{
    Answer(path, [reply](const std::map<std::string, std::string>&) { return reply; });
}

void CTestWebServer::Redirect(const std::string& path, const std::string& url)
{
    webreply_t reply;
    reply.nStatus = 302;
    reply.strLocation = url;
    Answer(path, reply);
}

void CTestWebServer::Large(const std::string& path, std::size_t nBytes)
{
    webreply_t reply;
    reply.strBody.assign(nBytes, 'x');
    reply.strType = "text/plain";
    Answer(path, reply);
}

void CTestWebServer::Hang(const std::string& path)
{
    SetRoute(path, [this](const httplib::Request&, httplib::Response& res) {
        ++m_nHeld;
        // The result is ignored: after 60 seconds without a release the request also ends with
        // 503.
        WaitReleased(60000);
        --m_nHeld;
        res.status = 503;
    });
}

void CTestWebServer::Trickle(const std::string& path)
{
    SetRoute(path, [this](const httplib::Request&, httplib::Response& res) {
        // httplib calls the provider after this handler has returned, once the headers are sent.
        res.set_chunked_content_provider("text/html; charset=utf-8", [this](std::size_t, httplib::DataSink& sink) {
            ++m_nHeld;
            bool bGone = false;
            // The wait is both the pace and the exit test: each 20 ms that passes without a
            // release sends one space.
            while (!WaitReleased(20)) {
                if (!sink.write(" ", 1)) {
                    bGone = true;
                    break;
                }
            }
            --m_nHeld;
            if (bGone) {
                ++m_nClientsGone;
                // Returning false aborts the response, while sink.done() below ends the chunked
                // body properly.
                return false;
            }
            sink.done();
            return true;
        });
    });
}

} // namespace testsupport
