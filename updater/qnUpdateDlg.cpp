#include "updater/qnUpdateDlg.h"

#include "platform/base/files.h"
#include "platform/base/findfile.h"
#include "platform/base/folderlock.h"
#include "platform/base/process.h"
#include "platform/base/profile.h"
#include "platform/base/textcodec.h"
#include "updater/AboutDlg.h"
#include "updater/KillProcess.h"
#include "updater/UpdateFolder.h"
#include "updater/UpdateManifest.h"
#include "updater/UpdateTransaction.h"

#include <algorithm>
#include <filesystem>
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

int CqnUpdateDlg::RunUpdate()
{
    m_strFolder = GetExeDir();
    if (m_strFolder.IsEmpty()) {
        ReportUpdate(L"cannot tell the folder of its own executable; nothing was done");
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
    if (result == plat::FolderLock::Result::Busy) {
        ReportUpdate(L"another qnUpdate is still updating " + NativePathText(m_strFolder) + L" after " + strSeconds +
                     L"; nothing was done");
        return EXIT_FAILED;
    }
    if (result == plat::FolderLock::Result::Failed) {
        ReportUpdate(L"cannot lock the folder " + NativePathText(m_strFolder) + L" for the update: " + LastErrorText() +
                     L"; nothing was done");
        return EXIT_FAILED;
    }

    CString strError;
    CUpdateTransaction transaction(m_strFolder);
    if (!transaction.Recover(strError)) {
        ReportUpdate(L"an interrupted update cannot be undone: " + strError + L"; nothing is started");
        return EXIT_FAILED;
    }

    m_strUpdateName = ReadProfileValue(L"UPDATEINFO", L"UPDATENAME", m_strIniPath);
    if (m_strUpdateName.IsEmpty()) {
        ReportUpdate(L"找不到升级程序名");
        AfxMessageBox(L"找不到升级程序名", MB_OK);
    } else if (!IsPlainFileName(m_strUpdateName)) {
        ReportUpdate(L"UPDATENAME \"" + m_strUpdateName +
                     L"\" is not the name of a file in the updater's folder; nothing was replaced");
        return EXIT_FAILED;
    }

    if (!FindUpdFiles() || !VerifyUpdFiles() || !StopUpdatedProgram() || !ReplaceUpdFiles())
        return EXIT_FAILED;
    return StartMainProgram();
}

BOOL CqnUpdateDlg::FindUpdFiles()
{
    m_vecUpdNames.clear();
    m_bControlUpd = FALSE;
    WIN32_FIND_DATAW data;
    const HANDLE hFind = FindFirstFileW(PathOf(L"*.upd"), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return TRUE;
    BOOL bGood = TRUE;
    std::unordered_set<std::wstring> seen; // folded names of the downloads listed
    do {
        const CString strFile(data.cFileName);
        const CString strStem = strFile.Left(strFile.GetLength() - 4);
        if (!IsPlainFileName(strStem)) {
            ReportUpdate(L"\"" + strFile + L"\" cannot be installed: \"" + strStem +
                         L"\" is not a file name; nothing was replaced");
            bGood = FALSE;
        } else if (CUpdateTransaction::IsJournalName(strStem)) {
            // The journal's names are the updater's own: a download under one would replace the
            // record of the change while the change runs. It is left where it lies.
            ReportUpdate(strFile + L" is not installed: " + strStem + L" is the updater's own journal");
        } else if (CUpdateTransaction::IsBackupName(strStem)) {
            // The same for the second name a replaced file keeps until the change is done: a
            // download under it would stand where a rollback looks for the old file.
            ReportUpdate(strFile + L" is not installed: " + strStem + L" is the name of one of the updater's backups");
        } else if (const plat::EntryKind kind = plat::GetEntryKind(PathOf(strFile)); kind == plat::EntryKind::Folder) {
            ReportUpdate(strFile + L" is a folder, not a downloaded file; nothing was replaced");
            bGood = FALSE;
        } else if (kind != plat::EntryKind::File) {
            // A pipe or a device would keep the reader waiting or reading for ever, and a link
            // installed would be a file outside the folder, checked once but changeable later.
            ReportUpdate(strFile + L" is not a regular file (a link, a pipe or a device), so not a download; "
                                   L"nothing was replaced");
            bGood = FALSE;
        } else if (strStem.CompareNoCase(m_strIniName) == 0) {
            m_bControlUpd = TRUE;
        } else if (!seen.insert(FoldedName(strStem)).second) {
            ReportUpdate(L"two downloads replace " + strStem + L"; nothing was replaced");
            bGood = FALSE;
        } else {
            m_vecUpdNames.push_back(strStem);
        }
    } while (bGood && FindNextFileW(hFind, &data));
    FindClose(hFind);

    // The named program first, as the one the running client holds; the rest in name order, so
    // that every run replaces them alike.
    std::sort(m_vecUpdNames.begin(), m_vecUpdNames.end(), [&](const CString& a, const CString& b) {
        const bool bA = a.CompareNoCase(m_strUpdateName) == 0, bB = b.CompareNoCase(m_strUpdateName) == 0;
        if (bA != bB)
            return bA;
        return a.CompareNoCase(b) < 0;
    });
    return bGood;
}

BOOL CqnUpdateDlg::VerifyUpdFiles()
{
    if (m_vecUpdNames.empty() && !m_bControlUpd)
        return TRUE;
    if (!m_bControlUpd) {
        ReportUpdate(L"the downloaded files come without UpdateInfo.ini.upd, which lists their digests; "
                     L"nothing was replaced");
        return FALSE;
    }
    CUpdateManifest manifest;
    CString strError;
    if (!manifest.Load(m_strIniPath + L".upd", strError)) {
        ReportUpdate(strError + L"; nothing was replaced");
        return FALSE;
    }
    const CString strPublicKey = ReadProfileValue(L"UPDATEINFO", L"PUBLICKEY", m_strIniPath);
    if (strPublicKey.IsEmpty()) {
        ReportUpdate(L"updates are not signed: digests checked only");
    } else {
        if (!manifest.VerifySignature(strPublicKey, strError)) {
            ReportUpdate(strError + L"; nothing was replaced");
            return FALSE;
        }
        // A list signed once stays signed: without a number that only rises, an older update
        // could be put back and installed again over a newer one.
        if (!IsNewerRelease(manifest.m_strVersion))
            return FALSE;
    }

    for (const CString& strName : m_vecUpdNames) {
        const sha256_t* pDigest = manifest.FindDigest(strName);
        if (!pDigest) {
            ReportUpdate(strName + L".upd is not listed in UpdateInfo.ini.upd; nothing was replaced");
            return FALSE;
        }
        const auto digest = HashFile(PathOf(strName + L".upd"));
        if (!digest) {
            ReportUpdate(L"cannot read " + strName + L".upd: " + LastErrorText() + L"; nothing was replaced");
            return FALSE;
        }
        if (*digest != *pDigest) {
            ReportUpdate(strName + L".upd does not match the SHA-256 digest that UpdateInfo.ini.upd lists for it; "
                                   L"nothing was replaced");
            return FALSE;
        }
    }
    // A listed file without its download must already be what the update describes: otherwise
    // the download is incomplete, and installing the rest would mix two versions.
    std::unordered_set<std::wstring> downloads;
    for (const CString& strName : m_vecUpdNames)
        downloads.insert(FoldedName(strName));
    for (const CUpdateManifest::file_t& file : manifest.m_vecFiles) {
        const BOOL bOwnFile = file.strName.CompareNoCase(m_strIniName) == 0 ||
                              CUpdateTransaction::IsJournalName(file.strName) ||
                              CUpdateTransaction::IsBackupName(file.strName);
        if (bOwnFile || downloads.contains(FoldedName(file.strName)))
            continue;
        const auto installed = HashFile(PathOf(file.strName));
        if (!installed || *installed != file.digest) {
            ReportUpdate(L"UpdateInfo.ini.upd lists " + file.strName + L", but " + file.strName +
                         L".upd is missing; nothing was replaced");
            return FALSE;
        }
    }
    if (!manifest.m_strMainName.IsEmpty() && !IsPlainFileName(manifest.m_strMainName)) {
        ReportUpdate(L"MAINNAME \"" + manifest.m_strMainName + L"\" of UpdateInfo.ini.upd is not the name of a file "
                     L"in the updater's folder; nothing was replaced");
        return FALSE;
    }
    if (!manifest.m_strMainName.IsEmpty()) {
        const CString strWhy = NotTheClient(manifest.m_strMainName, manifest.m_strUpdateName);
        if (!strWhy.IsEmpty()) {
            ReportUpdate(L"MAINNAME \"" + manifest.m_strMainName + L"\" of UpdateInfo.ini.upd " + strWhy +
                         L"; nothing was replaced");
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CqnUpdateDlg::IsNewerRelease(const CString& strOffered) const
{
    const auto offered = ParseReleaseNumber(strOffered);
    if (!offered) {
        if (strOffered.IsEmpty())
            ReportUpdate(L"UpdateInfo.ini.upd carries no VERSION, which a signed update must; nothing was replaced");
        else
            ReportUpdate(L"the VERSION of UpdateInfo.ini.upd, \"" + strOffered +
                         L"\", is not a release number; nothing was replaced");
        return FALSE;
    }
    const CString strInstalled = ReadProfileValue(L"UPDATEINFO", L"VERSION", m_strIniPath);
    const auto installed = strInstalled.IsEmpty() ? std::optional<unsigned long long>(0) : ParseReleaseNumber(strInstalled);
    if (!installed) {
        ReportUpdate(L"the VERSION of UpdateInfo.ini, \"" + strInstalled +
                     L"\", is not a release number, so the release installed last is unknown; nothing was replaced");
        return FALSE;
    }
    if (*offered <= *installed) {
        CString strText;
        strText.Format(L"UpdateInfo.ini.upd is release %llu, not newer than release %llu installed last: an update is "
                       L"installed once and never over a newer one; nothing was replaced",
                       *offered, *installed);
        ReportUpdate(strText);
        return FALSE;
    }
    return TRUE;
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
    if (!KillProcessByName(PathOf(m_strUpdateName), m_nEndWaitMs, m_nKillWaitMs)) {
        ReportUpdate(NativePathText(PathOf(m_strUpdateName)) + L" is still running and did not end; nothing was replaced");
        return FALSE;
    }
    return TRUE;
}

BOOL CqnUpdateDlg::ReplaceUpdFiles()
{
    std::vector<CString> vecNames = m_vecUpdNames;
    if (m_bControlUpd)
        vecNames.push_back(m_strIniName);
    CUpdateTransaction transaction(m_strFolder);
    CString strError;
    if (transaction.Replace(vecNames, strError))
        return TRUE;
    if (transaction.HasJournal())
        ReportUpdate(strError + L"; the next run of qnUpdate puts the files back; nothing is started");
    else
        ReportUpdate(strError + L"; every file is as it was and nothing is started");
    return FALSE;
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
        ReportUpdate(L"MAINNAME \"" + m_strMainName +
                     L"\" is not the name of a file in the updater's folder; nothing is started");
        return EXIT_FAILED;
    }
    const CString strUpdateName = ReadProfileValue(L"UPDATEINFO", L"UPDATENAME", m_strIniPath);
    if (const CString strWhy = NotTheClient(m_strMainName, strUpdateName); !strWhy.IsEmpty()) {
        ReportUpdate(L"MAINNAME \"" + m_strMainName + L"\" of UpdateInfo.ini " + strWhy + L"; nothing is started");
        return EXIT_FAILED;
    }
    const std::string program = plat::ToNativePath(PathOf(m_strMainName));
    // A link may lead to another file of the client, never out of its folder: what is started
    // is what the update installed, not whatever a link planted in the folder points at.
    if (const auto outside = LeadsOutside(m_strMainName)) {
        ReportUpdate(NativePathText(PathOf(m_strMainName)) + L" leads outside the updater's folder, to " + *outside +
                     L"; nothing is started");
        return EXIT_FAILED;
    }
    if (!plat::IsExecutableFile(program)) {
        ReportUpdate(NativePathText(PathOf(m_strMainName)) + L" is not an executable file; nothing is started");
        return EXIT_FAILED;
    }
    if (!plat::SpawnProcess(program)) {
        ReportUpdate(L"cannot start " + NativePathText(PathOf(m_strMainName)) + L": " + LastErrorText());
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}
