#include "updater/UpdateManifest.h"

#include "platform/base/files.h"
#include "platform/base/profile.h"
#include "platform/base/textcodec.h"
#include "updater/UpdateFolder.h"

#include <sodium.h>

#include <cstdio>
#include <cwctype>

namespace {

// The key names of a section, in the order of the file, however many there are.
std::vector<CString> ReadKeys(LPCWSTR lpSection, const CString& strPath)
{
    std::vector<wchar_t> buffer(65536);
    DWORD n = 0;
    // A list that does not fit answers the buffer's size less two: it is read again in one twice
    // as large.
    while ((n = GetPrivateProfileStringW(lpSection, nullptr, L"", buffer.data(), static_cast<DWORD>(buffer.size()),
                                         strPath)) +
               2 ==
           buffer.size())
        buffer.resize(buffer.size() * 2);
    std::vector<CString> keys;
    for (DWORD i = 0; i < n;) {
        const CString key(buffer.data() + i);
        if (key.IsEmpty())
            break;
        keys.push_back(key);
        i += static_cast<DWORD>(key.GetLength()) + 1;
    }
    return keys;
}

std::string Hex(const unsigned char* bytes, std::size_t n)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += kDigits[bytes[i] >> 4];
        s += kDigits[bytes[i] & 15];
    }
    return s;
}

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::optional<sha256_t> HashFile(const CString& strPath)
{
    std::FILE* fp = plat::OpenRegularFile(strPath);
    if (!fp)
        return std::nullopt;
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    unsigned char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, fp)) > 0;)
        crypto_hash_sha256_update(&state, buf, n);
    const bool failed = std::ferror(fp) != 0;
    std::fclose(fp);
    if (failed)
        return std::nullopt;
    sha256_t digest;
    crypto_hash_sha256_final(&state, digest.data());
    return digest;
}

std::optional<std::vector<unsigned char>> ParseHex(const CString& strText, std::size_t nBytes)
{
    if (static_cast<std::size_t>(strText.GetLength()) != 2 * nBytes)
        return std::nullopt;
    std::vector<unsigned char> bytes(nBytes);
    for (std::size_t i = 0; i < 2 * nBytes; ++i) {
        const wchar_t c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(strText[static_cast<int>(i)])));
        int v;
        if (c >= L'0' && c <= L'9')
            v = c - L'0';
        else if (c >= L'a' && c <= L'f')
            v = c - L'a' + 10;
        else
            return std::nullopt;
        bytes[i / 2] = static_cast<unsigned char>(bytes[i / 2] << 4 | v);
    }
    return bytes;
}

std::optional<unsigned long long> ParseReleaseNumber(const CString& strText)
{
    const int nLength = strText.GetLength();
    if (nLength < 1 || nLength > 18)
        return std::nullopt;
    unsigned long long n = 0;
    for (int i = 0; i < nLength; ++i) {
        const wchar_t c = strText[i];
        if (c < L'0' || c > L'9')
            return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - L'0');
    }
    return n;
}

BOOL CUpdateManifest::Load(const CString& strPath, CString& strError)
{
    m_strUpdateName = ReadProfileValue(L"UPDATEINFO", L"UPDATENAME", strPath);
    m_strMainName = ReadProfileValue(L"UPDATEINFO", L"MAINNAME", strPath);
    m_strPublicKey = ReadProfileValue(L"UPDATEINFO", L"PUBLICKEY", strPath);
    m_strVersion = ReadProfileValue(L"UPDATEINFO", L"VERSION", strPath);
    m_strSignature = ReadProfileValue(L"UPDATEINFO", L"SIGNATURE", strPath);
    m_vecFiles.clear();
    m_mapIndex.clear();
    for (const CString& strName : ReadKeys(L"UPDATEFILES", strPath)) {
        if (!IsPlainFileName(strName)) {
            strError.Format(L"UpdateInfo.ini.upd lists \"%s\", which is not a file name of the folder", strName.GetString());
            return FALSE;
        }
        const CString strDigest = ReadProfileValue(L"UPDATEFILES", strName, strPath);
        const auto bytes = ParseHex(strDigest, 32);
        if (!bytes) {
            strError.Format(L"UpdateInfo.ini.upd gives %s a digest that is not 64 hex digits", strName.GetString());
            return FALSE;
        }
        file_t file;
        file.strName = strName;
        std::copy(bytes->begin(), bytes->end(), file.digest.begin());
        // The first of two keys that differ only in case is the one looked up, as before.
        m_mapIndex.try_emplace(FoldedName(strName), m_vecFiles.size());
        m_vecFiles.push_back(file);
    }
    return TRUE;
}

std::wstring FoldedName(const CString& strName)
{
    std::wstring folded = strName.str();
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return folded;
}

const sha256_t* CUpdateManifest::FindDigest(const CString& strName) const
{
    const auto it = m_mapIndex.find(FoldedName(strName));
    return it == m_mapIndex.end() ? nullptr : &m_vecFiles[it->second].digest;
}

std::string CUpdateManifest::SignedMessage() const
{
    const auto utf8 = [](const CString& s) { return plat::WideToUtf8(s.str()); };
    std::string text = "[UPDATEINFO]\n";
    text += "UPDATENAME=" + utf8(m_strUpdateName) + "\n";
    text += "MAINNAME=" + utf8(m_strMainName) + "\n";
    text += "PUBLICKEY=" + utf8(m_strPublicKey) + "\n";
    text += "VERSION=" + utf8(m_strVersion) + "\n";
    text += "[UPDATEFILES]\n";
    for (const file_t& file : m_vecFiles)
        text += utf8(file.strName) + "=" + Hex(file.digest.data(), file.digest.size()) + "\n";
    return text;
}

BOOL CUpdateManifest::VerifySignature(const CString& strPublicKey, CString& strError) const
{
    const auto key = ParseHex(strPublicKey, crypto_sign_PUBLICKEYBYTES);
    if (!key) {
        strError = L"PUBLICKEY in UpdateInfo.ini is not 64 hex digits";
        return FALSE;
    }
    if (m_strSignature.IsEmpty()) {
        strError = L"UpdateInfo.ini.upd carries no SIGNATURE, and UpdateInfo.ini asks for one";
        return FALSE;
    }
    const auto signature = ParseHex(m_strSignature, crypto_sign_BYTES);
    if (!signature) {
        strError = L"the SIGNATURE of UpdateInfo.ini.upd is not 128 hex digits";
        return FALSE;
    }
    if (!SodiumReady()) {
        strError = L"the signature cannot be checked: libsodium did not start";
        return FALSE;
    }
    const std::string message = SignedMessage();
    if (crypto_sign_verify_detached(signature->data(), reinterpret_cast<const unsigned char*>(message.data()),
                                    message.size(), key->data()) != 0) {
        strError = L"the SIGNATURE of UpdateInfo.ini.upd does not verify with the PUBLICKEY of UpdateInfo.ini";
        return FALSE;
    }
    return TRUE;
}
