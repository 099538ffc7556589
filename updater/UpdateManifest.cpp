/*
 * Turns the text of an update's control file into fields and a list of digests, and checks the
 * signature over them with libsodium. Load has to run first: VerifySignature builds the signed
 * text again from the loaded fields, not from the file's bytes, so what is checked is what callers
 * read from the object. FindDigest gives the listed digest of a name, and HashEntry computes one
 * from a file in the folder to compare with it.
 */
#include "updater/UpdateManifest.h"

#include "platform/base/profile.h"
#include "platform/base/textcodec.h"
#include "updater/FolderFiles.h"
#include "updater/UpdateFolder.h"

#include <sodium.h>

#include <cwctype>

namespace {

// A value as the profile functions read it, into a buffer of 260 characters ("" when missing).
CString ValueOf(const plat::ProfileText& text, LPCWSTR lpSection, LPCWSTR lpKey)
{
    const auto value = text.Value(lpSection, lpKey);
    // A buffer of 260 characters holds 259 and the terminator, so a longer value is cut there.
    return value ? CString(value->substr(0, 259)) : CString();
}

std::string Hex(const unsigned char* bytes, std::size_t n)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        // High half first, so the byte 0xA7 becomes "a7". The lower-case digits are part of the
        // signed text and must stay so.
        s += kDigits[bytes[i] >> 4];
        s += kDigits[bytes[i] & 15];
    }
    return s;
}

bool SodiumReady()
{
    // sodium_init returns 1 when the library was already started and -1 on failure. The static
    // keeps the first answer, failure included, for the whole run.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::optional<sha256_t> HashEntry(const CFolderFiles& files, const CString& strName)
{
    CSha256 hasher;
    if (!files.ReadThrough(strName, hasher.Block()))
        return std::nullopt;
    return hasher.Digest();
}

CSha256::CSha256() { crypto_hash_sha256_init(&m_state); }

std::function<BOOL(const char*, std::size_t)> CSha256::Block()
{
    // The function holds a pointer to this object, so the object must stay where it is until the
    // last block is in.
    return [this](const char* p, std::size_t n) {
        crypto_hash_sha256_update(&m_state,
                                  reinterpret_cast<const unsigned char*>(p), static_cast<unsigned long long>(n));
        return TRUE;
    };
}

sha256_t CSha256::Digest()
{
    sha256_t digest;
    crypto_hash_sha256_final(&m_state, digest.data());
    return digest;
}

std::optional<std::vector<unsigned char>> ParseHex(const CString& strText, std::size_t nBytes)
{
    // With the length settled first, each byte below gets exactly two digits.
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
        // The first digit moves up when the second arrives: "a7" gives 10, then 10 * 16 + 7 = 167.
        bytes[i / 2] = static_cast<unsigned char>(bytes[i / 2] << 4 | v);
    }
    return bytes;
}

std::optional<unsigned long long> ParseReleaseNumber(const CString& strText)
{
    const int nLength = strText.GetLength();
    // Eighteen digits stay below 10^18, which fits 64 bits, so the sum below cannot overflow.
    // Leading zeros pass: "007" is 7.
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

// After FALSE the fields and the entries read so far remain, so the object must not be used then.
BOOL CUpdateManifest::Load(const std::string& bytes, CString& strError)
{
    const plat::ProfileText text(bytes);
    m_strUpdateName = ValueOf(text, L"UPDATEINFO", L"UPDATENAME");
    m_strMainName = ValueOf(text, L"UPDATEINFO", L"MAINNAME");
    m_strPublicKey = ValueOf(text, L"UPDATEINFO", L"PUBLICKEY");
    m_strVersion = ValueOf(text, L"UPDATEINFO", L"VERSION");
    m_strSignature = ValueOf(text, L"UPDATEINFO", L"SIGNATURE");
    m_vecFiles.clear();
    m_mapIndex.clear();
    for (const std::wstring& key : text.Keys(L"UPDATEFILES")) {
        const CString strName(key);
        if (!IsPlainFileName(strName)) {
            strError.Format(L"UpdateInfo.ini.upd lists \"%s\", which is not a file name of the folder", strName.GetString());
            return FALSE;
        }
        // A key without a value gives "", which fails the length check in ParseHex and refuses the
        // whole list.
        const CString strDigest = ValueOf(text, L"UPDATEFILES", strName);
        const auto digest = ParseHex(strDigest, 32);
        if (!digest) {
            strError.Format(L"UpdateInfo.ini.upd gives %s a digest that is not 64 hex digits", strName.GetString());
            return FALSE;
        }
        file_t file;
        file.strName = strName;
        std::copy(digest->begin(), digest->end(), file.digest.begin());
        // The first of two keys that differ only in case is the one looked up, as before.
        m_mapIndex.try_emplace(FoldedName(strName), m_vecFiles.size());
        // Every key read is kept here, even one the index skipped, because the signed message
        // lists them all.
        m_vecFiles.push_back(file);
    }
    return TRUE;
}

const sha256_t* CUpdateManifest::FindDigest(const CString& strName) const
{
    const auto it = m_mapIndex.find(FoldedName(strName));
    // The pointer leads into m_vecFiles and is good only until that list changes, as in another
    // Load.
    return it == m_mapIndex.end() ? nullptr : &m_vecFiles[it->second].digest;
}

// SIGNATURE is left out, since it cannot cover itself. Any change to the order, the spelling or
// the line ends makes existing signatures fail.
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
    // The key comes from the caller, not from m_strPublicKey: a key taken from the update itself
    // would prove nothing about who signed it.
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
