// The WinHTTP calls the library makes, synchronous, over libcurl.
//
// A request is made in full by WinHttpSendRequest: the answer's headers and body are kept with
// the request handle and read back with WinHttpQueryHeaders, WinHttpQueryDataAvailable and
// WinHttpReadData. Certificates and host names are always checked for HTTPS; redirects are
// followed (at most 5), from http to http or https and from https to https only, never down to
// plain http. Every exchange ends within its time-outs, which WinHttpSetTimeouts changes per
// handle and plat::SetDefaultHttpTimeouts for the whole process: connecting (name included)
// within the resolve and connect time-outs, and from the connection on the whole answer within
// the receive time-out (and the send time-out when the request carries a body). A body larger
// than plat::kMaxHttpBody fails the request. Failures set the thread's last error.
//
// Another thread may close a handle while a request opened under it is under way: the transfer
// is cancelled at once, and the blocked call fails with ERROR_WINHTTP_OPERATION_CANCELLED.
//
// Addresses are read by the same parser that fetches them (libcurl's); one that readers of
// addresses disagree on is refused (see plat::ParseHttpUrl).
#pragma once

#include "platform/base/lasterror.h"
#include "platform/base/wintypes.h"

#include <cstddef>
#include <mutex>
#include <string>

using HINTERNET = void*;
using INTERNET_PORT = WORD;
using INTERNET_SCHEME = int;

#define INTERNET_SCHEME_HTTP 1
#define INTERNET_SCHEME_HTTPS 2
#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443
#define INTERNET_DEFAULT_PORT 0

#define WINHTTP_ACCESS_TYPE_DEFAULT_PROXY 0
#define WINHTTP_ACCESS_TYPE_NO_PROXY 1
#define WINHTTP_NO_PROXY_NAME nullptr
#define WINHTTP_NO_PROXY_BYPASS nullptr
#define WINHTTP_NO_REFERER nullptr
#define WINHTTP_DEFAULT_ACCEPT_TYPES nullptr
#define WINHTTP_NO_ADDITIONAL_HEADERS nullptr
#define WINHTTP_NO_REQUEST_DATA nullptr
#define WINHTTP_HEADER_NAME_BY_INDEX nullptr
#define WINHTTP_NO_HEADER_INDEX nullptr
#define WINHTTP_FLAG_SECURE 0x00800000

#define WINHTTP_OPTION_URL 34

#define WINHTTP_QUERY_STATUS_CODE 19
#define WINHTTP_QUERY_RAW_HEADERS_CRLF 22
#define WINHTTP_QUERY_FLAG_NUMBER 0x20000000

#define ERROR_WINHTTP_TIMEOUT 12002
#define ERROR_WINHTTP_INTERNAL_ERROR 12004
#define ERROR_WINHTTP_INVALID_URL 12005
#define ERROR_WINHTTP_UNRECOGNIZED_SCHEME 12006
#define ERROR_WINHTTP_NAME_NOT_RESOLVED 12007
#define ERROR_WINHTTP_INVALID_OPTION 12009
#define ERROR_WINHTTP_OPERATION_CANCELLED 12017
#define ERROR_WINHTTP_INCORRECT_HANDLE_TYPE 12018
#define ERROR_WINHTTP_CANNOT_CONNECT 12029
#define ERROR_WINHTTP_CONNECTION_ERROR 12030
#define ERROR_WINHTTP_HEADER_NOT_FOUND 12150
#define ERROR_WINHTTP_INVALID_SERVER_RESPONSE 12152
#define ERROR_WINHTTP_REDIRECT_FAILED 12156
#define ERROR_WINHTTP_INCORRECT_HANDLE_STATE 12019
#define ERROR_WINHTTP_SECURE_FAILURE 12175
#define ERROR_WINHTTP_RESPONSE_TOO_LARGE 12187

struct URL_COMPONENTS {
    DWORD dwStructSize;
    LPWSTR lpszScheme;
    DWORD dwSchemeLength;
    INTERNET_SCHEME nScheme;
    LPWSTR lpszHostName;
    DWORD dwHostNameLength;
    INTERNET_PORT nPort;
    LPWSTR lpszUserName;
    DWORD dwUserNameLength;
    LPWSTR lpszPassword;
    DWORD dwPasswordLength;
    LPWSTR lpszUrlPath;
    DWORD dwUrlPathLength;
    LPWSTR lpszExtraInfo;
    DWORD dwExtraInfoLength;
};
using LPURL_COMPONENTS = URL_COMPONENTS*;

HINTERNET WinHttpOpen(LPCWSTR pszAgent, DWORD dwAccessType, LPCWSTR pszProxy, LPCWSTR pszProxyBypass, DWORD dwFlags);
// Splits an http or https address as plat::ParseHttpUrl reads it. A component with a buffer
// (pointer and length in characters, terminator included) is copied there and its length becomes
// the copied length; too small a buffer fails with ERROR_INSUFFICIENT_BUFFER. Without an
// extra-info buffer the query stays in the path. A missing port is the scheme's default.
BOOL WinHttpCrackUrl(LPCWSTR pwszUrl, DWORD dwUrlLength, DWORD dwFlags, LPURL_COMPONENTS lpUrlComponents);
HINTERNET WinHttpConnect(HINTERNET hSession, LPCWSTR pswzServerName, INTERNET_PORT nServerPort, DWORD dwReserved);
HINTERNET WinHttpOpenRequest(HINTERNET hConnect, LPCWSTR pwszVerb, LPCWSTR pwszObjectName, LPCWSTR pwszVersion,
                             LPCWSTR pwszReferrer, LPCWSTR* ppwszAcceptTypes, DWORD dwFlags);
// Milliseconds; 0 leaves that step unbounded. A session passes its time-outs to the requests
// opened under it afterwards.
BOOL WinHttpSetTimeouts(HINTERNET hInternet, int nResolveTimeout, int nConnectTimeout, int nSendTimeout,
                        int nReceiveTimeout);
BOOL WinHttpSendRequest(HINTERNET hRequest, LPCWSTR lpszHeaders, DWORD dwHeadersLength, LPVOID lpOptional,
                        DWORD dwOptionalLength, DWORD dwTotalLength, DWORD_PTR dwContext);
BOOL WinHttpReceiveResponse(HINTERNET hRequest, LPVOID lpReserved);
// WINHTTP_QUERY_RAW_HEADERS_CRLF: the answer's header lines as text, *lpdwBufferLength in bytes;
// a NULL or small buffer fails with ERROR_INSUFFICIENT_BUFFER and the size needed.
// WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER: the status as a DWORD.
BOOL WinHttpQueryHeaders(HINTERNET hRequest, DWORD dwInfoLevel, LPCWSTR pwszName, LPVOID lpBuffer,
                         LPDWORD lpdwBufferLength, LPDWORD lpdwIndex);
// WINHTTP_OPTION_URL of a request: the address of its answer, where the redirects led (before
// the request is sent, the address it asks for), as wide text; *lpdwBufferLength in bytes.
BOOL WinHttpQueryOption(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufferLength);
BOOL WinHttpQueryDataAvailable(HINTERNET hRequest, LPDWORD lpdwNumberOfBytesAvailable);
BOOL WinHttpReadData(HINTERNET hRequest, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead, LPDWORD lpdwNumberOfBytesRead);
// Also cancels a request under way on the handle or on one opened under it.
BOOL WinHttpCloseHandle(HINTERNET hInternet);

namespace plat {

// An http or https address as the HTTP client reads and fetches it.
struct HttpUrl {
    INTERNET_SCHEME nScheme = 0;
    std::wstring strScheme; // as written
    std::wstring strHost;   // lower case; an IPv6 address in brackets
    INTERNET_PORT nPort = 0;
    std::wstring strUser;
    std::wstring strPassword;
    std::wstring strPath;  // from the "/" on; empty when nothing follows the host
    std::wstring strQuery; // from the "?" on, or empty
};

// Reads an address with libcurl's URL parser. False for any other scheme than http and https,
// for what that parser refuses, and for an address that another common reading takes to another
// host or port: the one browsers make, which ends the host at a backslash as at a slash and
// decodes no part of it (so "http://listed\@other/" is refused, and so are hosts written with
// percent escapes or numbers in other forms).
bool ParseHttpUrl(const std::wstring& url, HttpUrl* pUrl);
// "scheme://host:port" of an address, lower case, the port always given; empty when
// ParseHttpUrl refuses the address.
std::wstring HttpOrigin(const std::wstring& url);

// Lets another thread cancel a worker's requests: the worker attaches the session it opens its
// requests under, and Cancel closes that session from any thread, which ends a transfer under way
// at once (and every later call on the session's handles fails).
class HttpCanceller {
public:
    HttpCanceller() = default;
    HttpCanceller(const HttpCanceller&) = delete;
    HttpCanceller& operator=(const HttpCanceller&) = delete;

    // Records the session; false when Cancel came first.
    bool Attach(HINTERNET hSession);
    // Before the worker closes the session itself.
    void Detach();
    void Cancel();
    bool IsCancelled() const;

private:
    mutable std::mutex m_lock;
    HINTERNET m_hSession = nullptr;
    bool m_bCancelled = false;
};

// A session attached to a canceller for as long as the scope lives; made right after the
// session, so that it ends before the session is closed.
class HttpCancelScope {
public:
    HttpCancelScope(HttpCanceller& canceller, HINTERNET hSession)
        : m_canceller(canceller), m_bAttached(hSession && canceller.Attach(hSession))
    {
    }
    ~HttpCancelScope()
    {
        if (m_bAttached)
            m_canceller.Detach();
    }
    HttpCancelScope(const HttpCancelScope&) = delete;
    HttpCancelScope& operator=(const HttpCancelScope&) = delete;
    // False when there is no session or the canceller was cancelled first.
    bool Attached() const { return m_bAttached; }

private:
    HttpCanceller& m_canceller;
    const bool m_bAttached;
};

// The time-outs a new session starts with, in milliseconds (connect 3000, send 3000, receive
// 5000 unless changed); they bound every request the library makes.
struct HttpTimeouts {
    int nResolve = 3000;
    int nConnect = 3000;
    int nSend = 3000;
    int nReceive = 5000;
};
void SetDefaultHttpTimeouts(const HttpTimeouts& timeouts);
HttpTimeouts GetDefaultHttpTimeouts();

// Certificates (PEM text) that https requests trust as roots besides the system's, for servers
// with a certificate of their own authority; empty for none.
void SetHttpTrustedCertificates(const std::string& pem);

// The largest answer body a request accepts, in bytes.
inline constexpr std::size_t kMaxHttpBody = 8u << 20;

} // namespace plat
