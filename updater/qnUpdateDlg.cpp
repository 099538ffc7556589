#include "updater/qnUpdateDlg.h"

#include "platform/base/files.h"
#include "platform/base/folderlock.h"
#include "platform/base/textcodec.h"
#include "updater/AboutDlg.h"
#include "updater/DesktopBox.h"
#include "updater/KillProcess.h"
#include "updater/UpdateFolder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <system_error>
#include <unordered_set>

BEGIN_MESSAGE_MAP(CqnUpdateDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CqnUpdateDlg::CqnUpdateDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
}

BOOL CqnUpdateDlg::OnInitDialog()
{
    MoveWindow(0, 0, 0, 0);
    ShowWindow(SW_HIDE);
    ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAboutMenu;
        if (strAboutMenu.LoadString(IDS_ABOUTBOX) && !strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_nExitCode = RunUpdate();
    if (m_nExitCode != EXIT_DONE)
        ShowFailure();
    OnCancel();
    return TRUE;
}

void CqnUpdateDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CqnUpdateDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    // Minimised, the dialog shows its icon in the middle of its client area.
    PaintIconCentred(m_hIcon);
}

HCURSOR CqnUpdateDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CqnUpdateDlg::Fail(const CString& strText)
{
    ReportUpdate(strText);
    m_vecFailures.push_back(strText);
}

int CqnUpdateDlg::RunUpdate()
{
    m_strFolder = GetExeDir();
    if (m_strFolder.IsEmpty()) {
        Fail(L"cannot tell the folder of its own executable; nothing was done");
        m_bAsItWas = FALSE;
        return EXIT_FAILED;
    }
    m_strIniName = L"UpdateInfo.ini";
    m_strIniPath = PathOf(m_strIniName);

    // A second run would take the first one's journal for that of an interrupted update and
    // undo the change under its feet: the folder is held for the whole run.
    plat::FolderLock lock;
    const CString strSeconds = [&] {
        CString s;
        s.Format(L"%u s", static_cast<unsigned>((m_nLockWaitMs + 999) / 1000));
        return s;
    }();
    const auto result = lock.Take(plat::ToNativePath(m_strFolder), std::chrono::milliseconds(m_nLockWaitMs), [&] {
        ReportUpdate(L"another qnUpdate is updating this folder; waiting for it to finish (up to " + strSeconds + L")");
    });
    // The run that holds the folder starts the client once it is done.
    m_bAsItWas = result == plat::FolderLock::Result::Taken;
    if (result == plat::FolderLock::Result::Busy) {
        Fail(L"another qnUpdate is still updating " + NativePathText(m_strFolder) + L" after " + strSeconds +
             L"; nothing was done");
        return EXIT_FAILED;
    }
    if (result == plat::FolderLock::Result::Failed) {
        Fail(L"cannot lock the folder " + NativePathText(m_strFolder) + L" for the update: " + LastErrorText() +
             L"; nothing was done");
        return EXIT_FAILED;
    }
    const int nExit = UpdateFolder();
    if (nExit != EXIT_DONE && m_bAsItWas)
        StartClientAgain();
    return nExit;
}

int CqnUpdateDlg::UpdateFolder()
{
    if (!m_files.Open(m_strFolder)) {
        Fail(L"cannot read the folder " + NativePathText(m_strFolder) + L": " + LastErrorText() + L"; nothing was done");
        return EXIT_FAILED;
    }
    CString strError;
    if (!m_transaction.Recover(strError)) {
        Fail(L"an interrupted update cannot be undone: " + strError + L"; nothing is started");
        m_bAsItWas = FALSE;
        return EXIT_FAILED;
    }

    m_strUpdateName = ReadProfileValue(L"UPDATEINFO", L"UPDATENAME", m_strIniPath);
    if (m_strUpdateName.IsEmpty()) {
        ReportUpdate(L"找不到升级程序名");
        UpdaterMessageBox(L"找不到升级程序名", MB_OK);
    } else if (!IsPlainFileName(m_strUpdateName)) {
        Fail(L"UPDATENAME \"" + m_strUpdateName + L"\" is not the name of a file in the updater's folder; nothing was replaced");
        return EXIT_FAILED;
    }

    if (!FindUpdFiles() || !VerifyUpdFiles())
        return EXIT_FAILED;
    // Begun while the client still runs: what a power cut or a failure leaves is undone from
    // the journal and the originals' second names, which are on the disk before the wait.
    if (!m_transaction.Begin(m_vecChanges, strError)) {
        m_bAsItWas = !m_transaction.HasJournal();
        Fail(strError + (m_bAsItWas ? L"; every file is as it was" : L"; the next run of qnUpdate puts the files back"));
        return EXIT_FAILED;
    }
    if (!StopUpdatedProgram()) {
        if (!m_transaction.Abandon(strError)) {
            m_bAsItWas = FALSE;
            Fail(strError + L"; the next run of qnUpdate puts the files back");
        }
        return EXIT_FAILED;
    }
    if (!ReplaceUpdFiles())
        return EXIT_FAILED;
    m_bInstalled = TRUE;
    m_bAsItWas = FALSE;
    // The client is down only for the renames: the old copies go once it runs again.
    const int nExit = StartMainProgram();
    m_transaction.Tidy();
    return nExit;
}

BOOL CqnUpdateDlg::ReplaceUpdFiles()
{
    CString strError;
    if (m_transaction.Install(strError))
        return TRUE;
    m_bAsItWas = !m_transaction.HasJournal();
    Fail(strError + (m_bAsItWas ? L"; every file is as it was" : L"; the next run of qnUpdate puts the files back"));
    return FALSE;
}

BOOL CqnUpdateDlg::FindUpdFiles()
{
    m_vecUpdNames.clear();
    m_bControlUpd = FALSE;
    std::vector<CString> vecFiles = m_files.NamesEndingIn(L".upd");
    // In name order, so that every run reports and replaces alike.
    std::sort(vecFiles.begin(), vecFiles.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    std::unordered_set<std::wstring> seen; // folded names of the downloads listed
    for (const CString& strFile : vecFiles) {
        const CString strStem = strFile.Left(strFile.GetLength() - 4);
        if (!IsPlainFileName(strStem)) {
            Fail(L"\"" + strFile + L"\" cannot be installed: \"" + strStem + L"\" is not a file name; nothing was replaced");
            return FALSE;
        } else if (CUpdateTransaction::IsJournalName(strStem)) {
            // The journal's names are the updater's own: a download under one would replace the
            // record of the change while the change runs. It is left where it lies.
            ReportUpdate(strFile + L" is not installed: " + strStem + L" is the updater's own journal");
        } else if (CUpdateTransaction::IsBackupName(strStem)) {
            // The same for the second name a replaced file keeps until the change is done: a
            // download under it would stand where a rollback looks for the old file.
            ReportUpdate(strFile + L" is not installed: " + strStem + L" is the name of one of the updater's backups");
        } else if (CUpdateTransaction::IsCopyName(strStem)) {
            // And for the name a download's checked copy is written under.
            ReportUpdate(strFile + L" is not installed: " + strStem + L" is the name of one of the updater's copies");
        } else if (const plat::EntryKind kind = m_files.KindOf(strFile); kind == plat::EntryKind::Folder) {
            Fail(strFile + L" is a folder, not a downloaded file; nothing was replaced");
            return FALSE;
        } else if (kind != plat::EntryKind::File) {
            // A pipe or a device would keep the reader waiting or reading for ever, and a link
            // installed would be a file outside the folder, checked once but changeable later.
            Fail(strFile + L" is not a regular file (a link, a pipe or a device), so not a download; nothing was replaced");
            return FALSE;
        } else if (strStem.CompareNoCase(m_strIniName) == 0) {
            m_bControlUpd = TRUE;
        } else if (!seen.insert(FoldedName(strStem)).second) {
            Fail(L"two downloads replace " + strStem + L"; nothing was replaced");
            return FALSE;
        } else {
            m_vecUpdNames.push_back(strStem);
        }
    }
    // The named program first, as the one the running client holds; the rest in name order.
    std::stable_partition(m_vecUpdNames.begin(), m_vecUpdNames.end(),
                          [&](const CString& s) { return s.CompareNoCase(m_strUpdateName) == 0; });
    return TRUE;
}

std::optional<mode_t> CqnUpdateDlg::ModeFor(const CString& strName) const
{
    struct stat st{};
    if (::stat(m_files.NativePath(strName).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    // A file the update adds keeps the download's own bits, as a rename of the download would.
    return std::nullopt;
}

BOOL CqnUpdateDlg::VerifyUpdFiles()
{
    m_vecChanges.clear();
    if (m_vecUpdNames.empty() && !m_bControlUpd)
        return TRUE;
    if (!m_bControlUpd) {
        Fail(L"the downloaded files come without UpdateInfo.ini.upd, which lists their digests; nothing was replaced");
        return FALSE;
    }
    // Each checked copy, kept under its own name until every check has passed; the downloads
    // are then as they were if the update is refused.
    std::map<CString, file_id_t> copies;
    const auto refuse = [&](const CString& strText) {
        for (const auto& [strName, id] : copies)
            m_files.Remove(strName + CUpdateTransaction::kCopySuffix);
        Fail(strText + L"; nothing was replaced");
        return FALSE;
    };
    const auto copyOf = [&](const CString& strName, const CFolderFiles::block_fn& onBlock) {
        const auto id = m_files.CopyThrough(strName + L".upd", strName + CUpdateTransaction::kCopySuffix,
                                            ModeFor(strName), onBlock);
        if (id)
            copies.emplace(strName, *id);
        return id;
    };

    // The list, read once: what its signature covers is what is installed.
    std::string bytes;
    if (!copyOf(m_strIniName, [&](const char* p, std::size_t n) {
            bytes.append(p, n);
            return TRUE;
        }))
        return refuse(L"cannot read UpdateInfo.ini.upd: " + LastErrorText());
    CUpdateManifest manifest;
    CString strError;
    if (!manifest.Load(bytes, strError))
        return refuse(strError);
    const CString strPublicKey = ReadProfileValue(L"UPDATEINFO", L"PUBLICKEY", m_strIniPath);
    if (strPublicKey.IsEmpty()) {
        ReportUpdate(L"updates are not signed: digests checked only");
    } else {
        if (!manifest.VerifySignature(strPublicKey, strError))
            return refuse(strError);
        // A list signed once stays signed: without a number that only rises, an older update
        // could be put back and installed again over a newer one.
        if (const CString strWhy = NotNewerRelease(manifest.m_strVersion); !strWhy.IsEmpty())
            return refuse(strWhy);
    }

    for (const CString& strName : m_vecUpdNames) {
        const sha256_t* pDigest = manifest.FindDigest(strName);
        if (!pDigest)
            return refuse(strName + L".upd is not listed in UpdateInfo.ini.upd");
        CSha256 hash;
        if (!copyOf(strName, hash.Block()))
            return refuse(L"cannot copy " + strName + L".upd: " + LastErrorText());
        if (hash.Digest() != *pDigest)
            return refuse(strName + L".upd does not match the SHA-256 digest that UpdateInfo.ini.upd lists for it");
    }
    // A listed file without its download must already be what the update describes: otherwise
    // the download is incomplete, and installing the rest would mix two versions.
    std::unordered_set<std::wstring> downloads;
    for (const CString& strName : m_vecUpdNames)
        downloads.insert(FoldedName(strName));
    for (const CUpdateManifest::file_t& file : manifest.m_vecFiles) {
        const BOOL bOwnFile = file.strName.CompareNoCase(m_strIniName) == 0 ||
                              CUpdateTransaction::IsJournalName(file.strName) ||
                              CUpdateTransaction::IsBackupName(file.strName) || CUpdateTransaction::IsCopyName(file.strName);
        if (bOwnFile || downloads.contains(FoldedName(file.strName)))
            continue;
        const auto installed = HashEntry(m_files, file.strName);
        if (!installed || *installed != file.digest)
            return refuse(L"UpdateInfo.ini.upd lists " + file.strName + L", but " + file.strName + L".upd is missing");
    }
    if (!manifest.m_strMainName.IsEmpty() && !IsPlainFileName(manifest.m_strMainName))
        return refuse(L"MAINNAME \"" + manifest.m_strMainName +
                      L"\" of UpdateInfo.ini.upd is not the name of a file in the updater's folder");
    if (!manifest.m_strMainName.IsEmpty()) {
        const CString strWhy = NotTheClient(manifest.m_strMainName, manifest.m_strUpdateName);
        if (!strWhy.IsEmpty())
            return refuse(L"MAINNAME \"" + manifest.m_strMainName + L"\" of UpdateInfo.ini.upd " + strWhy);
    }

    // Every check passed: each copy takes its download's name, and is the file installed there.
    for (const auto& [strName, id] : copies)
        if (!m_files.TakeName(strName + CUpdateTransaction::kCopySuffix, strName + L".upd"))
            return refuse(L"cannot put the checked copy of " + strName + L".upd in its place: " + LastErrorText());
    for (const CString& strName : m_vecUpdNames)
        m_vecChanges.push_back({strName, copies.at(strName)});
    m_vecChanges.push_back({m_strIniName, copies.at(m_strIniName)});
    return TRUE;
}

CString CqnUpdateDlg::NotNewerRelease(const CString& strOffered) const
{
    const auto offered = ParseReleaseNumber(strOffered);
    if (!offered) {
        if (strOffered.IsEmpty())
            return L"UpdateInfo.ini.upd carries no VERSION, which a signed update must";
        return L"the VERSION of UpdateInfo.ini.upd, \"" + strOffered + L"\", is not a release number";
    }
    const CString strInstalled = ReadProfileValue(L"UPDATEINFO", L"VERSION", m_strIniPath);
    const auto installed = strInstalled.IsEmpty() ? std::optional<unsigned long long>(0) : ParseReleaseNumber(strInstalled);
    if (!installed)
        return L"the VERSION of UpdateInfo.ini, \"" + strInstalled +
               L"\", is not a release number, so the release installed last is unknown";
    if (*offered <= *installed) {
        CString strText;
        strText.Format(L"UpdateInfo.ini.upd is release %llu, not newer than release %llu installed last: an update is "
                       L"installed once and never over a newer one",
                       *offered, *installed);
        return strText;
    }
    return CString();
}

std::optional<CString> CqnUpdateDlg::LeadsOutside(const CString& strName) const
{
    const auto folder = plat::ResolvedPath(plat::ToNativePath(m_strFolder));
    const auto resolved = plat::ResolvedPath(plat::ToNativePath(PathOf(strName)));
    if (!folder || !resolved || resolved->starts_with(*folder + "/"))
        return std::nullopt;
    return CString(plat::Utf8ToWide(*resolved));
}

BOOL CqnUpdateDlg::StopUpdatedProgram()
{
    const BOOL bReplaced = std::any_of(m_vecUpdNames.begin(), m_vecUpdNames.end(),
                                       [&](const CString& s) { return s.CompareNoCase(m_strUpdateName) == 0; });
    if (m_strUpdateName.IsEmpty() || !bReplaced)
        return TRUE;
    // A link out of the folder is no client of it: the processes that run what it points at are
    // someone else's. The link itself is replaced like any file.
    if (const auto outside = LeadsOutside(m_strUpdateName)) {
        ReportUpdate(NativePathText(PathOf(m_strUpdateName)) + L" leads outside the updater's folder, to " + *outside +
                     L"; no process is ended for it");
        return TRUE;
    }
    if (!KillProcessByName(PathOf(m_strUpdateName), m_nEndWaitMs, m_nKillWaitMs, m_vecEnded)) {
        Fail(NativePathText(PathOf(m_strUpdateName)) + L" is still running and did not end; nothing was replaced");
        return FALSE;
    }
    return TRUE;
}

CString CqnUpdateDlg::NotTheClient(const CString& strMain, const CString& strUpdateName) const
{
    // The updater started as the client would start itself again, and again, for ever.
    wchar_t szSelf[1024];
    const DWORD nLength = GetModuleFileNameW(nullptr, szSelf, 1024);
    const CString strSelf = nLength > 0 && nLength < 1024 ? CString(szSelf) : CString();
    const CString strSelfName = strSelf.Mid(strSelf.ReverseFind(L'\\') + 1);
    // The same file under another name (a link of either kind) is the updater too.
    std::error_code ec;
    const bool bSameFile = !strSelf.IsEmpty() && std::filesystem::equivalent(plat::ToNativePath(strSelf),
                                                                              plat::ToNativePath(PathOf(strMain)), ec);
    if ((!strSelfName.IsEmpty() && strMain.CompareNoCase(strSelfName) == 0) || bSameFile)
        return L"is the updater itself, not the client's program";
    // MAINNAME may name the client inside a subfolder; UPDATENAME is a bare file name.
    const CString strMainFile = strMain.Mid(std::max(strMain.ReverseFind(L'\\'), strMain.ReverseFind(L'/')) + 1);
    if (!strUpdateName.IsEmpty() && strMainFile.CompareNoCase(strUpdateName) != 0)
        return L"is not the client's program \"" + strUpdateName + L"\" (UPDATENAME)";
    return CString();
}

int CqnUpdateDlg::StartMainProgram()
{
    m_strMainName = ReadProfileValue(L"UPDATEINFO", L"MAINNAME", m_strIniPath);
    if (m_strMainName.IsEmpty()) {
        ReportUpdate(L"MAINNAME is empty in UpdateInfo.ini: no program is started");
        return EXIT_DONE;
    }
    if (!IsPlainFileName(m_strMainName)) {
        Fail(L"MAINNAME \"" + m_strMainName + L"\" is not the name of a file in the updater's folder; nothing is started");
        return EXIT_FAILED;
    }
    const CString strUpdateName = ReadProfileValue(L"UPDATEINFO", L"UPDATENAME", m_strIniPath);
    if (const CString strWhy = NotTheClient(m_strMainName, strUpdateName); !strWhy.IsEmpty()) {
        Fail(L"MAINNAME \"" + m_strMainName + L"\" of UpdateInfo.ini " + strWhy + L"; nothing is started");
        return EXIT_FAILED;
    }
    const std::string program = plat::ToNativePath(PathOf(m_strMainName));
    // A link may lead to another file of the client, never out of its folder: what is started
    // is what the update installed, not whatever a link planted in the folder points at.
    if (const auto outside = LeadsOutside(m_strMainName)) {
        Fail(NativePathText(PathOf(m_strMainName)) + L" leads outside the updater's folder, to " + *outside +
             L"; nothing is started");
        return EXIT_FAILED;
    }
    if (!plat::IsExecutableFile(program)) {
        Fail(NativePathText(PathOf(m_strMainName)) + L" is not an executable file; nothing is started");
        return EXIT_FAILED;
    }
    if (!plat::SpawnProcess(program)) {
        Fail(L"cannot start " + NativePathText(PathOf(m_strMainName)) + L": " + LastErrorText());
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}

void CqnUpdateDlg::StartClientAgain()
{
    // Each client this run ended, as it was: the same program (the file as it was again), with
    // its arguments, in its folder, with its environment.
    if (!m_vecEnded.empty()) {
        const std::string program = plat::ToNativePath(PathOf(m_strUpdateName));
        int nStarted = 0;
        for (const plat::ProcessLaunch& launch : m_vecEnded) {
            if (plat::SpawnProcess(program, launch))
                ++nStarted;
            else
                Fail(L"cannot start " + NativePathText(PathOf(m_strUpdateName)) + L" again: " + LastErrorText());
        }
        if (nStarted > 0) {
            ReportUpdate(L"the client " + NativePathText(PathOf(m_strUpdateName)) + L" is started again as it was");
            m_strClientNote = L"客户端已按原样重新启动。";
        }
        return;
    }
    // A client that was not ended runs on as it is.
    if (!m_strUpdateName.IsEmpty() && IsPlainFileName(m_strUpdateName) && !LeadsOutside(m_strUpdateName) &&
        !plat::FindProcessesByExe(plat::ToNativePath(PathOf(m_strUpdateName))).empty()) {
        m_strClientNote = L"客户端仍在运行。";
        return;
    }
    // A client that ended itself to be updated is started as the end of a run starts it.
    const size_t nFailures = m_vecFailures.size();
    if (StartMainProgram() == EXIT_DONE && m_vecFailures.size() == nFailures && !m_strMainName.IsEmpty())
        m_strClientNote = L"客户端已重新启动。";
}

void CqnUpdateDlg::ShowFailure()
{
    CString strText = m_bInstalled ? L"升级已经完成，但客户端没有启动。"
                      : m_bAsItWas ? L"升级没有完成，客户端的文件都和升级前一样。"
                                   : L"升级没有完成。";
    for (const CString& strFailure : m_vecFailures)
        strText += L"\n" + strFailure;
    if (!m_strClientNote.IsEmpty())
        strText += L"\n" + m_strClientNote;
    UpdaterMessageBox(strText, MB_OK | MB_ICONERROR);
}
