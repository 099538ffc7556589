// CHttpRequest: a blocking, one-shot HTTP exchange with an information server. Built from the
// address, sent once with "GET" or "POST", then read. Send takes a plain text answer, and
// SendCompressed one whose body is bzip2-compressed text.
//
// Each send ends within the platform's short HTTP time-outs. An answer counts only when it is
// whole and readable: a status outside 200-299, a body that does not decompress or decompresses
// to more than kMaxDecompressed bytes, and a body declared UTF-8 that is not, all answer false
// with an empty body. A send is tried again, at once and up to three times in all, only when the
// server could not be reached or dropped the connection without an answer, and only while the
// attempts so far took less than the connect time-out; a time-out, or an answer refused for what
// it is (too large, too many redirects, a redirect from https to http, a refused certificate),
// ends it.
//
// Another thread may Cancel a send under way: it then ends at once and answers false.
#pragma once

#include "platform/http/winhttp.h"

#include <cstdint>
#include <string>
#include <string_view>

class CHttpRequest {
public:
    // The largest text a compressed answer may hold, in bytes.
    static constexpr std::uint32_t kMaxDecompressed = 0x28000;

    explicit CHttpRequest(std::wstring url) : m_strUrl(std::move(url)) {}

    // The verb is compared without regard to case; any other than GET and POST answers false
    // without contacting the server. True when an answer was received and decoded.
    bool Send(const std::wstring& verb);
    bool SendCompressed(const std::wstring& verb);

    // From any thread: ends the send under way, and any later one, at once.
    void Cancel() { m_canceller.Cancel(); }

    std::wstring GetHeaders() const { return m_strHeaders; }
    std::wstring GetBody() const { return m_strBody; }
    // The status of the last answer; 0 when none came.
    unsigned GetStatusCode() const { return m_nStatus; }
    // The host name of the last send's address.
    const std::wstring& GetHost() const { return m_strHost; }
    // The character set the last answer's headers named, lower case.
    const std::wstring& GetCharset() const { return m_strCharset; }

private:
    bool SendRequest(const std::wstring& verb, bool bCompressed);

    std::wstring m_strUrl;
    std::wstring m_strHeaders;
    std::wstring m_strBody;
    std::wstring m_strCharset;
    std::wstring m_strHost;
    unsigned m_nStatus = 0;
    plat::HttpCanceller m_canceller;
};

// The charset named in raw response headers ("charset=" up to a blank, ";" or line end), lower
// case; empty when none is named.
std::wstring FindHttpCharset(const std::wstring& headers);

// Decodes an answer body: bzip2-decompressed first when bCompressed (at most
// CHttpRequest::kMaxDecompressed bytes), then UTF-8 when the charset contains "utf-8", else the
// ANSI code page. False, *pText empty, for data that does not decompress, is too large, or is
// declared UTF-8 and is not.
bool DecodeHttpBody(std::string_view bytes, const std::wstring& charset, bool bCompressed, std::wstring* pText);
