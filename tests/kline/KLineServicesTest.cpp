// The texts the chart makes for the rest of the library, and the profile's window
// lists as the chart reads them.
#include "core/TrellisApp.h"
#include "kline/KLineProfile.h"
#include "kline/KLineServices.h"
#include "outside/tallybase/SPDWordArray.h"
#include "platform/base/files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(RightsTipTest, OneLinePerValueThatIsThere)
{
    drdata_t r{};
    r.m_date = 20100520;
    r.m_fBonus = 0.3f;
    EXPECT_EQ(FormatRightsTip(r), CString(L"时间:2010-05-20\n每10股送转股比例:3.000股"));
    r.m_fBonus = 0;
    r.m_fRights = 0.2f;
    r.m_fRightsPrice = 8.5f;
    EXPECT_EQ(FormatRightsTip(r), CString(L"时间:2010-05-20\n每10股配股比例:2.000股\n每股配股价:8.500元"));
}

TEST(TechNotesTest, ANameWithoutNotesGetsTheMissingNotesLine)
{
    auto& notes = GetTrellisApp()->m_mapTechNotes;
    const auto saved = notes;
    notes[L"MACD"] = {L"第一行\n", L"第二行\n"};
    EXPECT_EQ(TechNoteLines(L"MACD"), (std::vector<CString>{L"\n", L"第一行\n", L"第二行\n"}));
    EXPECT_EQ(TechNoteLines(L"NONE"), (std::vector<CString>{L"\n", L"该指标暂缺用法注释!\n"}));
    notes = saved;
}

struct list_case_t {
    const wchar_t* szText;
    std::vector<DWORD> expected;
};

// The lists are read from the host folder's TechIndexConfig.ini when it holds current ones: the
// tests use a folder of their own, which the host program's runs do not write to.
class TechListTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetHostExePath((m_dir.Path() / "trellis-host").string()); }
    void TearDown() override { plat::SetHostExePath(""); }
    testsupport::TempDir m_dir;
};

TEST_F(TechListTest, WindowListsFromTheirText)
{
    const list_case_t cases[] = {
        {L"12,abc,200,61", {12, 61}}, {L"abc", {14, 12, 61, 63}}, {L"30", {30}}, {L"5", {14, 12, 61, 63}},
        {L"12,,13", {12}},           {L",13", {14, 12, 61, 63}},  {L"14,12,61,", {14, 12, 61}}, {L"", {14, 12, 61, 63}},
    };
    for (const list_case_t& c : cases) {
        ProfileParseTechList(c.szText);
        const CSPDWordArray& list = ProfileTechs();
        EXPECT_EQ(std::vector<DWORD>(list.GetData(), list.GetData() + list.GetSize()), c.expected)
            << CString(c.szText).str().size();
    }
}

TEST_F(TechListTest, TheMainChartListIsCleanedOfRepeatsAndWindowIds)
{
    CSPDWordArray& list = ProfileKLineTechs();
    list.RemoveAll();
    for (DWORD id : {3u, 3u, 15u, 0u})
        list.Add(id);
    const CSPDWordArray& cleaned = ProfileKLineTechs();
    ASSERT_EQ(cleaned.GetSize(), 1);
    EXPECT_EQ(cleaned[0], 3u);
}

} // namespace
