// The colour and font table: reading ColorFont.ini in both encodings, clamping, the missing file,
// the swapped scheme, and the fonts it selects into a DC.
#include "core/ColorFont.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/gdi.h"
#include "platform/gdi/FontSet.h"
#include "platform/gdi/GdiObjectTable.h"
#include "tests/support/ColorFontFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::ColorSection;
using testsupport::FontSection;

// A host folder of our own: a CColorFont made in a test reads its ColorFont.ini.
class ColorFontTest : public ::testing::Test {
protected:
    // Only the folder of this path matters: the table looks for ColorFont.ini beside the host, and
    // no trellis-host file is created here.
    void SetUp() override { plat::SetHostExePath(m_dir.File("trellis-host")); }
    // The host path is global state. It is cleared so that a later test does not look into this
    // test's temporary folder, which goes with the fixture.
    void TearDown() override { plat::SetHostExePath(""); }

    // Replaces the whole ini file. A table reads it in its constructor, so write first and
    // construct afterwards, or call LoadAll on a table that already exists.
    void WriteGbk(const std::wstring& text) { m_dir.Write("ColorFont.ini", testsupport::Gbk(text)); }
    void WriteUtf16(const std::wstring& text) { m_dir.Write("ColorFont.ini", testsupport::Utf16LeWithBom(text)); }

    // gtest builds a new fixture for each test, so each one starts in a folder without a
    // ColorFont.ini. The missing-file test depends on that.
    testsupport::TempDir m_dir;
};

TEST_F(ColorFontTest, TheFileIsTheOneInTheHostFolder)
{
    WriteGbk(ColorSection(L"clrRise", 255, 0, 0));
    CColorFont table;
    // m_strPath is compared in its Windows form, so the expected value comes from WinPath and not
    // from File.
    EXPECT_EQ(std::wstring(table.m_strPath.GetString()), m_dir.WinPath("ColorFont.ini"));
    EXPECT_EQ(table.m_clrRoles[CColorFont::clrRise], RGB(255, 0, 0));
}

// The section names, in role order, as a client installation's file spells them.
const wchar_t* const kColorNames[] = {
    L"clrBaseBK", L"clrYang", L"clrYin", L"clrPing", L"clrRise", L"clrFall", L"clrPlane", L"clrCoordsDJ",
    L"clrTechTitle", L"clrBigTitle", L"clrText", L"clrSomeValue", L"clrVolumeR", L"clrVolumeF", L"clrIndex1",
    L"clrIndex2", L"clrIndex3", L"clrIndex4", L"clrIndex5", L"clrIndex6", L"clrListSelect", L"clrListFixdRow",
    L"clrListCodeName", L"clrListOther", L"clrTabCrlSelText", L"clrTabCrlNoSelText", L"clrTabCrlSelBK",
    L"clrTabCrlNoSelBK", L"clrTabSelText", L"clrTabNoSelText", L"clrTabSelBK", L"clrTabNoselBK", L"clrBorder",
};
// The index here is the role number: these names are paired by position with m_lfNormal and
// m_lfBig, so reordering them makes the checks compare the wrong roles.
const wchar_t* const kFontNames[] = {L"lfGraphSmall", L"lfTechTitle", L"lfGraphMiddle", L"lfGraphBig", L"lfListText",
                                     L"lfSystem",     L"lfTabCrlHor", L"lfTabCrlVer",   L"lfTabText",  L"lfTabText2"};

// Every font role with heights of its own: normal -(10 + role), big -(30 + role).
std::wstring FontRolesText()
{
    std::wstring text;
    // Role 3, lfGraphBig, gets normal height -13 with weight 403 and big height -33 with weight
    // 700. Normal heights run from -10 to -19 and big ones from -30 to -39, so a height alone
    // tells both the role and the size.
    for (int i = 0; i < 10; ++i)
        text += FontSection(kFontNames[i], -(10 + i), 400 + i, L"宋体", -(30 + i), 700, L"黑体");
    return text;
}

TEST_F(ColorFontTest, EveryRoleIsReadFromTheSectionOfItsName)
{
    std::wstring text;
    // Each role gets a colour of its own: role 4, clrRise, is written as 5, 8, 251. Red starts at
    // 1, so no role expects black and a section that was not read cannot pass by accident. The
    // last role, 32, gives 33, 64, 223, so all components stay within 0 to 255.
    for (int i = 0; i < 33; ++i)
        text += ColorSection(kColorNames[i], i + 1, 2 * i, 255 - i);
    WriteGbk(text + FontRolesText());
    CColorFont table;
    // The loops use the literal sizes of the name lists. These checks stop the test before it
    // indexes the table with counts that no longer match, and show that a new role needs a name in
    // the list above.
    ASSERT_EQ(CColorFont::CLR_ROLE_COUNT, 33);
    ASSERT_EQ(CColorFont::FONT_ROLE_COUNT, 10);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(table.m_clrRoles[i], RGB(i + 1, 2 * i, 255 - i)) << std::wstring(kColorNames[i]);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(table.m_lfNormal[i].lfHeight, -(10 + i)) << "role " << i;
        EXPECT_EQ(table.m_lfNormal[i].lfWeight, 400 + i) << "role " << i;
        EXPECT_EQ(std::wstring(table.m_lfNormal[i].lfFaceName), L"宋体");
        EXPECT_EQ(table.m_lfBig[i].lfHeight, -(30 + i)) << "role " << i;
        EXPECT_EQ(table.m_lfBig[i].lfWeight, 700) << "role " << i;
        EXPECT_EQ(std::wstring(table.m_lfBig[i].lfFaceName), L"黑体");
    }
}

TEST_F(ColorFontTest, ColourComponentsOutsideTheirRangeCountAsZero)
{
    // Each section is one case, and components are judged one by one: in [a] the 300 and the -5
    // both become 0, not 255 and 0, while the 128 beside them survives. 256 in [d] is the first
    // value above the range, and the blanks around 12 in [e] do not spoil the number.
    WriteGbk(L"[a]\r\nR=300\r\nG=-5\r\nB=128\r\n"
             L"[b]\r\nR=255\r\nG=0\r\nB=1\r\n"
             L"[c]\r\nG=7\r\n"
             L"[d]\r\nR=abc\r\nG=256\r\nB=255\r\n"
             L"[e]\r\nR=-1\r\nG=  12  \r\nB=32\r\n");
    CColorFont table;
    struct Case {
        const wchar_t* section;
        COLORREF expected;
    } cases[] = {
        {L"a", RGB(0, 0, 128)},
        {L"b", RGB(255, 0, 1)},
        {L"c", RGB(0, 7, 0)},     // missing keys read 0
        {L"d", RGB(0, 0, 255)},   // not a number reads 0
        {L"e", RGB(0, 12, 32)},
        {L"absent", RGB(0, 0, 0)},
    };
    // ReadColor takes any section name, not just those of the roles, which is why the made-up
    // sections can be asked for directly.
    for (const Case& c : cases)
        EXPECT_EQ(table.ReadColor(c.section), c.expected) << c.section;
}

TEST_F(ColorFontTest, AMissingFileGivesBlackAndTheDefaultFaceAndSaysSo)
{
    // Declared before the sink is set because the sink holds a reference to it.
    std::vector<std::string> lines;
    plat::SetDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    CColorFont table;
    // The sink is removed as soon as the table is built, so only messages of the load are
    // collected and nothing writes to the vector after the test has ended.
    plat::SetDebugOutputSink({});

    for (int i = 0; i < CColorFont::CLR_ROLE_COUNT; ++i)
        EXPECT_EQ(table.m_clrRoles[i], RGB(0, 0, 0)) << "role " << i;
    for (int i = 0; i < CColorFont::FONT_ROLE_COUNT; ++i) {
        // Both sizes go through the same checks. The height and weight are 0 like any missing
        // number, but DEFAULT_CHARSET and PROOF_QUALITY are not 0, so a merely zeroed LOGFONTW
        // would fail here.
        for (const LOGFONTW& lf : {table.m_lfNormal[i], table.m_lfBig[i]}) {
            EXPECT_EQ(std::wstring(lf.lfFaceName), L"宋体") << "role " << i;
            EXPECT_EQ(lf.lfHeight, 0);
            EXPECT_EQ(lf.lfWeight, 0);
            EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
            EXPECT_EQ(lf.lfQuality, PROOF_QUALITY);
        }
    }
    // One message for the whole load, not one for each role that found nothing. It has to be an
    // ASSERT since the next line reads lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ColorFont.ini"), std::string::npos) << lines[0];

    // Drawing still works with the default fonts.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont* pOld = table.SelectFont(&dc, CColorFont::lfGraphSmall, FALSE);
    EXPECT_GT(dc.GetTextExtent(CString(L"10.00")).cx, 0);
    // Puts the earlier font back, so that the table's font is no longer selected in a DC when it
    // is deleted.
    dc.SelectObject(pOld);
}

// The same table, saved as a client installation may have it in either encoding.
TEST_F(ColorFontTest, BothEncodingsReadAlike)
{
    // The Chinese comment line and face names have different bytes in the two encodings, so they
    // come out right only if the file is decoded by its own encoding. Tahoma covers a plain ASCII
    // face in the same file.
    const std::wstring text = L"; 行情颜色\r\n" + ColorSection(L"clrRise", 255, 50, 50) + ColorSection(L"clrFall", 0, 230, 0) +
                              FontSection(L"lfGraphSmall", -12, 700, L"宋体", -14, 400, L"黑体") +
                              FontSection(L"lfTabText2", -13, 400, L"微软雅黑", -15, 400, L"Tahoma");
    const std::vector<std::pair<const char*, std::function<void()>>> encodings = {
        {"GBK", [&] { WriteGbk(text); }},
        {"UTF-16LE", [&] { WriteUtf16(text); }},
    };
    for (const auto& [name, write] : encodings) {
        // Adds the encoding to the message of any failure in this round, since both rounds run the
        // same checks.
        SCOPED_TRACE(name);
        write();
        // A new table for each round: the second write replaces the first file, and a table kept
        // from the first round would still hold the values read from GBK.
        CColorFont table;
        EXPECT_EQ(table.m_clrRoles[CColorFont::clrRise], RGB(255, 50, 50));
        EXPECT_EQ(table.m_clrRoles[CColorFont::clrFall], RGB(0, 230, 0));
        const LOGFONTW& small = table.m_lfNormal[CColorFont::lfGraphSmall];
        EXPECT_EQ(std::wstring(small.lfFaceName), L"宋体");
        EXPECT_EQ(small.lfHeight, -12);
        EXPECT_EQ(small.lfWeight, 700);
        EXPECT_EQ(std::wstring(table.m_lfBig[CColorFont::lfGraphSmall].lfFaceName), L"黑体");
        EXPECT_EQ(table.m_lfBig[CColorFont::lfGraphSmall].lfHeight, -14);
        EXPECT_EQ(std::wstring(table.m_lfNormal[CColorFont::lfTabText2].lfFaceName), L"微软雅黑");
        EXPECT_EQ(std::wstring(table.m_lfBig[CColorFont::lfTabText2].lfFaceName), L"Tahoma");
    }
}

TEST_F(ColorFontTest, AFontKeepsTheFirst31CharactersOfItsFace)
{
    // 26 letters, 10 digits and 4 more letters make 40 characters. lfFaceName has room for 32
    // including the terminating null, which leaves 31.
    const std::wstring face40 = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
    // The big face is too long as well, but in characters that take two bytes each in GBK. A cut
    // after 31 bytes would leave about 15 of them, so the size check below shows that characters
    // are counted.
    WriteGbk(FontSection(L"lfSystem", -12, 400, face40, -14, 400, L"宋体宋体宋体宋体宋体宋体宋体宋体宋体宋体宋体宋体宋体宋体宋体宋体宋体"));
    CColorFont table;
    EXPECT_EQ(std::wstring(table.m_lfNormal[CColorFont::lfSystem].lfFaceName), face40.substr(0, 31));
    EXPECT_EQ(std::wstring(table.m_lfBig[CColorFont::lfSystem].lfFaceName).size(), 31u);
}

// Six colours whose swapped values differ from their own, and two that do not swap.
std::wstring SchemeText(int nPing)
{
    // clrPing is the one value the caller chooses. It does not take part in the swap, so changing
    // it in the file shows whether a load touched more than the six colours.
    return ColorSection(L"clrYang", 200, 0, 0) + ColorSection(L"clrYin", 0, 200, 0) + ColorSection(L"clrRise", 255, 0, 0) +
           ColorSection(L"clrFall", 0, 255, 0) + ColorSection(L"clrVolumeR", 180, 0, 0) +
           ColorSection(L"clrVolumeF", 0, 180, 0) + ColorSection(L"clrPing", nPing, nPing, nPing) +
           ColorSection(L"clrIndex1", 1, 2, 3);
}

TEST_F(ColorFontTest, TheSwappedSchemeReadsRiseAndFallCrosswiseFromTheFile)
{
    WriteGbk(SchemeText(255));
    CColorFont table;
    struct Role {
        CColorFont::ColorRole role;
        COLORREF normal, swapped;
    } roles[] = {
        {CColorFont::clrYang, RGB(200, 0, 0), RGB(0, 200, 0)},
        {CColorFont::clrYin, RGB(0, 200, 0), RGB(200, 0, 0)},
        {CColorFont::clrRise, RGB(255, 0, 0), RGB(0, 255, 0)},
        {CColorFont::clrFall, RGB(0, 255, 0), RGB(255, 0, 0)},
        {CColorFont::clrVolumeR, RGB(180, 0, 0), RGB(0, 180, 0)},
        {CColorFont::clrVolumeF, RGB(0, 180, 0), RGB(180, 0, 0)},
        {CColorFont::clrPing, RGB(255, 255, 255), RGB(255, 255, 255)},
        {CColorFont::clrIndex1, RGB(1, 2, 3), RGB(1, 2, 3)},
    };
    // Compares all eight roles with one scheme. The step text tells which load a failure belongs
    // to, because the same table is checked three times.
    auto expectScheme = [&](bool swapped, const char* step) {
        for (const Role& r : roles)
            EXPECT_EQ(table.m_clrRoles[r.role], swapped ? r.swapped : r.normal) << step << ", role " << r.role;
    };
    table.LoadSwappedColors();
    expectScheme(true, "swapped once");
    // The swap reads the file crosswise instead of exchanging the values in memory, so repeating
    // it changes nothing: clrRise is 0, 255, 0 after the first call and after the second. An
    // exchange in memory would be back at 255, 0, 0 here.
    table.LoadSwappedColors();
    expectScheme(true, "swapped twice");
    table.LoadAll();
    expectScheme(false, "normal again");

    // Only the six colours are read: the others keep what the last LoadAll read.
    WriteGbk(SchemeText(128));
    // The file now says 128 for clrPing, yet the table must still answer the 255 of the last
    // LoadAll.
    table.LoadSwappedColors();
    EXPECT_EQ(table.m_clrRoles[CColorFont::clrPing], RGB(255, 255, 255));
}


LONG SelectedHeight(CDC& dc)
{
    LOGFONTW lf{};
    // This is the height the font was created with, sign included, not a measured one, so it can
    // be compared directly with the height in the ini file.
    dc.GetCurrentFont()->GetLogFont(&lf);
    return lf.lfHeight;
}

TEST_F(ColorFontTest, SelectFontPicksTheRoleAndSizeAndFallsBackToTheMiddleFont)
{
    // The heights identify the font that was selected: -39 can only be the big font of role 9, and
    // -32 the big one of role 2, lfGraphMiddle.
    WriteGbk(FontRolesText());
    CColorFont table;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont* pEntry = dc.GetCurrentFont();
    struct Case {
        int font;
        BOOL big;
        LONG height;
    } cases[] = {
        {CColorFont::lfGraphSmall, FALSE, -10},
        {CColorFont::lfTabText2, TRUE, -39},
        {CColorFont::lfGraphMiddle, TRUE, -32},
        {12, FALSE, -12}, // out of range: the normal lfGraphMiddle
        {-1, TRUE, -32},
        {10, TRUE, -32},
    };
    // The out-of-range cases take both sides: -1 lies just below the roles and 10 just past the
    // last one. The fallback changes only the role and keeps the requested size, so 12 gives -12
    // when normal, while -1 and 10 give -32 when big.
    for (const Case& c : cases) {
        CFont* pOld = table.SelectFont(&dc, c.font, c.big);
        EXPECT_EQ(SelectedHeight(dc), c.height) << "font " << c.font << " big " << c.big;
        EXPECT_EQ(pOld, pEntry) << "answers the font selected before";
        // Without this the next round would get this round's font as the previous one, and the
        // comparison with pEntry would fail.
        dc.SelectObject(pOld);
    }
}

// A reload from the host (4118) must reach views that select by role, too.
TEST_F(ColorFontTest, LoadAllRemakesTheFontsThatSelectFontSelects)
{
    WriteGbk(FontSection(L"lfGraphSmall", -12, 400, L"宋体", -14, 400, L"宋体"));
    CColorFont table;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont* pOld = table.SelectFont(&dc, CColorFont::lfGraphSmall, FALSE);
    EXPECT_EQ(SelectedHeight(dc), -12);
    // The font leaves the DC before LoadAll remakes it, so the DC never holds a font that is being
    // replaced.
    dc.SelectObject(pOld);

    WriteGbk(FontSection(L"lfGraphSmall", -20, 400, L"宋体", -24, 400, L"宋体"));
    table.LoadAll();
    // The small size was selected before the reload and the big one was not, so this covers both a
    // font already in use and one asked for the first time.
    for (BOOL big : {FALSE, TRUE}) {
        pOld = table.SelectFont(&dc, CColorFont::lfGraphSmall, big);
        EXPECT_EQ(SelectedHeight(dc), big ? -24 : -20);
        dc.SelectObject(pOld);
    }
}

TEST(SelectLogFont, EachCallSelectsItsOwnFontAndAnswersThePreviousOne)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont* pEntry = dc.GetCurrentFont();
    // The third height returns to the first, so a font left over from the -16 request would be
    // noticed.
    for (LONG height : {-12, -16, -12}) {
        LOGFONTW lf{};
        lf.lfHeight = height;
        std::wcscpy(lf.lfFaceName, L"宋体");
        CFont* pOld = SelectLogFont(&dc, lf);
        EXPECT_EQ(pOld, pEntry);
        EXPECT_EQ(SelectedHeight(dc), height);
        dc.SelectObject(pOld);
    }
}

// The faces of a DC's selected font: the one asked for and the file it resolved to.
struct selected_face_t {
    // lf is the request as stored in the font. strFile names the font file found for it and stays
    // empty if the font object has none.
    LOGFONTW lf{};
    std::string strFile;
};
selected_face_t SelectedFace(CDC& dc)
{
    selected_face_t face;
    CFont* pFont = dc.GetCurrentFont();
    pFont->GetLogFont(&face.lf);
    // GDI calls give back only the request, so the resolved file is taken from the platform's own
    // font object, looked up by handle.
    const auto* pObject = plat::FindObjectAs<plat::FontObject>(pFont->GetSafeHandle());
    // Only the file name is kept, so the expectations do not depend on the folder the font is
    // installed in.
    if (pObject && pObject->font)
        face.strFile = std::filesystem::path(pObject->font->PrimaryFile()).filename().string();
    return face;
}

// Requests that differ in one field each, asked in turn and each twice running: every call
// selects the font of its own request, never the one of the request before.
TEST(SelectLogFont, RequestsAlikeButForOneFieldEachGetTheirOwnFont)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    LOGFONTW base{};
    base.lfHeight = -12;
    base.lfWeight = FW_NORMAL;
    std::wcscpy(base.lfFaceName, L"宋体");
    // Request 0 stays the plain base, and each of the others changes one field of it. A lookup
    // that ignored that field would hand out the font of another request.
    std::vector<LOGFONTW> requests(5, base);
    requests[1].lfWeight = FW_BOLD;
    requests[2].lfItalic = TRUE;
    std::wcscpy(requests[3].lfFaceName, L"Times New Roman");
    requests[4].lfUnderline = TRUE;
    // Two rounds of five requests, each asked twice, make 20 calls. The inner repeat asks for what
    // was just selected, and the second round comes back to each request after others came
    // between, including the step from underlined back to plain.
    for (int round = 0; round < 2; ++round)
        for (const LOGFONTW& lf : requests)
            for (int again = 0; again < 2; ++again) {
                CFont* pOld = SelectLogFont(&dc, lf);
                // Has to be read before the old font is selected again, as it looks at whatever
                // the DC holds now.
                const selected_face_t face = SelectedFace(dc);
                EXPECT_EQ(face.lf.lfWeight, lf.lfWeight);
                EXPECT_EQ(face.lf.lfItalic, lf.lfItalic);
                EXPECT_EQ(face.lf.lfUnderline, lf.lfUnderline);
                EXPECT_EQ(std::wstring(face.lf.lfFaceName), lf.lfFaceName);
                dc.SelectObject(pOld);
            }
}

// A font resolves in the font set of when it was made: asked again after the set changed, the
// same request resolves in the new set.
TEST(SelectLogFont, TheSameRequestAfterTheFontSetChangedResolvesInTheNewSet)
{
    testsupport::TempDir dir;
    // The stream is a temporary, so it is closed and the file complete at the end of this
    // statement, before the font set is switched to it. The rules reject every font but accept
    // DejaVuSans.ttf, which leaves one file for any request, even for a Chinese face.
    std::ofstream(dir.File("fonts.conf")) << R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <selectfont>
    <acceptfont><glob>/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf</glob></acceptfont>
    <rejectfont><glob>*</glob></rejectfont>
  </selectfont>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
</fontconfig>
)";
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    LOGFONTW lf{};
    lf.lfHeight = -12;
    std::wcscpy(lf.lfFaceName, L"宋体");
    CFont* pOld = SelectLogFont(&dc, lf);
    const std::string strBefore = SelectedFace(dc).strFile;
    dc.SelectObject(pOld);
    // From here on fonts resolve in the new set. lf is not touched, so a font remembered by its
    // request alone would still give the earlier file.
    plat::SetFontSetFile(dir.File("fonts.conf"));
    pOld = SelectLogFont(&dc, lf);
    const std::string strInSet = SelectedFace(dc).strFile;
    dc.SelectObject(pOld);
    // The empty path returns to the default set. This also keeps the one-font set, whose file lies
    // in a temporary folder, from reaching later tests.
    plat::SetFontSetFile("");
    pOld = SelectLogFont(&dc, lf);
    const std::string strAfter = SelectedFace(dc).strFile;
    dc.SelectObject(pOld);
    // These names depend on the machine: WenQuanYi Micro Hei must be what the default set gives
    // for this face, and DejaVu Sans must be installed in the folder named in the configuration.
    EXPECT_EQ(strBefore, "wqy-microhei.ttc");
    EXPECT_EQ(strInSet, "DejaVuSans.ttf");
    EXPECT_EQ(strAfter, "wqy-microhei.ttc");
}

// The file the host ships: the roles in the colours of a Chinese client.
TEST(ShippedColorFont, RedRisesGreenFallsOnBlackAndEveryRoleIsSet)
{
    plat::SetHostExePath(std::string(TRELLIS_SOURCE_DIR) + "/host/data/trellis-host");
    CColorFont table;
    // Can be cleared at once, because the table has read its values in the constructor.
    plat::SetHostExePath("");

    const auto& clr = table.m_clrRoles;
    EXPECT_EQ(clr[CColorFont::clrBaseBK], RGB(0, 0, 0));
    // Tests the hue and not exact values, so shades may be tuned: 255, 50, 50 passes since 255 is
    // more than 100, while 255, 128, 0 fails since 2 * 128 is 256.
    for (CColorFont::ColorRole up : {CColorFont::clrRise, CColorFont::clrYang, CColorFont::clrVolumeR}) {
        EXPECT_GT(GetRValue(clr[up]), 2 * GetGValue(clr[up])) << "role " << up;
        EXPECT_GT(GetRValue(clr[up]), 2 * GetBValue(clr[up])) << "role " << up;
    }
    for (CColorFont::ColorRole down : {CColorFont::clrFall, CColorFont::clrYin, CColorFont::clrVolumeF}) {
        EXPECT_GT(GetGValue(clr[down]), 2 * GetRValue(clr[down])) << "role " << down;
        EXPECT_GT(GetGValue(clr[down]), 2 * GetBValue(clr[down])) << "role " << down;
    }
    // A section missing or misspelt in the file would read black or give a font of height 0.
    for (int i = CColorFont::clrBaseBK + 1; i < CColorFont::CLR_ROLE_COUNT; ++i)
        EXPECT_NE(clr[i], RGB(0, 0, 0)) << "colour role " << i;
    // Heights are negative, so the larger font has the lower number: -14 is bigger than -12. A
    // weight of 0 is what a missing key reads, hence the check that it is above 0.
    for (int i = 0; i < CColorFont::FONT_ROLE_COUNT; ++i) {
        EXPECT_LT(table.m_lfNormal[i].lfHeight, 0) << "font role " << i;
        EXPECT_LT(table.m_lfBig[i].lfHeight, table.m_lfNormal[i].lfHeight) << "font role " << i;
        EXPECT_GT(table.m_lfNormal[i].lfWeight, 0) << "font role " << i;
    }
    EXPECT_EQ(std::wstring(table.m_lfNormal[CColorFont::lfGraphSmall].lfFaceName), L"宋体");
}

} // namespace
