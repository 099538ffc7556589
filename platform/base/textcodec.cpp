/*
 * Turns text from one encoding into another through iconv. Each conversion function keeps one
 * converter per thread, views its input as raw bytes, lets the converter loop over them with a
 * fixed buffer and, for wide results, copies the bytes back into a wstring. The converter is reset
 * at the start of a run, so a call owes nothing to the one before it. The two Windows-style
 * functions at the end pick a codec from the code page, convert the whole input, and only then
 * compare the result with the caller's buffer.
 */
#include "platform/base/textcodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace plat {
namespace {

// One iconv descriptor per direction and thread: descriptors carry shift state and are not
// safe to share between threads.
class Converter {
public:
    // iconv_open answers (iconv_t)-1 on failure; that value is kept as the mark of an unusable
    // converter, and run() then leaves its output empty.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    // A copy would hold the same descriptor and close it a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts in to out. On an undecodable input unit, skips `badStep` bytes and appends
    // `replacement` to the output, then goes on.
    void run(std::string_view in, std::string& out, std::size_t badStep, std::string_view replacement)
    {
        out.clear();
        if (!ok())
            return;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buffer[4096];
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            // iconv moves src and dst forward and lowers both counts even when it stops early, so
            // what was converted before the stop is appended before the result is looked at.
            const std::size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, sizeof buffer - dstLeft);
            if (rc != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (a truncated sequence at the end): replace and skip.
            const std::size_t step = std::min(badStep, srcLeft);
            // Each skip shortens the input, so the loop ends even on bad data. The UTF-8 bytes E4
            // BD at the end of the input are a cut-off sequence: E4 is replaced and skipped, then
            // BD alone is, giving two replacements.
            src += step;
            srcLeft -= step;
            out.append(replacement);
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        // With no input left, this call writes out whatever the converter still holds back.
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, sizeof buffer - dstLeft);
    }

private:
    iconv_t m_cd;
};

std::wstring FromWcharBytes(const std::string& bytes)
{
    std::wstring out(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(wchar_t));
    return out;
}

std::string_view AsBytes(std::wstring_view text)
{
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)};
}

// The length is given because the literal holds zero bytes, at which a plain string_view of it
// would end.
const std::string_view kWideReplacement{"\xFD\xFF\x00\x00", 4}; // U+FFFD as WCHAR_T (LE, 4 bytes)

} // namespace

std::wstring GbkToWide(std::string_view bytes)
{
    thread_local Converter cv("WCHAR_T", "GBK");
    std::string out;
    cv.run(bytes, out, 1, kWideReplacement);
    return FromWcharBytes(out);
}

std::string WideToGbk(std::wstring_view text)
{
    thread_local Converter cv("GBK", "WCHAR_T");
    std::string out;
    // A bad character is skipped as a whole wchar_t, so the next read starts on a character
    // boundary.
    cv.run(AsBytes(text), out, sizeof(wchar_t), "?");
    return out;
}

std::wstring Utf8ToWide(std::string_view bytes)
{
    thread_local Converter cv("WCHAR_T", "UTF-8");
    std::string out;
    cv.run(bytes, out, 1, kWideReplacement);
    return FromWcharBytes(out);
}

std::string WideToUtf8(std::wstring_view text)
{
    thread_local Converter cv("UTF-8", "WCHAR_T");
    std::string out;
    cv.run(AsBytes(text), out, sizeof(wchar_t), "?");
    return out;
}

std::wstring Utf16LeToWide(std::string_view bytes)
{
    thread_local Converter cv("WCHAR_T", "UTF-16LE");
    std::string out;
    // Clearing the lowest bit rounds the length down to even, 5 bytes to 4, and a skip of 2 stays
    // on code unit boundaries.
    cv.run(bytes.substr(0, bytes.size() & ~std::size_t{1}), out, 2, kWideReplacement);
    return FromWcharBytes(out);
}

std::string WideToUtf16Le(std::wstring_view text)
{
    thread_local Converter cv("UTF-16LE", "WCHAR_T");
    std::string out;
    cv.run(AsBytes(text), out, sizeof(wchar_t), std::string_view("\xFD\xFF", 2));
    return out;
}

} // namespace plat

namespace {

enum class Codec { Gbk, Utf8, None };

Codec CodecOf(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case CP_GBK:
        return Codec::Gbk;
    case CP_UTF8:
        return Codec::Utf8;
    default:
        return Codec::None;
    }
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR src, int cbMultiByte, LPWSTR dst, int cchWideChar)
{
    const Codec codec = CodecOf(codePage);
    if (codec == Codec::None || !src || cbMultiByte == 0 || cchWideChar < 0)
        return 0;
    const std::size_t len = cbMultiByte < 0 ? std::strlen(src) + 1 : static_cast<std::size_t>(cbMultiByte);
    const std::string_view in(src, len);
    const std::wstring out = codec == Codec::Gbk ? plat::GbkToWide(in) : plat::Utf8ToWide(in);
    // The size query comes before the test of dst, which may therefore be null here.
    if (cchWideChar == 0)
        return static_cast<int>(out.size());
    if (!dst || out.size() > static_cast<std::size_t>(cchWideChar))
        return 0;
    std::memcpy(dst, out.data(), out.size() * sizeof(wchar_t));
    return static_cast<int>(out.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR src, int cchWideChar, LPSTR dst, int cbMultiByte,
                        LPCSTR, BOOL* usedDefaultChar)
{
    const Codec codec = CodecOf(codePage);
    if (usedDefaultChar)
        *usedDefaultChar = FALSE;
    if (codec == Codec::None || !src || cchWideChar == 0 || cbMultiByte < 0)
        return 0;
    const std::size_t len = cchWideChar < 0 ? std::wcslen(src) + 1 : static_cast<std::size_t>(cchWideChar);
    const std::wstring_view in(src, len);
    const std::string out = codec == Codec::Gbk ? plat::WideToGbk(in) : plat::WideToUtf8(in);
    if (cbMultiByte == 0)
        return static_cast<int>(out.size());
    if (!dst || out.size() > static_cast<std::size_t>(cbMultiByte))
        return 0;
    std::memcpy(dst, out.data(), out.size());
    return static_cast<int>(out.size());
}
