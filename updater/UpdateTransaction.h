// Replaces files of one folder by their downloaded copies as one change.
//
// Each file <name> is replaced by <name>.upd with one rename, so that at every moment the file
// is either the old one or the new one. The change is begun (Begin) while the client still runs:
// the journal "qnUpdate.journal" names every file of the change, and each existing file keeps a
// second name <name>.qnbak (a hard link, or a copy where the file system has none). Installing
// it (Install) is then the renames alone, once the client has ended. A failure rolls back: every
// file already replaced gets its original back and its download is <name>.upd again. A run
// stopped at any moment leaves the journal behind, and Recover puts the folder back as it was
// before that run, from where the update can simply run again.
//
// Each download must still be the file the updater checked when it is installed: the change is
// given the id of each, and a download that another file took the place of in the meantime (a
// file or a link renamed over it) stops the change and rolls it back.
//
// The journal is written whole to "qnUpdate.journal.tmp" and renamed over the journal, so that it
// is never seen half-written; the temporary file is made anew each time, never through a link
// someone planted under its name, and a run stopped while writing it leaves it for the next run
// to remove. A journal that is not a regular file (a link) is never read or written through.
//
// Journal, UTF-8 lines: "qnUpdate journal 1", then "state replacing" (or "state committed" once
// every file is in place), then one line per file: "1 <name>" for a file that existed before,
// "0 <name>" for a file the update adds.
#pragma once

#include "platform/base/cstring.h"
#include "updater/FolderFiles.h"

#include <cwchar>
#include <vector>

// Test hook, NULL in normal runs: called with the number of renames of a replacement done so
// far, before the first (with 0, once the client has ended) and after each, so that a test can
// stop the program there and check what the next run makes of the folder, or change the folder
// while the program holds still.
extern void (*g_pfnAfterUpdateRename)(int nRenamed);
// Test hook, NULL in normal runs: called in each write of the journal with the number of writes
// so far, once the new text is in the temporary file and before that takes the journal's name.
extern void (*g_pfnInJournalWrite)(int nWrite);

class CUpdateTransaction {
public:
    static constexpr const wchar_t* kJournalName = L"qnUpdate.journal";
    static constexpr const wchar_t* kJournalTempName = L"qnUpdate.journal.tmp";
    static constexpr const wchar_t* kBackupSuffix = L".qnbak";
    // The name a download's checked copy is written under before it takes the download's name.
    static constexpr const wchar_t* kCopySuffix = L".qnnew";
    // Whether a file name is the journal's or that of the file it is written through.
    static BOOL IsJournalName(const CString& strName)
    {
        return strName.CompareNoCase(kJournalName) == 0 || strName.CompareNoCase(kJournalTempName) == 0;
    }
    // Whether a file name is one the change gives the old copy of a file it replaces.
    static BOOL IsBackupName(const CString& strName) { return EndsWith(strName, kBackupSuffix); }
    // Whether a file name is one a download's checked copy is written under.
    static BOOL IsCopyName(const CString& strName) { return EndsWith(strName, kCopySuffix); }

    // A file of the change, and which file its download is: the copy the updater checked.
    struct change_t {
        CString strName;
        file_id_t download;
    };

    // The folder, listed; every name handed in is a plain file name of it.
    explicit CUpdateTransaction(CFolderFiles& files) : m_files(files) {}

    // Whether an interrupted run left its journal (or anything under its name).
    BOOL HasJournal() const;
    // Finishes what an interrupted run left: rolls a change back that was under way, or removes
    // the originals of one that had completed; removes a journal's temporary file and the
    // downloads' copies left by a run stopped while writing them. A journal a power cut damaged (empty, cut short) is undone from
    // the backups the folder holds, and the report says what was done. TRUE when there was nothing to do or
    // the folder is consistent again; FALSE with strError when it is not (the journal then stays
    // for the next run), or when the journal is not a regular file. An original that cannot be removed once its
    // change had completed is reported and left; it does not hold up the run.
    BOOL Recover(CString& strError);
    // Begins the change of the files, in the given order: writes the journal and keeps each
    // original's second name, all on the disk. FALSE with strError when a step failed; nothing
    // is changed then (unless undoing the steps failed too, which strError says; the journal
    // then stays for Recover). A leftover under a backup's name that cannot be removed stops it
    // before anything changed.
    BOOL Begin(const std::vector<change_t>& vecChanges, CString& strError);
    // Replaces each file of the begun change by its download, in order, and records on the disk
    // that the change is complete. FALSE with strError when a step failed, or a download is no
    // longer the file checked; every file is then as it was and the downloads are in place again
    // (unless the rollback failed, as Begin says).
    BOOL Install(CString& strError);
    // Undoes a begun change that is not to be installed. FALSE with strError as Begin.
    BOOL Abandon(CString& strError);
    // Removes the originals' second names and the journal of an installed change; what cannot be
    // removed is reported and left for the next run.
    void Tidy();

private:
    struct entry_t {
        CString strName;
        BOOL bHadOriginal = FALSE;
        file_id_t download; // unknown (zero) for the entries of a journal read back
    };

    static BOOL EndsWith(const CString& strName, const wchar_t* szSuffix)
    {
        const int nSuffix = static_cast<int>(std::wcslen(szSuffix));
        return strName.GetLength() > nSuffix && strName.Right(nSuffix).CompareNoCase(szSuffix) == 0;
    }
    // Rolls the begun change back after the step that failed, and answers FALSE with strError.
    BOOL Failed(const CString& strStep, CString& strError);
    BOOL WriteJournal(const std::vector<entry_t>& vecEntries, BOOL bCommitted, CString& strError) const;
    // FALSE with strError when the journal cannot be read; bDamaged then tells whether it is one
    // a power cut damaged (empty, cut short, zeros) rather than a text no run writes.
    BOOL ReadJournal(std::vector<entry_t>& vecEntries, BOOL& bCommitted, BOOL& bDamaged, CString& strError) const;
    // Undoes the change: afterwards each file is its original (or absent when the update added
    // it) and each download is its ".upd" file again; removes the journal when it succeeded.
    BOOL RollBack(const std::vector<entry_t>& vecEntries, CString& strError) const;
    // Removes the originals' second names and then the journal of a completed change; an
    // original that cannot be removed is reported and left. FALSE with strError when the journal
    // cannot be removed.
    BOOL Finish(const std::vector<entry_t>& vecEntries, CString& strError) const;
    // The files a change had replaced, as the backups in the folder show them.
    std::vector<entry_t> EntriesFromFolder() const;
    // Undoes a change whose journal cannot be read, from the backups in the folder, and says
    // what it did. FALSE with strError (the journal's fault added to) when that fails.
    BOOL RecoverWithoutJournal(CString& strError) const;

    CFolderFiles& m_files;              // the folder's entries (not owned)
    std::vector<entry_t> m_vecEntries;  // the change begun
};
