// qnUpdate with thousands of files: a whole update, and how long the client is down, at 1,000,
// 4,000 and 16,000 files, as ratios to plain steps on the same number of files in the same run.
//
// A folder holds n installed files and their n downloads (small ones, so that what costs is the
// steps on names, not the bytes), the control file listing their digests, and a client that runs
// until it is ended. BM_Update times a whole run of the updater in this process; BM_ClientDown
// times, in the same kind of run, the span from the client's end to the last rename. Baselines:
// BM_Copies copies n files' bytes into new files, BM_Renames renames n files in one folder. An
// updater linear in the files keeps each ratio about the same at every n; one that looks every
// absent name up in the whole folder grows it with n.
//
// The folder is made in /dev/shm when there is one (memory: the steps' own cost, not the disk's
// flushes), else in the temporary folder; QNUPDATE_BENCH_FOLDER names another.
#include "bench/RatioReporter.h"
#include "platform/base/files.h"
#include "platform/res/Resources.h"
#include "platform/wnd/ModalHook.h"
#include "updater/UpdateManifest.h"
#include "updater/UpdateTransaction.h"
#include "updater/qnUpdateDlg.h"

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path BenchFolder()
{
    if (const char* szFolder = std::getenv("QNUPDATE_BENCH_FOLDER"))
        return fs::path(szFolder) / ("qnupdate-bench-" + std::to_string(::getpid()));
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("qnupdate-bench-" + std::to_string(::getpid()));
}

void WriteFile(const fs::path& path, const std::string& bytes, fs::perms perms = fs::perms(0644))
{
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, perms);
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The digest of the bytes as the control file lists it.
std::string DigestText(const std::string& bytes)
{
    CSha256 hash;
    hash.Block()(bytes.data(), bytes.size());
    const sha256_t digest = hash.Digest();
    char hex[2 * sizeof digest + 1];
    sodium_bin2hex(hex, sizeof hex, digest.data(), digest.size());
    return hex;
}

std::string FileName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "file%05d.dat", i);
    return name;
}

// A client folder with an update of n data files and the client program (a copy of sleep).
void MakeUpdateFolder(const fs::path& folder, int n)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string sleeper = ReadFile("/bin/sleep");
    WriteFile(folder / "Main.exe", sleeper, fs::perms(0755));
    WriteFile(folder / "Main.exe.upd", sleeper + "\nrelease 2\n");
    WriteFile(folder / "UpdateInfo.ini", "[UPDATEINFO]\r\nUPDATENAME=Main.exe\r\nMAINNAME=Main.exe\r\n");
    std::string control = "[UPDATEINFO]\r\nUPDATENAME=Main.exe\r\nMAINNAME=Main.exe\r\n[UPDATEFILES]\r\n";
    control += "Main.exe=" + DigestText(sleeper + "\nrelease 2\n") + "\r\n";
    for (int i = 0; i < n; ++i) {
        const std::string name = FileName(i), bytes = "data " + std::to_string(i) + " of release 2\n";
        WriteFile(folder / name, "data " + std::to_string(i) + " of release 1\n");
        WriteFile(folder / (name + ".upd"), bytes);
        control += name + "=" + DigestText(bytes) + "\r\n";
    }
    WriteFile(folder / "UpdateInfo.ini.upd", control);
}

Clock::time_point g_lastRename;
void NoteRename(int) { g_lastRename = Clock::now(); }

// One run of the updater on the folder, with its client running: the whole run's time and the
// span from the client's end to the last rename, in seconds.
struct run_times_t {
    double dWhole = 0;
    double dDown = 0;
    bool bDone = false;
};

run_times_t RunUpdate(const fs::path& folder)
{
    const std::string client = (folder / "Main.exe").string();
    char* argv[] = {const_cast<char*>(client.c_str()), const_cast<char*>("1000"), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, client.c_str(), nullptr, nullptr, argv, environ) != 0)
        return {};
    std::atomic<Clock::rep> nEnded{0};
    std::thread waiter([&] {
        int status = 0;
        ::waitpid(pid, &status, 0);
        nEnded = Clock::now().time_since_epoch().count();
    });

    plat::SetHostExePath((folder / "qnUpdate").string());
    plat::SetResourceFolder(TRELLIS_SOURCE_DIR "/updater/res");
    plat::ScopedModalHook hook([](const plat::ModalRequest&) { return 0; });
    g_pfnAfterUpdateRename = NoteRename;
    // What the run reports is no concern of the measure.
    std::fflush(stderr);
    const int nSaved = ::dup(2);
    const int nNull = ::open("/dev/null", O_WRONLY);
    ::dup2(nNull, 2);
    ::close(nNull);

    const auto start = Clock::now();
    CqnUpdateDlg dlg;
    dlg.DoModal();
    const auto end = Clock::now();

    std::fflush(stderr);
    ::dup2(nSaved, 2);
    ::close(nSaved);
    g_pfnAfterUpdateRename = nullptr;
    waiter.join();
    // The new client (sleep without an operand) ends at once.
    for (int status = 0; ::waitpid(-1, &status, 0) > 0;) {
    }
    run_times_t times;
    times.dWhole = std::chrono::duration<double>(end - start).count();
    const Clock::time_point ended{Clock::duration(nEnded.load())};
    times.dDown = std::chrono::duration<double>(g_lastRename - ended).count();
    times.bDone = dlg.m_nExitCode == CqnUpdateDlg::EXIT_DONE;
    return times;
}

void Update(benchmark::State& state, bool bDownOnly)
{
    const fs::path folder = BenchFolder();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        MakeUpdateFolder(folder, n);
        state.ResumeTiming();
        const run_times_t times = RunUpdate(folder);
        if (!times.bDone) {
            state.SkipWithError("the update did not complete");
            break;
        }
        state.SetIterationTime(bDownOnly ? times.dDown : times.dWhole);
    }
    fs::remove_all(folder);
    plat::SetHostExePath("");
}

void BM_Update(benchmark::State& state) { Update(state, false); }
BENCHMARK(BM_Update)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ClientDown(benchmark::State& state) { Update(state, true); }
BENCHMARK(BM_ClientDown)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Times one pass of step(i) over n files of a new folder, the files made by make(i) first.
template <typename Make, typename Step>
void TimeSteps(benchmark::State& state, Make make, Step step)
{
    const fs::path folder = BenchFolder();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int i = 0; i < n; ++i)
            make(folder, i);
        state.ResumeTiming();
        const auto start = Clock::now();
        for (int i = 0; i < n; ++i)
            step(folder, i);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    fs::remove_all(folder);
}

// n files' bytes read and written into new files of the same folder.
void BM_Copies(benchmark::State& state)
{
    TimeSteps(
        state, [](const fs::path& folder, int i) { WriteFile(folder / FileName(i), "data " + std::to_string(i) + " of release 2\n"); },
        [](const fs::path& folder, int i) {
            char buf[4096];
            const int in = ::open((folder / FileName(i)).c_str(), O_RDONLY | O_CLOEXEC);
            const int out = ::open((folder / (FileName(i) + ".copy")).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            for (ssize_t got; (got = ::read(in, buf, sizeof buf)) > 0;)
                benchmark::DoNotOptimize(::write(out, buf, static_cast<std::size_t>(got)));
            ::close(in);
            ::close(out);
        });
}
BENCHMARK(BM_Copies)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

// n files renamed in one folder.
void BM_Renames(benchmark::State& state)
{
    TimeSteps(
        state, [](const fs::path& folder, int i) { WriteFile(folder / (FileName(i) + ".upd"), "data"); },
        [](const fs::path& folder, int i) {
            ::rename((folder / (FileName(i) + ".upd")).c_str(), (folder / FileName(i)).c_str());
        });
}
BENCHMARK(BM_Renames)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (sodium_init() < 0)
        return 1;
    return RunBenchmarksWithRatios(
        argc, argv,
        "A whole update against copying as many files, the client's time down against renaming as many "
        "(linear: the same ratio at every n), and each at four times the files (linear: about 4):",
        {
            {"BM_Update/1000/manual_time", "BM_Copies/1000/manual_time"},
            {"BM_Update/4000/manual_time", "BM_Copies/4000/manual_time"},
            {"BM_Update/16000/manual_time", "BM_Copies/16000/manual_time"},
            {"BM_ClientDown/1000/manual_time", "BM_Renames/1000/manual_time"},
            {"BM_ClientDown/4000/manual_time", "BM_Renames/4000/manual_time"},
            {"BM_ClientDown/16000/manual_time", "BM_Renames/16000/manual_time"},
            {"BM_Update/4000/manual_time", "BM_Update/1000/manual_time"},
            {"BM_Update/16000/manual_time", "BM_Update/4000/manual_time"},
            {"BM_ClientDown/4000/manual_time", "BM_ClientDown/1000/manual_time"},
            {"BM_ClientDown/16000/manual_time", "BM_ClientDown/4000/manual_time"},
        });
}
