// The update as the dialog runs it in this process, on a client installation in a temporary
// folder, with fake client programs running and started.
#include "platform/base/files.h"
#include "platform/base/filesync.h"
#include "platform/gdi/IconApi.h"
#include "platform/res/Resources.h"
#include "platform/wnd/ModalHook.h"
#include "tests/updater/UpdaterFixture.h"
#include "updater/UpdateTransaction.h"
#include "updater/qnUpdateDlg.h"

#include <sodium.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using updatertest::control_t;
using updatertest::SignedText;
using updatertest::StderrCapture;

using UpdateDialogTest = updatertest::UpdaterDialogTest;

TEST_F(UpdateDialogTest, AFullUpdateEndsTheRunningClientReplacesEveryFileAndStartsTheNewClientOnce)
{
    Install();
    Stage();
    // A client that takes its time to end: the update waits for it instead of a fixed pause.
    const pid_t running = StartClient(App("Main.exe"), "--slow");

    EXPECT_EQ(RunFromElsewhere(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();

    ExpectUpdated();
    EXPECT_TRUE(WIFEXITED(StatusOf(running))) << "the client was not allowed to end by itself";
    const auto log = ClientLog(m_app.string());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "ended " + std::to_string(running));
    EXPECT_TRUE(log[1].starts_with("started ")) << "the new client started before the old one ended";
    EXPECT_TRUE(m_vecBoxes.empty());
    // No key is set: the run says how little it could check.
    EXPECT_NE(m_strErr.find("qnUpdate: updates are not signed: digests checked only\n"), std::string::npos) << m_strErr;
    // The current directory is not the updater's folder: its downloads are no concern of this update.
    EXPECT_EQ(m_dir.Read("elsewhere/Stray.dat.upd"), "not part of the update");
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "elsewhere/Stray.dat"));
}

TEST_F(UpdateDialogTest, WithoutDownloadsNothingIsReplacedAndTheClientIsStartedAllTheSame)
{
    Install();
    WriteInstalledControl("[UPDATEINFO]\r\nUPDATENAME=Main.exe\r\nMAINNAME=Main.exe\r\n");

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    ExpectUntouched();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
}

TEST_F(UpdateDialogTest, ARunThatDoesNotGetTheFolderInTimeChangesNothingAndSaysWhy)
{
    Install();
    Stage();
    // Another run holds the folder throughout.
    const int fd = ::open(m_app.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    UseUpdaterResources();
    CqnUpdateDlg dlg;
    dlg.m_nLockWaitMs = 100;

    EXPECT_EQ(Run(dlg), CqnUpdateDlg::EXIT_FAILED);
    ::close(fd);
    ReapAll();
    ExpectUntouched();
    EXPECT_EQ(CountStarts(m_app.string()), 0);
    EXPECT_NE(m_strErr.find("another qnUpdate is still updating " + m_app.string() + " after 1 s; nothing was done"),
              std::string::npos)
        << m_strErr;
}

TEST_F(UpdateDialogTest, TheDialogTakesIcon128OfTheUpdatersOwnResourcesInBothSizes)
{
    // What the dialog carries for its caption and the task bar, read once its update has run.
    class IconProbe : public CqnUpdateDlg {
    public:
        HICON m_hBig = nullptr;
        HICON m_hSmall = nullptr;

    protected:
        BOOL OnInitDialog() override
        {
            const BOOL bResult = CqnUpdateDlg::OnInitDialog();
            m_hBig = GetIcon(TRUE);
            m_hSmall = GetIcon(FALSE);
            return bResult;
        }
    };
    Install();
    WriteInstalledControl("[UPDATEINFO]\r\nUPDATENAME=Main.exe\r\nMAINNAME=Main.exe\r\n");
    UseUpdaterResources();
    IconProbe dlg;

    EXPECT_EQ(Run(dlg), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    ASSERT_NE(dlg.m_hBig, nullptr);
    EXPECT_EQ(dlg.m_hSmall, dlg.m_hBig);
    plat::IconImage image;
    ASSERT_TRUE(plat::GetIconImage(dlg.m_hBig, &image));
    ASSERT_EQ(image.color.Width(), 32);
    // The updater's green tile, not the host's blue one, with the arrow in its middle.
    EXPECT_EQ(image.color.At(3, 16), 0x166E40u);
    EXPECT_EQ(image.color.At(16, 10), 0xFFFFFFu);
}

TEST_F(UpdateDialogTest, AClientThatIgnoresTheRequestToEndIsEndedForcefully)
{
    Install();
    Stage();
    const pid_t running = StartClient(App("Main.exe"), "--stubborn");
    m_nEndWaitMs = 100; // so that the client's refusal costs the test little

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    ExpectUpdated();
    ASSERT_TRUE(WIFSIGNALED(StatusOf(running)));
    EXPECT_EQ(WTERMSIG(StatusOf(running)), SIGKILL);
    EXPECT_EQ(CountStarts(m_app.string()), 1);
}

TEST_F(UpdateDialogTest, ProcessesOfTheSameNameFromAnotherFolderOrOfAnotherUserAreLeftRunning)
{
    Install();
    Stage();
    Write("../other/Main.exe", updatertest::FakeClient("version 1"), 0755);
    const std::string other = (m_dir.Path() / "other").string();
    const pid_t elsewhere = StartClient(other + "/Main.exe", "--run");
    const pid_t own = StartClient(App("Main.exe"), "--run");
    pid_t nobody = -1;
    if (::geteuid() == 0)
        nobody = StartClientAsNobody(App("Main.exe"));

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;

    EXPECT_TRUE(IsRunning(elsewhere)) << "a client of another folder was ended";
    if (nobody > 0) {
        EXPECT_TRUE(IsRunning(nobody)) << "another user's client was ended";
    }
    EXPECT_FALSE(IsRunning(own));
    ::kill(elsewhere, SIGKILL);
    if (nobody > 0)
        ::kill(nobody, SIGKILL);
    ReapAll();
    ExpectUpdated();
    EXPECT_TRUE(ClientLog(other).empty());
}

struct BrokenStepCase {
    const char* szName;
    void (*pfnBreak)(updatertest::UpdaterFolderTest&, const std::string& strApp);
    friend void PrintTo(const BrokenStepCase& c, std::ostream* os) { *os << c.szName; }
};

class UpdateFailureTest : public UpdateDialogTest, public ::testing::WithParamInterface<BrokenStepCase> {};

// The client is replaced first; the data file's replacement then fails, and the client must be
// the old one again.
TEST_P(UpdateFailureTest, AReplacementThatFailsLeavesEveryOriginalInPlaceAndStartsNothing)
{
    Install();
    Stage();
    GetParam().pfnBreak(*this, m_app.string());
    const std::string before = Read("Data.dll");

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
    ReapAll();

    EXPECT_EQ(Read("Main.exe"), m_mapBefore["Main.exe"]);
    EXPECT_EQ(::access(App("Main.exe").c_str(), X_OK), 0);
    EXPECT_EQ(Read("UpdateInfo.ini"), m_mapBefore["UpdateInfo.ini"]);
    for (const char* name : {"Main.exe.upd", "Data.dll.upd", "Readme.txt.upd", "UpdateInfo.ini.upd"})
        EXPECT_EQ(Read(name), m_mapBefore[name]) << name << " is gone, so the update cannot run again";
    EXPECT_FALSE(Exists("Readme.txt"));
    EXPECT_FALSE(Exists("qnUpdate.journal"));
    EXPECT_FALSE(Exists("Main.exe.qnbak"));
    EXPECT_EQ(CountStarts(m_app.string()), 0);
    EXPECT_NE(m_strErr.find("qnUpdate: cannot replace Data.dll"), std::string::npos) << m_strErr;
}

INSTANTIATE_TEST_SUITE_P(Steps, UpdateFailureTest,
                         ::testing::Values(BrokenStepCase{"ReadOnlyTarget",
                                                          [](updatertest::UpdaterFolderTest&, const std::string& app) {
                                                              ::chmod((app + "/Data.dll").c_str(), 0444);
                                                          }},
                                           BrokenStepCase{"DirectoryInTheWay",
                                                          [](updatertest::UpdaterFolderTest&, const std::string& app) {
                                                              std::filesystem::remove(app + "/Data.dll");
                                                              std::filesystem::create_directory(app + "/Data.dll");
                                                          }}),
                         [](const auto& info) { return std::string(info.param.szName); });

struct BadNameCase {
    const char* szName;
    const char* szUpdateName;
    const char* szMainName;
    bool bStartedAgain; // the installed client is started again, as it is, once the update is refused
    friend void PrintTo(const BadNameCase& c, std::ostream* os) { *os << c.szName; }
};

class BadNameTest : public UpdateDialogTest, public ::testing::WithParamInterface<BadNameCase> {};

TEST_P(BadNameTest, NamesOutsideTheFolderAreRefusedBeforeAnythingIsReplaced)
{
    Install();
    Stage();
    Write("../Main.exe", updatertest::FakeClient("outside"), 0755);
    control_t control = StagedControl();
    control.strUpdateName = GetParam().szUpdateName;
    control.strMainName = GetParam().szMainName;
    WriteControlUpd(control);
    // The installed control file names the same program to stop.
    WriteInstalledControl("[UPDATEINFO]\r\nUPDATENAME=" + control.strUpdateName + "\r\nMAINNAME=Main.exe\r\n");

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
    ReapAll();
    ExpectUntouched();
    // An UPDATENAME out of the folder names no client of it to start.
    EXPECT_EQ(StartsSeen(m_app.string()),
              GetParam().bStartedAgain ? std::vector<std::string>{"version 1 data 1"} : std::vector<std::string>{});
    EXPECT_EQ(CountStarts(m_dir.Path().string()), 0);
    EXPECT_NE(m_strErr.find("is not the name of a file in the updater's folder"), std::string::npos) << m_strErr;
}

INSTANTIATE_TEST_SUITE_P(Names, BadNameTest,
                         ::testing::Values(BadNameCase{"UpdateNameUp", "../Main.exe", "Main.exe", false},
                                           BadNameCase{"UpdateNameAbsolute", "/bin/sh", "Main.exe", false},
                                           BadNameCase{"UpdateNameBackslash", "..\\Main.exe", "Main.exe", false},
                                           BadNameCase{"UpdateNameDrive", "C:Main.exe", "Main.exe", false},
                                           BadNameCase{"MainNameUp", "Main.exe", "../Main.exe", true},
                                           BadNameCase{"MainNameAbsolute", "Main.exe", "/bin/sh", true},
                                           BadNameCase{"MainNameDotDot", "Main.exe", "..", true}),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST_F(UpdateDialogTest, AnEmptyUpdateNameIsReportedInItsBoxAndTheUpdateGoesOn)
{
    Install();
    WriteInstalledControl("[UPDATEINFO]\r\nMAINNAME=Gone.exe\r\n");
    Stage();

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    ASSERT_EQ(m_vecBoxes.size(), 1u);
    EXPECT_EQ(m_vecBoxes[0], L"找不到升级程序名");
    EXPECT_NE(m_strErr.find("qnUpdate: 找不到升级程序名"), std::string::npos);
    ExpectUpdated();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
}

TEST_F(UpdateDialogTest, AnEmptyMainNameStartsNothingAndSaysSo)
{
    Install();
    Stage();
    control_t control = StagedControl();
    control.strMainName.clear();
    WriteControlUpd(control);

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    ExpectUpdated();
    EXPECT_EQ(CountStarts(m_app.string()), 0);
    EXPECT_NE(m_strErr.find("MAINNAME is empty"), std::string::npos) << m_strErr;
}

// The steps that decide what a power cut leaves, in the order a cut at any point can be recovered
// from: a file's bytes before any name leads to them, the folder's names before the journal moves
// on, and, with the client down, the renames alone.
TEST_F(UpdateDialogTest, EveryStepOfAnUpdateReachesTheDiskInARecoverableOrder)
{
    Install();
    Stage();
    static std::vector<std::string> s_vecSteps;
    s_vecSteps.clear();
    plat::g_pfnFileStep = [](const char* szStep, const std::string& strPath, const std::string& strTo) {
        const auto name = [](const std::string& p) { return std::filesystem::path(p).filename().string(); };
        if (std::string(szStep) == "sync folder")
            s_vecSteps.push_back("sync folder");
        else
            s_vecSteps.push_back(std::string(szStep) + " " + name(strPath) + (strTo.empty() ? "" : " " + name(strTo)));
    };
    const int nExit = Run();
    plat::g_pfnFileStep = nullptr;
    ReapAll();
    ASSERT_EQ(nExit, CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ExpectUpdated();

    const auto& steps = s_vecSteps;
    std::string trace;
    for (const std::string& step : steps)
        trace += step + "\n";
    const auto at = [&](const std::string& step) {
        return static_cast<std::size_t>(std::find(steps.begin(), steps.end(), step) - steps.begin());
    };
    std::size_t nFirstInstall = steps.size(), nLastInstall = 0, nLastCopy = 0;
    for (const char* name : {"Main.exe", "Data.dll", "Readme.txt", "UpdateInfo.ini"}) {
        // The checked copy: its bytes on the disk before it takes the download's name, and that
        // before it is installed.
        const std::string copy = std::string(name) + ".qnnew", download = std::string(name) + ".upd";
        const std::size_t nSync = at("sync " + copy), nNamed = at("rename " + copy + " " + download),
                          nInstall = at("rename " + download + " " + name);
        ASSERT_LT(nInstall, steps.size()) << name << "\n" << trace;
        EXPECT_LT(nSync, nNamed) << "the bytes first, then the name\n" << trace;
        EXPECT_LT(nNamed, nInstall) << trace;
        nFirstInstall = std::min(nFirstInstall, nInstall);
        nLastInstall = std::max(nLastInstall, nInstall);
        nLastCopy = std::max(nLastCopy, nNamed);
    }
    // With the client down, the renames follow one another, nothing between them.
    EXPECT_EQ(nLastInstall - nFirstInstall, 3u) << trace;
    // The journal: its bytes before its name, its name before anything it records.
    std::vector<std::size_t> journals;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i] == "rename qnUpdate.journal.tmp qnUpdate.journal") {
            journals.push_back(i);
            EXPECT_EQ(steps[i - 1], "sync qnUpdate.journal.tmp") << trace;
            ASSERT_LT(i + 1, steps.size());
            EXPECT_EQ(steps[i + 1], "sync folder") << trace;
        }
    ASSERT_EQ(journals.size(), 2u) << trace;
    EXPECT_LT(nLastCopy, journals[0]) << trace;
    EXPECT_LT(journals[0], nFirstInstall) << trace;
    // The originals' second names are on the disk before the first file is replaced.
    EXPECT_EQ(steps[nFirstInstall - 1], "sync folder") << trace;
    // Every new name is on the disk before the journal says the change is complete.
    EXPECT_GT(journals[1], nLastInstall) << trace;
    EXPECT_NE(std::find(steps.begin() + static_cast<std::ptrdiff_t>(nLastInstall), steps.begin() + static_cast<std::ptrdiff_t>(journals[1]),
                        "sync folder"),
              steps.begin() + static_cast<std::ptrdiff_t>(journals[1]))
        << trace;
}

// An update of more files than the names of a 64 KiB key list hold (long names, so that few
// files pass the mark): every one is listed, checked and installed.
TEST_F(UpdateDialogTest, AListLongerThanSixtyFourKilobytesIsReadWhole)
{
    Install();
    Stage();
    control_t control = StagedControl();
    for (int i = 0; i < 300; ++i) {
        const std::string name = std::string(230, 'f') + std::to_string(1000 + i) + ".dat";
        const std::string bytes = "file " + std::to_string(i);
        Write(name + ".upd", bytes);
        m_mapBefore[name + ".upd"] = bytes;
        m_mapAfter[name] = bytes;
        control.files.emplace_back(name, updatertest::Sha256Hex(bytes));
    }
    WriteControlUpd(control);

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    ExpectUpdated();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
}

// A control file that names the updater itself, or anything but the client it replaces, as the
// program to start: the updater would start itself for ever, or start what is not the client.
TEST_F(UpdateDialogTest, AMainNameThatIsNotTheClientIsRefused)
{
    const struct {
        const char* szMain;
        const char* szReport;
    } cases[] = {
        {"qnUpdate", "is the updater itself"},
        {"QNUPDATE", "is the updater itself"},
        {"Updater2", "is the updater itself"}, // a second name of the updater's file
        {"Data.dll", "is not the client's program \"Main.exe\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szMain);
        ClearApp();
        if (!Exists("qnUpdate"))
            Write("qnUpdate", "the updater", 0755);
        Install();
        ASSERT_EQ(::link(App("qnUpdate").c_str(), App("Updater2").c_str()), 0);
        // In the update's list: nothing is replaced.
        Stage();
        control_t control = StagedControl();
        control.strMainName = c.szMain;
        WriteControlUpd(control);
        EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
        ReapAll();
        EXPECT_EQ(CountStarts(m_app.string()), 0);
        EXPECT_TRUE(Exists("Main.exe.upd"));
        EXPECT_EQ(Read("Data.dll"), "data 1");
        ExpectReported(std::string("MAINNAME \"") + c.szMain + "\" of UpdateInfo.ini.upd " + c.szReport);

        // In the installed control file: nothing is started.
        ClearApp();
        Install();
        ASSERT_EQ(::link(App("qnUpdate").c_str(), App("Updater2").c_str()), 0);
        WriteInstalledControl(std::string("[UPDATEINFO]\r\nUPDATENAME=Main.exe\r\nMAINNAME=") + c.szMain + "\r\n");
        EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
        ReapAll();
        EXPECT_EQ(CountStarts(m_app.string()), 0);
        ExpectReported(std::string("MAINNAME \"") + c.szMain + "\" of UpdateInfo.ini " + c.szReport);
    }
}

struct TamperCase {
    const char* szName;
    void (*pfnTamper)(updatertest::UpdaterFolderTest&);
    const char* szReport;
    friend void PrintTo(const TamperCase& c, std::ostream* os) { *os << c.szName; }
};

class TamperTest : public UpdateDialogTest, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(TamperTest, ADownloadThatDoesNotMatchItsDigestIsRefusedWithNothingReplaced)
{
    Install();
    Stage();
    GetParam().pfnTamper(*this);
    const pid_t running = StartClient(App("Main.exe"), "--run");

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
    EXPECT_TRUE(IsRunning(running)) << "the client was ended for an update that is refused";
    ::kill(running, SIGKILL);
    ReapAll();
    ExpectUntouched();
    EXPECT_EQ(CountStarts(m_app.string()), 0);
    EXPECT_NE(m_strErr.find(GetParam().szReport), std::string::npos) << m_strErr;
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, TamperTest,
    ::testing::Values(
        TamperCase{"ChangedFile",
                   [](updatertest::UpdaterFolderTest& test) {
                       test.Write("Data.dll.upd", "data 2, changed on the way");
                       test.m_mapBefore["Data.dll.upd"] = "data 2, changed on the way";
                   },
                   "Data.dll.upd does not match the SHA-256 digest"},
        TamperCase{"UnlistedFile",
                   [](updatertest::UpdaterFolderTest& test) {
                       test.Write("Extra.so.upd", "slipped in");
                       test.m_mapBefore["Extra.so.upd"] = "slipped in";
                   },
                   "Extra.so.upd is not listed"},
        TamperCase{"MissingDownload",
                   [](updatertest::UpdaterFolderTest& test) {
                       control_t control = test.StagedControl();
                       control.files.emplace_back("Codes.dat", updatertest::Sha256Hex("codes 2"));
                       test.WriteControlUpd(control);
                   },
                   "Codes.dat.upd is missing"},
        // Two downloads of one file, spelled alike but for case: which one is meant is unknown.
        TamperCase{"TwoDownloadsOfOneFile",
                   [](updatertest::UpdaterFolderTest& test) {
                       test.Write("DATA.DLL.upd", "data 2");
                       test.m_mapBefore["DATA.DLL.upd"] = "data 2";
                   },
                   "two downloads replace"},
        TamperCase{"NoList",
                   [](updatertest::UpdaterFolderTest& test) {
                       std::filesystem::remove(test.App("UpdateInfo.ini.upd"));
                       test.m_mapBefore.erase("UpdateInfo.ini.upd");
                   },
                   "without UpdateInfo.ini.upd"}),
    [](const auto& info) { return std::string(info.param.szName); });

// Keys and signatures made here with libsodium, over the text the README gives.
class SignatureTest : public UpdateDialogTest {
protected:
    SignatureTest()
    {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(m_pk, m_sk);
        crypto_sign_keypair(m_otherPk, m_otherSk);
    }

    static std::string Hex(const unsigned char* p, std::size_t n)
    {
        std::string hex(2 * n + 1, '\0');
        sodium_bin2hex(hex.data(), hex.size(), p, n);
        hex.pop_back();
        return hex;
    }

    static std::string Sign(const control_t& control, const unsigned char* sk)
    {
        const std::string text = SignedText(control);
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(), sk);
        return Hex(sig, sizeof sig);
    }

    unsigned char m_pk[crypto_sign_PUBLICKEYBYTES], m_sk[crypto_sign_SECRETKEYBYTES];
    unsigned char m_otherPk[crypto_sign_PUBLICKEYBYTES], m_otherSk[crypto_sign_SECRETKEYBYTES];
};

TEST_F(SignatureTest, AnUpdateSignedWithTheConfiguredKeyIsInstalled)
{
    Install(Hex(m_pk, sizeof m_pk));
    Stage();
    control_t control = StagedControl();
    control.strSignature = Sign(control, m_sk);
    WriteControlUpd(control);

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    ExpectUpdated();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
    EXPECT_EQ(m_strErr.find("not signed"), std::string::npos) << m_strErr;
}

TEST_F(SignatureTest, AnUpdateWhoseSignatureDoesNotVerifyIsRefused)
{
    struct Case {
        const char* szName;
        void (*pfnSpoil)(control_t& control, const std::string& strGood, const std::string& strOther);
    };
    const Case cases[] = {
        {"none", [](control_t& c, const std::string&, const std::string&) { c.strSignature.clear(); }},
        {"another key's", [](control_t& c, const std::string&, const std::string& other) { c.strSignature = other; }},
        {"malformed", [](control_t& c, const std::string& good, const std::string&) { c.strSignature = good.substr(2); }},
        // Each signed value changed after signing: the list, the program to start, the next key,
        // the release number.
        {"list changed", [](control_t& c, const std::string& good, const std::string&) {
             c.strSignature = good;
             c.files.pop_back();
         }},
        {"program changed", [](control_t& c, const std::string& good, const std::string&) {
             c.strSignature = good;
             c.strMainName = "Data.dll";
         }},
        {"key dropped", [](control_t& c, const std::string& good, const std::string&) {
             c.strSignature = good;
             c.strPublicKey.clear();
         }},
        {"release raised", [](control_t& c, const std::string& good, const std::string&) {
             c.strSignature = good;
             c.strVersion = "3";
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.szName);
        std::filesystem::remove_all(m_app);
        std::filesystem::create_directories(m_app);
        Install(Hex(m_pk, sizeof m_pk));
        Stage();
        control_t control = StagedControl();
        test.pfnSpoil(control, Sign(StagedControl(), m_sk), Sign(StagedControl(), m_otherSk));
        WriteControlUpd(control);

        EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
        ReapAll();
        ExpectUntouched();
        EXPECT_EQ(CountStarts(m_app.string()), 0);
        EXPECT_NE(m_strErr.find("SIGNATURE"), std::string::npos) << m_strErr;
    }
}

// Releases signed one after the other, and then an older one put back as if it had been
// downloaded again: its signature is as good as when it was made.
TEST_F(SignatureTest, AnOlderSignedUpdatePutBackIsNotInstalledAgain)
{
    Install(Hex(m_pk, sizeof m_pk));
    // Writes the downloads of release n, signed, and answers them (name -> bytes).
    const auto stage = [&](int n) {
        const std::string strN = std::to_string(n);
        std::map<std::string, std::string> files = {{"Main.exe.upd", updatertest::FakeClient("version " + strN)},
                                                    {"Data.dll.upd", "data " + strN}};
        control_t control;
        control.strPublicKey = m_strPublicKey;
        control.strVersion = strN;
        control.files = {{"Main.exe", updatertest::Sha256Hex(files["Main.exe.upd"])},
                         {"Data.dll", updatertest::Sha256Hex(files["Data.dll.upd"])}};
        control.strSignature = Sign(control, m_sk);
        files["UpdateInfo.ini.upd"] = updatertest::ControlText(control);
        for (const auto& [name, bytes] : files)
            Write(name, bytes);
        return files;
    };
    // Each client started is let end before the next run, which would end it.
    const auto release2 = stage(2);
    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    stage(3);
    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    const std::string strInstalled = Read("UpdateInfo.ini");

    for (const auto& [name, bytes] : release2)
        Write(name, bytes);
    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
    ReapAll();
    EXPECT_TRUE(Read("Main.exe") == updatertest::FakeClient("version 3")) << "Main.exe is not release 3";
    EXPECT_EQ(Read("Data.dll"), "data 3");
    EXPECT_EQ(Read("UpdateInfo.ini"), strInstalled);
    for (const auto& [name, bytes] : release2)
        EXPECT_TRUE(Read(name) == bytes) << name << " was not left where it lies";
    // Refused, the update starts release 3 again, as the client had ended itself.
    EXPECT_EQ(StartsSeen(m_app.string()),
              (std::vector<std::string>{"version 2 data 2", "version 3 data 3", "version 3 data 3"}));
    EXPECT_NE(m_strErr.find("UpdateInfo.ini.upd is release 2, not newer than release 3"), std::string::npos) << m_strErr;
}

TEST_F(SignatureTest, OnlyASignedListOfAGreaterReleaseNumberIsInstalled)
{
    struct Case {
        const char* szInstalled; // VERSION of the installed UpdateInfo.ini ("" for none)
        const char* szOffered;   // VERSION of the signed UpdateInfo.ini.upd ("" for none)
        const char* szReport;    // what the refusal says; NULL when the update is installed
    };
    const Case cases[] = {
        {"5", "6", nullptr},
        {"", "1", nullptr}, // a key set by hand before any signed release
        {"5", "5", "UpdateInfo.ini.upd is release 5, not newer than release 5 installed last"},
        {"5", "4", "UpdateInfo.ini.upd is release 4, not newer than release 5 installed last"},
        {"5", "", "UpdateInfo.ini.upd carries no VERSION"},
        {"5", "6a", "the VERSION of UpdateInfo.ini.upd, \"6a\", is not a release number"},
        {"5", "-6", "the VERSION of UpdateInfo.ini.upd, \"-6\", is not a release number"},
        {"5", "99999999999999999999", "is not a release number"},
        {"x", "6", "the VERSION of UpdateInfo.ini, \"x\", is not a release number"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.szInstalled) + " -> " + test.szOffered);
        ClearApp();
        Install(Hex(m_pk, sizeof m_pk));
        std::string strInstalled = "[UPDATEINFO]\r\nUPDATENAME=Main.exe\r\nMAINNAME=Gone.exe\r\nPUBLICKEY=" + m_strPublicKey + "\r\n";
        if (*test.szInstalled)
            strInstalled += std::string("VERSION=") + test.szInstalled + "\r\n";
        WriteInstalledControl(strInstalled);
        Stage();
        control_t control = StagedControl();
        control.strVersion = test.szOffered;
        control.strSignature = Sign(control, m_sk);
        WriteControlUpd(control);

        const int nExit = Run();
        ReapAll();
        if (!test.szReport) {
            EXPECT_EQ(nExit, CqnUpdateDlg::EXIT_DONE) << m_strErr;
            ExpectUpdated();
        } else {
            EXPECT_EQ(nExit, CqnUpdateDlg::EXIT_FAILED);
            ExpectUntouched();
            EXPECT_EQ(CountStarts(m_app.string()), 0);
            EXPECT_NE(m_strErr.find(test.szReport), std::string::npos) << m_strErr;
        }
    }
}

} // namespace

namespace {

TEST_F(UpdateDialogTest, AJournalOfACompletedUpdateOnlyTidiesUpBeforeTheRun)
{
    Install();
    // Stopped after the last rename was recorded, before the originals' second names were removed.
    Write("Data.dll.qnbak", "data 0");
    Write("qnUpdate.journal", "qnUpdate journal 1\nstate committed\n1 Data.dll\n");
    WriteInstalledControl("[UPDATEINFO]\r\nUPDATENAME=Main.exe\r\nMAINNAME=Main.exe\r\n");

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    ExpectUntouched();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
}

// Journals no run of the updater writes: a name outside the folder, and the journal itself as a
// file of the change (undoing that would move the journal away and lose it).
class UnreadableJournalTest : public UpdateDialogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableJournalTest, StopsTheRunWithTheFolderAsItIs)
{
    Install();
    Stage();
    Write("qnUpdate.journal", GetParam());
    m_mapBefore["qnUpdate.journal"] = Read("qnUpdate.journal");

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
    ReapAll();
    ExpectUntouched();
    EXPECT_EQ(CountStarts(m_app.string()), 0);
    EXPECT_NE(m_strErr.find("cannot be read"), std::string::npos) << m_strErr;
}

// A download under the journal's name or that of the file the journal is written through, listed
// with its digest or not at all: the journal stays the updater's own through every rename, and the
// download is left where it lies.
class JournalNamedDownloadTest : public UpdateDialogTest,
                                 public ::testing::WithParamInterface<std::tuple<const char*, bool>> {
protected:
    static void NoteJournal(int)
    {
        std::ifstream in(s_strJournal, std::ios::binary);
        s_vecSeen.push_back(in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(none)"));
    }
    static inline std::string s_strJournal;
    static inline std::vector<std::string> s_vecSeen;
};

TEST_P(JournalNamedDownloadTest, IsNeverInstalledOverTheJournal)
{
    const std::string name = std::get<0>(GetParam());
    const bool bListed = std::get<1>(GetParam());
    Install();
    Stage();
    const std::string strStray = "not a journal\n";
    Write(name + ".upd", strStray);
    if (bListed) {
        control_t control = StagedControl();
        control.files.emplace_back(name, updatertest::Sha256Hex(strStray));
        WriteControlUpd(control);
    }
    m_mapAfter[name + ".upd"] = strStray;

    s_strJournal = App("qnUpdate.journal");
    s_vecSeen.clear();
    g_pfnAfterUpdateRename = NoteJournal;
    const int nExit = Run();
    g_pfnAfterUpdateRename = nullptr;
    ReapAll();

    EXPECT_EQ(nExit, CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ExpectUpdated();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
    EXPECT_FALSE(s_vecSeen.empty());
    for (const std::string& strSeen : s_vecSeen)
        EXPECT_TRUE(strSeen.starts_with("qnUpdate journal 1\n")) << strSeen;
    EXPECT_NE(m_strErr.find(name + ".upd is not installed"), std::string::npos) << m_strErr;
}

INSTANTIATE_TEST_SUITE_P(Names, JournalNamedDownloadTest,
                         ::testing::Combine(::testing::Values("qnUpdate.journal", "qnUpdate.journal.tmp"),
                                            ::testing::Bool()));

// A download under the second name a replaced file keeps during the change, listed or not: it
// is left where it lies, so that it never stands in for the old copy a rollback restores.
class BackupNamedDownloadTest : public UpdateDialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BackupNamedDownloadTest, IsNeverInstalledAsABackup)
{
    Install();
    Stage();
    const std::string strStray = "not the old Data.dll\n";
    Write("Data.dll.qnbak.upd", strStray);
    if (GetParam()) {
        control_t control = StagedControl();
        control.files.emplace_back("Data.dll.qnbak", updatertest::Sha256Hex(strStray));
        WriteControlUpd(control);
    }
    m_mapAfter["Data.dll.qnbak.upd"] = strStray;

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    ExpectUpdated();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
    EXPECT_NE(m_strErr.find("Data.dll.qnbak.upd is not installed"), std::string::npos) << m_strErr;
}

INSTANTIATE_TEST_SUITE_P(Listed, BackupNamedDownloadTest, ::testing::Bool());

INSTANTIATE_TEST_SUITE_P(Journals, UnreadableJournalTest,
                         ::testing::Values("qnUpdate journal 1\nstate replacing\n1 ../Data.dll\n",
                                           "qnUpdate journal 1\nstate replacing\n1 Data.dll\n0 qnUpdate.journal\n"));

} // namespace

namespace {

struct StartLinkCase {
    const char* szName;
    const char* szTarget; // where app/Main.exe leads, from the test's folder
    bool bStarted;
    friend void PrintTo(const StartLinkCase& c, std::ostream* os) { *os << c.szName; }
};

class StartLinkTest : public UpdateDialogTest, public ::testing::WithParamInterface<StartLinkCase> {};

TEST_P(StartLinkTest, AProgramToStartThatIsALinkMustLeadToAFileOfTheFolder)
{
    Install();
    WriteInstalledControl("[UPDATEINFO]\r\nUPDATENAME=Main.exe\r\nMAINNAME=Main.exe\r\n");
    Write("../outside/Other.exe", updatertest::FakeClient("outside"), 0755);
    Write("Other.exe", updatertest::FakeClient("inside"), 0755);
    std::filesystem::remove(App("Main.exe"));
    const std::string target = (m_dir.Path() / GetParam().szTarget).string();
    ASSERT_EQ(::symlink(target.c_str(), App("Main.exe").c_str()), 0);

    const int nExit = Run();
    ReapAll();
    EXPECT_EQ(CountStarts((m_dir.Path() / "outside").string()), 0) << "a program outside the folder was started";
    if (GetParam().bStarted) {
        EXPECT_EQ(nExit, CqnUpdateDlg::EXIT_DONE) << m_strErr;
        EXPECT_EQ(StartsSeen(m_app.string()), std::vector<std::string>{"inside data 1"});
    } else {
        EXPECT_EQ(nExit, CqnUpdateDlg::EXIT_FAILED);
        EXPECT_EQ(CountStarts(m_app.string()), 0);
        EXPECT_NE(m_strErr.find(App("Main.exe") + " leads outside the updater's folder, to " +
                                std::filesystem::canonical(target).string() + "; nothing is started"),
                  std::string::npos)
            << m_strErr;
    }
}

INSTANTIATE_TEST_SUITE_P(Links, StartLinkTest,
                         ::testing::Values(StartLinkCase{"OutsideTheFolder", "outside/Other.exe", false},
                                           StartLinkCase{"ThroughTheFolderAndOut", "app/../outside/Other.exe", false},
                                           StartLinkCase{"InsideTheFolder", "app/Other.exe", true}),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST_F(UpdateDialogTest, AClientProgramThatIsALinkOutOfTheFolderEndsNoProcessOfWhatItLeadsTo)
{
    Install();
    Stage();
    Write("../outside/Other.exe", updatertest::FakeClient("outside"), 0755);
    const std::string other = (m_dir.Path() / "outside/Other.exe").string();
    std::filesystem::remove(App("Main.exe"));
    ASSERT_EQ(::symlink(other.c_str(), App("Main.exe").c_str()), 0);
    m_mapBefore.erase("Main.exe");
    const pid_t running = StartClient(other, "--run");

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    EXPECT_TRUE(IsRunning(running)) << "a process outside the folder was ended";
    ::kill(running, SIGKILL);
    ReapAll();
    EXPECT_NE(m_strErr.find(" leads outside the updater's folder, to " + other + "; no process is ended for it"),
              std::string::npos)
        << m_strErr;
    // The link is replaced like any file.
    ExpectUpdated();
    EXPECT_FALSE(std::filesystem::is_symlink(App("Main.exe")));
}

// A journal under a link is none that a run wrote: what it says, or what is written through it,
// would be someone else's.
class JournalLinkTest : public UpdateDialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(JournalLinkTest, IsRefusedWithTheFolderAsItIs)
{
    Install();
    Stage();
    const std::string victim = (m_dir.Path() / "outside-journal").string();
    if (GetParam())
        m_dir.Write("outside-journal", "qnUpdate journal 1\nstate committed\n");
    ASSERT_EQ(::symlink(victim.c_str(), App("qnUpdate.journal").c_str()), 0);

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
    ReapAll();
    EXPECT_NE(m_strErr.find("qnUpdate.journal is a link, not a journal this updater wrote"), std::string::npos)
        << m_strErr;
    EXPECT_TRUE(std::filesystem::is_symlink(App("qnUpdate.journal")));
    EXPECT_EQ(std::filesystem::exists(victim), GetParam());
    if (GetParam()) {
        EXPECT_EQ(m_dir.Read("outside-journal"), "qnUpdate journal 1\nstate committed\n");
    }
    std::filesystem::remove(App("qnUpdate.journal"));
    ExpectUntouched();
    EXPECT_EQ(CountStarts(m_app.string()), 0);
}

INSTANTIATE_TEST_SUITE_P(Target, JournalLinkTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "AJournal" : "Nothing"); });

// A folder under a backup's name stands for a leftover that the updater cannot remove.
TEST_F(UpdateDialogTest, ALeftoverBackupThatCannotBeRemovedStopsEachRunBeforeItChangesAnythingAndSaysWhy)
{
    Install();
    Stage();
    std::filesystem::create_directories(App("Data.dll.qnbak/kept"));
    for (int nRun = 0; nRun < 2; ++nRun) {
        SCOPED_TRACE("run " + std::to_string(nRun + 1));
        EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
        ReapAll();
        ExpectReported("qnUpdate: Data.dll.qnbak, left from an earlier update, cannot be removed: Is a directory; "
                       "remove it and run qnUpdate again; every file is as it was");
        EXPECT_FALSE(Exists("qnUpdate.journal"));
        EXPECT_EQ(CountStarts(m_app.string()), 0);
    }
    std::filesystem::remove_all(App("Data.dll.qnbak"));
    ExpectUntouched();

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    ExpectUpdated();
}

TEST_F(UpdateDialogTest, AnOldCopyThatCannotBeRemovedOnceTheUpdateIsInPlaceIsReportedAndTheRunGoesOn)
{
    Install();
    WriteInstalledControl("[UPDATEINFO]\r\nUPDATENAME=Main.exe\r\nMAINNAME=Main.exe\r\n");
    Write("qnUpdate.journal", "qnUpdate journal 1\nstate committed\n1 Main.exe\n1 Data.dll\n");
    Write("Main.exe.qnbak", "the old Main.exe");
    std::filesystem::create_directories(App("Data.dll.qnbak/kept"));

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_DONE) << m_strErr;
    ReapAll();
    ExpectReported("qnUpdate: Data.dll.qnbak, the old copy of Data.dll, cannot be removed: Is a directory; "
                   "the update is in place, remove it by hand");
    EXPECT_FALSE(Exists("qnUpdate.journal"));
    EXPECT_FALSE(Exists("Main.exe.qnbak"));
    std::filesystem::remove_all(App("Data.dll.qnbak"));
    ExpectUntouched();
    EXPECT_EQ(CountStarts(m_app.string()), 1);
}

} // namespace
