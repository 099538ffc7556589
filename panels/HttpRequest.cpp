/*
 * Fetches one address over WinHTTP and turns the answer into wide text. Send and SendCompressed
 * both run SendRequest, which opens session, connection and request, tries again after some
 * connection failures, takes the charset from the headers and collects the body. DecodeHttpBody
 * then unpacks the bytes if asked and converts them by that charset. The call blocks until it is
 * done; the canceller, attached to the session handle, is how another thread cuts it short.
 */
#include "panels/HttpRequest.h"

#include "panels/Compress.h"
#include "platform/base/debug.h"
#include "platform/base/textcodec.h"
#include "platform/http/winhttp.h"

#include <chrono>
#include <cwctype>
#include <memory>
#include <vector>

namespace {

constexpr int kAttempts = 3;
constexpr DWORD kHostChars = 260;
constexpr DWORD kPathChars = 1300;

std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return s;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// beyond U+10FFFF.
bool IsStrictUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // Two-byte forms start at 0xC2, as 0xC0 and 0xC1 could only begin overlong ones; so
            // the check after the loop needs no case for n == 1.
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size())
                return false;
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E4 B8 AD gives 0x4, then 0x138, then 0x4E2D.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Too small a value for its length is an overlong form: E0 80 80 would decode to 0.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// Closes each WinHTTP handle on every way out; locals are destroyed in reverse order, so the
// request goes before its connection and the connection before the session.
struct InternetCloser {
    void operator()(void* h) const { WinHttpCloseHandle(h); }
};
using InternetHandle = std::unique_ptr<void, InternetCloser>;

// Failures after which the same request may bring an answer: the server was not reached, or it
// dropped the connection before answering.
bool IsWorthAnotherAttempt(DWORD dwError)
{
    return dwError == ERROR_WINHTTP_CANNOT_CONNECT || dwError == ERROR_WINHTTP_CONNECTION_ERROR;
}

} // namespace

std::wstring FindHttpCharset(const std::wstring& headers)
{
    // The search and the result are both in lower case, which DecodeHttpBody relies on when it
    // looks for "utf-8".
    const std::wstring lower = Lower(headers);
    const std::size_t nAt = lower.find(L"charset=");
    if (nAt == std::wstring::npos)
        return std::wstring();
    // Skips the 8 characters of "charset=". From "text/html; charset=\"UTF-8\"\r\n" the value runs
    // up to the line end, loses its quotes and comes back as utf-8.
    const std::size_t nStart = nAt + 8;
    const std::size_t nEnd = lower.find_first_of(L" ;\r\n", nStart);
    std::wstring value = lower.substr(nStart, nEnd == std::wstring::npos ? std::wstring::npos : nEnd - nStart);
    if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"')
        value = value.substr(1, value.size() - 2);
    return value;
}

bool DecodeHttpBody(std::string_view bytes, const std::wstring& charset, bool bCompressed, std::wstring* pText)
{
    pText->clear();
    std::string text;
    if (bCompressed) {
        // The decompressor takes a 32-bit length, so a longer input is refused rather than cut by
        // the cast below.
        if (bytes.size() > UINT32_MAX)
            return false;
        // The whole limit is allocated up front, since the unpacked size is not known; an answer
        // that unpacks to more fails.
        std::vector<std::uint8_t> out(CHttpRequest::kMaxDecompressed);
        std::uint32_t nLen = CHttpRequest::kMaxDecompressed;
        if (!bzip2::Shared().Decompress(out.data(), &nLen, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                        static_cast<std::uint32_t>(bytes.size())))
            return false;
        text.assign(reinterpret_cast<const char*>(out.data()), nLen);
    } else {
        text.assign(bytes);
    }
    // Any other charset, and none at all, is read as GBK. Only UTF-8 is checked for being well
    // formed.
    if (charset.find(L"utf-8") != std::wstring::npos) {
        if (!IsStrictUtf8(text))
            return false;
        *pText = plat::Utf8ToWide(text);
    } else {
        *pText = plat::GbkToWide(text);
    }
    return true;
}

bool CHttpRequest::Send(const std::wstring& verb) { return SendRequest(verb, false); }

bool CHttpRequest::SendCompressed(const std::wstring& verb) { return SendRequest(verb, true); }

bool CHttpRequest::SendRequest(const std::wstring& verb, bool bCompressed)
{
    const std::wstring upper = [&] {
        std::wstring s = verb;
        for (wchar_t& c : s)
            c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        return s;
    }();
    if (upper != L"GET" && upper != L"POST")
        return false;
    // The charset is not cleared with these: what m_strCharset held stays in force when the
    // answer's headers name none.
    m_strBody.clear();
    m_nStatus = 0;

    InternetHandle hSession(WinHttpOpen(bCompressed ? L"WinHttpClient2" : L"WinHttpClient",
                                        WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                        WINHTTP_NO_PROXY_BYPASS, 0));
    // Declared after hSession, so it is destroyed first and the canceller is detached while the
    // session handle is still open. An unattached scope means the request must not start.
    const plat::HttpCancelScope cancelScope(m_canceller, hSession.get());
    if (!cancelScope.Attached())
        return false;
    wchar_t szHost[kHostChars] = {};
    wchar_t szPath[kPathChars] = {};
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    // The host and path are copied into these buffers; an address with a longer part fails to
    // split instead of being cut.
    parts.lpszHostName = szHost;
    parts.dwHostNameLength = kHostChars;
    parts.lpszUrlPath = szPath;
    parts.dwUrlPathLength = kPathChars;
    if (!WinHttpCrackUrl(m_strUrl.c_str(), 0, 0, &parts)) {
        TRACE(L"http: the address %s cannot be split\n", m_strUrl.c_str());
        return false;
    }
    m_strHost = szHost;
    InternetHandle hConnect(WinHttpConnect(hSession.get(), szHost, parts.nPort, 0));
    if (!hConnect)
        return false;
    InternetHandle hRequest(WinHttpOpenRequest(hConnect.get(), upper.c_str(), szPath, nullptr, WINHTTP_NO_REFERER,
                                               WINHTTP_DEFAULT_ACCEPT_TYPES,
                                               parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    if (!hRequest)
        return false;

    // Taken once, before the loop: the time allowed for further attempts runs from the first one
    // and is not renewed by each.
    const auto start = std::chrono::steady_clock::now();
    const auto quick = std::chrono::milliseconds(plat::GetDefaultHttpTimeouts().nConnect);
    for (int nAttempt = 0; nAttempt < kAttempts; ++nAttempt) {
        if (!WinHttpSendRequest(hRequest.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
            !WinHttpReceiveResponse(hRequest.get(), nullptr)) {
            const DWORD dwError = GetLastError();
            TRACE(L"http: %s brought no answer (error %lu)\n", m_strUrl.c_str(), static_cast<unsigned long>(dwError));
            // A time-out is not tried again, as each attempt would hold the caller as long again;
            // nor is an answer refused for what it is, which would come the same; nor a failure
            // that came late, so that the attempts stay within the time-outs of about one.
            if (!IsWorthAnotherAttempt(dwError) || m_canceller.IsCancelled() ||
                std::chrono::steady_clock::now() - start >= quick)
                return false;
            continue;
        }
        DWORD dwStatus = 0;
        DWORD dwLen = sizeof dwStatus;
        WinHttpQueryHeaders(hRequest.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &dwStatus, &dwLen, WINHTTP_NO_HEADER_INDEX);
        // Stored before the body is read, so the caller can still see the status when the request
        // fails later.
        m_nStatus = dwStatus;
        DWORD dwSize = 0;
        // The call without a buffer is meant to fail with ERROR_INSUFFICIENT_BUFFER and to leave
        // the needed size, in bytes, in dwSize.
        if (!WinHttpQueryHeaders(hRequest.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr,
                                 &dwSize, WINHTTP_NO_HEADER_INDEX) &&
            GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            continue;
        // The size is turned from bytes to characters; the extra zero keeps the text terminated
        // for the assignment below.
        std::vector<wchar_t> headers(dwSize / sizeof(wchar_t) + 1, L'\0');
        if (!WinHttpQueryHeaders(hRequest.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                                 headers.data(), &dwSize, WINHTTP_NO_HEADER_INDEX))
            return false;
        m_strHeaders = headers.data();
        if (std::wstring charset = FindHttpCharset(m_strHeaders); !charset.empty())
            m_strCharset = std::move(charset);

        std::string bytes;
        // The body comes in pieces of whatever size is ready; 0 bytes available marks its end.
        for (;;) {
            DWORD dwAvailable = 0;
            if (!WinHttpQueryDataAvailable(hRequest.get(), &dwAvailable) || dwAvailable == 0)
                break;
            std::vector<char> chunk(dwAvailable);
            DWORD dwRead = 0;
            // A failed read ends the answer: what follows would not join what came before.
            if (!WinHttpReadData(hRequest.get(), chunk.data(), dwAvailable, &dwRead))
                return false;
            bytes.append(chunk.data(), dwRead);
        }
        if (m_nStatus < 200 || m_nStatus > 299) {
            TRACE(L"http: %s answered status %u\n", m_strUrl.c_str(), m_nStatus);
            return false;
        }
        // A body that cannot be decoded is not fetched again: only the send and header steps above
        // lead to another attempt.
        if (!DecodeHttpBody(bytes, m_strCharset, bCompressed, &m_strBody)) {
            TRACE(L"http: the answer of %s cannot be decoded\n", m_strUrl.c_str());
            return false;
        }
        return true;
    }
    return false;
}
