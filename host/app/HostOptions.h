// The host program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a snapshot or a window shows when no view is asked for: the real-time page of a stock.
inline constexpr int kDefaultViewId = 3030;
inline constexpr const char* kDefaultStock = "SH600000";

struct HostOptions {
    enum class Mode { Snapshot, Window, Dump, Script };
    Mode mode = Mode::Snapshot;
    std::string strSnapshot = "trellis.png"; // --snapshot FILE
    std::string strScript;                   // --script FILE
    std::uint64_t nSeed = 1;                 // --seed N (the market dump's default too)
    std::optional<std::int64_t> startUtcMs;  // --at YYYYMMDDhhmm (China time); default: in session
    bool bRealClock = false;                 // --real-clock
    int nWidth = 1280;                       // --size WxH
    int nHeight = 800;
    int nSettleMs = 1500;                    // --settle MS: time for answers before a snapshot
    int nViewId = 0;                         // --view ID (0: none; see kDefaultViewId)
    std::string strStock;                    // --stock SH600000
    bool bQuiet = false;                     // --quiet: no bus log
    bool bDeliveryStats = false;             // --delivery-stats: how long packets took to arrive
    int nInfoPort = 18631;                   // --info-port N: the information server (0: none)
    std::string strOwnStocks;                // --own-stocks FILE (the window: OwnStocks.txt of the host's folder)
    std::vector<std::string> dumpArgs;       // --dump REQUEST ...
};

// Parses argv; nullopt (with a message on stderr) for a bad command line. --help prints the
// usage and answers nullopt too, with *pbHelp set.
std::optional<HostOptions> ParseHostOptions(int argc, char** argv, bool* pbHelp);
void PrintHostUsage();
// A path of the command line or of a script, taken from the directory the host was started in
// (the host moves into its own folder); absolute paths stay.
std::string FromLaunchDir(const std::string& strPath, const std::string& strLaunchDir);
