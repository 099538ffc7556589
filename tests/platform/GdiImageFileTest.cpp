// PNG and BMP files of surfaces.
#include "platform/base/debug.h"
#include "platform/gdi.h"
#include "tests/support/ImageCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/resource.h>

namespace {

// Checks reading and writing of image files by passing surfaces and hand-built byte strings
// through temporary files. PngClaiming and Bmp24 build their files in memory, so a test can state
// false sizes or cut bytes off; TempFile names each file after the running test. Each ofstream is
// a temporary that closes at the end of its statement, so the bytes are on file before the reader
// opens it. The debug sink, the stderr switch and the bitmap resolver outlive a test, so a test
// that changes one puts it back, with EXPECT rather than ASSERT in between so that the restoring
// lines are reached.
std::filesystem::path TempFile(const std::string& name)
{
    // Null when no test is running, so TempFile may be called only from within a test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(::testing::TempDir()) / (std::string(info->name()) + "." + name);
}

TEST(ImageFile, PngRoundTripKeepsEveryPixel)
{
    plat::Surface s(7, 3);
    // The largest channel values are 6 * 37 = 222, 2 * 91 = 182 and 6 * 2 * 13 = 156, so none
    // spills into its neighbour: pixel (6, 2) is 0xDEB69C.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            s.Set(x, y, static_cast<std::uint32_t>((x * 37) << 16 | (y * 91) << 8 | (x * y * 13)));
    const auto path = TempFile("png");
    ASSERT_TRUE(plat::WritePng(s, path));
    const std::optional<plat::Surface> back = plat::ReadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 7);
    EXPECT_EQ(back->Height(), 3);
    EXPECT_EQ(back->Pixels(), s.Pixels());
}

TEST(ImageFile, BadFilesAreReportedNotRead)
{
    plat::SetDebugOutputToStderr(false);
    std::string said;
    plat::SetDebugOutputSink([&](const std::string& line) { said += line; });
    const auto path = TempFile("bad");
    // The signature is right and what follows is no chunk, so a check of the signature alone would
    // let this file through.
    std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
    EXPECT_FALSE(plat::ReadPng(path));
    EXPECT_FALSE(plat::ReadImageFile(TempFile("missing")));
    EXPECT_FALSE(plat::WritePng(plat::Surface(), TempFile("empty.png")));
    EXPECT_FALSE(plat::WritePng(plat::Surface(2, 2), "/nonexistent-dir/x.png"));
    // The sink holds a reference to said, so it must go before said does.
    plat::SetDebugOutputSink({});
    plat::SetDebugOutputToStderr(true);
    EXPECT_NE(said.find("ReadPng"), std::string::npos);
    EXPECT_NE(said.find("WritePng"), std::string::npos);
}

// A PNG whose header claims width x height pixels, with a few bytes of image data.
std::string PngClaiming(std::uint32_t width, std::uint32_t height)
{
    // The length is big-endian and counts the data alone, while the checksum covers the type too:
    // 13 bytes of IHDR data give 00 00 00 0D.
    auto chunk = [](const std::string& type, const std::string& data) {
        std::string c;
        for (std::uint32_t v = static_cast<std::uint32_t>(data.size()), i = 0; i < 4; ++i)
            c += static_cast<char>(v >> (24 - 8 * i));
        c += type + data;
        std::uint32_t crc = 0xFFFFFFFFu; // CRC-32 of type and data, bit by bit
        for (unsigned char byte : type + data) {
            // The byte is unsigned, or values from 0x80 up would be sign-extended into the upper
            // bits of crc. In the loop, 0u - (crc & 1u) is all ones or zero, which applies the
            // polynomial only when a one is shifted out.
            crc ^= byte;
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        for (int i = 0; i < 4; ++i)
            c += static_cast<char>(crc >> (24 - 8 * i));
        return c;
    };
    std::string ihdr;
    for (std::uint32_t v : {width, height})
        for (int i = 0; i < 4; ++i)
            ihdr += static_cast<char>(v >> (24 - 8 * i));
    // The length is given because the literal holds zero bytes, which would otherwise end the
    // string early.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, not interlaced
    const std::string idat("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9); // one zero byte, deflated
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
}

long PeakRssKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // A high-water mark, in kilobytes on Linux: it does not fall when memory is freed, so a
    // reading after the call still shows what the call used at its peak.
    return usage.ru_maxrss;
}

// A file of some 70 bytes that claims 30000 x 30000 pixels cannot hold them: it is refused before
// 3.6 GB are set aside for pixels that are not there.
TEST(ImageFile, PngClaimingMorePixelsThanItsFileHoldsIsRefusedUnread)
{
    const auto path = TempFile("huge.png");
    std::ofstream(path, std::ios::binary) << PngClaiming(30000, 30000);
    plat::SetDebugOutputToStderr(false);
    std::string said;
    plat::SetDebugOutputSink([&](const std::string& line) { said += line; });
    const long nBefore = PeakRssKb();
    EXPECT_FALSE(plat::ReadImageFile(path));
    EXPECT_LT(PeakRssKb() - nBefore, 256 * 1024);
    plat::SetDebugOutputSink({});
    plat::SetDebugOutputToStderr(true);
    EXPECT_NE(said.find("huge.png"), std::string::npos) << said;
}

// A 3 x 2, 24-bit bottom-up BMP: rows padded to 12 bytes.
std::string Bmp24()
{
    std::string b = "BM";
    // BMP numbers are little-endian, low byte first, unlike those of the PNG above.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto u16 = [&](std::uint16_t v) { b += static_cast<char>(v & 0xff); b += static_cast<char>(v >> 8); };
    // The pixels start at 54, after a 14-byte file header and a 40-byte info header; two rows of
    // 12 bytes make 78 in all.
    u32(54 + 24); u32(0); u32(54);
    u32(40); u32(3); u32(2); u16(1); u16(24); u32(0); u32(24); u32(2835); u32(2835); u32(0); u32(0);
    // Each pixel is stored blue, green, red, so 00 00 ff is red. The positive height puts the
    // bottom row first.
    const char bottom[12] = {'\x00', '\x00', '\xff', '\x00', '\xff', '\x00', '\xff', '\x00', '\x00', 0, 0, 0}; // red green blue
    const char top[12] = {'\xff', '\xff', '\xff', '\x00', '\x00', '\x00', '\x80', '\x80', '\x80', 0, 0, 0};    // white black grey
    b.append(bottom, 12);
    b.append(top, 12);
    return b;
}

TEST(ImageFile, BmpFilesLoadAsBitmaps)
{
    const auto path = TempFile("bmp");
    std::ofstream(path, std::ios::binary) << Bmp24();
    HBITMAP hbm = plat::LoadBitmapFile(path);
    ASSERT_NE(hbm, nullptr);
    const plat::Surface* s = plat::BitmapSurface(hbm);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width(), 3);
    EXPECT_EQ(s->Height(), 2);
    EXPECT_EQ(s->At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(s->At(2, 0), 0x808080u);
    EXPECT_EQ(s->At(0, 1), 0xFF0000u);
    EXPECT_EQ(s->At(2, 1), 0x0000FFu);
    DeleteObject(hbm);
}

TEST(ImageFile, TruncatedBmpIsRefused)
{
    const auto path = TempFile("short.bmp");
    std::string bmp = Bmp24();
    // Five bytes are the three of padding and two of the grey pixel, so real pixel data is lost
    // while the header still claims 78 bytes.
    bmp.resize(bmp.size() - 5);
    std::ofstream(path, std::ios::binary) << bmp;
    plat::SetDebugOutputToStderr(false);
    EXPECT_FALSE(plat::ReadBmp(path));
    plat::SetDebugOutputToStderr(true);
}

TEST(ImageFile, LoadBitmapAsksTheResolverForTheFile)
{
    const auto path = TempFile("res.bmp");
    std::ofstream(path, std::ios::binary) << Bmp24();
    // The call answers the resolver it replaces. The new one refers to path, so it must not stay
    // installed after this test.
    const plat::BitmapResolver resources =
        plat::SetBitmapResolver([&](UINT id, const wchar_t*) { return id == 243 ? path : std::filesystem::path(); });
    CBitmap found, missing;
    EXPECT_TRUE(found.LoadBitmap(243));
    plat::SetDebugOutputToStderr(false);
    EXPECT_FALSE(missing.LoadBitmap(244));
    plat::SetDebugOutputToStderr(true);
    plat::SetBitmapResolver(resources); // the resource layer's, for the tests after this one
    BITMAP bm{};
    found.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 3);
}

} // namespace
