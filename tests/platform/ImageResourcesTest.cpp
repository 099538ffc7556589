// Bitmaps, icons and cursors by id from the resource files and from picture files, the system
// cursors, menu column breaks, and a clear diagnostic for every missing or malformed picture.
#include "WndTestSupport.h"
#include "tests/support/ImageCheck.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class ImageResources : public ::testing::Test {
protected:
    void SetUp() override { plat::SetResourceFolder(wndtest::TestResourceFolder()); }

    // The pixels of a bitmap handle as legend rows.
    static std::vector<std::string> Rows(HBITMAP h)
    {
        testsupport::Legend legend = testsupport::DefaultLegend();
        legend['m'] = 0xFF00FF;
        const plat::Surface* s = plat::BitmapSurface(h);
        return s ? testsupport::AsRows(*s, legend) : std::vector<std::string>{};
    }
};

TEST_F(ImageResources, BitmapsLoadByIdAndByNameWithTheirExactPixels)
{
    HBITMAP h = LoadBitmap(nullptr, MAKEINTRESOURCE(900));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Rows(h), (std::vector<std::string>{"rgb", ".#m"}));
    DeleteObject(h);

    CBitmap byName;
    ASSERT_TRUE(byName.LoadBitmap(L"idb_corners")); // names compare without case
    BITMAP info{};
    byName.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 4);
    EXPECT_EQ(Rows(byName)[0], "#rr#") << "a bitmap drops the picture's transparency";
}

// A skinned control loads its pictures at every draw, and may draw into what it loaded: each
// load is a bitmap of its own with the picture's pixels, however the one before was painted over.
TEST_F(ImageResources, EveryLoadOfABitmapHasThePicturesPixelsWhateverWasDrawnIntoTheLastOne)
{
    struct Load {
        const char* name;
        std::function<HBITMAP()> load;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> rgb{"rgb", ".#m"};
    const Load loads[] = {
        {"LoadBitmap by id", [] { return LoadBitmap(nullptr, MAKEINTRESOURCE(900)); }, rgb},
        {"CBitmap by name", [] { CBitmap b; b.LoadBitmap(L"IDB_CORNERS"); return static_cast<HBITMAP>(b.Detach()); },
         {"#rr#", "rrrr", "rrrr", "#rr#"}},
        {"LoadImage by id", [] { return static_cast<HBITMAP>(LoadImage(nullptr, MAKEINTRESOURCE(900), IMAGE_BITMAP, 0, 0, 0)); }, rgb},
        {"LoadImage by id, scaled", [] { return static_cast<HBITMAP>(LoadImage(nullptr, MAKEINTRESOURCE(900), IMAGE_BITMAP, 6, 2, 0)); },
         {"rrggbb", "..##mm"}},
    };
    for (const Load& l : loads) {
        for (int nDraw = 0; nDraw < 3; ++nDraw) {
            HBITMAP h = l.load();
            ASSERT_NE(h, nullptr) << l.name;
            EXPECT_EQ(Rows(h), l.rows) << l.name << ", load " << nDraw + 1;
            // The control paints over its copy, as a mirrored or pressed arrow would.
            CDC dc;
            ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
            HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), h);
            dc.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 255));
            ::SelectObject(dc.GetSafeHdc(), hOld);
            DeleteObject(h);
        }
    }
    // The two loaders of one id show the same picture, loaded one after the other.
    HBITMAP hFirst = LoadBitmap(nullptr, MAKEINTRESOURCE(900));
    HBITMAP hSecond = static_cast<HBITMAP>(LoadImage(nullptr, MAKEINTRESOURCE(900), IMAGE_BITMAP, 0, 0, 0));
    EXPECT_NE(hFirst, hSecond);
    EXPECT_EQ(Rows(hFirst), Rows(hSecond));
    DeleteObject(hFirst);
    DeleteObject(hSecond);
}

TEST_F(ImageResources, ABitmapOfTheFolderBeforeIsNotShownFromAnotherFolder)
{
    HBITMAP h = LoadBitmap(nullptr, MAKEINTRESOURCE(900));
    ASSERT_NE(h, nullptr);
    DeleteObject(h);
    plat::SetResourceFolder(wndtest::HostResourceFolder());
    wndtest::DebugCapture capture;
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(900)), nullptr) << "the host has no bitmap 900";
    EXPECT_EQ(LoadImage(nullptr, MAKEINTRESOURCE(900), IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_TRUE(capture.Contains("bitmap 900 is in no bitmaps file"));
    plat::SetResourceFolder(wndtest::TestResourceFolder());
    h = LoadBitmap(nullptr, MAKEINTRESOURCE(900));
    EXPECT_EQ(Rows(h), (std::vector<std::string>{"rgb", ".#m"}));
    DeleteObject(h);
}

TEST_F(ImageResources, LoadImageReadsABitmapFileByItsWindowsPathAndScalesIt)
{
    std::wstring path = plat::Utf8ToWide(wndtest::TestResourceFolder() + "/images/rgb-3x2.bmp");
    std::replace(path.begin(), path.end(), L'/', L'\\');
    HBITMAP h = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Rows(h), (std::vector<std::string>{"rgb", ".#m"}));
    DeleteObject(h);
    h = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 6, 4, LR_LOADFROMFILE));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Rows(h), (std::vector<std::string>{"rrggbb", "rrggbb", "..##mm", "..##mm"}));
    DeleteObject(h);
}

TEST_F(ImageResources, AnIconIsSharedAndDrawsWithItsTransparency)
{
    HICON h = LoadIcon(nullptr, MAKEINTRESOURCE(900));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(900)), h);
    EXPECT_TRUE(DestroyIcon(h)) << "a shared icon stays";

    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 6, 5));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 6, 5, RGB(0, 0, 255));
    dc.IntersectClipRect(0, 0, 6, 4);
    EXPECT_TRUE(dc.DrawIcon(1, 1, h));
    EXPECT_TRUE(testsupport::PixelsAre(*plat::DcSurface(dc), {"bbbbbb", "bbrrbb", "brrrrb", "brrrrb", "bbbbbb"}))
        << "clear corners keep what was there, and the clip cuts the last row";
    dc.SelectObject(pOld);
}

TEST_F(ImageResources, CursorsComeWithTheirHotSpot)
{
    plat::IconImage image;
    ASSERT_TRUE(plat::GetIconImage(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(900)), &image));
    EXPECT_TRUE(image.bCursor);
    EXPECT_EQ(image.color.Width(), 5);
    EXPECT_EQ(image.ptHotspot.x, 2);
    EXPECT_EQ(image.ptHotspot.y, 1);
    EXPECT_EQ(image.alpha[0], 0);
    EXPECT_EQ(image.alpha[2], 255);
}

TEST_F(ImageResources, SystemCursorsUnlessTheHostHasOneOfThatId)
{
    // No instance: the system's hand, a shape without a picture of its own.
    plat::IconImage image;
    ASSERT_TRUE(plat::GetIconImage(LoadCursor(nullptr, IDC_HAND), &image));
    EXPECT_EQ(image.nSystemCursor, 32649);
    EXPECT_EQ(LoadCursor(nullptr, IDC_HAND), LoadCursor(nullptr, IDC_HAND));
    // The test folder has a cursor 32649 of its own; it has none of IDC_SIZEWE's id.
    ASSERT_TRUE(plat::GetIconImage(LoadCursor(AfxGetInstanceHandle(), IDC_HAND), &image));
    EXPECT_EQ(image.nSystemCursor, 0);
    EXPECT_EQ(image.color.Width(), 5);
    EXPECT_EQ(LoadCursor(AfxGetInstanceHandle(), IDC_SIZEWE), LoadCursor(nullptr, IDC_SIZEWE));
}

TEST_F(ImageResources, TheMainDialogsIconIsAmongTheHostsResources)
{
    plat::SetResourceFolder(wndtest::HostResourceFolder());
    SIZE size{};
    ASSERT_TRUE(plat::GetIconSize(LoadIcon(nullptr, MAKEINTRESOURCE(128)), &size));
    EXPECT_EQ(size.cx, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(size.cy, GetSystemMetrics(SM_CYICON));
}

struct BadPicture {
    const char* name;
    std::function<bool()> load; // true when it loaded nothing
    const char* diagnostic;
};

class BadPictureTest : public ImageResources, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictureTest, LoadsNothingAndSaysWhy)
{
    wndtest::DebugCapture capture;
    EXPECT_TRUE(GetParam().load());
    EXPECT_TRUE(capture.Contains(GetParam().diagnostic)) << GetParam().diagnostic;
}

HANDLE Bitmap(UINT id) { return LoadImage(nullptr, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, 0); }

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPictureTest,
    ::testing::Values(
        BadPicture{"NotInAnyFile", [] { return !LoadBitmap(nullptr, MAKEINTRESOURCE(999)); }, "bitmap 999 is in no bitmaps file"},
        BadPicture{"MissingFile", [] { return !Bitmap(990); }, "cannot read"},
        BadPicture{"TruncatedFile", [] { return !Bitmap(991); }, "truncated.bmp"},
        BadPicture{"PathClimbsOut", [] { return !Bitmap(992); }, "needs a file inside the resource folder"},
        BadPicture{"AbsolutePath", [] { return !Bitmap(993); }, "not \"/etc/passwd\""},
        BadPicture{"IconNotInAnyFile", [] { return !LoadIcon(nullptr, MAKEINTRESOURCE(998)); }, "icon 998 is in no icons file"},
        BadPicture{"MalformedIcon", [] { return !LoadIcon(nullptr, MAKEINTRESOURCE(991)); }, "truncated.bmp"},
        BadPicture{"HotSpotOutside", [] { return !LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(994)); },
                   "hot spot of cursor 994 lies outside its 5 x 5 picture"},
        BadPicture{"HotSpotNotANumber", [] { return !LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(995)); },
                   "needs hotx and hoty in 0..255"},
        BadPicture{"FileOfLoadImage", [] { return !LoadImage(nullptr, L"\\nowhere\\x.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE); },
                   "cannot read"}),
    [](const ::testing::TestParamInfo<BadPicture>& info) { return std::string(info.param.name); });

TEST_F(ImageResources, MenuItemsStartColumnsWithTheirBreaks)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(801));
    CMenu* pSub = menu.GetSubMenu(0);
    ASSERT_NE(pSub, nullptr);
    EXPECT_FALSE(pSub->GetMenuState(301, MF_BYCOMMAND) & (MF_MENUBREAK | MF_MENUBARBREAK));
    EXPECT_TRUE(pSub->GetMenuState(302, MF_BYCOMMAND) & MF_MENUBREAK);
    EXPECT_TRUE(pSub->GetMenuState(304, MF_BYCOMMAND) & MF_MENUBARBREAK);
}

TEST_F(ImageResources, AnUnknownMenuBreakFailsTheMenu)
{
    wndtest::DebugCapture capture;
    EXPECT_EQ(plat::LoadMenuResource(802), nullptr);
    EXPECT_TRUE(capture.Contains("break=\"row\""));
}

} // namespace
