// The client's font set: faces come from the configured set, never from the rest of the machine.
#include "platform/gdi/Font.h"
#include "platform/gdi/FontSet.h"
#include "platform/base/debug.h"
#include "platform/base/textcodec.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

LOGFONTW Face(const wchar_t* face, LONG weight = FW_NORMAL)
{
    LOGFONTW lf{};
    lf.lfHeight = -14;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

std::string FileOf(const wchar_t* face, LONG weight = FW_NORMAL)
{
    return std::filesystem::path(plat::Font::Get(Face(face, weight))->PrimaryFile()).filename().string();
}

class FontSet : public ::testing::Test {
protected:
    void TearDown() override { plat::SetFontSetFile(""); }
};

// A set of DejaVu Sans alone, with every name falling back to it.
constexpr const char* kDejaVuOnly = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <selectfont>
    <acceptfont>
      <glob>/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf</glob>
      <glob>/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf</glob>
    </acceptfont>
    <rejectfont><glob>*</glob></rejectfont>
  </selectfont>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
</fontconfig>
)";

TEST_F(FontSet, TheConfiguredSetAnswersEveryLookupWhateverTheMachineHas)
{
    testsupport::TempDir dir;
    std::ofstream(dir.File("fonts.conf")) << kDejaVuOnly;
    plat::SetFontSetFile(dir.File("fonts.conf"));
    // WenQuanYi Micro Hei and Liberation are installed on this machine, but not in this set.
    for (const wchar_t* face : {L"WenQuanYi Micro Hei", L"Liberation Serif", L"Times New Roman", L"宋体", L"NoSuchFace"})
        EXPECT_EQ(FileOf(face), "DejaVuSans.ttf") << plat::WideToUtf8(face);
    EXPECT_EQ(FileOf(L"WenQuanYi Micro Hei", FW_BOLD), "DejaVuSans-Bold.ttf");
}

TEST_F(FontSet, GoingBackToTheClientsSetFindsItsFacesAgain)
{
    testsupport::TempDir dir;
    std::ofstream(dir.File("fonts.conf")) << kDejaVuOnly;
    plat::SetFontSetFile(dir.File("fonts.conf"));
    ASSERT_EQ(FileOf(L"宋体"), "DejaVuSans.ttf");
    plat::SetFontSetFile("");
    EXPECT_EQ(FileOf(L"宋体"), "wqy-microhei.ttc");
}

// The set beside the program is the one the host ships: the faces the views ask for are all in it.
TEST_F(FontSet, TheHostsSetHoldsTheFacesTheViewsAskFor)
{
    struct Case {
        const wchar_t* face;
        LONG weight;
        const char* file;
    } const cases[] = {
        {L"宋体", FW_NORMAL, "wqy-microhei.ttc"},
        {L"黑体", FW_BOLD, "wqy-microhei.ttc"},
        {L"Tahoma", FW_NORMAL, "wqy-microhei.ttc"},
        {L"NoSuchFace", FW_NORMAL, "wqy-microhei.ttc"},
        {L"Times New Roman", FW_NORMAL, "LiberationSerif-Regular.ttf"},
        {L"Times New Roman", FW_BOLD, "LiberationSerif-Bold.ttf"}, // the printed page's header
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileOf(c.face, c.weight), c.file) << plat::WideToUtf8(c.face) << " " << c.weight;
}

TEST_F(FontSet, AnUnreadableSetFallsBackToTheMachinesFontsAndSaysSo)
{
    testsupport::TempDir dir;
    std::ofstream(dir.File("fonts.conf")) << "<fontconfig><dir>";
    std::string said;
    plat::SetDebugOutputSink([&](const std::string& text) { said += text; });
    plat::SetFontSetFile(dir.File("fonts.conf"));
    const auto font = plat::Font::Get(Face(L"宋体"));
    plat::SetDebugOutputSink({});
    EXPECT_FALSE(font->PrimaryFile().empty());
    EXPECT_GT(font->Advance(L'A'), 0);
    EXPECT_NE(said.find("cannot be read"), std::string::npos) << said;
}

} // namespace

namespace {

// Requests of many sizes and weights, mixed and coming back after others, each answer the font
// they ask for: the one their first asking made, never that of another request met in between.
// What lies past the end of a face name changes nothing.
TEST(FontRequests, EachRequestAnswersItsOwnFontHoweverTheyAreMixed)
{
    struct Request {
        LONG nHeight;
        LONG nWeight;
        BYTE nItalic;
    };
    std::vector<Request> requests;
    for (LONG h : {-12, -13, -14, -16})
        for (LONG w : {FW_NORMAL, FW_BOLD})
            for (BYTE i : {BYTE{0}, BYTE{1}})
                requests.push_back({h, w, i});
    const auto make = [](const Request& r, wchar_t nPastEnd) {
        LOGFONTW lf = Face(L"宋体", r.nWeight);
        lf.lfHeight = r.nHeight;
        lf.lfItalic = r.nItalic;
        lf.lfFaceName[LF_FACESIZE - 2] = nPastEnd;
        return lf;
    };
    std::vector<std::shared_ptr<plat::Font>> first;
    for (const Request& r : requests)
        first.push_back(plat::Font::Get(make(r, L'\0')));
    for (std::size_t round = 0; round < 3; ++round)
        for (std::size_t k = 0; k < requests.size(); ++k) {
            const std::size_t i = (k * 5 + round) % requests.size();
            const std::shared_ptr<plat::Font> pFont = plat::Font::Get(make(requests[i], round == 2 ? L'x' : L'\0'));
            EXPECT_EQ(pFont, first[i]) << "request " << i << " in round " << round;
            EXPECT_EQ(pFont->CharHeight(), -requests[i].nHeight) << "request " << i;
            EXPECT_EQ(pFont->Bold(), requests[i].nWeight >= FW_SEMIBOLD) << "request " << i;
        }
}

} // namespace
