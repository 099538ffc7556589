// What an update's own control file (UpdateInfo.ini.upd) says about the downloaded files: the
// SHA-256 digest of each, and a signature over that list.
//
//   [UPDATEINFO]
//   UPDATENAME=Main.exe
//   MAINNAME=Main.exe
//   PUBLICKEY=<64 hex digits, optional: the key the next update is checked with>
//   VERSION=<the release number: signed updates are installed in rising order only>
//   SIGNATURE=<128 hex digits, optional: Ed25519 over the signed message below>
//   [UPDATEFILES]
//   Main.exe=<64 hex digits: SHA-256 of the bytes of Main.exe.upd>
//   Data.dll=<...>
//
// The signed message is UTF-8 text, each line ended by a line feed:
//   [UPDATEINFO] / UPDATENAME=v / MAINNAME=v / PUBLICKEY=v / VERSION=v / [UPDATEFILES] / then
// name=digest for each key of [UPDATEFILES] in the order of the file, values as the profile
// functions read them (trimmed), digests in lower case. It covers every value the updater acts
// on, so that neither the list nor the program to start nor the next key nor the release number
// can be changed without the key.
#pragma once

#include "platform/base/cstring.h"

#include <sodium.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class CFolderFiles;

using sha256_t = std::array<unsigned char, 32>;

// SHA-256 of bytes handed in block by block (a read's onBlock).
struct CSha256 {
    CSha256();
    // The function that takes each block.
    std::function<BOOL(const char*, std::size_t)> Block();
    // The digest of every block taken; once.
    sha256_t Digest();

private:
    crypto_hash_sha256_state m_state;
};

// SHA-256 of the bytes of a regular file of the folder, read through one descriptor
// (CFolderFiles::ReadThrough: no link followed, no pipe or device waited on); nullopt with errno
// set when it is no regular file or cannot be read.
std::optional<sha256_t> HashEntry(const CFolderFiles& files, const CString& strName);

// Hex text of exactly 2 × size digits (either case) as bytes; nullopt for anything else.
std::optional<std::vector<unsigned char>> ParseHex(const CString& strText, std::size_t nBytes);

// A release number: 1 to 18 decimal digits and nothing else; nullopt for anything else.
std::optional<unsigned long long> ParseReleaseNumber(const CString& strText);

class CUpdateManifest {
public:
    struct file_t {
        CString strName;  // the file the download replaces, as the key spells it
        sha256_t digest{};
    };

    // Reads the control file's text (its bytes as read once). FALSE with strError when a digest
    // is not 64 hex digits or a listed name is not a plain file name.
    BOOL Load(const std::string& bytes, CString& strError);

    // The digest listed for the file (names compared without regard to case); NULL when none.
    const sha256_t* FindDigest(const CString& strName) const;
    // Checks SIGNATURE against the public key (64 hex digits). FALSE with strError when the key
    // or the signature is malformed or missing, or the signature does not verify.
    BOOL VerifySignature(const CString& strPublicKey, CString& strError) const;
    // The text the signature covers.
    std::string SignedMessage() const;

    CString m_strUpdateName;
    CString m_strMainName;
    CString m_strPublicKey;
    CString m_strVersion;
    CString m_strSignature;
    std::vector<file_t> m_vecFiles;

private:
    std::unordered_map<std::wstring, std::size_t> m_mapIndex; // folded name -> m_vecFiles index
};
