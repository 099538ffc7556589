// trellis-host: the client program's stand-in. It loads the view library, feeds it the simulated
// market and shows what it draws.
#include "host/app/HostOptions.h"
#include "host/app/HostScript.h"
#include "host/app/HostSession.h"
#include "host/app/Presenter.h"
#include "host/app/ShownView.h"
#include "host/market/MarketDump.h"

#include "platform/base/clock.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

int main(int argc, char** argv)
{
    // The bus log is read as it comes (by a user watching, by the window's tests): a line at a time.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool bHelp = false;
    const auto options = ParseHostOptions(argc, argv, &bHelp);
    if (!options) {
        if (bHelp)
            PrintHostUsage();
        return bHelp ? 0 : 2;
    }
    if (options->mode == HostOptions::Mode::Dump) {
        std::vector<char*> args;
        for (const auto& a : options->dumpArgs)
            args.push_back(const_cast<char*>(a.c_str()));
        return RunMarketDump(static_cast<int>(args.size()), args.data(), stdout, stderr);
    }

    std::error_code ec;
    const std::string strLaunchDir = std::filesystem::current_path(ec).string();
    std::optional<std::vector<HostScriptStep>> script;
    if (options->mode == HostOptions::Mode::Script) {
        std::string strError;
        script = LoadHostScript(FromLaunchDir(options->strScript, strLaunchDir), &strError);
        if (!script) {
            std::fprintf(stderr, "trellis-host: %s\n", strError.c_str());
            return 2;
        }
    }

    // The market's clock runs in China time; by default a trading day in session, so that the
    // views show a live market.
    if (!options->bRealClock) {
        const auto realNow = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        plat::SetClock(plat::ClockMode::Running, options->startUtcMs.value_or(CSimDataRequest::DefaultClockStartMs(realNow)));
    }

    CHostSession session(*options);
    std::string strError;
    if (!session.Start(&strError)) {
        std::fprintf(stderr, "trellis-host: %s\n", strError.c_str());
        return 1;
    }
    if (options->nViewId && !session.ShowView(options->nViewId, options->strStock)) {
        std::fprintf(stderr, "trellis-host: --stock takes SH, SZ or BI and six digits\n");
        return 2;
    }
    // Says on standard error what the window shows, once the market has answered.
    const auto report = [&] {
        if (!options->bQuiet)
            std::fprintf(stderr, "trellis-host: %s\n", DescribeShownView(session.Frame(), options->nViewId).c_str());
    };
    int nExit = 0;
    if (options->mode == HostOptions::Mode::Window) {
        nExit = RunInteractive(session, report);
    } else if (script) {
        if (!RunHostScript(session, *script, strLaunchDir, &strError)) {
            std::fprintf(stderr, "trellis-host: %s\n", strError.c_str());
            nExit = 1;
        }
    } else {
        session.Settle(options->nSettleMs);
        report();
        nExit = WriteSnapshot(session.Frame(), FromLaunchDir(options->strSnapshot, strLaunchDir)) ? 0 : 1;
    }
    session.Stop();
    return nExit;
}
