// The archive the profile is written with, its file, and the library's time and text helpers.
#include "outside/tallybase/Tallybase.h"
#include "platform/base/clock.h"
#include "platform/base/textcodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test gets a directory of its own, named from the process id and the test's name, so neither
// two tests nor two runs at once meet in one file. m_name and m_path are two spellings of the same
// file: the library is given m_name, the standard library m_path.
class TallyArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("tallyarchive-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir / "sub");
        // The name as the library builds it: Windows separators.
        m_name = plat::Utf8ToWide(m_dir.string()) + L"\\sub\\profile.set";
        m_path = m_dir / "sub" / "profile.set";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // Reads the file through a standard stream and not through CSPFile, so the layout is checked
    // independently of the code that wrote it. A file that can't be opened gives an empty vector.
    std::vector<unsigned char> Bytes() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path m_dir;
    fs::path m_path;
    std::wstring m_name;
};

// One member for each kind of value the tests store. nAfter comes last because it reads back right
// only if both arrays took exactly their own bytes before it.
struct Values {
    int n = 0;
    DWORD dw = 0;
    double d = 0;
    CSPDWordArray empty;
    CSPDWordArray periods;
    int nAfter = 0;
};

// Serves both directions, which keeps the order of the fields the same for storing and loading.
// The arrays are called alike both ways and look at the archive's direction themselves.
void Serialize(CSPArchive& ar, Values& v)
{
    if (ar.IsStoring())
        ar << v.n << v.dw << v.d;
    else
        ar >> v.n >> v.dw >> v.d;
    v.empty.Serialize(ar);
    v.periods.Serialize(ar);
    if (ar.IsStoring())
        ar << v.nAfter;
    else
        ar >> v.nAfter;
}

Values Sample()
{
    Values v;
    v.n = -1;
    v.dw = 0xFFFFFFFFu;
    // Compares equal to 0.0, so only the sign bit tells whether all eight bytes were carried over.
    v.d = -0.0;
    for (DWORD p : {5u, 10u, 20u})
        v.periods.Add(p);
    v.nAfter = 0x01020304;
    return v;
}

// Takes a copy because Serialize needs a changeable Values even to store. A failed ASSERT leaves
// only this function; the calling test goes on.
void Store(const std::wstring& name, Values v, int nBufSize = 4096)
{
    CSPFile file;
    ASSERT_TRUE(file.Open(name.c_str(), CSPFile::modeCreate | CSPFile::modeWrite));
    CSPArchive ar(&file, CSPArchive::store, nBufSize, nullptr);
    Serialize(ar, v);
    // The archive is closed before the file, as bytes still in its buffer need an open file to go
    // to.
    ar.Close();
    EXPECT_TRUE(ar.IsOk());
    file.Close();
}

TEST_F(TallyArchive, StoresLittleEndianIntegersIeeeDoublesAndCountedArrays)
{
    Store(m_name, Sample());
    // 40 bytes in all: the int at 0, the DWORD at 4, the double at 8, the two counts at 16 and 20,
    // the three periods from 24 and nAfter at 36.
    const std::vector<unsigned char> expected = {
        0xFF, 0xFF, 0xFF, 0xFF,                         // int -1
        0xFF, 0xFF, 0xFF, 0xFF,                         // DWORD 0xFFFFFFFF
        0, 0, 0, 0, 0, 0, 0, 0x80,                      // double -0.0
        0, 0, 0, 0,                                     // empty array: count 0
        3, 0, 0, 0, 5, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, // count 3 and the values
        0x04, 0x03, 0x02, 0x01,                         // int 0x01020304
    };
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(TallyArchive, RoundTripKeepsEveryValue)
{
    struct DoubleCase {
        double d;
    };
    // Values that a detour through float or text could spoil: as a float, 1e300 would become
    // infinite and denorm_min would become 0.
    for (const DoubleCase c : {DoubleCase{-0.0}, DoubleCase{1e300}, DoubleCase{0.1},
                               DoubleCase{std::numeric_limits<double>::denorm_min()},
                               DoubleCase{-std::numeric_limits<double>::infinity()}}) {
        for (const int nBufSize : {4096, 3}) { // a tiny buffer refills inside every value
            Values out = Sample();
            out.d = c.d;
            Store(m_name, out, nBufSize);
            CSPFile file;
            ASSERT_TRUE(file.Open(m_name.c_str(), CSPFile::modeRead));
            CSPArchive ar(&file, CSPArchive::load, nBufSize, nullptr);
            ASSERT_TRUE(ar.IsLoading());
            Values in;
            in.empty.Add(99); // a load replaces what the arrays held
            Serialize(ar, in);
            EXPECT_TRUE(ar.IsOk());
            EXPECT_EQ(in.n, -1);
            EXPECT_EQ(in.dw, 0xFFFFFFFFu);
            // The sign is compared separately because -0.0 == 0.0 holds, so the next check alone
            // would miss a lost sign.
            EXPECT_EQ(std::signbit(in.d), std::signbit(c.d));
            EXPECT_EQ(in.d, c.d);
            EXPECT_EQ(in.empty.GetSize(), 0);
            EXPECT_TRUE(in.periods == out.periods);
            EXPECT_EQ(in.nAfter, 0x01020304);
        }
    }
}

TEST_F(TallyArchive, ATruncatedFileFailsCleanlyWithZeros)
{
    Store(m_name, Sample());
    const std::uintmax_t full = fs::file_size(m_path);
    for (std::uintmax_t size = 0; size < full; ++size) {
        // Written afresh each round, since the last cut shortened the file. Resizing that stump to
        // a greater length would pad it with zeros instead of cutting real data.
        Store(m_name, Sample());
        fs::resize_file(m_path, size);
        CSPFile file;
        ASSERT_TRUE(file.Open(m_name.c_str(), CSPFile::modeRead));
        CSPArchive ar(&file, CSPArchive::load);
        Values in;
        // Not the default 0, so that a load which left the member untouched would show.
        in.nAfter = 77;
        Serialize(ar, in);
        EXPECT_FALSE(ar.IsOk()) << "cut at " << size;
        EXPECT_EQ(in.nAfter, 0) << "values read past the end are 0";
        // 4 + 4 + 8 bytes of numbers, two counts of 4 and three periods of 4 make 36. Cuts at 36
        // to 39 leave the array whole and hit only nAfter.
        if (size < 36) { // the array's data is cut: it is left empty
            EXPECT_EQ(in.periods.GetSize(), 0) << "cut at " << size;
        }
        // The stored -1 is all 0xFF bytes, so a value filled from only some of its bytes would not
        // be 0.
        if (size < 4) {
            EXPECT_EQ(in.n, 0);
        }
    }
}

TEST_F(TallyArchive, AHugeCountInADamagedFileStopsAtTheEndOfTheData)
{
    {
        CSPFile file;
        ASSERT_TRUE(file.Open(m_name.c_str(), CSPFile::modeCreate | CSPFile::modeWrite));
        // Declared after the file and so destroyed before it: the flush still finds the file open.
        CSPArchive ar(&file, CSPArchive::store);
        // The count claims 4294967280 values but only two follow. It is written by hand because an
        // array's own Serialize would store a count that matches its data.
        ar << DWORD{0xFFFFFFF0u} << DWORD{5} << DWORD{10};
    } // the archive flushes when it goes
    CSPFile file;
    ASSERT_TRUE(file.Open(m_name.c_str(), CSPFile::modeRead));
    CSPArchive ar(&file, CSPArchive::load);
    CSPDWordArray periods;
    periods.Serialize(ar);
    EXPECT_FALSE(ar.IsOk());
    EXPECT_EQ(periods.GetSize(), 0);
}

TEST_F(TallyArchive, AnArchiveWithoutAFileOrUsedTheWrongWayFails)
{
    CSPFile closed;
    CSPArchive none(&closed, CSPArchive::store);
    none << 5;
    EXPECT_FALSE(none.IsOk());
    CSPArchive null(nullptr, CSPArchive::load);
    // Starts at 9 so that the 0 below can only come from the failed load.
    int n = 9;
    null >> n;
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(null.IsOk());

    CSPFile file;
    // The file is open and writable, so the direction of the archive is all that can fail here.
    ASSERT_TRUE(file.Open(m_name.c_str(), CSPFile::modeCreate | CSPFile::modeWrite));
    CSPArchive ar(&file, CSPArchive::store);
    double d = 1;
    ar >> d;
    EXPECT_FALSE(ar.IsOk()) << "loading from a storing archive";
    EXPECT_EQ(d, 0.0);
}

TEST_F(TallyArchive, FileOpenModes)
{
    CSPFile file;
    EXPECT_FALSE(file.Open((m_name + L".missing").c_str(), CSPFile::modeRead));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Open(L"", CSPFile::modeRead));
    ASSERT_TRUE(file.Open(m_name.c_str(), CSPFile::modeCreate | CSPFile::modeWrite));
    ASSERT_TRUE(file.Write("abcdef", 6));
    file.Close();
    // Writing without create keeps the file and writes from its start.
    ASSERT_TRUE(file.Open(m_name.c_str(), CSPFile::modeWrite));
    ASSERT_TRUE(file.Write("XY", 2));
    file.Close();
    ASSERT_TRUE(file.Open(m_name.c_str(), CSPFile::modeRead));
    // Zeroed, so the six bytes read are followed by a terminator and can be compared as a string.
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 6u);
    EXPECT_STREQ(buffer, "XYcdef");
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0u);
    EXPECT_FALSE(file.Write("z", 1)) << "a file opened for reading";
    // Create empties an existing file.
    ASSERT_TRUE(file.Open(m_name.c_str(), CSPFile::modeCreate | CSPFile::modeReadWrite));
    file.Close();
    EXPECT_EQ(fs::file_size(m_path), 0u);
}

TEST(TallyTime, NowAndTheChinaDayOfATime)
{
    // 2024-01-01 16:00 UTC is 2024-01-02 00:00 in China.
    const std::int64_t t = 1704124800;
    // The clock is set in milliseconds, while GetTickCount answers in seconds.
    plat::SetClock(plat::ClockMode::Stepped, t * 1000);
    EXPECT_EQ(CSPTime::GetTickCount(), t);
    EXPECT_EQ(CSPTime(CSPTime::GetTickCount()).ToStockTimeDay(), 20240102u);
    // One second earlier it is still 23:59:59 on January 1 in China.
    EXPECT_EQ(CSPTime(t - 1).ToStockTimeDay(), 20240101u);
    // The clock is shared by the whole process, so it must be put back. The checks above are
    // EXPECT, not ASSERT, so a failure doesn't skip this line.
    plat::SetClock(plat::ClockMode::Real);
    // Second 0 lies on 1970-01-01, yet the answer is 0 and not 19700101: times of zero or less
    // count as no time.
    EXPECT_EQ(CSPTime(0).ToStockTimeDay(), 0u);
    EXPECT_EQ(CSPTime(-1).ToStockTimeDay(), 0u);
}

TEST(TallyString, AnsiTextIsGbk)
{
    // Two bytes for each character: CB CE and CC E5.
    const CSPString name("\xCB\xCE\xCC\xE5"); // 宋体
    EXPECT_EQ(name.GetWide(), L"宋体");
    EXPECT_EQ(CSPString(nullptr).GetWide(), L"");
    EXPECT_STREQ(CSPString("profile.set"), "profile.set");
}

} // namespace
