// The user profile: indicator lists and parameters through profile.set and TechIndexConfig.ini,
// the edits of the indicator lists, the column sets and the stocks paging walks.
#include "core/CategoryIds.h"
#include "core/HostObjects.h"
#include "core/StockList.h"
#include "core/StockProfile.h"
#include "outside/tallybase/SPArchive.h"
#include "outside/tallybase/SPFile.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/profile.h"
#include "tests/support/FakeCategories.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::TempDir;

// Copies the array into a vector, which EXPECT_EQ can compare and print element by element. An
// empty array gives an empty range and so an empty vector.
std::vector<DWORD> Values(const CSPDWordArray& arr)
{
    return std::vector<DWORD>(arr.GetData(), arr.GetData() + arr.GetSize());
}

// Writes straight into the array, past the checks of PutTech and AddTech, so a test can also set
// up lists those would refuse, such as one holding 0 or a repeated id.
void Assign(CSPDWordArray& arr, std::initializer_list<DWORD> values)
{
    arr.RemoveAll();
    for (DWORD v : values)
        arr.Add(v);
}

stockkey_t Key(DWORD dwMarket, const char* szCode) { return MakeStockKey(dwMarket, szCode); }

std::string Text(const stockkey_t& key)
{
    return std::string(key.m_dwMarket == MARKET_SHSE ? "SH" : key.m_dwMarket == MARKET_SZSE ? "SZ" : "??") +
           key.m_szCode;
}

// A client installation: the host's folder and, apart from it, the current directory the
// library was started in. The debug lines are collected.
class ProfileFolders : public ::testing::Test {
protected:
    // The old directory is noted before it is changed, and both folders must exist before the
    // process can move into one of them. The host executable itself is never created: only its
    // path is set, which makes client the host's folder.
    void SetUp() override
    {
        GetCurrentDirectoryW(1024, m_szCwd);
        std::filesystem::create_directories(HostDir());
        std::filesystem::create_directories(WorkDir());
        plat::SetHostExePath((HostDir() / "trellis-host").string());
        ASSERT_TRUE(SetCurrentDirectoryW(plat::FromNativePath(WorkDir().string())));
        plat::SetDebugOutputSink([this](const std::string& line) { m_vecTrace.push_back(line); });
        plat::SetDebugOutputToStderr(false);
    }
    // Also runs when the assertion in SetUp fails; m_szCwd is already filled by then. The sink
    // captures this, so it has to go before the fixture does, and the process leaves the work
    // folder before m_dir is destroyed.
    void TearDown() override
    {
        plat::SetDebugOutputSink({});
        plat::SetDebugOutputToStderr(true);
        SetCurrentDirectoryW(m_szCwd);
        plat::SetHostExePath("");
    }

    std::filesystem::path HostDir() const { return m_dir.Path() / "client"; }
    std::filesystem::path WorkDir() const { return m_dir.Path() / "work"; }
    std::string ProfileSet() const { return (WorkDir() / "profile.set").string(); }
    std::string ReadProfileSet() const { return m_dir.Read("work/profile.set"); }
    void WriteTechIndex(const std::wstring& text) const
    {
        m_dir.Write("client/TechIndexConfig.ini", testsupport::Gbk(text));
    }
    // Counts the lines that contain the part, not its occurrences: a line holding it twice counts
    // once.
    int TraceCount(const std::string& part) const
    {
        return static_cast<int>(std::count_if(m_vecTrace.begin(), m_vecTrace.end(),
                                              [&](const std::string& s) { return s.find(part) != std::string::npos; }));
    }

    TempDir m_dir;
    wchar_t m_szCwd[1024] = {};
    std::vector<std::string> m_vecTrace;
};

using ProfileFileTest = ProfileFolders;

TEST_F(ProfileFileTest, ChosenIndicatorsAndParametersSurviveARestart)
{
    {
        CStockProfile profile;
        // This first read also fills the list with the defaults, which the edits below then
        // change.
        ASSERT_EQ(Values(profile.GetTechs()), (std::vector<DWORD>{14, 12, 61, 63}));
        ASSERT_TRUE(profile.PutTech(1, 30));
        ASSERT_TRUE(profile.AddTech(40));
        // Id 3 belongs to the main chart, so index 0 is not used and window 14 stays. The windows
        // go from 14, 12, 61, 63 to 14, 30, 61, 63 by the first put and gain 40 at the end by the
        // add.
        ASSERT_TRUE(profile.PutTech(0, 3));
        profile.m_nRightsMode = 2;
        profile.m_nKLineOption = 3;
        profile.m_techSet.m_macd.m_nShortPeriod = 9;
        profile.m_techSet.m_boll.m_dUpperFactor = 2.5;
        Assign(profile.m_techSet.m_ma.m_adwPeriods, {7, 21});
        ASSERT_TRUE(profile.Save());
    }
    // A second object, made after the first is gone, so whatever it knows has come from the disk.
    CStockProfile restarted;
    ASSERT_TRUE(restarted.Load());
    EXPECT_EQ(Values(restarted.GetTechs()), (std::vector<DWORD>{14, 30, 61, 63, 40}));
    EXPECT_EQ(Values(restarted.GetKLineTechs()), (std::vector<DWORD>{3}));
    EXPECT_EQ(restarted.m_nRightsMode, 2);
    EXPECT_EQ(restarted.m_nKLineOption, 3);
    EXPECT_EQ(restarted.m_techSet.m_macd.m_nShortPeriod, 9);
    EXPECT_DOUBLE_EQ(restarted.m_techSet.m_boll.m_dUpperFactor, 2.5);
    EXPECT_EQ(Values(restarted.m_techSet.m_ma.m_adwPeriods), (std::vector<DWORD>{7, 21}));
    // The save goes through a temporary file beside profile.set whose name ends in the process id;
    // after a good save it must be gone.
    EXPECT_FALSE(std::filesystem::exists(ProfileSet() + ".tmp" + std::to_string(::getpid())));
}

TEST_F(ProfileFileTest, TheChartsLastWindowsWinOverAnOlderProfileSet)
{
    {
        CStockProfile profile;
        // 30 and 31 appear in profile.set alone, so the lists read back below show which of the
        // two files won.
        Assign(profile.m_arrTechs, {30, 31});
        ASSERT_TRUE(profile.Save());
    }
    // The charts wrote the windows they drew after the chooser saved profile.set.
    WriteTechIndex(L"[TECH_INDEX]\r\nTECH_CURRENT=14,12,\r\nKLINE_CURRENT=2\r\n");
    CStockProfile restarted;
    ASSERT_TRUE(restarted.Load());
    EXPECT_EQ(Values(restarted.GetTechs()), (std::vector<DWORD>{14, 12}));
    EXPECT_EQ(Values(restarted.GetKLineTechs()), (std::vector<DWORD>{2}));
}

TEST_F(ProfileFileTest, AMissingEmptyShortOrDamagedFileGivesTheDefaults)
{
    std::string saved;
    {
        CStockProfile profile;
        // Each value saved here differs from its default, so anything taken over from a rejected
        // file would show up in the checks below.
        Assign(profile.m_arrTechs, {30, 31});
        profile.m_nRightsMode = 3;
        profile.m_techSet.m_macd.m_nShortPeriod = 9;
        ASSERT_TRUE(profile.Save());
        saved = ReadProfileSet();
    }
    // Makes sure that the cuts below really fall inside the contents.
    ASSERT_GT(saved.size(), 100u);
    std::string damaged = saved;
    damaged[4] = 77; // the first window id (after the array's 4-byte count) outside 12..76
    // Six bytes are the 4-byte count and half of the first id. The file that lacks its last four
    // bytes still holds the whole window list, so expecting the default windows there shows that a
    // failed Load keeps nothing of what it had read by then.
    const struct {
        const char* name;
        bool bPresent;
        std::string bytes;
    } cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"cut inside the window list", true, saved.substr(0, 6)},
        {"cut inside the parameters", true, saved.substr(0, saved.size() - 4)},
        {"a window id out of range", true, damaged},
    };
    for (const auto& c : cases) {
        // The file of the case before, or of the save above, must not serve the missing case.
        // Removing a file that is not there is no error for this call.
        std::filesystem::remove(ProfileSet());
        if (c.bPresent)
            m_dir.Write("work/profile.set", c.bytes);
        // The counts below are per case, so the lines of earlier cases have to go.
        m_vecTrace.clear();
        CStockProfile profile;
        EXPECT_FALSE(profile.Load()) << c.name;
        // Exactly one line per failed Load: neither silence nor a repeated message passes.
        EXPECT_EQ(TraceCount("profile:"), 1) << c.name;
        if (!c.bPresent) {
            EXPECT_EQ(m_vecTrace.size(), 1u) << "a missing file is said once";
        }
        EXPECT_EQ(Values(profile.GetTechs()), (std::vector<DWORD>{14, 12, 61, 63})) << c.name;
        EXPECT_EQ(Values(profile.GetKLineTechs()), (std::vector<DWORD>{1})) << c.name;
        EXPECT_EQ(profile.m_nRightsMode, 1) << c.name;
        // Compared with a fresh CMACD instead of a number, so the test holds if the default period
        // is changed.
        EXPECT_EQ(profile.m_techSet.m_macd.m_nShortPeriod, CMACD().m_nShortPeriod) << c.name;
    }
}

TEST_F(ProfileFileTest, AFailedSaveAnswersFalseAndKeepsTheOldFileWhole)
{
    CStockProfile profile;
    Assign(profile.m_arrTechs, {30, 31});
    ASSERT_TRUE(profile.Save());
    const std::string before = ReadProfileSet();

    // The list now differs from the saved one, so a save that got through in spite of the folder
    // would change the bytes compared below.
    Assign(profile.m_arrTechs, {40});
    {
        // The folder is read-only just for this block; the file is compared and the folder listed
        // after it.
        testsupport::ReadOnlyFolder readOnly(WorkDir());
        m_vecTrace.clear();
        EXPECT_FALSE(profile.Save());
        EXPECT_GE(TraceCount("profile.set"), 1);
    }
    EXPECT_EQ(ReadProfileSet(), before);
    // Counts the folder's entries: the one allowed is profile.set itself, so a temporary file of
    // any name would be noticed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(WorkDir()), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(ProfileFileTest, ASaveNeverWritesThroughALinkPlantedAtItsTemporaryName)
{
    const std::filesystem::path victim = WorkDir() / "outside.txt";
    {
        // The unnamed stream is closed at the end of the statement, so the text is on disk before
        // the save runs.
        std::ofstream(victim) << "not to be written";
    }
    // Someone who may write the folder takes the name of the save's temporary file first.
    const std::string temp = plat::ToNativePath(plat::TempPathFor(GetProfileSetPath()));
    // Without the link the rest would prove nothing, hence the assertion.
    ASSERT_EQ(::symlink(victim.c_str(), temp.c_str()), 0);

    CStockProfile profile;
    Assign(profile.m_arrTechs, {30, 31});
    // Kept and asserted only after the linked file was compared, because a failed ASSERT_TRUE here
    // would end the test before that check.
    const BOOL bSaved = profile.Save();
    // The file outside first: a save that failed may still have written through the link.
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not to be written");
    ASSERT_TRUE(bSaved);
    // Renaming the link itself into place would leave profile.set as a link, and later saves and
    // reads would go to its target.
    EXPECT_FALSE(std::filesystem::is_symlink(WorkDir() / "profile.set"));
    // symlink_status looks at the link and not at its target. A plain exists on the path would
    // follow it and answer for outside.txt.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
    CStockProfile read;
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(Values(read.GetTechs()), (std::vector<DWORD>{30, 31}));
}

TEST_F(ProfileFileTest, DefaultIndicatorsAreSavedAndReadInTheHostFolder)
{
    // Only the CURRENT keys are present, so a DEFAULT value found later was written by
    // SaveTechsAsDefault.
    WriteTechIndex(L"[TECH_INDEX]\r\nKLINE_CURRENT=4\r\nTECH_CURRENT=30,31,\r\n");
    ASSERT_TRUE(SaveTechsAsDefault());
    EXPECT_FALSE(std::filesystem::exists(WorkDir() / "TechIndexConfig.ini"))
        << "the current directory is not the host's folder";
    wchar_t buffer[128];
    // The fallback is an empty string, so a missing key or a wrong path fails the comparison. The
    // expected text keeps the trailing comma of the current list.
    GetPrivateProfileStringW(L"TECH_INDEX", L"TECH_DEFAULT", L"", buffer, 128, GetTechIndexConfigPath());
    EXPECT_STREQ(buffer, L"30,31,");

    CStockProfile profile;
    ASSERT_TRUE(profile.ResetTechs());
    // Read from the members and not through GetTechs, whose first read could fill the lists by
    // itself and hide a reset that did nothing.
    EXPECT_EQ(Values(profile.m_arrTechs), (std::vector<DWORD>{30, 31}));
    EXPECT_EQ(Values(profile.m_arrKLineTechs), (std::vector<DWORD>{4}));

    const std::string before = m_dir.Read("client/TechIndexConfig.ini");
    {
        // The values to save are the same as before, so the refusal shows in the result, and the
        // comparison below shows that the failed attempt left the file as it was.
        testsupport::ReadOnlyFolder readOnly(HostDir());
        EXPECT_FALSE(SaveTechsAsDefault());
    }
    EXPECT_EQ(m_dir.Read("client/TechIndexConfig.ini"), before);
}

// Texts of the current keys and the lists they give.
TEST_F(ProfileFileTest, CurrentListsAreParsedAndCutToTheirLength)
{
    const std::wstring spaces122(122, L' ');
    // Unusable entries such as abc or 200 are passed over and reading goes on, but an empty entry
    // ends the list: "12,,13" gives 12 alone and ",12" nothing. A list left with nothing becomes
    // the default. Main-chart ids reach 11 and window ids start at 12, so 12 is refused for the
    // one and 5 for the other. Repeated windows are kept. In the last case the cut leaves only the
    // 6 of 61, which is no window id.
    const struct {
        std::wstring kline;
        std::wstring techs;
        std::vector<DWORD> mainChart;
        std::vector<DWORD> windows;
    } cases[] = {
        {L"12", L"12,abc,200,61", {1}, {12, 61}},
        {L"3", L"abc", {3}, {14, 12, 61, 63}},
        {L"", L"30", {1}, {30}},
        {L"0", L"5", {1}, {14, 12, 61, 63}},
        {L"11", L"12,,13", {11}, {12}},
        {L"1", L",12", {1}, {14, 12, 61, 63}},
        {L"1", L"12,12,13,", {1}, {12, 12, 13}},
        // Only three characters of the main chart count: "011" of "0110".
        {L"0110", L"14", {11}, {14}},
        // 127 characters are read: the 61 at 125 and 126 is in, one blank more pushes it out.
        {L"1", L"14," + spaces122 + L"61", {1}, {14, 61}},
        {L"1", L"14, " + spaces122 + L"61", {1}, {14}},
    };
    for (const auto& c : cases) {
        WriteTechIndex(L"[TECH_INDEX]\r\nKLINE_CURRENT=" + c.kline + L"\r\nTECH_CURRENT=" + c.techs + L"\r\n");
        // A new profile for each text, because the lists are settled at their first read. Load is
        // not called: reading the lists is enough to bring in the ini file.
        CStockProfile profile;
        EXPECT_EQ(Values(profile.GetTechs()), c.windows) << std::string(c.techs.begin(), c.techs.end());
        EXPECT_EQ(Values(profile.GetKLineTechs()), c.mainChart) << std::string(c.kline.begin(), c.kline.end());
    }
}

TEST_F(ProfileFileTest, WithoutAFileTheListsAreTheDefaults)
{
    CStockProfile profile;
    EXPECT_EQ(Values(profile.GetKLineTechs()), (std::vector<DWORD>{1}));
    EXPECT_EQ(Values(profile.GetTechs()), (std::vector<DWORD>{14, 12, 61, 63}));
    EXPECT_EQ(Values(profile.GetCompactTechs()), (std::vector<DWORD>{14}));
    // With neither current nor saved default keys to read, the reset still answers TRUE.
    EXPECT_TRUE(profile.ResetTechs());
}

using ProfileTechListTest = ProfileFolders;

// The lists' edits, each from a fresh profile whose lists are set first.
TEST_F(ProfileTechListTest, EditsOfTheIndicatorLists)
{
    enum class Op { Put, Add, Remove, Count };
    // The rows show the rules of the edits. An id already shown is refused, and so are ids outside
    // 1..76. An id of the main chart replaces that list and leaves the windows alone. A put
    // outside the list goes to the last window or, if there is none, appends, whereas a remove
    // outside it is refused.
    const struct {
        const char* name;
        // Passed on to Assign as it is. The values live as long as the cases array, since it is
        // initialized as an aggregate.
        std::initializer_list<DWORD> windows;
        Op op;
        // The index for Put and Remove, the id for Add, the number of windows for Count. Only Put
        // uses b, as its id.
        int a;
        int b;
        BOOL bResult;
        // For Count the main chart is one of the windows, so 4 means three in this list. Missing
        // ones are filled with the lowest ids from 12 up that are not shown: 14, 12 gains 13.
        // Surplus ones go from the end: 14, 12, 61 cut to a count of 2 leaves 14. Counts of 1 to
        // 10 are taken, and the count already in place answers FALSE.
        std::vector<DWORD> windowsAfter;
        std::vector<DWORD> mainAfter;
    } cases[] = {
        {"put replaces the last for -1", {14, 30}, Op::Put, -1, 12, TRUE, {14, 12}, {1}},
        {"put replaces the index", {14, 30}, Op::Put, 0, 12, TRUE, {12, 30}, {1}},
        {"put past the end replaces the last", {14, 30}, Op::Put, 5, 12, TRUE, {14, 12}, {1}},
        {"put of a shown id", {14, 30}, Op::Put, 0, 14, FALSE, {14, 30}, {1}},
        {"put into an empty list", {}, Op::Put, 3, 40, TRUE, {40}, {1}},
        {"put of a main-chart id", {14, 30}, Op::Put, 0, 5, TRUE, {14, 30}, {5}},
        {"put of 77", {14, 30}, Op::Put, 0, 77, FALSE, {14, 30}, {1}},
        {"put of 0", {14, 30}, Op::Put, 0, 0, FALSE, {14, 30}, {1}},
        {"put of a negative id", {}, Op::Put, 0, -3, FALSE, {}, {1}},
        {"add appends", {14}, Op::Add, 30, 0, TRUE, {14, 30}, {1}},
        {"add of 77", {14}, Op::Add, 77, 0, FALSE, {14}, {1}},
        {"add of a shown id", {14}, Op::Add, 14, 0, FALSE, {14}, {1}},
        {"add of a main-chart id", {14}, Op::Add, 3, 0, TRUE, {14}, {3}},
        {"remove", {14, 12, 61}, Op::Remove, 1, 0, TRUE, {14, 61}, {1}},
        {"remove past the end", {14, 12}, Op::Remove, 2, 0, FALSE, {14, 12}, {1}},
        {"remove of -1", {14, 12}, Op::Remove, -1, 0, FALSE, {14, 12}, {1}},
        {"remove from an empty list", {}, Op::Remove, 0, 0, FALSE, {}, {1}},
        {"four windows from two", {14, 12}, Op::Count, 4, 0, TRUE, {14, 12, 13}, {1}},
        {"the same count", {14, 12}, Op::Count, 3, 0, FALSE, {14, 12}, {1}},
        {"fewer windows", {14, 12, 61}, Op::Count, 2, 0, TRUE, {14}, {1}},
        {"the main chart alone", {14, 12}, Op::Count, 1, 0, TRUE, {}, {1}},
        {"eleven", {14, 12}, Op::Count, 11, 0, FALSE, {14, 12}, {1}},
        {"none", {14, 12}, Op::Count, 0, 0, FALSE, {14, 12}, {1}},
        {"ten", {}, Op::Count, 10, 0, TRUE, {12, 13, 14, 15, 16, 17, 18, 19, 20}, {1}},
    };
    for (const auto& c : cases) {
        CStockProfile profile;
        // Both first reads are done here on purpose. A first read fills an empty list with the
        // defaults, so without them the cases that start from an empty list would end up with 14,
        // 12, 61, 63.
        profile.GetKLineTechs();
        profile.GetTechs();
        Assign(profile.m_arrTechs, c.windows);
        BOOL bResult = FALSE;
        switch (c.op) {
        case Op::Put: bResult = profile.PutTech(c.a, c.b); break;
        case Op::Add: bResult = profile.AddTech(c.a); break;
        case Op::Remove: bResult = profile.RemoveTech(c.a); break;
        case Op::Count: bResult = profile.SetWindowCount(c.a); break;
        }
        EXPECT_EQ(bResult, c.bResult) << c.name;
        EXPECT_EQ(Values(profile.GetTechs()), c.windowsAfter) << c.name;
        EXPECT_EQ(Values(profile.GetKLineTechs()), c.mainAfter) << c.name;
    }
}

TEST_F(ProfileTechListTest, TheFirstReadCleansTheLists)
{
    CStockProfile profile;
    // Of these one 3 is left: the repeat, the window id 15 and the 0 go. From the windows below
    // the main-chart ids 5 and 1 go, and the order of the rest is kept.
    Assign(profile.m_arrKLineTechs, {3, 3, 15, 0});
    Assign(profile.m_arrTechs, {14, 5, 30, 1});
    EXPECT_EQ(Values(profile.GetKLineTechs()), (std::vector<DWORD>{3}));
    EXPECT_EQ(Values(profile.GetTechs()), (std::vector<DWORD>{14, 30})) << "a list already filled is kept";

    // A list emptied later stays empty.
    profile.m_arrKLineTechs.RemoveAll();
    // The defaults come in at the first read only, so a later read does not undo what the user
    // removed.
    EXPECT_EQ(profile.GetKLineTechs().GetSize(), 0);
}

TEST(ProfileColumnTest, DefaultSetsChoicesAndServerSort)
{
    CStockProfile profile;
    const struct {
        int nListType;
        // Only the leading ids of the set, in order; the size stands for the rest.
        std::vector<DWORD> begin;
        int nSize;
    } cases[] = {
        {1, {1, 2, 3, 4, 5}, 39},
        {2, {1, 2, 3, 4, 6, 40, 41}, 5 + 23},
        {3, {1, 2, 3, 4, 6, 64}, 5 + 53},
        {4, {1, 2, 3, 4, 6, 117}, 5 + 8},
        {5, {1, 2, 3}, 3},
        {6, {1, 2, 3, 6, 4, 15, 41, 46, 48, 42, 40, 7, 17, 37, 11, 12}, 16},
        {7, {1, 2, 3, 125, 132, 130, 126, 127, 145, 136, 133, 134}, 12},
        {9, {1, 2, 3, 125, 126}, 10},
        {12, {1, 2, 3, 4, 5, 6, 41, 42, 40}, 9},
        {13, {1, 2, 3, 6, 4, 15, 41, 42, 40, 7, 17, 37, 11, 12}, 14},
        {14, {1, 2, 3, 141}, 12},
        {17, {1, 2, 3, 4, 6, 41}, 6},
        {19, {1, 2, 3, 125, 130, 126, 127, 146}, 8},
    };
    for (const auto& c : cases) {
        // Copied for the comparison; GetColumnSet itself hands out the profile's own array, as the
        // checks after the loop show.
        const std::vector<DWORD> set = Values(profile.GetColumnSet(c.nListType));
        EXPECT_EQ(static_cast<int>(set.size()), c.nSize) << "list type " << c.nListType;
        EXPECT_TRUE(std::equal(c.begin.begin(), c.begin.end(), set.begin())) << "list type " << c.nListType;
    }
    // This set goes on after its five common ids with 40 to 63 without 52, which makes the 23 of
    // the table: 24 ids less one.
    const std::vector<DWORD> fundFlow = Values(profile.GetColumnSet(2));
    EXPECT_EQ(std::count(fundFlow.begin(), fundFlow.end(), 52u), 0);
    EXPECT_EQ(fundFlow.back(), 63u);

    // The addresses are compared, so an unknown list type shares the very array of type 5, and a
    // change made through one is seen through the other.
    for (int nOther : {0, 20, 25, -1})
        EXPECT_EQ(&profile.GetColumnSet(nOther), &profile.GetColumnSet(5)) << nOther;
    // Type 8 is not in the table above, so changing its set disturbs no other check.
    profile.GetColumnSet(8).Add(39);
    EXPECT_EQ(profile.GetColumnSet(8).GetSize(), 12) << "a change to a set lasts";

    EXPECT_EQ(profile.GetQuoteColumnChoices().front(), 4);
    EXPECT_EQ(profile.GetQuoteColumnChoices().size(), 36u);
    EXPECT_EQ(profile.GetFundFlowColumnChoices().size(), 28u);
    EXPECT_EQ(profile.GetFundFlowColumnChoices().back(), 140);
    EXPECT_EQ(profile.GetFinanceColumnChoices().size(), 52u);
    EXPECT_EQ(profile.GetRatingColumnChoices().size(), 7u);
    EXPECT_EQ(profile.GetPlateColumnChoices().size(), 19u);
    // Tries both sides of the steps at 3 and 4 and at 63 and 64. That 137 is sorted by the server
    // again, while 64 and 141 are not, shows that the columns are not one single range.
    for (const auto& [nColumn, bServer] :
         std::vector<std::pair<int, BOOL>>{{3, FALSE}, {4, TRUE}, {39, TRUE}, {63, TRUE}, {64, FALSE}, {137, TRUE}, {141, FALSE}})
        EXPECT_EQ(profile.IsServerSortColumn(nColumn), bServer) << nColumn;
}

TEST(ProfileNavigationTest, CurrentAndLastKLineStocks)
{
    CStockProfile profile;
    // Filled beforehand, so that the failed call can be seen to leave it alone.
    stockkey_t out = Key(MARKET_SZSE, "000002");
    EXPECT_FALSE(profile.GetCurrentStock(out));
    EXPECT_EQ(Text(out), "SZ000002") << "out untouched";
    profile.SetCurrentStock(Key(MARKET_SHSE, "600000"));
    ASSERT_TRUE(profile.GetCurrentStock(out));
    EXPECT_EQ(Text(out), "SH600000");
    // Storing an empty key takes the current stock away, so the next read fails instead of giving
    // the 600000 set before.
    profile.SetCurrentStock(stockkey_t{});
    EXPECT_FALSE(profile.GetCurrentStock(out)) << "an empty key is stored too";

    int nPeriod = 0;
    // Unlike the current stock, an empty key is refused here and nothing is stored, as the next
    // line checks.
    EXPECT_FALSE(profile.SetLastKLine(stockkey_t{}, 6));
    EXPECT_FALSE(profile.GetLastKLine(out, nPeriod));
    ASSERT_TRUE(profile.SetLastKLine(Key(MARKET_SZSE, "399001"), 6));
    ASSERT_TRUE(profile.GetLastKLine(out, nPeriod));
    EXPECT_EQ(Text(out), "SZ399001");
    EXPECT_EQ(nPeriod, 6);
}

// A list grid as a stock list fills it: header rows, then one row link per body row.
class FakeListGrid : public IListGrid {
public:
    // Each link points at its row and carries the row's grid index, which starts after the
    // headers: with one header the first body row is 1. The size is taken before the link is
    // added, so it is that row's own index.
    FakeListGrid(int nFixedRows, std::vector<stockkey_t> keys) : m_nFixedRows(nFixedRows)
    {
        for (const stockkey_t& key : keys) {
            stock_row_t& row = m_rows.emplace_back();
            row.m_report.m_dwMarket = key.m_dwMarket;
            // Copies as many bytes as the row's field has, with the terminator, so the key's code
            // must be at least that large.
            std::memcpy(row.m_report.m_szCode, key.m_szCode, sizeof row.m_report.m_szCode);
            m_links.push_back({&row, static_cast<int>(m_links.size()) + nFixedRows});
        }
    }
    int GetFixedRowCount() const override { return m_nFixedRows; }
    int GetRowCount() const override { return m_nFixedRows + static_cast<int>(m_links.size()); }
    int GetColumnCount() const override { return m_nColumns; }
    // Gives a link only for column 0 of a body row that has a stock; headers, other columns, rows
    // out of range and rows without a stock give 0. The call is counted before these checks, so
    // refused reads count as well.
    LPARAM GetItemData(int nRow, int nCol) const override
    {
        ++m_nReads;
        if (nCol != 0 || nRow < m_nFixedRows || nRow >= GetRowCount())
            return 0;
        const rowlink_t& link = m_links[static_cast<std::size_t>(nRow - m_nFixedRows)];
        return link.pRow ? reinterpret_cast<LPARAM>(&link) : 0;
    }

    int m_nColumns = 5;
    mutable int m_nReads = 0;
    // Deques, because growing at the end does not move the elements: the links keep pointers to
    // the rows, and GetItemData hands out the addresses of the links.
    std::deque<stock_row_t> m_rows;
    std::deque<rowlink_t> m_links;

private:
    int m_nFixedRows;
};

// Paging with the host's categories in place; the all-stocks list is built from them afresh.
class BrowseListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both categories hold 000001 and 600036, in different order. 600000 and 300750 are in the
        // second alone, so paging from those needs the all-stocks list.
        m_categories.Add(CATEGORY_MY_STOCKS, L"自选股", "SZ000001\nSH600036\n");
        m_categories.Add(CATEGORY_HS_A, L"沪深A股", "SH600000\nSH600036\nSZ000001\nSZ300750\n");
        SetHostCategoryMgr(&m_categories);
        // The list outlives a single test, so what an earlier one left must go for the new
        // categories to be read.
        GetAllStockList()->Clear();
    }
    void TearDown() override
    {
        // Drops what was built from the fake categories, then takes the pointer to them back
        // before m_categories is destroyed.
        GetAllStockList()->Clear();
        SetHostCategoryMgr(nullptr);
    }

    // The stocks paging forward from key visits until it comes back, at most ten steps.
    std::vector<std::string> WalkForward(stockkey_t key)
    {
        std::vector<std::string> walk;
        stockkey_t at = key;
        // The limit ends a walk that goes round without meeting key again, or never moves on.
        for (int i = 0; i < 10; ++i) {
            stockkey_t next{};
            if (!m_profile.GetNextStock(at, next))
                break;
            walk.push_back(Text(next));
            // Tested after the stock was added, so a full round ends with the starting stock.
            if (IsSameStockKey(&next, key))
                break;
            at = next;
        }
        return walk;
    }

    testsupport::CFakeCategories m_categories;
    CStockProfile m_profile;
};

TEST_F(BrowseListTest, PagingWalksTheLastListsRowsAndWrapsAtBothEnds)
{
    FakeListGrid grid(1, {Key(MARKET_SZSE, "000002"), Key(MARKET_SHSE, "600519"), Key(MARKET_SZSE, "300750")});
    m_profile.m_pLastListGrid = &grid;

    EXPECT_EQ(WalkForward(Key(MARKET_SZSE, "000002")),
              (std::vector<std::string>{"SH600519", "SZ300750", "SZ000002"}));
    stockkey_t out{};
    ASSERT_TRUE(m_profile.GetPrevStock(Key(MARKET_SZSE, "000002"), out));
    EXPECT_EQ(Text(out), "SZ300750") << "before the first row comes the last";
    ASSERT_TRUE(m_profile.GetNextStock(Key(MARKET_SZSE, "300750"), out));
    EXPECT_EQ(Text(out), "SZ000002") << "after the last row comes the first";

    // A stock the list does not show pages through the user's own stocks instead.
    ASSERT_TRUE(m_profile.GetNextStock(Key(MARKET_SHSE, "600036"), out));
    EXPECT_EQ(Text(out), "SZ000001");
}

TEST_F(BrowseListTest, RowsWithoutAStockAndGridsWithoutColumnsAreSkipped)
{
    FakeListGrid grid(2, {Key(MARKET_SZSE, "000002"), Key(MARKET_SHSE, "600519"), Key(MARKET_SHSE, "601398")});
    // The link stays but has no row, so GetItemData gives 0 for it and paging has to step over
    // 600519.
    grid.m_links[1].pRow = nullptr; // a row being rebuilt
    m_profile.m_pLastListGrid = &grid;
    stockkey_t out{};
    ASSERT_TRUE(m_profile.GetNextStock(Key(MARKET_SZSE, "000002"), out));
    EXPECT_EQ(Text(out), "SH601398");

    grid.m_nColumns = 0;
    // The paging above has read the grid, so the count starts again for the call below. It fails
    // because 000002 is in neither category.
    grid.m_nReads = 0;
    EXPECT_FALSE(m_profile.GetNextStock(Key(MARKET_SZSE, "000002"), out));
    EXPECT_EQ(grid.m_nReads, 0) << "a grid without columns is not read";
}

TEST_F(BrowseListTest, PagingAfterTheListWasDestroyedReadsNothingOfIt)
{
    // Held by pointer so that the list can be destroyed in the middle of the test while the
    // profile still refers to it.
    auto pGrid = std::make_unique<FakeListGrid>(1, std::vector<stockkey_t>{Key(MARKET_SZSE, "000002"),
                                                                          Key(MARKET_SHSE, "600519")});
    m_profile.m_pLastListGrid = pGrid.get();
    stockkey_t out{};
    ASSERT_TRUE(m_profile.GetNextStock(Key(MARKET_SZSE, "000002"), out));
    pGrid.reset();

    // The profile was not told of the end of the grid: its pointer has become null by itself when
    // the grid was destroyed.
    EXPECT_EQ(m_profile.m_pLastListGrid.Get(), nullptr);
    out = Key(MARKET_SZSE, "399001");
    EXPECT_FALSE(m_profile.GetNextStock(Key(MARKET_SZSE, "000002"), out)) << "the stock is in no other source";
    EXPECT_EQ(Text(out), "SZ399001") << "out untouched";
    // The other sources still serve.
    ASSERT_TRUE(m_profile.GetNextStock(Key(MARKET_SZSE, "000001"), out));
    EXPECT_EQ(Text(out), "SH600036");
}

TEST_F(BrowseListTest, SourcesInTheirOrder)
{
    FakeListGrid grid(1, {Key(MARKET_SHSE, "600036"), Key(MARKET_SHSE, "601398")});
    m_profile.m_pLastListGrid = &grid;
    // 600036 is in the grid and in the rankings with a different stock after it, 601398 or 002594,
    // so the answer tells which of them was asked first.
    m_profile.m_vecRankingKeys = {Key(MARKET_SHSE, "600036"), Key(MARKET_SZSE, "002594")};
    stockkey_t out{};

    ASSERT_TRUE(m_profile.GetNextStock(Key(MARKET_SHSE, "600036"), out));
    EXPECT_EQ(Text(out), "SH601398") << "the rankings count only while their dialog is open";
    m_profile.m_bRankingsOpen = 1;
    ASSERT_TRUE(m_profile.GetNextStock(Key(MARKET_SHSE, "600036"), out));
    EXPECT_EQ(Text(out), "SZ002594");
    m_profile.m_bRankingsOpen = 0;

    // Without a grid, and with the rankings closed again, only the two category lists are left.
    m_profile.m_pLastListGrid = nullptr;
    ASSERT_TRUE(m_profile.GetNextStock(Key(MARKET_SHSE, "600036"), out));
    EXPECT_EQ(Text(out), "SZ000001") << "the user's own stocks, wrapping";
    // 300750 is not among the user's own stocks, so the search goes on to all stocks. It is the
    // last there: the one before is 000001, and the next wraps to 600000.
    ASSERT_TRUE(m_profile.GetPrevStock(Key(MARKET_SZSE, "300750"), out));
    EXPECT_EQ(Text(out), "SZ000001") << "all stocks";
    ASSERT_TRUE(m_profile.GetNextStock(Key(MARKET_SZSE, "300750"), out));
    EXPECT_EQ(Text(out), "SH600000");
    EXPECT_FALSE(m_profile.GetNextStock(Key(MARKET_SZSE, "300751"), out));
    // The code is listed for Shenzhen only, so the same code under Shanghai finds nothing in any
    // source.
    EXPECT_FALSE(m_profile.GetNextStock(Key(MARKET_SHSE, "000001"), out)) << "markets count";
}

} // namespace
