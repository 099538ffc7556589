// The host program end to end: it loads the library, wires the bus, creates and destroys the
// main dialog and writes a picture of its window.
#include "platform/gdi/Png.h"
#include "tests/support/Snapshot.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

struct HostRun {
    int nExit;
    std::string output;
};

// The information server's port of the host's data files, held by one run at a time across the
// test processes that ctest runs side by side: a second server could not listen on it, and its
// host would read the pages of the other run's server, which may end under it.
class InfoPortLock {
public:
    InfoPortLock()
    {
        const std::string path = (std::filesystem::temp_directory_path() / "trellis-tests-info-port.lock").string();
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~InfoPortLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    InfoPortLock(const InfoPortLock&) = delete;
    InfoPortLock& operator=(const InfoPortLock&) = delete;

private:
    int m_fd = -1;
};

// Runs the host program with the arguments, in strDir when given, with strEnv (NAME=VALUE ...)
// added to its environment.
HostRun RunHost(const std::string& args, const std::string& strDir = {}, const std::string& strEnv = {})
{
    HostRun run{-1, {}};
    // Only the runs whose pictures or pages come from the information server take its port, one at
    // a time; every other run starts none, so that runs side by side never compete for it.
    const bool bOwnPort = args.find("--info-port") != std::string::npos || args.find("--dump") != std::string::npos ||
                          args.find("--help") != std::string::npos;
    std::optional<InfoPortLock> port;
    if (args.find("--info-port 18631") != std::string::npos)
        port.emplace();
    const std::string command = (strDir.empty() ? "" : "cd '" + strDir + "' && ") + (strEnv.empty() ? "" : "env " + strEnv + " ") +
                                std::string(TRELLIS_HOST_PROGRAM) + (bOwnPort ? " " : " --info-port 0 ") + args + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe))
        run.output += buf;
    const int status = ::pclose(pipe);
    run.nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(HostProgram, WritesASnapshotOfItsWindowAfterWiringTheBus)
{
    testsupport::TempDir dir;
    const std::string png = dir.File("shot.png");
    const HostRun run = RunHost("--snapshot " + png + " --size 640x400 --settle 100");
    ASSERT_EQ(run.nExit, 0) << run.output;
    // "MAIN" heard that the main dialog exists.
    EXPECT_NE(run.output.find("MAIN: 4110"), std::string::npos) << run.output;
    // The resource kinds the host has no file of (bitmaps.xml, say) are no fault of its start.
    EXPECT_EQ(run.output.find("resources:"), std::string::npos) << run.output;
    const auto image = plat::ReadPng(png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->Width(), 640);
    EXPECT_EQ(image->Height(), 400);
}

TEST(HostProgram, RejectsBadArgumentsWithAMessage)
{
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--bogus", "unknown argument"},
        {"--size 10x10", "--size"},
        {"--at 2024", "--at"},
        {"--view 3030 --stock XX123456 --settle 0 --snapshot /dev/null", "--stock"},
        {"--seed", "needs a value"},
    };
    for (const auto& c : cases) {
        const HostRun run = RunHost(c.args);
        EXPECT_EQ(run.nExit, 2) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << ": " << run.output;
    }
}

TEST(HostProgram, AWindowWithoutADisplayEndsWithAMessage)
{
    // SDL's offscreen driver is what it falls back to on a machine without a display.
    const HostRun run = RunHost("--window --size 320x200 --quiet", {}, "SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(run.nExit, 1) << run.output;
    EXPECT_NE(run.output.find("--window needs a display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("use --snapshot FILE"), std::string::npos) << run.output;
}

TEST(HostProgram, SaysWhatItsWindowShows)
{
    testsupport::TempDir dir;
    const HostRun plain = RunHost("--snapshot " + dir.File("a.png") + " --size 320x200 --settle 50");
    EXPECT_EQ(plain.nExit, 0) << plain.output;
    EXPECT_NE(plain.output.find("trellis-host: "), std::string::npos) << plain.output;
    // Without --view the window is asked for the real-time page of SH600000.
    EXPECT_NE(plain.output.find("(view 3030"), std::string::npos) << plain.output;
    const HostRun none = RunHost("--view 0 --snapshot " + dir.File("d.png") + " --size 320x200 --settle 50");
    EXPECT_NE(none.output.find("the main dialog shows no view yet\n"), std::string::npos) << none.output;

    // A view id the library does not route is named as having opened nothing.
    const HostRun unknown = RunHost("--view 4242 --snapshot " + dir.File("b.png") + " --size 320x200 --settle 50");
    EXPECT_EQ(unknown.nExit, 0) << unknown.output;
    EXPECT_NE(unknown.output.find("the main dialog shows no view yet (view 4242 opened nothing)"), std::string::npos)
        << unknown.output;

    const HostRun quiet = RunHost("--quiet --snapshot " + dir.File("c.png") + " --size 320x200 --settle 50");
    EXPECT_EQ(quiet.output.find("trellis-host: "), std::string::npos) << quiet.output;
}

std::size_t CountOf(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Runs a tour of host/tours as the tests always do and compares its pictures; answers its output.
std::string RunTourAndCompare(const std::string& strTour, const std::vector<std::string>& pictures)
{
    // After the close the market stands still, and every picture is taken once the market has
    // answered: the same seed and moment give the same pictures.
    testsupport::TempDir dir;
    const std::string tour = std::string(TRELLIS_SOURCE_DIR) + "/host/tours/" + strTour;
    const HostRun run = RunHost("--script " + tour + " --size 960x600 --at 202401101530 --seed 1 --info-port 18631", dir.Path().string());
    EXPECT_EQ(run.nExit, 0) << run.output;
    for (const std::string& name : pictures) {
        const auto image = plat::ReadPng(dir.File(name + ".png"));
        EXPECT_TRUE(image.has_value()) << name << "\n" << run.output;
        if (image) {
            EXPECT_TRUE(testsupport::MatchesSnapshot(*image, "tests/host/snapshots/" + name + ".png"));
        }
    }
    return run.output;
}

TEST(HostProgram, RunsTheSampleTourAndItsPicturesStayTheSame)
{
    const std::string output = RunTourAndCompare(
        "views.tour", {"tour-1-start", "tour-2-stock-minute", "tour-3-stock-kline", "tour-4-stock-deals", "tour-5-index-minute",
                       "tour-6-index-kline", "tour-7-periods", "tour-8-swapped", "tour-9-popups", "tour-10-list"});
    // The main dialog was made twice (the market's answers come when they come).
    EXPECT_EQ(CountOf(output, "MAIN: 4110 main dialog created"), 2u) << output;
}

TEST(HostProgram, TheKLineTourOfGesturesKeepsItsPictures)
{
    // A double click and Ctrl+Left on the cross-hair, a right drag with its menu open and the
    // dialog of its item, a splitter drag.
    const std::string output = RunTourAndCompare("kline.tour", {"kline-1-crosshair", "kline-2-page-back", "kline-3-range-menu",
                                                                "kline-4-range-statistics", "kline-5-splitter"});
    EXPECT_NE(output.find("menu 1: 42001 区间统计\n"), std::string::npos) << output;
}

TEST(HostProgram, TheListsTourOfGesturesKeepsItsPictures)
{
    // Clicks and a menu in the rankings dialog, the wheel on a list, the monitor page's splitter.
    const std::string output =
        RunTourAndCompare("lists.tour", {"lists-1-rankings-menu", "lists-2-b-shares", "lists-3-wheel", "lists-4-monitor-splitter"});
    EXPECT_NE(output.find("menu 1: 65005 上证B股\n"), std::string::npos) << output;
}

TEST(HostProgram, AScriptPicksMenuItemsByTheirTextAndFailsOnAMissingOne)
{
    testsupport::TempDir dir;
    // The K-line chart's menu and its submenu "叠加品种": listed, picked, and looked for in vain
    // (the items change nothing the host's folder keeps for later runs).
    dir.Write("menu.tour", "view 3032 SH600000\nsettle 20000\nrclick 200 150\nchoose 叠加品种\nmenu\n"
                           "choose 删除叠加品种\nmenu\nrclick 200 150\nchoose 不在菜单\nsnapshot never.png\n");
    const HostRun run = RunHost("--script menu.tour --quiet --size 960x600 --at 202401101530", dir.Path().string());
    EXPECT_EQ(run.nExit, 1) << run.output;
    EXPECT_NE(run.output.find("menu 1: > 叠加品种\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("menu 2: 43005 删除叠加品种\n"), std::string::npos) << run.output;
    // Once chosen, the menu is gone.
    EXPECT_NE(run.output.find("menu: none open (line 7)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("line 9: the open menu has no item \"不在菜单\""), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.File("never.png")));
}

TEST(HostProgram, WhatAScriptLeavesOpenIsCancelledAtItsEnd)
{
    // A menu, and the dialog of a menu's item: pictured as they stand, then closed for nobody.
    for (const char* szEnd : {"snapshot open.png\n", "choose 区间统计\nsnapshot open.png\n"}) {
        testsupport::TempDir dir;
        dir.Write("open.tour", std::string("view 3032 SH600000\nsettle 20000\nrdrag 150 150 300 160\n") + szEnd);
        const HostRun run = RunHost("--script open.tour --quiet --size 960x600 --at 202401101530", dir.Path().string());
        EXPECT_EQ(run.nExit, 0) << szEnd << run.output;
        EXPECT_TRUE(std::filesystem::exists(dir.File("open.png"))) << szEnd;
    }
}

TEST(HostProgram, RejectsAMalformedScriptWithItsLine)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"wait 10\nfly 3\n", ":2: unknown command \"fly\""},
        {"view\n", ":1: view takes a view id"},
        {"view 3030 SH600000 extra\n", ":1: view takes a view id"},
        {"# a comment\n\ntext 3100 12345678901234567890\n", ":3: the text of a view request holds at most 19"},
        {"msg 4113\n", ":1: msg sends 4118, 4119 or 4120"},
        {"msg 4118\n", ":1: msg 4118 takes the colour scheme"},
        {"msg 4119 1\n", ":1: msg 4119 takes no value"},
        {"key BOGUS\n", ":1: key takes a key name"},
        {"wait -5\n", ":1: wait takes milliseconds"},
        {"settle\n", ":1: settle takes the most milliseconds"},
        {"click 10\n", ":1: click takes a point"},
        {"snapshot\n", ":1: snapshot takes a file name"},
        {"create now\n", ":1: create takes nothing"},
        {"external\n", ":1: external takes a call name"},
        {"dblclick 10\n", ":1: dblclick takes a point"},
        {"drag 1 2 3\n", ":1: drag takes two points"},
        {"rdrag 1 2 3 4 5\n", ":1: rdrag takes two points"},
        {"wheel 10 10 0\n", ":1: wheel takes the notches"},
        {"wheel 10 10\n", ":1: wheel takes a point X Y of the host window and the notches"},
        {"click META+10 10\n", ":1: click takes a point"},
        {"key FOO+LEFT\n", ":1: key takes a key name"},
        {"key CTRL+\n", ":1: key takes a key name"},
        {"menu now\n", ":1: menu takes nothing"},
        {"choose\n", ":1: choose takes the text of a menu item"},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        dir.Write("bad.tour", c.text);
        const HostRun run = RunHost("--script bad.tour", dir.Path().string());
        EXPECT_EQ(run.nExit, 2) << c.text << run.output;
        EXPECT_NE(run.output.find(std::string("bad.tour") + c.message), std::string::npos) << c.text << run.output;
    }
    const HostRun missing = RunHost("--script /nonexistent/tour");
    EXPECT_EQ(missing.nExit, 2);
    EXPECT_NE(missing.output.find("cannot read the script /nonexistent/tour"), std::string::npos) << missing.output;
}

TEST(HostProgram, AScriptThatCannotWriteItsSnapshotFails)
{
    testsupport::TempDir dir;
    dir.Write("shot.tour", "key F8\nanswer 0\nrclick 5 5\nsnapshot /nonexistent/folder/x.png\nwait 0\n");
    const HostRun run = RunHost("--script shot.tour --quiet --size 320x200", dir.Path().string());
    EXPECT_EQ(run.nExit, 1) << run.output;
    EXPECT_NE(run.output.find("line 4: the snapshot was not written"), std::string::npos) << run.output;
}

TEST(HostProgram, TheHelpDescribesTheScriptCommands)
{
    const HostRun run = RunHost("--help");
    EXPECT_EQ(run.nExit, 0);
    for (const char* command : {"--script FILE", "view ID [STOCK]", "text ID TEXT", "request ID", "msg 4118 VALUE",
                                "move X Y", "click X Y", "rclick X Y", "dblclick X Y", "rdblclick X Y", "drag X1 Y1 X2 Y2",
                                "rdrag X1 Y1 X2 Y2", "down X Y", "up X Y", "rdown X Y", "rup X Y", "wheel X Y N",
                                "key KEY", "CTRL+", "answer N", "menu", "choose TEXT", "wait MS", "settle MS",
                                "snapshot FILE", "destroy, create", "external NAME ARGS...", "--info-port N",
                                "type TEXT", "--own-stocks FILE", "keyboard fairy", "F1 ticks", "F10 basic information"})
        EXPECT_NE(run.output.find(command), std::string::npos) << command;
}

namespace {

// The stocks a file of own stocks lists.
int OwnStocksIn(const std::string& strText)
{
    int n = 0;
    std::istringstream in(strText);
    for (std::string line; std::getline(in, line);)
        n += !line.empty() && line[0] != '#';
    return n;
}

// A script that removes the first row of the own stocks' list through its menu.
constexpr const char* kRemoveFirstOwnStock =
    "view 3070\nsettle 20000\ntext 3070 F6\nsettle 20000\nrclick 150 50\nchoose 删除自选股\nsettle 20000\n";

} // namespace

TEST(HostProgram, OwnStocksAreKeptInTheirFileAcrossARestart)
{
    testsupport::TempDir dir;
    dir.Write("remove.tour", kRemoveFirstOwnStock);
    const std::string args = "--script remove.tour --own-stocks own.txt --quiet --size 960x600 --at 202401101530";
    // A new user's ten stocks, one removed: the file keeps nine.
    HostRun run = RunHost(args, dir.Path().string());
    ASSERT_EQ(run.nExit, 0) << run.output;
    ASSERT_TRUE(std::filesystem::exists(dir.File("own.txt")));
    EXPECT_EQ(OwnStocksIn(dir.Read("own.txt")), 9) << dir.Read("own.txt");
    // The next run starts from those nine.
    run = RunHost(args, dir.Path().string());
    ASSERT_EQ(run.nExit, 0) << run.output;
    EXPECT_EQ(OwnStocksIn(dir.Read("own.txt")), 8) << dir.Read("own.txt");
}

TEST(HostProgram, ADamagedOwnStockFileGivesTheTenDefaultsWithOneLine)
{
    testsupport::TempDir dir;
    dir.Write("remove.tour", kRemoveFirstOwnStock);
    dir.Write("own.txt", "SH600000\n\x01\x02 not a stock\n");
    const HostRun run =
        RunHost("--script remove.tour --own-stocks own.txt --quiet --size 960x600 --at 202401101530", dir.Path().string());
    ASSERT_EQ(run.nExit, 0) << run.output;
    const std::string line = "own.txt is damaged (line 2";
    const std::size_t nAt = run.output.find(line);
    ASSERT_NE(nAt, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("is damaged", nAt + line.size()), std::string::npos) << run.output;
    EXPECT_EQ(OwnStocksIn(dir.Read("own.txt")), 9) << dir.Read("own.txt");
}

TEST(HostProgram, AWebViewOpensItsPageForTheStockAsked)
{
    // The information page and the first and last of the pages by purpose, one run after the
    // other (the pages' addresses name the information server's one port).
    for (const int nViewId : {3110, 21761, 21778}) {
        testsupport::TempDir dir;
        // The page declares the calls it offers for its stock: one shows that stock's K-line chart.
        dir.Write("web.tour", "view " + std::to_string(nViewId) +
                                  " SH600036\nsettle 20000\nwait 500\nsettle 20000\nexternal ShowStkKLine\nsettle 20000\n");
        const HostRun run = RunHost("--script web.tour --size 960x600 --at 202401101530 --info-port 18631", dir.Path().string());
        ASSERT_EQ(run.nExit, 0) << nViewId << ":\n" << run.output;
        EXPECT_NE(run.output.find("MAIN: 4111 view changed: view 3032, stock SHSE 600036"), std::string::npos)
            << nViewId << ":\n" << run.output;
    }
}

TEST(HostProgram, DumpsWhatTheMarketAnswers)
{
    const HostRun run = RunHost("--dump kday SH600000 --count -3 --at 202401101030");
    ASSERT_EQ(run.nExit, 0) << run.output;
    EXPECT_NE(run.output.find("packet kind 2, 3 records"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SHSE 600000 20240110"), std::string::npos) << run.output;
}

} // namespace
