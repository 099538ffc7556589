// UpdateInfo.ini and UpdateInfo.ini.upd: any control file gives the values qnUpdate acts on, or
// is refused with a reason; one that loads lists only plain file names, each with its digest,
// and a signature over its message verifies, while the same signature fails once a value it
// covers (the program to start, the release number, a digest) changes.
#include "platform/base/files.h"
#include "tests/fuzz/FuzzSupport.h"
#include "updater/UpdateFolder.h"
#include "updater/UpdateManifest.h"

#include <sodium.h>

#include <string>

namespace {

struct Signer {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    CString strPublicKey;
    Signer()
    {
        FUZZ_CHECK(sodium_init() >= 0);
        unsigned char seed[crypto_sign_SEEDBYTES] = {7};
        crypto_sign_seed_keypair(pk, sk, seed);
        strPublicKey = Hex(pk, sizeof pk);
    }
    static CString Hex(const unsigned char* p, std::size_t n)
    {
        CString s;
        for (std::size_t i = 0; i < n; ++i)
            s.AppendFormat(L"%02X", p[i]);
        return s;
    }
    CString Sign(const std::string& message) const
    {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(), sk);
        return Hex(sig, sizeof sig);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Signer s_signer;
    const CString path = plat::FromNativePath(fuzzsupport::WriteFile("UpdateInfo.ini", data, size));

    // As the installed UpdateInfo.ini: the names qnUpdate acts on pass as plain file names or not
    // at all, and a key is 64 hex digits or refused.
    for (LPCWSTR szKey : {L"UPDATENAME", L"MAINNAME"}) {
        const CString strName = ReadProfileValue(L"UPDATEINFO", szKey, path);
        if (IsPlainFileName(strName))
            FUZZ_CHECK(strName.FindOneOf(L"\\/:") < 0 && strName != L".." && strName.GetLength() < MAX_PATH);
    }
    if (const auto key = ParseHex(ReadProfileValue(L"UPDATEINFO", L"PUBLICKEY", path), crypto_sign_PUBLICKEYBYTES))
        FUZZ_CHECK(key->size() == crypto_sign_PUBLICKEYBYTES);
    // A release number is digits only, and small enough to compare.
    const CString strVersion = ReadProfileValue(L"UPDATEINFO", L"VERSION", path);
    if (const auto version = ParseReleaseNumber(strVersion)) {
        FUZZ_CHECK(strVersion.GetLength() <= 18 && strVersion.SpanIncluding(L"0123456789") == strVersion);
        FUZZ_CHECK(*version < 1000000000000000000ULL);
    }

    // As the downloaded UpdateInfo.ini.upd.
    CUpdateManifest manifest;
    CString strError;
    if (!manifest.Load(std::string(reinterpret_cast<const char*>(data), size), strError)) {
        FUZZ_CHECK(!strError.IsEmpty());
        return 0;
    }
    for (const CUpdateManifest::file_t& file : manifest.m_vecFiles) {
        FUZZ_CHECK(IsPlainFileName(file.strName));
        FUZZ_CHECK(manifest.FindDigest(file.strName) != nullptr);
    }
    // The file's own signature and key: checked or refused, never trusted by accident.
    if (manifest.VerifySignature(manifest.m_strPublicKey, strError))
        FUZZ_CHECK(!manifest.m_strSignature.IsEmpty());

    manifest.m_strSignature = s_signer.Sign(manifest.SignedMessage());
    FUZZ_CHECK(manifest.VerifySignature(s_signer.strPublicKey, strError));
    CUpdateManifest changed = manifest;
    changed.m_strMainName += L"x";
    FUZZ_CHECK(!changed.VerifySignature(s_signer.strPublicKey, strError));
    changed = manifest;
    changed.m_strVersion += L"1";
    FUZZ_CHECK(!changed.VerifySignature(s_signer.strPublicKey, strError));
    if (!manifest.m_vecFiles.empty()) {
        changed = manifest;
        changed.m_vecFiles.back().digest[0] ^= 1;
        FUZZ_CHECK(!changed.VerifySignature(s_signer.strPublicKey, strError));
    }
    return 0;
}
