// A failed or refused update as its user meets it: a read-only file, a full disk, a signature or
// a release refused, a download that does not match. Whatever the cause, the client that was
// running runs again as it was (the same program, arguments and folder), every file is as it was,
// and a message box says why.
#include "platform/base/process.h"
#include "platform/base/textcodec.h"
#include "tests/updater/UpdaterFixture.h"
#include "updater/qnUpdateDlg.h"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using updatertest::control_t;

// A small file system of its own mounted over a folder (for a disk that fills up), taken away
// with this object.
class SmallDisk {
public:
    ~SmallDisk()
    {
        if (!m_strPath.empty())
            ::umount2(m_strPath.c_str(), MNT_DETACH);
    }
    // Mounts a tmpfs of nKilobytes over the folder; false (the reason in *pWhy) where this
    // process may not mount one.
    bool Mount(const std::string& strPath, int nKilobytes, std::string* pWhy)
    {
        const std::string options = "size=" + std::to_string(nKilobytes) + "k,mode=0755";
        if (::mount("tmpfs", strPath.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            *pWhy = std::string("cannot mount a small disk here: ") + std::strerror(errno);
            return false;
        }
        m_strPath = strPath;
        return true;
    }
    // Fills what is left of it with a file at strPath; answers whether it is full now.
    static bool Fill(const std::string& strPath)
    {
        std::ofstream out(strPath, std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
        out.close();
        for (const std::size_t n : {std::size_t{512}, std::size_t{64}, std::size_t{1}})
            for (std::ofstream more(strPath, std::ios::binary | std::ios::app); more.write(block.data(), static_cast<std::streamsize>(n)) && more.flush();) {
            }
        std::ofstream probe(strPath + ".probe", std::ios::binary);
        return !(probe.write("x", 1) && probe.flush());
    }

private:
    std::string m_strPath;
};

class FailedUpdateTest : public updatertest::UpdaterDialogTest {
public:
    FailedUpdateTest() { EXPECT_GE(sodium_init(), 0); }

    // A key pair, with the installation signed by its public key.
    void InstallSigned()
    {
        crypto_sign_keypair(m_pk, m_sk);
        Install(Hex(m_pk, sizeof m_pk));
    }
    static std::string Hex(const unsigned char* p, std::size_t n)
    {
        std::string hex(2 * n + 1, '\0');
        sodium_bin2hex(hex.data(), hex.size(), p, n);
        hex.pop_back();
        return hex;
    }
    std::string Sign(const control_t& control, const unsigned char* sk) const
    {
        const std::string text = updatertest::SignedText(control);
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(), sk);
        return Hex(sig, sizeof sig);
    }

    unsigned char m_pk[crypto_sign_PUBLICKEYBYTES]{}, m_sk[crypto_sign_SECRETKEYBYTES]{};
    SmallDisk m_disk;

protected:
    // The user's client: started with arguments of its own, in a folder of its own.
    pid_t StartUsersClient()
    {
        fs::create_directories(WorkFolder());
        return StartClient(App("Main.exe"), "--run", {"--profile", "trader one"}, WorkFolder());
    }
    std::string WorkFolder() const { return (m_dir.Path() / "work").string(); }

    // One client of the folder runs, the program as it was, started as StartUsersClient starts it.
    void ExpectTheUsersClientRunning()
    {
        const std::vector<pid_t> running = ClientsRunning(App("Main.exe"));
        ASSERT_EQ(running.size(), 1u) << "clients of the folder running";
        const auto launch = plat::ReadProcessLaunch(running[0]);
        ASSERT_TRUE(launch);
        ASSERT_EQ(launch->argv.size(), 5u);
        EXPECT_EQ(launch->argv[0], App("Main.exe")) << "the client is not started under the name it was";
        EXPECT_EQ(launch->argv[1], "--run");
        EXPECT_EQ(launch->argv[3], "--profile");
        EXPECT_EQ(launch->argv[4], "trader one");
        EXPECT_EQ(launch->cwd, WorkFolder());
        EXPECT_EQ(ProgramTag(running[0]), "version 1") << "the client runs another program than the one it ran";
    }
    // The version tag of the program a process runs.
    static std::string ProgramTag(pid_t pid)
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/exe", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string exe = bytes.str();
        while (!exe.empty() && exe.back() == '\n')
            exe.pop_back();
        return exe.substr(exe.rfind('\n') + 1);
    }
    // The one message box the run showed.
    std::string TheBox() const
    {
        EXPECT_EQ(m_vecBoxes.size(), 1u);
        return m_vecBoxes.empty() ? std::string() : plat::WideToUtf8(m_vecBoxes.back());
    }
};

constexpr const char* kAsItWas = "升级没有完成，客户端的文件都和升级前一样。\n";

// What stops the update; each fails at another step, before or after the client is asked to end.
struct FailureCase {
    const char* szName;
    void (*pfnPrepare)(FailedUpdateTest& test); // installs and stages the update that fails
    const char* szReason;                       // what the box says of it
};

class FailedUpdateCaseTest : public FailedUpdateTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedUpdateCaseTest, TheClientThatRanRunsAgainAsItWasAndABoxSaysWhy)
{
    GetParam().pfnPrepare(*this);
    if (IsSkipped())
        return;
    const pid_t running = StartUsersClient();

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
    const std::string box = TheBox();
    EXPECT_TRUE(box.starts_with(kAsItWas)) << box;
    EXPECT_NE(box.find(GetParam().szReason), std::string::npos) << box;
    ExpectTheUsersClientRunning();
    // Ended for the update, it was started again; never ended, it runs on.
    const bool bEnded = !IsRunning(running);
    EXPECT_TRUE(box.ends_with(bEnded ? "\n客户端已按原样重新启动。" : "\n客户端仍在运行。")) << box;
    fs::remove(App("filler"));
    fs::remove(App("filler.probe"));
    ExpectUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedUpdateCaseTest,
    ::testing::Values(
        // After the client has ended: the data file cannot be replaced.
        FailureCase{"ReadOnlyFile",
                    [](FailedUpdateTest& test) {
                        test.Install();
                        test.Stage();
                        ::chmod(test.App("Data.dll").c_str(), 0444);
                    },
                    "cannot replace Data.dll: Permission denied"},
        // Nothing more can be written in the client's folder.
        FailureCase{"FullDisk",
                    [](FailedUpdateTest& test) {
                        std::string why;
                        if (!test.m_disk.Mount(test.m_app.string(), 4096, &why))
                            GTEST_SKIP() << why;
                        test.Install();
                        test.Stage();
                        ASSERT_TRUE(SmallDisk::Fill(test.App("filler")));
                    },
                    "No space left on device"},
        FailureCase{"SignatureOfAnotherKey",
                    [](FailedUpdateTest& test) {
                        test.InstallSigned();
                        test.Stage();
                        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
                        crypto_sign_keypair(pk, sk);
                        control_t control = test.StagedControl();
                        control.strSignature = test.Sign(control, sk);
                        test.WriteControlUpd(control);
                    },
                    "the SIGNATURE of UpdateInfo.ini.upd does not verify"},
        FailureCase{"ReleaseNotNewer",
                    [](FailedUpdateTest& test) {
                        test.InstallSigned();
                        test.Stage();
                        control_t control = test.StagedControl();
                        control.strVersion = "1";
                        control.strSignature = test.Sign(control, test.m_sk);
                        test.WriteControlUpd(control);
                    },
                    "UpdateInfo.ini.upd is release 1, not newer than release 1 installed last"},
        FailureCase{"DownloadChanged",
                    [](FailedUpdateTest& test) {
                        test.Install();
                        test.Stage();
                        test.Write("Data.dll.upd", "data 2, changed on the way");
                        test.m_mapBefore["Data.dll.upd"] = "data 2, changed on the way";
                    },
                    "Data.dll.upd does not match the SHA-256 digest"}),
    [](const auto& info) { return std::string(info.param.szName); });

// A client that ended itself to be updated is started as a finished run starts it: the program
// the installed control file names, as it is.
TEST_F(FailedUpdateTest, AClientThatEndedItselfIsStartedAgainAsInstalled)
{
    Install();
    WriteInstalledControl("[UPDATEINFO]\r\nUPDATENAME=Main.exe\r\nMAINNAME=Main.exe\r\n");
    Stage();
    ::chmod(App("Data.dll").c_str(), 0444);

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
    ReapAll();
    EXPECT_EQ(StartsSeen(m_app.string()), std::vector<std::string>{"version 1 data 1"});
    const std::string box = TheBox();
    EXPECT_TRUE(box.starts_with(kAsItWas)) << box;
    EXPECT_NE(box.find("cannot replace Data.dll"), std::string::npos) << box;
    EXPECT_TRUE(box.ends_with("\n客户端已重新启动。")) << box;
    ExpectUntouched();
}

// A folder that cannot be put back is left for the next run, and nothing is started on it.
TEST_F(FailedUpdateTest, AFolderThatCannotBePutBackStartsNothingAndSaysSo)
{
    Install();
    Stage();
    Write("qnUpdate.journal", "qnUpdate journal 1\nstate replacing\n1 ../Data.dll\n");
    const pid_t running = StartUsersClient();

    EXPECT_EQ(Run(), CqnUpdateDlg::EXIT_FAILED);
    EXPECT_TRUE(IsRunning(running));
    const std::string box = TheBox();
    EXPECT_TRUE(box.starts_with("升级没有完成。\n")) << box;
    EXPECT_NE(box.find("an interrupted update cannot be undone"), std::string::npos) << box;
}

} // namespace
