#include "updater/UpdateTransaction.h"

#include "platform/base/debug.h"
#include "platform/base/textcodec.h"
#include "updater/UpdateFolder.h"

#include <algorithm>
#include <cwchar>
#include <optional>
#include <sstream>

void (*g_pfnAfterUpdateRename)(int nRenamed) = nullptr;
void (*g_pfnInJournalWrite)(int nWrite) = nullptr;

namespace {

constexpr const char* kJournalHeader = "qnUpdate journal 1";

// Appends one failure to a list of them.
void AddError(CString& strErrors, const CString& strError)
{
    if (!strErrors.IsEmpty())
        strErrors += L"; ";
    strErrors += strError;
}

} // namespace

BOOL CUpdateTransaction::HasJournal() const { return m_files.KindOf(kJournalName) != plat::EntryKind::None; }

BOOL CUpdateTransaction::WriteJournal(const std::vector<entry_t>& vecEntries, BOOL bCommitted, CString& strError) const
{
    std::string text = std::string(kJournalHeader) + "\n";
    text += bCommitted ? "state committed\n" : "state replacing\n";
    for (const entry_t& e : vecEntries)
        text += (e.bHadOriginal ? "1 " : "0 ") + plat::WideToUtf8(e.strName.str()) + "\n";
    static int s_nWrites = 0;
    const auto inWrite = [] {
        if (g_pfnInJournalWrite)
            g_pfnInJournalWrite(++s_nWrites);
    };
    if (m_files.WriteWhole(kJournalName, kJournalTempName, text, inWrite))
        return TRUE;
    strError.Format(L"cannot write %s: %s", kJournalName, LastErrorText().GetString());
    return FALSE;
}

BOOL CUpdateTransaction::ReadJournal(std::vector<entry_t>& vecEntries, BOOL& bCommitted, BOOL& bDamaged,
                                     CString& strError) const
{
    vecEntries.clear();
    bDamaged = FALSE;
    const std::optional<std::string> bytes = m_files.ReadWhole(kJournalName);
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
    // What a run stopped while writing the journal or a download's copy left: the journal's next
    // text, a copy that had not yet taken its download's name; neither is ever in use.
    std::vector<CString> vecLeftovers = m_files.NamesEndingIn(kCopySuffix);
    vecLeftovers.insert(vecLeftovers.begin(), kJournalTempName);
    for (const CString& strLeftover : vecLeftovers) {
        const plat::EntryKind kind = m_files.KindOf(strLeftover);
        if ((kind == plat::EntryKind::File || kind == plat::EntryKind::Link || kind == plat::EntryKind::Other) &&
            !m_files.Remove(strLeftover))
            ReportUpdate(L"cannot remove " + strLeftover + L", left by an interrupted update: " + LastErrorText());
    }

    switch (m_files.KindOf(kJournalName)) {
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
    const int nSuffix = static_cast<int>(std::wcslen(kBackupSuffix));
    for (const CString& strFile : m_files.NamesEndingIn(kBackupSuffix)) {
        const CString strName = strFile.Left(strFile.GetLength() - nSuffix);
        if (IsPlainFileName(strName) && !IsJournalName(strName) && m_files.KindOf(strFile) == plat::EntryKind::File)
            vecEntries.push_back({strName, TRUE, {}});
    }
    // In the order of their names, so that what is said is the same in every run.
    std::sort(vecEntries.begin(), vecEntries.end(),
              [](const entry_t& a, const entry_t& b) { return a.strName.Compare(b.strName) < 0; });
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
        AddError(m_files.Exists(e.strName + L".upd") ? strUntouched : strRestored, e.strName);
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

BOOL CUpdateTransaction::Begin(const std::vector<change_t>& vecChanges, CString& strError)
{
    m_vecEntries.clear();
    if (HasJournal()) {
        strError.Format(L"%s of an interrupted update is still there", kJournalName);
        return FALSE;
    }
    std::vector<entry_t> vecEntries;
    for (const change_t& change : vecChanges) {
        ASSERT(IsPlainFileName(change.strName));
        if (!m_files.Exists(change.strName + L".upd")) {
            strError.Format(L"cannot replace %s: %s.upd is gone", change.strName.GetString(), change.strName.GetString());
            return FALSE;
        }
        // A folder in the way has no original to keep: its rename fails and rolls the change back.
        const DWORD dwAttributes = m_files.AttributesOf(change.strName);
        vecEntries.push_back({change.strName,
                              dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY),
                              change.download});
    }
    if (vecEntries.empty())
        return TRUE;
    // A backup's name must be free before the change begins: a leftover that stays would stand
    // where a rollback looks for the original, and the change could not be undone.
    for (const entry_t& e : vecEntries) {
        const CString strBackup = e.strName + kBackupSuffix;
        if (e.bHadOriginal && m_files.KindOf(strBackup) != plat::EntryKind::None && !m_files.Remove(strBackup)) {
            strError.Format(L"%s%s, left from an earlier update, cannot be removed: %s; remove it and run qnUpdate "
                            L"again",
                            e.strName.GetString(), kBackupSuffix, LastErrorText().GetString());
            return FALSE;
        }
    }
    if (!WriteJournal(vecEntries, FALSE, strError))
        return FALSE;
    m_vecEntries = vecEntries;

    for (const entry_t& e : m_vecEntries) {
        if (!e.bHadOriginal)
            continue;
        const CString strBackup = e.strName + kBackupSuffix;
        if (!m_files.Link(e.strName, strBackup) && !m_files.Copy(e.strName, strBackup, strBackup + kCopySuffix))
            return Failed(L"cannot keep the original of " + e.strName + L": " + LastErrorText(), strError);
    }
    // What a power cut leaves must be recoverable at every point: the originals' second names
    // (and the checked copies under the downloads' names) are on the disk before any file is
    // replaced, and every new name before the journal says the change is done.
    if (!m_files.SyncFolder())
        return Failed(L"cannot flush the folder to the disk: " + LastErrorText(), strError);
    return TRUE;
}

BOOL CUpdateTransaction::Failed(const CString& strStep, CString& strError)
{
    strError = strStep;
    CString strRollback;
    if (!RollBack(m_vecEntries, strRollback))
        AddError(strError, L"and the rollback failed too: " + strRollback);
    m_vecEntries.clear();
    return FALSE;
}

BOOL CUpdateTransaction::Install(CString& strError)
{
    if (m_vecEntries.empty())
        return TRUE;
    int nRenamed = 0;
    if (g_pfnAfterUpdateRename)
        g_pfnAfterUpdateRename(nRenamed);
    for (const entry_t& e : m_vecEntries) {
        const CString strDownload = e.strName + L".upd";
        if (!m_files.Move(strDownload, e.strName, TRUE))
            return Failed(L"cannot replace " + e.strName + L": " + LastErrorText(), strError);
        // The name is in place now: it must lead to the copy that was checked, not to a file or
        // a link someone renamed over the download since.
        if (m_files.IdOf(e.strName) != std::optional<file_id_t>(e.download))
            return Failed(strDownload + L" was replaced by another file after it was checked; it is not installed",
                          strError);
        ++nRenamed;
        if (g_pfnAfterUpdateRename)
            g_pfnAfterUpdateRename(nRenamed);
    }
    if (!m_files.SyncFolder())
        return Failed(L"cannot flush the folder to the disk: " + LastErrorText(), strError);
    CString strJournal;
    if (!WriteJournal(m_vecEntries, TRUE, strJournal))
        return Failed(strJournal, strError);
    return TRUE;
}

BOOL CUpdateTransaction::Abandon(CString& strError)
{
    if (m_vecEntries.empty())
        return TRUE;
    CString strRollback;
    const BOOL bUndone = RollBack(m_vecEntries, strRollback);
    m_vecEntries.clear();
    if (!bUndone)
        strError = L"undoing the change begun failed: " + strRollback;
    return bUndone;
}

void CUpdateTransaction::Tidy()
{
    CString strFinish;
    if (!m_vecEntries.empty() && !Finish(m_vecEntries, strFinish))
        ReportUpdate(L"the update is in place, but " + strFinish + L"; the next run of qnUpdate removes it");
    m_vecEntries.clear();
}

BOOL CUpdateTransaction::RollBack(const std::vector<entry_t>& vecEntries, CString& strError) const
{
    CString strErrors;
    for (auto it = vecEntries.rbegin(); it != vecEntries.rend(); ++it) {
        const CString strDownload = it->strName + L".upd";
        const CString strBackup = it->strName + kBackupSuffix;
        // While the download is there, the file has not been replaced: renames move it away.
        if (!m_files.Exists(strDownload)) {
            if (!m_files.Exists(it->strName))
                AddError(strErrors, L"both " + it->strName + L" and its download are gone");
            else if (it->bHadOriginal && !m_files.Exists(strBackup))
                AddError(strErrors, L"the original of " + it->strName + L" is gone; the new file stays");
            else if (!m_files.Move(it->strName, strDownload, FALSE))
                AddError(strErrors, L"cannot move " + it->strName + L" back to its download: " + LastErrorText());
        }
        if (it->bHadOriginal && m_files.Exists(strBackup)) {
            if (m_files.Exists(it->strName)) {
                // The file is still the original, of which the backup is a second name.
                if (!m_files.Exists(strDownload) || !m_files.Remove(strBackup))
                    AddError(strErrors, L"cannot remove " + it->strName + kBackupSuffix);
            } else if (!m_files.Move(strBackup, it->strName, FALSE)) {
                AddError(strErrors, L"cannot restore " + it->strName + L": " + LastErrorText());
            }
        }
    }
    if (!strErrors.IsEmpty()) {
        strError = strErrors;
        return FALSE;
    }
    // The files are back on the disk before the record of the change goes.
    if (!m_files.SyncFolder()) {
        strError.Format(L"cannot flush the folder to the disk: %s", LastErrorText().GetString());
        return FALSE;
    }
    if (!m_files.Remove(kJournalName)) {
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
        const CString strBackup = e.strName + kBackupSuffix;
        if (m_files.KindOf(strBackup) != plat::EntryKind::None && !m_files.Remove(strBackup))
            ReportUpdate(e.strName + kBackupSuffix + L", the old copy of " + e.strName + L", cannot be removed: " +
                         LastErrorText() + L"; the update is in place, remove it by hand");
    }
    if (!m_files.Remove(kJournalName)) {
        strError.Format(L"cannot remove %s: %s", kJournalName, LastErrorText().GetString());
        return FALSE;
    }
    return TRUE;
}
