/*
 * Answers WinHTTP calls with libcurl, and parses http and https addresses for them. Session,
 * connect and request handles are numbers looked up in one table, each opened under the one before
 * and copying its settings. WinHttpSendRequest does the whole exchange before it returns, keeping
 * headers and body in the request; the later calls only check and copy out what is kept there.
 * Closing a handle from another thread cancels everything opened under it and wakes a transfer
 * that is waiting. g_tableLock guards the table and the process-wide settings, and each handle's
 * wakeLock guards its running transfer.
 */
#include "platform/http/winhttp.h"

#include "platform/base/textcodec.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Kind { Session, Connect, Request };

// One record serves all three kinds, and kind tells which fields mean something. Shared ownership
// lets a call go on using a record whose handle another thread has just closed.
struct Handle {
    Kind kind;
    // Copied from the parent when the handle is opened, so a later change to the parent does not
    // reach handles that already exist.
    plat::HttpTimeouts timeouts;
    std::wstring strAgent;   // session
    std::wstring strHost;    // connect
    INTERNET_PORT nPort = 0; // connect
    // request
    std::wstring strVerb;
    // Starts with a slash; WinHttpOpenRequest adds one where the caller gave none.
    std::wstring strPath;
    bool bSecure = false;
    // Set only after a transfer ended without error, and cleared at the start of each send. The
    // calls that read the answer refuse to work while it is false.
    bool bAnswered = false;
    DWORD dwStatus = 0;
    std::string strHeaders; // raw header lines of the final answer
    std::string strBody;
    // How much of strBody WinHttpReadData has handed out; it never exceeds the size of strBody, so
    // the subtractions that use it cannot wrap.
    std::size_t nRead = 0;
    bool bHeard = false;      // the server has sent something in this exchange
    std::wstring strUrl;      // the address the request asks for
    std::wstring strFinalUrl; // the address of the answer, once the request was sent
    // The parent's handle value, not a pointer: it keeps nothing alive and serves
    // WinHttpCloseHandle to find the children.
    HINTERNET hParent = nullptr;
    // Set when the handle, or one it was opened under, is closed; another thread may do that
    // while the request's transfer runs, which is then woken to end.
    std::atomic<bool> bCancelled{false};
    std::mutex wakeLock;
    CURLM* pMulti = nullptr; // the transfer under way; guarded by wakeLock
};

// Handles resolve through this table, so a closed or made-up handle finds nothing.
std::mutex g_tableLock;
std::map<HINTERNET, std::shared_ptr<Handle>> g_table;
// Stepped by 4 before each use, so the first handle is 0x1004 and the next 0x1008. Values are not
// handed out again after a close, which keeps an old handle from naming a newer record.
std::uintptr_t g_nNextHandle = 0x1000;
plat::HttpTimeouts g_defaultTimeouts;
std::string g_strTrusted; // PEM, guarded by g_tableLock

HINTERNET AddHandle(std::shared_ptr<Handle> p)
{
    std::lock_guard lock(g_tableLock);
    g_nNextHandle += 4;
    auto h = reinterpret_cast<HINTERNET>(g_nNextHandle);
    g_table.emplace(h, std::move(p));
    return h;
}

// Sets the last error itself, with different codes for an unknown handle and for one of the wrong
// kind, so callers just return on null. The returned pointer keeps the record alive after the
// table lock is released.
std::shared_ptr<Handle> FindHandle(HINTERNET h, Kind kind)
{
    std::lock_guard lock(g_tableLock);
    auto it = g_table.find(h);
    if (it == g_table.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (it->second->kind != kind) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);
        return nullptr;
    }
    return it->second;
}

// A request handle whose exchange has brought an answer; NULL with the last error set otherwise.
std::shared_ptr<Handle> AnsweredRequest(HINTERNET h)
{
    auto p = FindHandle(h, Kind::Request);
    if (p && !p->bAnswered) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        return nullptr;
    }
    return p;
}

std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return s;
}

// Follows the length convention of WinHttpCrackUrl: *pdwLength comes in as the buffer's room in
// characters and goes out as the length without the terminator. A null buffer means the part is
// not wanted and yields length 0.
bool CopyComponent(const std::wstring& part, LPWSTR pBuffer, DWORD* pdwLength)
{
    if (!pBuffer) {
        *pdwLength = 0;
        return true;
    }
    // Equality fails too, since the terminator needs a place: "http" needs room for 5 characters,
    // and 4 is refused.
    if (*pdwLength <= part.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return false;
    }
    std::copy(part.begin(), part.end(), pBuffer);
    pBuffer[part.size()] = L'\0';
    *pdwLength = static_cast<DWORD>(part.size());
    return true;
}

// Shared by the address parser and the sender, so whichever first needs curl initialises it, once
// for the process.
std::once_flag g_curlInit;

size_t CollectBody(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* p = static_cast<Handle*>(pUser);
    const size_t n = nSize * nCount;
    // Checked before appending, so strBody never grows past the limit. This catches answers that
    // did not announce their length, which CURLOPT_MAXFILESIZE_LARGE cannot turn away beforehand.
    if (p->strBody.size() + n > plat::kMaxHttpBody)
        return 0; // ends the transfer with a write error
    p->strBody.append(pData, n);
    return n;
}

// curl calls this once for each complete header line, line end included, and the data has no
// terminating zero; hence the length test before the comparison.
size_t CollectHeader(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* p = static_cast<Handle*>(pUser);
    const size_t n = nSize * nCount;
    // Each answer of a redirect chain starts with its status line; only the last one is kept.
    if (n >= 5 && std::memcmp(pData, "HTTP/", 5) == 0)
        p->strHeaders.clear();
    p->strHeaders.append(pData, n);
    // Tells Perform that a connection exists even where curl reports no connect time.
    p->bHeard = true;
    return n;
}

// Write errors count as too large an answer because CollectBody refuses data only for that reason.
// Failures without a case of their own, such as the out-of-memory result of Perform, become a
// connection error.
DWORD ErrorOf(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return ERROR_WINHTTP_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST: return ERROR_WINHTTP_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_WINHTTP_CANNOT_CONNECT;
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_WINHTTP_REDIRECT_FAILED;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE: return ERROR_WINHTTP_SECURE_FAILURE;
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED: return ERROR_WINHTTP_RESPONSE_TOO_LARGE;
    case CURLE_WEIRD_SERVER_REPLY: return ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
    case CURLE_ABORTED_BY_CALLBACK: return ERROR_WINHTTP_OPERATION_CANCELLED;
    default: return ERROR_WINHTTP_CONNECTION_ERROR; // also a connection closed without an answer
    }
}

// Ends the transfer once its handle was cancelled.
int OnProgress(void* pUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Handle*>(pUser)->bCancelled ? 1 : 0;
}

// Runs the transfer of c to its end, its answer whole within nAnswerMs of the connection (0:
// unbounded). A cancel of the handle wakes the wait, and the progress callback ends the
// transfer.
CURLcode Perform(CURL* c, Handle& h, int nAnswerMs)
{
    using Clock = std::chrono::steady_clock;
    // A multi handle is used for a single transfer because curl_multi_poll can be woken from
    // another thread, which a plain curl_easy_perform does not offer.
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    {
        // From here on Cancel can wake the wait. A cancel that came earlier found no pMulti, but
        // it had already set bCancelled, which the loop tests before its first wait.
        std::lock_guard lock(h.wakeLock);
        h.pMulti = multi.get();
    }
    std::optional<Clock::time_point> answerBy;
    CURLcode result = CURLE_OK;
    for (;;) {
        int nRunning = 0;
        if (curl_multi_perform(multi.get(), &nRunning) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        int nQueued = 0;
        // Only one transfer was added, so a finished message can only be about it. This is looked
        // at before the cancel flag and the deadline, so a transfer that has just completed keeps
        // its own result.
        if (const CURLMsg* pMsg = curl_multi_info_read(multi.get(), &nQueued); pMsg && pMsg->msg == CURLMSG_DONE) {
            result = pMsg->data.result;
            break;
        }
        if (h.bCancelled) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        const Clock::time_point now = Clock::now();
        // The clock starts when the connection is first seen to stand, so name lookup and
        // connecting do not use up the answer's time. It is set once: neither arriving data nor a
        // redirect extends it.
        if (!answerBy && nAnswerMs > 0) {
            curl_off_t nConnectUs = 0;
            if (h.bHeard || (curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &nConnectUs) == CURLE_OK && nConnectUs > 0))
                answerBy = now + std::chrono::milliseconds(nAnswerMs);
        }
        // Wakes at least once a second even when nothing happens, so a new connection is noticed
        // and the deadline started.
        int nWaitMs = 1000;
        if (answerBy) {
            if (now >= *answerBy) {
                result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            // Rounded up, so 0.4 ms left waits 1 ms; rounding down would give 0 and spin until the
            // deadline. With 250 ms left the wait is 250, with 5000 left it stays at 1000.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*answerBy - now).count();
            nWaitMs = static_cast<int>(std::min<long long>(nWaitMs, left));
        }
        curl_multi_poll(multi.get(), nullptr, 0, nWaitMs, nullptr);
    }
    {
        // Withdrawn under the lock before the multi handle is destroyed on return. Cancel calls
        // the wakeup with the same lock held, so it cannot touch a handle that is already gone.
        std::lock_guard lock(h.wakeLock);
        h.pMulti = nullptr;
    }
    // The easy handle belongs to the caller and outlives the multi handle, so it has to be
    // detached first.
    curl_multi_remove_handle(multi.get(), c);
    return result;
}

void Cancel(Handle& h)
{
    // The flag goes up before the wakeup, so the woken loop finds it set. In the other order the
    // loop could look too early and go back to waiting.
    h.bCancelled = true;
    std::lock_guard lock(h.wakeLock);
    if (h.pMulti)
        curl_multi_wakeup(h.pMulti);
}

} // namespace

namespace plat {

// Reaches only sessions opened afterwards, as WinHttpOpen copies these values into the new handle.
void SetDefaultHttpTimeouts(const HttpTimeouts& timeouts)
{
    std::lock_guard lock(g_tableLock);
    g_defaultTimeouts = timeouts;
}

HttpTimeouts GetDefaultHttpTimeouts()
{
    std::lock_guard lock(g_tableLock);
    return g_defaultTimeouts;
}

// Each send takes its own copy, so a change applies from the next request on and leaves a running
// one alone.
void SetHttpTrustedCertificates(const std::string& pem)
{
    std::lock_guard lock(g_tableLock);
    g_strTrusted = pem;
}

// Reads the address twice, once with curl and once by the rules of browsers, and accepts it only
// if both find the same host and port. *pUrl is written on success alone, and may be null when
// only the verdict is wanted.
bool ParseHttpUrl(const std::wstring& url, HttpUrl* pUrl)
{
    const std::size_t nColon = url.find(L':');
    if (nColon == std::wstring::npos)
        return false;
    HttpUrl out;
    // Kept in the spelling of the caller; only the comparison and HttpOrigin use the lowered form.
    out.strScheme = url.substr(0, nColon);
    const std::wstring scheme = Lower(out.strScheme);
    if (scheme == L"http")
        out.nScheme = INTERNET_SCHEME_HTTP;
    else if (scheme == L"https")
        out.nScheme = INTERNET_SCHEME_HTTPS;
    else
        return false;
    // Spaces, control characters and DEL are refused anywhere in the address before either reading
    // begins.
    for (wchar_t c : url)
        if (c <= L' ' || c == 0x7F)
            return false;

    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, WideToUtf8(url).c_str(), 0) != CURLUE_OK)
        return false;
    // Fetches one part as curl found it, not percent-decoded since no flag asks for that. A part
    // that is absent comes back as an empty string, and the text curl allocated is freed in either
    // case.
    const auto part = [&parsed](CURLUPart what, unsigned nFlags = 0) {
        char* p = nullptr;
        std::wstring text;
        if (curl_url_get(parsed.get(), what, &p, nFlags) == CURLUE_OK && p)
            text = Utf8ToWide(p);
        curl_free(p);
        return text;
    };
    out.strHost = Lower(part(CURLUPART_HOST));
    // With this flag curl supplies the scheme's port when the address names none, so an empty port
    // here means failure.
    const std::wstring port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    out.strUser = part(CURLUPART_USER);
    out.strPassword = part(CURLUPART_PASSWORD);
    out.strPath = part(CURLUPART_PATH);
    if (const std::wstring query = part(CURLUPART_QUERY); !query.empty())
        out.strQuery = L"?" + query;
    // At most five digits, so the number cannot overflow; the range test below then turns away
    // values such as 70000.
    if (out.strHost.empty() || port.empty() || port.size() > 5)
        return false;
    const unsigned long nPort = std::wcstoul(port.c_str(), nullptr, 10);
    if (nPort == 0 || nPort > 65535)
        return false;
    out.nPort = static_cast<INTERNET_PORT>(nPort);

    // The reading of browsers: slashes and backslashes after the scheme skipped, the host ended
    // by the first of "/\?#", user information up to the last '@', nothing decoded. Its host and
    // port must be the fetcher's.
    std::size_t nStart = nColon + 1;
    while (nStart < url.size() && (url[nStart] == L'/' || url[nStart] == L'\\'))
        ++nStart;
    const std::size_t nEnd = url.find_first_of(L"/\\?#", nStart);
    std::wstring authority = url.substr(nStart, nEnd == std::wstring::npos ? std::wstring::npos : nEnd - nStart);
    if (const std::size_t nAt = authority.rfind(L'@'); nAt != std::wstring::npos)
        authority.erase(0, nAt + 1);
    std::wstring host = authority;
    std::wstring portText;
    // A bracketed IPv6 host has colons of its own, so the port is looked for only behind the
    // closing bracket. The brackets stay part of the host, as they do in curl's reading.
    if (!authority.empty() && authority[0] == L'[') {
        const std::size_t nClose = authority.find(L']');
        if (nClose == std::wstring::npos)
            return false;
        host = authority.substr(0, nClose + 1);
        const std::wstring rest = authority.substr(nClose + 1);
        if (!rest.empty() && rest[0] != L':')
            return false;
        if (!rest.empty())
            portText = rest.substr(1);
    } else if (const std::size_t nPortColon = authority.rfind(L':'); nPortColon != std::wstring::npos) {
        host = authority.substr(0, nPortColon);
        portText = authority.substr(nPortColon + 1);
    }
    // An absent port, or a colon with nothing behind it, stands for the scheme's default, which
    // matches what curl was asked to give.
    unsigned long nOtherPort = out.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    if (!portText.empty()) {
        if (portText.size() > 5 || portText.find_first_not_of(L"0123456789") != std::wstring::npos)
            return false;
        nOtherPort = std::wcstoul(portText.c_str(), nullptr, 10);
    }
    if (Lower(host) != out.strHost || nOtherPort != nPort)
        return false;

    // WinHTTP's path of an address that ends with its host is empty.
    if (nEnd == std::wstring::npos && out.strPath == L"/")
        out.strPath.clear();
    if (pUrl)
        *pUrl = std::move(out);
    return true;
}

// Lets another thread abort the work of a session. False means Cancel came first: the session was
// not recorded, and the caller must not start.
bool HttpCanceller::Attach(HINTERNET hSession)
{
    std::lock_guard lock(m_lock);
    if (m_bCancelled)
        return false;
    m_hSession = hSession;
    return true;
}

// After this a Cancel no longer closes the session. As both take m_lock, it also waits for a
// Cancel that is just closing it.
void HttpCanceller::Detach()
{
    std::lock_guard lock(m_lock);
    m_hSession = nullptr;
}

// The flag stays set, so later Attach calls fail too. Closing the session cancels the requests
// below it, and clearing m_hSession keeps a second Cancel from closing it again.
void HttpCanceller::Cancel()
{
    std::lock_guard lock(m_lock);
    m_bCancelled = true;
    if (m_hSession)
        WinHttpCloseHandle(m_hSession);
    m_hSession = nullptr;
}

bool HttpCanceller::IsCancelled() const
{
    std::lock_guard lock(m_lock);
    return m_bCancelled;
}

std::wstring HttpOrigin(const std::wstring& url)
{
    HttpUrl parts;
    if (!ParseHttpUrl(url, &parts))
        return std::wstring();
    return Lower(parts.strScheme) + L"://" + parts.strHost + L":" + std::to_wstring(parts.nPort);
}

} // namespace plat

HINTERNET WinHttpOpen(LPCWSTR pszAgent, DWORD /*dwAccessType*/, LPCWSTR /*pszProxy*/, LPCWSTR /*pszProxyBypass*/,
                      DWORD /*dwFlags*/)
{
    auto p = std::make_shared<Handle>();
    p->kind = Kind::Session;
    p->timeouts = plat::GetDefaultHttpTimeouts();
    p->strAgent = pszAgent ? pszAgent : L"";
    return AddHandle(std::move(p));
}

BOOL WinHttpCrackUrl(LPCWSTR pwszUrl, DWORD dwUrlLength, DWORD /*dwFlags*/, LPURL_COMPONENTS pParts)
{
    if (!pwszUrl || !pParts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A length of 0 means the text is terminated by a zero; otherwise exactly that many characters
    // are taken.
    const std::wstring url = dwUrlLength ? std::wstring(pwszUrl, dwUrlLength) : std::wstring(pwszUrl);
    plat::HttpUrl parts;
    if (!plat::ParseHttpUrl(url, &parts)) {
        // The parser only says no, so the scheme is looked at again to choose the error. Text
        // without a colon is taken whole as the scheme here.
        const std::wstring scheme = Lower(url.substr(0, url.find(L':')));
        SetLastError(scheme == L"http" || scheme == L"https" ? ERROR_WINHTTP_INVALID_URL : ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
        return FALSE;
    }
    std::wstring path = parts.strPath;
    std::wstring extra;
    // A caller that gives no buffer for the extra part gets the query joined to the path: /a and
    // ?b=1 become /a?b=1.
    if (pParts->lpszExtraInfo)
        extra = parts.strQuery;
    else
        path += parts.strQuery;
    // Stops at the first buffer that is too small, so on failure the earlier parts may already be
    // written while nScheme and nPort are untouched.
    if (!CopyComponent(parts.strScheme, pParts->lpszScheme, &pParts->dwSchemeLength) ||
        !CopyComponent(parts.strHost, pParts->lpszHostName, &pParts->dwHostNameLength) ||
        !CopyComponent(parts.strUser, pParts->lpszUserName, &pParts->dwUserNameLength) ||
        !CopyComponent(parts.strPassword, pParts->lpszPassword, &pParts->dwPasswordLength) ||
        !CopyComponent(path, pParts->lpszUrlPath, &pParts->dwUrlPathLength) ||
        !CopyComponent(extra, pParts->lpszExtraInfo, &pParts->dwExtraInfoLength))
        return FALSE;
    pParts->nScheme = parts.nScheme;
    pParts->nPort = parts.nPort;
    return TRUE;
}

// Opens no connection; it only records host and port for the requests made under it.
HINTERNET WinHttpConnect(HINTERNET hSession, LPCWSTR pswzServerName, INTERNET_PORT nServerPort, DWORD /*dwReserved*/)
{
    const auto pSession = FindHandle(hSession, Kind::Session);
    if (!pSession)
        return nullptr;
    if (!pswzServerName || !*pswzServerName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto p = std::make_shared<Handle>();
    p->kind = Kind::Connect;
    p->timeouts = pSession->timeouts;
    p->strAgent = pSession->strAgent;
    p->strHost = pswzServerName;
    p->nPort = nServerPort;
    p->hParent = hSession;
    return AddHandle(std::move(p));
}

HINTERNET WinHttpOpenRequest(HINTERNET hConnect, LPCWSTR pwszVerb, LPCWSTR pwszObjectName, LPCWSTR /*pwszVersion*/,
                             LPCWSTR /*pwszReferrer*/, LPCWSTR* /*ppwszAcceptTypes*/, DWORD dwFlags)
{
    const auto pConnect = FindHandle(hConnect, Kind::Connect);
    if (!pConnect)
        return nullptr;
    auto p = std::make_shared<Handle>();
    p->kind = Kind::Request;
    p->timeouts = pConnect->timeouts;
    p->strAgent = pConnect->strAgent;
    p->strHost = pConnect->strHost;
    p->nPort = pConnect->nPort;
    p->strVerb = pwszVerb && *pwszVerb ? pwszVerb : L"GET";
    // An empty object name becomes "/" and index becomes /index, so the address put together below
    // always has a slash between port and path.
    p->strPath = pwszObjectName && *pwszObjectName ? pwszObjectName : L"/";
    if (p->strPath[0] != L'/')
        p->strPath.insert(0, 1, L'/');
    p->bSecure = (dwFlags & WINHTTP_FLAG_SECURE) != 0;
    p->strUrl = (p->bSecure ? L"https://" : L"http://") + p->strHost + L":" + std::to_wstring(p->nPort) + p->strPath;
    p->hParent = hConnect;
    return AddHandle(std::move(p));
}

BOOL WinHttpSetTimeouts(HINTERNET hInternet, int nResolveTimeout, int nConnectTimeout, int nSendTimeout,
                        int nReceiveTimeout)
{
    if (nResolveTimeout < -1 || nConnectTimeout < -1 || nSendTimeout < -1 || nReceiveTimeout < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Takes any kind of handle, so it searches the table itself in place of FindHandle, which
    // insists on one kind.
    std::lock_guard lock(g_tableLock);
    auto it = g_table.find(hInternet);
    if (it == g_table.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // -1 means unbounded, as 0 does.
    const auto bound = [](int n) { return n < 0 ? 0 : n; };
    it->second->timeouts = {bound(nResolveTimeout), bound(nConnectTimeout), bound(nSendTimeout), bound(nReceiveTimeout)};
    return TRUE;
}

BOOL WinHttpSendRequest(HINTERNET hRequest, LPCWSTR lpszHeaders, DWORD dwHeadersLength, LPVOID lpOptional,
                        DWORD dwOptionalLength, DWORD /*dwTotalLength*/, DWORD_PTR /*dwContext*/)
{
    const auto p = FindHandle(hRequest, Kind::Request);
    if (!p)
        return FALSE;
    // Whatever an earlier send left is dropped first, so a failed resend cannot be mistaken for
    // the earlier answer.
    p->bAnswered = false;
    p->bHeard = false;
    p->dwStatus = 0;
    p->strHeaders.clear();
    p->strBody.clear();
    p->nRead = 0;
    p->strFinalUrl.clear();
    // The handle may have been closed between the lookup and here; this ends the call before any
    // connection is tried.
    if (p->bCancelled) {
        SetLastError(ERROR_WINHTTP_OPERATION_CANCELLED);
        return FALSE;
    }
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }

    const std::string strUrl = plat::WideToUtf8(p->strUrl);
    const std::string strVerb = plat::WideToUtf8(p->strVerb);
    const std::string strAgent = plat::WideToUtf8(p->strAgent);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, strUrl.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, strAgent.c_str());
    // Keeps curl from using signals for its timeouts, which does not go together with requests on
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // An https request never goes on to plain http.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, p->bSecure ? "https" : "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string strTrusted;
    {
        // Copied so that the lock is not held during the transfer, which could otherwise block
        // every other handle call.
        std::lock_guard lock(g_tableLock);
        strTrusted = g_strTrusted;
    }
    if (!strTrusted.empty()) {
        curl_blob blob{strTrusted.data(), strTrusted.size(), CURL_BLOB_COPY};
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(plat::kMaxHttpBody));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, p.get());
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &CollectHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, p.get());
    // curl calls the progress function only when this is off, and OnProgress is what ends a
    // cancelled transfer from inside curl.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, p.get());

    std::string strBody;
    if (lpOptional && dwOptionalLength)
        strBody.assign(static_cast<const char*>(lpOptional), dwOptionalLength);
    const plat::HttpTimeouts& t = p->timeouts;
    // curl has a single limit for name lookup and connecting together, so the two are added: 5000
    // and 10000 give 15000 ms.
    if (t.nConnect > 0 || t.nResolve > 0)
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.nResolve + t.nConnect));
    // The answer's own bound (see Perform) comes first; this one holds should it not.
    if (t.nConnect > 0 && t.nSend > 0 && t.nReceive > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(t.nResolve + t.nConnect + t.nSend + t.nReceive));
    if (strVerb == "POST") {
        // curl keeps a pointer to the body and does not copy it, so strBody must live until
        // Perform returns. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(strBody.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, strBody.c_str());
    } else if (strVerb != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, strVerb.c_str());
    }
    curl_slist* pHeaders = nullptr;
    if (lpszHeaders) {
        const std::wstring all = dwHeadersLength == static_cast<DWORD>(-1) || dwHeadersLength == 0
                                     ? std::wstring(lpszHeaders)
                                     : std::wstring(lpszHeaders, dwHeadersLength);
        std::size_t nStart = 0;
        while (nStart < all.size()) {
            std::size_t nEnd = all.find(L"\r\n", nStart);
            if (nEnd == std::wstring::npos)
                nEnd = all.size();
            // Empty lines are skipped. For "A: 1\r\nB: 2" the lines run from 0 to 4 and from 6 to
            // 10; nStart then becomes 12, past the end, and the loop stops.
            if (nEnd > nStart)
                pHeaders = curl_slist_append(pHeaders, plat::WideToUtf8(all.substr(nStart, nEnd - nStart)).c_str());
            nStart = nEnd + 2;
        }
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, pHeaders);
    }
    // Sending counts toward the answer's time only when there is a body: with nReceive 30000 and
    // nSend 10000, a request with a body gets 40000 ms and one without gets 30000. An nReceive of
    // 0 leaves it unbounded.
    int nAnswerMs = 0;
    if (t.nReceive > 0)
        nAnswerMs = t.nReceive + (strBody.empty() || t.nSend <= 0 ? 0 : t.nSend);
    const CURLcode code = Perform(c, *p, nAnswerMs);
    // curl only borrows the header list, so it can be freed no earlier than the end of the
    // transfer.
    curl_slist_free_all(pHeaders);
    char* szFinal = nullptr;
    // The string belongs to the curl handle and goes with it, hence the copy. It is taken before
    // the error test, so a failed exchange can record its address as well.
    if (curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &szFinal) == CURLE_OK && szFinal)
        p->strFinalUrl = plat::Utf8ToWide(szFinal);
    if (code != CURLE_OK) {
        // A partial answer is not kept. A cancel takes precedence over the code curl gave, since
        // closing the handle may surface as some other failure.
        p->strHeaders.clear();
        p->strBody.clear();
        SetLastError(p->bCancelled ? ERROR_WINHTTP_OPERATION_CANCELLED : ErrorOf(code));
        return FALSE;
    }
    // Any status counts as an answer: a 404 also returns TRUE, and the caller has to ask for the
    // code.
    long nStatus = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &nStatus);
    p->dwStatus = static_cast<DWORD>(nStatus);
    p->bAnswered = true;
    return TRUE;
}

// The answer is already complete when WinHttpSendRequest returns, so this waits for nothing and
// only confirms that there is one.
BOOL WinHttpReceiveResponse(HINTERNET hRequest, LPVOID /*lpReserved*/)
{
    return AnsweredRequest(hRequest) ? TRUE : FALSE;
}

BOOL WinHttpQueryHeaders(HINTERNET hRequest, DWORD dwInfoLevel, LPCWSTR /*pwszName*/, LPVOID lpBuffer,
                         LPDWORD lpdwBufferLength, LPDWORD /*lpdwIndex*/)
{
    const auto p = FindHandle(hRequest, Kind::Request);
    if (!p)
        return FALSE;
    if (!lpdwBufferLength) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!p->bAnswered) {
        SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        return FALSE;
    }
    // The two parts of the level are compared as one value, so the status code is given only as a
    // number, not as text.
    if (dwInfoLevel == (WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER)) {
        if (!lpBuffer || *lpdwBufferLength < sizeof(DWORD)) {
            *lpdwBufferLength = sizeof(DWORD);
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        std::memcpy(lpBuffer, &p->dwStatus, sizeof(DWORD));
        *lpdwBufferLength = sizeof(DWORD);
        return TRUE;
    }
    if (dwInfoLevel != WINHTTP_QUERY_RAW_HEADERS_CRLF) {
        SetLastError(ERROR_WINHTTP_HEADER_NOT_FOUND);
        return FALSE;
    }
    // Header bytes are Latin-1 on the wire; each byte is one character.
    const std::wstring text(p->strHeaders.begin(), p->strHeaders.end());
    // Counted in bytes with the terminator: 100 header characters need room for 101. On success
    // the length reported leaves the terminator out, on a short buffer it includes it.
    const DWORD dwNeeded = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    if (!lpBuffer || *lpdwBufferLength < dwNeeded) {
        *lpdwBufferLength = dwNeeded;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto* pOut = static_cast<wchar_t*>(lpBuffer);
    // Goes through unsigned char because a plain char may be signed, and a byte such as 0xE9 would
    // then widen to a wrong character.
    for (std::size_t i = 0; i < text.size(); ++i)
        pOut[i] = static_cast<wchar_t>(static_cast<unsigned char>(p->strHeaders[i]));
    pOut[text.size()] = L'\0';
    *lpdwBufferLength = dwNeeded - sizeof(wchar_t);
    return TRUE;
}

BOOL WinHttpQueryDataAvailable(HINTERNET hRequest, LPDWORD lpdwNumberOfBytesAvailable)
{
    const auto p = AnsweredRequest(hRequest);
    if (!p)
        return FALSE;
    // Reported in chunks, as the network would deliver them.
    constexpr std::size_t kChunk = 8192;
    // A body of 20000 bytes, read as reported, shows 8192, 8192, 3616 and then 0, which tells the
    // caller that the body is used up.
    if (lpdwNumberOfBytesAvailable)
        *lpdwNumberOfBytesAvailable = static_cast<DWORD>(std::min(kChunk, p->strBody.size() - p->nRead));
    return TRUE;
}

BOOL WinHttpReadData(HINTERNET hRequest, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead, LPDWORD lpdwNumberOfBytesRead)
{
    const auto p = FindHandle(hRequest, Kind::Request);
    if (!p)
        return FALSE;
    if (!p->bAnswered || (!lpBuffer && dwNumberOfBytesToRead)) {
        SetLastError(p->bAnswered ? ERROR_INVALID_PARAMETER : ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
        return FALSE;
    }
    // Limited to what is left, so reading at the end succeeds with 0 bytes. The position moves on
    // with each call, and only a new send sets it back.
    const std::size_t n = std::min<std::size_t>(dwNumberOfBytesToRead, p->strBody.size() - p->nRead);
    if (n)
        std::memcpy(lpBuffer, p->strBody.data() + p->nRead, n);
    p->nRead += n;
    if (lpdwNumberOfBytesRead)
        *lpdwNumberOfBytesRead = static_cast<DWORD>(n);
    return TRUE;
}

BOOL WinHttpQueryOption(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufferLength)
{
    const auto p = FindHandle(hInternet, Kind::Request);
    if (!p)
        return FALSE;
    if (!lpdwBufferLength) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (dwOption != WINHTTP_OPTION_URL) {
        SetLastError(ERROR_WINHTTP_INVALID_OPTION);
        return FALSE;
    }
    // After redirects this is the address that answered; before any send it is the one the request
    // was opened with.
    const std::wstring& url = p->strFinalUrl.empty() ? p->strUrl : p->strFinalUrl;
    const DWORD dwNeeded = static_cast<DWORD>((url.size() + 1) * sizeof(wchar_t));
    if (!lpBuffer || *lpdwBufferLength < dwNeeded) {
        *lpdwBufferLength = dwNeeded;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(lpBuffer, url.c_str(), dwNeeded);
    *lpdwBufferLength = dwNeeded - sizeof(wchar_t);
    return TRUE;
}

// Works in two steps: under the table lock it removes the handle and gathers the records to
// cancel, then it cancels them with the lock released. The gathered pointers keep the records
// alive in between.
BOOL WinHttpCloseHandle(HINTERNET hInternet)
{
    std::vector<std::shared_ptr<Handle>> cancelled;
    {
        std::lock_guard lock(g_tableLock);
        const auto it = g_table.find(hInternet);
        if (it == g_table.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        cancelled.push_back(it->second);
        g_table.erase(it);
        // What was opened under the handle, and under those, can do no more.
        std::vector<HINTERNET> parents{hInternet};
        while (!parents.empty()) {
            const HINTERNET hParent = parents.back();
            parents.pop_back();
            // Closing a session finds its connects, which are queued as parents in turn and lead
            // to their requests. The children are cancelled but stay in the table, so each still
            // needs a close of its own.
            for (const auto& [h, pHandle] : g_table) {
                if (pHandle->hParent == hParent) {
                    cancelled.push_back(pHandle);
                    parents.push_back(h);
                }
            }
        }
    }
    for (const auto& p : cancelled)
        Cancel(*p);
    return TRUE;
}
