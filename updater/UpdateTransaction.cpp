#include "updater/UpdateTransaction.h"

#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/filesync.h"
#include "platform/base/textcodec.h"
#include "platform/base/findfile.h"
#include "updater/UpdateFolder.h"

#include <cstdio>
#include <optional>
#include <sstream>

void (*g_pfnAfterUpdateRename)(int nRenamed) = nullptr;
void (*g_pfnInJournalWrite)(int nWrite) = nullptr;

namespace {

constexpr const char* kJournalHeader = "qnUpdate journal 1";

BOOL Exists(const CString& strPath) { return GetFileAttributesW(strPath) != INVALID_FILE_ATTRIBUTES; }

// Appends one failure to a list of them.
void AddError(CString& strErrors, const CString& strError)
{
    if (!strErrors.IsEmpty())
        strErrors += L"; ";
    strErrors += strError;
}

} // namespace

BOOL CUpdateTransaction::HasJournal() const { return plat::GetEntryKind(PathOf(kJournalName)) != plat::EntryKind::None; }

BOOL CUpdateTransaction::WriteJournal(const std::vector<entry_t>& vecEntries, BOOL bCommitted, CString& strError) const
{
    std::string text = std::string(kJournalHeader) + "\n";
    text += bCommitted ? "state committed\n" : "state replacing\n";
    for (const entry_t& e : vecEntries)
        text += (e.bHadOriginal ? "1 " : "0 ") + plat::WideToUtf8(e.strName.str()) + "\n";
    static int s_nWrites = 0;
    const CString strTemp = PathOf(kJournalTempName);
    if (plat::WriteNewFile(strTemp, text)) {
        if (g_pfnInJournalWrite)
            g_pfnInJournalWrite(++s_nWrites);
        if (plat::ReplaceFileWith(PathOf(kJournalName), strTemp))
            return TRUE;
    }
    strError.Format(L"cannot write %s: %s", kJournalName, LastErrorText().GetString());
    return FALSE;
}

BOOL CUpdateTransaction::ReadJournal(std::vector<entry_t>& vecEntries, BOOL& bCommitted, BOOL& bDamaged,
                                     CString& strError) const
{
    vecEntries.clear();
    bDamaged = FALSE;
    std::optional<std::string> bytes;
    if (std::FILE* fp = plat::OpenRegularFile(PathOf(kJournalName))) {
        bytes.emplace();
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, fp)) > 0;)
            bytes->append(buf, n);
        if (std::ferror(fp))
            bytes.reset();
        std::fclose(fp);
    }
    std::istringstream in(bytes ? *bytes : std::string());
    std::string header, state, line;
    bool bGood = bytes && std::getline(in, header) && header == kJournalHeader && std::getline(in, state) &&
                 (state == "state replacing" || state == "state committed");
    while (bGood && std::getline(in, line)) {
        entry_t e;
        e.strName = CString(plat::Utf8ToWide(line.size() > 2 ? line.substr(2) : std::string()));
        e.bHadOriginal = line.starts_with("1 ");
        // The journal itself is never a file of the change: undoing that would move it away.
        bGood = (line.starts_with("0 ") || line.starts_with("1 ")) && IsPlainFileName(e.strName) &&
                plat::WideToUtf8(e.strName.str()) == line.substr(2) && !IsJournalName(e.strName);
        vecEntries.push_back(e);
    }
    if (!bGood) {
        // Empty, cut short or overwritten with zeros, as a power cut can leave a file whose
        // bytes had not reached the disk; anything else is no journal of this updater.
        bDamaged = bytes && (bytes->empty() || bytes->back() != '\n' || bytes->find('\0') != std::string::npos ||
                             !bytes->starts_with(std::string(kJournalHeader) + "\n"));
        strError.Format(L"%s, left by an interrupted update, cannot be read; the folder is left as it is",
                        kJournalName);
        return FALSE;
    }
    bCommitted = state == "state committed";
    return TRUE;
}

BOOL CUpdateTransaction::Recover(CString& strError)
{
    // What a run stopped while writing the journal left: the journal's next text, never in use.
    const CString strTemp = PathOf(kJournalTempName);
    if (plat::GetEntryKind(strTemp) != plat::EntryKind::None && !DeleteFileW(strTemp))
        ReportUpdate(CString(L"cannot remove ") + kJournalTempName + L", left by an interrupted update: " + LastErrorText());

    switch (plat::GetEntryKind(PathOf(kJournalName))) {
    case plat::EntryKind::None:
        return TRUE;
    case plat::EntryKind::File:
        break;
    case plat::EntryKind::Link:
        strError.Format(L"%s is a link, not a journal this updater wrote; the folder is left as it is", kJournalName);
        return FALSE;
    default:
        strError.Format(L"%s is not a regular file, so not a journal this updater wrote; the folder is left as it is",
                        kJournalName);
        return FALSE;
    }
    std::vector<entry_t> vecEntries;
    BOOL bCommitted = FALSE, bDamaged = FALSE;
    if (!ReadJournal(vecEntries, bCommitted, bDamaged, strError))
        return bDamaged ? RecoverWithoutJournal(strError) : FALSE;
    TRACE(L"qnUpdate: an interrupted update left %s; %s\n", kJournalName,
          bCommitted ? L"it had completed" : L"rolling it back");
    return bCommitted ? Finish(vecEntries, strError) : RollBack(vecEntries, strError);
}

std::vector<CUpdateTransaction::entry_t> CUpdateTransaction::EntriesFromFolder() const
{
    std::vector<entry_t> vecEntries;
    WIN32_FIND_DATAW data;
    const HANDLE hFind = FindFirstFileW(PathOf(CString(L"*") + kBackupSuffix), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return vecEntries;
    const int nSuffix = static_cast<int>(std::wcslen(kBackupSuffix));
    do {
        const CString strFile(data.cFileName);
        const CString strName = strFile.Left(strFile.GetLength() - nSuffix);
        if (IsBackupName(strFile) && IsPlainFileName(strName) && !IsJournalName(strName) &&
            plat::GetEntryKind(PathOf(strFile)) == plat::EntryKind::File)
            vecEntries.push_back({strName, TRUE});
    } while (FindNextFileW(hFind, &data));
    FindClose(hFind);
    return vecEntries;
}

BOOL CUpdateTransaction::RecoverWithoutJournal(CString& strError) const
{
    // What the journal held is lost (a power cut while it was written, say), but the folder
    // still shows the change: each file it replaced kept its original under the backup's name.
    // Those are put back; a file the update added cannot be told from one it found, and stays.
    const std::vector<entry_t> vecEntries = EntriesFromFolder();
    CString strRestored, strUntouched;
    for (const entry_t& e : vecEntries)
        AddError(Exists(PathOf(e.strName + L".upd")) ? strUntouched : strRestored, e.strName);
    CString strRollback;
    if (!RollBack(vecEntries, strRollback)) {
        AddError(strError, L"and undoing the change from the backups in the folder failed: " + strRollback);
        return FALSE;
    }
    CString strDone = CString(kJournalName) + L", left by an interrupted update, is damaged; it was undone from the "
                      L"backups in the folder: ";
    strDone += strRestored.IsEmpty() ? CString(L"no file had been replaced yet")
                                     : L"the originals of " + strRestored + L" are back and their downloads are .upd again";
    if (!strUntouched.IsEmpty())
        strDone += L"; " + strUntouched + L" had not been replaced yet";
    ReportUpdate(strDone + L"; files the update added stay as they are");
    return TRUE;
}

BOOL CUpdateTransaction::Replace(const std::vector<CString>& vecNames, CString& strError)
{
    if (HasJournal()) {
        strError.Format(L"%s of an interrupted update is still there", kJournalName);
        return FALSE;
    }
    std::vector<entry_t> vecEntries;
    for (const CString& strName : vecNames) {
        ASSERT(IsPlainFileName(strName));
        if (!Exists(PathOf(strName + L".upd"))) {
            strError.Format(L"cannot replace %s: %s.upd is gone", strName.GetString(), strName.GetString());
            return FALSE;
        }
        // A folder in the way has no original to keep: its rename fails and rolls the change back.
        const DWORD dwAttributes = GetFileAttributesW(PathOf(strName));
        vecEntries.push_back(
            {strName, dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY)});
    }
    if (vecEntries.empty())
        return TRUE;
    // A backup's name must be free before the change begins: a leftover that stays would stand
    // where a rollback looks for the original, and the change could not be undone.
    for (const entry_t& e : vecEntries) {
        const CString strBackup = PathOf(e.strName + kBackupSuffix);
        if (e.bHadOriginal && plat::GetEntryKind(strBackup) != plat::EntryKind::None && !DeleteFileW(strBackup)) {
            strError.Format(L"%s%s, left from an earlier update, cannot be removed: %s; remove it and run qnUpdate "
                            L"again",
                            e.strName.GetString(), kBackupSuffix, LastErrorText().GetString());
            return FALSE;
        }
    }
    if (!WriteJournal(vecEntries, FALSE, strError))
        return FALSE;

    const auto fail = [&](const CString& strStep) {
        strError = strStep;
        CString strRollback;
        if (!RollBack(vecEntries, strRollback))
            AddError(strError, L"and the rollback failed too: " + strRollback);
        return FALSE;
    };

    for (const entry_t& e : vecEntries) {
        if (!e.bHadOriginal)
            continue;
        const CString strBackup = PathOf(e.strName + kBackupSuffix);
        if (!CreateHardLinkW(strBackup, PathOf(e.strName), nullptr) && !CopyFileW(PathOf(e.strName), strBackup, TRUE))
            return fail(L"cannot keep the original of " + e.strName + L": " + LastErrorText());
    }
    // What a power cut leaves must be recoverable at every point: the originals' second names
    // are on the disk before any file is replaced, each download's bytes before its new name
    // (MOVEFILE_WRITE_THROUGH), and every new name before the journal says the change is done.
    if (!plat::SyncFolderOf(PathOf(kJournalName)))
        return fail(L"cannot flush the folder to the disk: " + LastErrorText());

    int nRenamed = 0;
    for (const entry_t& e : vecEntries) {
        const CString strTarget = PathOf(e.strName), strDownload = PathOf(e.strName + L".upd");
        // A replaced program must stay executable: the download takes the original's permissions.
        if (e.bHadOriginal && !plat::CopyFileMode(strTarget, strDownload))
            return fail(L"cannot replace " + e.strName + L": " + LastErrorText());
        if (!MoveFileExW(strDownload, strTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return fail(L"cannot replace " + e.strName + L": " + LastErrorText());
        ++nRenamed;
        if (g_pfnAfterUpdateRename)
            g_pfnAfterUpdateRename(nRenamed);
    }
    if (!plat::SyncFolderOf(PathOf(kJournalName)))
        return fail(L"cannot flush the folder to the disk: " + LastErrorText());

    if (!WriteJournal(vecEntries, TRUE, strError))
        return fail(strError);
    CString strFinish;
    if (!Finish(vecEntries, strFinish))
        ReportUpdate(L"the update is in place, but " + strFinish + L"; the next run of qnUpdate removes it");
    return TRUE;
}

BOOL CUpdateTransaction::RollBack(const std::vector<entry_t>& vecEntries, CString& strError) const
{
    CString strErrors;
    for (auto it = vecEntries.rbegin(); it != vecEntries.rend(); ++it) {
        const CString strTarget = PathOf(it->strName), strDownload = PathOf(it->strName + L".upd");
        const CString strBackup = PathOf(it->strName + kBackupSuffix);
        // While the download is there, the file has not been replaced: renames move it away.
        if (!Exists(strDownload)) {
            if (!Exists(strTarget))
                AddError(strErrors, L"both " + it->strName + L" and its download are gone");
            else if (it->bHadOriginal && !Exists(strBackup))
                AddError(strErrors, L"the original of " + it->strName + L" is gone; the new file stays");
            else if (!MoveFileExW(strTarget, strDownload, 0))
                AddError(strErrors, L"cannot move " + it->strName + L" back to its download: " + LastErrorText());
        }
        if (it->bHadOriginal && Exists(strBackup)) {
            if (Exists(strTarget)) {
                // The file is still the original, of which the backup is a second name.
                if (!Exists(strDownload) || !DeleteFileW(strBackup))
                    AddError(strErrors, L"cannot remove " + it->strName + kBackupSuffix);
            } else if (!MoveFileExW(strBackup, strTarget, 0)) {
                AddError(strErrors, L"cannot restore " + it->strName + L": " + LastErrorText());
            }
        }
    }
    if (!strErrors.IsEmpty()) {
        strError = strErrors;
        return FALSE;
    }
    // The files are back on the disk before the record of the change goes.
    if (!plat::SyncFolderOf(PathOf(kJournalName))) {
        strError.Format(L"cannot flush the folder to the disk: %s", LastErrorText().GetString());
        return FALSE;
    }
    if (!DeleteFileW(PathOf(kJournalName))) {
        strError.Format(L"cannot remove %s: %s", kJournalName, LastErrorText().GetString());
        return FALSE;
    }
    return TRUE;
}

BOOL CUpdateTransaction::Finish(const std::vector<entry_t>& vecEntries, CString& strError) const
{
    // The change is complete whatever becomes of the originals: one that stays is in nobody's
    // way until an update replaces its file again, which then says so before it begins.
    for (const entry_t& e : vecEntries) {
        const CString strBackup = PathOf(e.strName + kBackupSuffix);
        if (plat::GetEntryKind(strBackup) != plat::EntryKind::None && !DeleteFileW(strBackup))
            ReportUpdate(e.strName + kBackupSuffix + L", the old copy of " + e.strName + L", cannot be removed: " +
                         LastErrorText() + L"; the update is in place, remove it by hand");
    }
    if (!DeleteFileW(PathOf(kJournalName))) {
        strError.Format(L"cannot remove %s: %s", kJournalName, LastErrorText().GetString());
        return FALSE;
    }
    return TRUE;
}
