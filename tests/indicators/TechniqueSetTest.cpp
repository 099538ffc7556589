// The indicator set: one member per catalogue id, caches released and defaults loaded for all,
// and the parameter block of profile.set written and read back through the archive.
#include "core/TechCatalogue.h"
#include "indicators/TechMath.h"
#include "indicators/TechniqueSet.h"
#include "outside/tallybase/SPArchive.h"
#include "outside/tallybase/SPFile.h"
#include "tests/support/TechBars.h"
#include "tests/support/TechStockData.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace {

using namespace techtest;

// --- The stored parameters, as the file's layout names them ------------------------------------

using Field = std::variant<int*, double*, CSPDWordArray*>;
using MemberFields = std::vector<Field>;

// The parameters profile.set holds, member by member in member order, named field by field.
std::vector<MemberFields> StoredFields(CTechniqueSet& s)
{
    // The helper lambdas take base classes, so members that share a layout, such as m_ma and
    // m_ma2, are listed by one rule. They return addresses inside the set, so the result is valid
    // only as long as the set lives, and writing through it changes the set.
    auto ma = [](CMABase& m) -> MemberFields {
        return {&m.m_nMAType, &m.m_adwPeriods, &m.m_nStrongBuyIntensity, &m.m_nStrongSellIntensity,
                &m.m_nBuyIntensity, &m.m_nSellIntensity};
    };
    auto macd = [](CMACD& m) -> MemberFields {
        return {&m.m_nShortPeriod, &m.m_nLongPeriod, &m.m_nSignalPeriod, &m.m_nStrongBuyIntensity,
                &m.m_nStrongSellIntensity, &m.m_nBuyIntensity, &m.m_nSellIntensity};
    };
    auto vrsi = [](CVRSI& m) -> MemberFields {
        return {&m.m_nPeriod, &m.m_nStrongBuyIntensity, &m.m_nStrongSellIntensity, &m.m_nBuyIntensity,
                &m.m_nSellIntensity};
    };
    auto periodSignal = [](CPeriodSignalTechnique& m) -> MemberFields {
        return {&m.m_nPeriod, &m.m_nBuyIntensity, &m.m_nSellIntensity};
    };
    auto averaged = [](CAveragedLineTechnique& m) -> MemberFields {
        return {&m.m_nPeriod, &m.m_nAvgPeriod, &m.m_nBuyIntensity, &m.m_nSellIntensity};
    };
    auto periodList = [](CPeriodListTechnique& m) -> MemberFields {
        return {&m.m_adwPeriods, &m.m_nAvgPeriod, &m.m_nBuyIntensity, &m.m_nSellIntensity};
    };
    // The order of members here, and of fields within each member, is the byte order of the file.
    // EncodeFields and the truncation test derive positions from it, so an entry out of place
    // shifts each value after it.
    return {
        ma(s.m_ma),
        ma(s.m_ma2),
        {&s.m_bbi.m_nPeriod1, &s.m_bbi.m_nPeriod2, &s.m_bbi.m_nPeriod3, &s.m_bbi.m_nPeriod4, &s.m_bbi.m_nBuyIntensity,
         &s.m_bbi.m_nSellIntensity},
        {&s.m_boll.m_dUpperFactor, &s.m_boll.m_dLowerFactor, &s.m_boll.m_nPeriod, &s.m_boll.m_nBuyIntensity,
         &s.m_boll.m_nSellIntensity},
        {&s.m_sar.m_nPeriod, &s.m_sar.m_nInitialTrend, &s.m_sar.m_dAccelStep, &s.m_sar.m_dAccelMax,
         &s.m_sar.m_nBuyIntensity, &s.m_sar.m_nSellIntensity},
        {&s.m_cw.m_dTurnoverRatio},
        macd(s.m_macd),
        {&s.m_mike.m_nPeriod},
        periodSignal(s.m_psy),
        {&s.m_volume.m_adwPeriods, &s.m_volume.m_nStrongBuyIntensity, &s.m_volume.m_nStrongSellIntensity,
         &s.m_volume.m_nBuyIntensity, &s.m_volume.m_nSellIntensity},
        periodSignal(s.m_nvi),
        periodSignal(s.m_pvi),
        periodSignal(s.m_vr),
        averaged(s.m_vroc),
        {&s.m_obv.m_nBuyIntensity, &s.m_obv.m_nSellIntensity},
        {&s.m_mobv.m_nShortPeriod, &s.m_mobv.m_nLongPeriod, &s.m_mobv.m_nCrossBuyIntensity,
         &s.m_mobv.m_nCrossSellIntensity},
        periodSignal(s.m_mfi),
        macd(s.m_vmacd),
        periodSignal(s.m_wvad),
        averaged(s.m_emv),
        vrsi(s.m_vrsi),
        vrsi(s.m_nvrsi),
        {&s.m_ad.m_nPeriod},
        {&s.m_mass.m_nPeriod1, &s.m_mass.m_nPeriod2, &s.m_mass.m_nPeriod3},
        {&s.m_kdj.m_nPeriod, &s.m_kdj.m_nKSmooth, &s.m_kdj.m_nDSmooth, &s.m_kdj.m_nJMode, &s.m_kdj.m_nBuyIntensity,
         &s.m_kdj.m_nSellIntensity},
        {&s.m_r.m_nPeriod},
        {&s.m_rsi.m_adwPeriods, &s.m_rsi.m_nBuyIntensity, &s.m_rsi.m_nStrongBuyIntensity,
         &s.m_rsi.m_nStrongSellIntensity},
        periodSignal(s.m_bias),
        averaged(s.m_mtm),
        {&s.m_dmi.m_nPeriod},
        averaged(s.m_roc),
        {&s.m_cci.m_nPeriod, &s.m_cci.m_dFactor, &s.m_cci.m_nAvgPeriod, &s.m_cci.m_nBuyIntensity,
         &s.m_cci.m_nSellIntensity},
        {&s.m_cv.m_nPeriod, &s.m_cv.m_nShiftPeriod, &s.m_cv.m_nBuyIntensity, &s.m_cv.m_nSellIntensity},
        {&s.m_arbr.m_nPeriod, &s.m_arbr.m_nStrongBuyIntensity, &s.m_arbr.m_nStrongSellIntensity,
         &s.m_arbr.m_nBuyIntensity, &s.m_arbr.m_nSellIntensity},
        {&s.m_cr.m_nPeriod, &s.m_cr.m_nMAPeriod1, &s.m_cr.m_nMAPeriod2, &s.m_cr.m_nMAPeriod3, &s.m_cr.m_nMAPeriod4,
         &s.m_cr.m_nBuyIntensity, &s.m_cr.m_nSellIntensity},
        averaged(s.m_osc),
        {&s.m_uos.m_nPeriod1, &s.m_uos.m_nPeriod2, &s.m_uos.m_nPeriod3, &s.m_uos.m_nAvgPeriod,
         &s.m_uos.m_nBuyIntensity, &s.m_uos.m_nSellIntensity},
        {&s.m_maosc.m_nShortPeriod, &s.m_maosc.m_nLongPeriod, &s.m_maosc.m_nAvgPeriod, &s.m_maosc.m_nBuyIntensity,
         &s.m_maosc.m_nSellIntensity},
        {&s.m_36bias.m_nBuyIntensity, &s.m_36bias.m_nSellIntensity},
        averaged(s.m_dpo),
        periodList(s.m_kst),
        {&s.m_kd.m_nPeriod, &s.m_kd.m_nKSmooth, &s.m_kd.m_nDSmooth, &s.m_kd.m_nBuyIntensity,
         &s.m_kd.m_nSellIntensity},
        {&s.m_dma.m_nShortPeriod, &s.m_dma.m_nLongPeriod, &s.m_dma.m_nAvgPeriod},
        {&s.m_trix.m_nPeriod, &s.m_trix.m_nAvgPeriod},
        periodSignal(s.m_rei),
        periodSignal(s.m_dmki),
        {&s.m_pcnt.m_nAvgPeriod, &s.m_pcnt.m_nBuyIntensity, &s.m_pcnt.m_nSellIntensity},
        averaged(s.m_hlc),
        periodSignal(s.m_asi),
        periodSignal(s.m_atr),
        periodList(s.m_cyo),
        periodList(s.m_dcyo),
        {&s.m_dper.m_nPeriod, &s.m_dper.m_nAvgPeriod, &s.m_dper.m_nMAPeriod, &s.m_dper.m_nBuyIntensity,
         &s.m_dper.m_nSellIntensity},
        {&s.m_cckk.m_nCRPeriod, &s.m_cckk.m_nMAPeriod1, &s.m_cckk.m_nMAPeriod2, &s.m_cckk.m_nMAPeriod3,
         &s.m_cckk.m_nMAPeriod4, &s.m_cckk.m_nCRBuyIntensity, &s.m_cckk.m_nCRSellIntensity, &s.m_cckk.m_nKDPeriod,
         &s.m_cckk.m_nKSmooth, &s.m_cckk.m_nDSmooth, &s.m_cckk.m_nKDBuyIntensity, &s.m_cckk.m_nKDSellIntensity},
        {&s.m_dpsm.m_nClosePeriod, &s.m_dpsm.m_nAmountPeriod, &s.m_dpsm.m_nEMAPeriod, &s.m_dpsm.m_nAmountWeight},
    };
}

// A field's value as text, to compare two sets field by field.
std::string Text(const Field& f)
{
    // Seventeen significant digits are enough to tell any two different doubles apart and to read
    // the same double back, so comparing texts is as strict as comparing values.
    std::ostringstream out;
    out << std::setprecision(17);
    // The variant holds a pointer and get_if returns a pointer to that pointer, hence the two
    // dereferences. Doubles get a trailing 'd', so a double 2 gives "2d" and an int 2 gives "2";
    // EncodeFields relies on this mark to choose the width.
    if (auto* pn = std::get_if<int*>(&f))
        out << **pn;
    else if (auto* pd = std::get_if<double*>(&f))
        out << **pd << 'd';
    else {
        const CSPDWordArray& a = *std::get<CSPDWordArray*>(f);
        // Lists take the form Encode reads: periods 5 and 10 give "[5 10]", and an empty list
        // gives "[]".
        out << '[';
        for (int k = 0; k < a.GetSize(); ++k)
            out << (k ? " " : "") << a[k];
        out << ']';
    }
    return out.str();
}

// Keeps the fields in order, so a failed comparison prints both members' values side by side,
// position by position.
std::vector<std::string> Texts(const MemberFields& fields)
{
    std::vector<std::string> texts;
    for (const Field& f : fields)
        texts.push_back(Text(f));
    return texts;
}

void ExpectSameParameters(const std::vector<MemberFields>& got, const std::vector<MemberFields>& want)
{
    // The loop indexes both vectors by the size of the first, so the sizes must agree before it
    // starts. A failure here leaves only this helper, and the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t m = 0; m < got.size(); ++m)
        EXPECT_EQ(Texts(got[m]), Texts(want[m])) << "member " << m + 1 << " of those stored";
}

// Gives every stored field a value of its own: ints 1001, 1002, .., doubles 0.5, 1.5, .., lists
// of two periods 1 + n, 2 + n.
void SetDistinctValues(CTechniqueSet& s)
{
    // The counter runs on across members and field types, so a value tells its place. In MA the
    // type becomes 1001, the list holds 3 and 4, and the next field is 1003. Eighteen fields
    // precede BOLL, so its upper factor is the 19th and becomes 18.5. With equal values, two
    // swapped fields would pass unnoticed.
    int n = 0;
    for (MemberFields& member : StoredFields(s))
        for (Field& f : member) {
            ++n;
            if (auto* pn = std::get_if<int*>(&f))
                **pn = 1000 + n;
            else if (auto* pd = std::get_if<double*>(&f))
                **pd = n - 0.5;
            else
                tech::SetPeriods(*std::get<CSPDWordArray*>(f), {DWORD(1 + n), DWORD(2 + n)});
        }
}

// --- Files and bytes -----------------------------------------------------------------------------

class TechniqueSetArchive : public ::testing::Test {
protected:
    std::string Store(CTechniqueSet& s)
    {
        // The file is created anew at each call, so a second Store in the same test replaces the
        // first image. Callers that need the earlier bytes keep the returned string.
        CSPFile file;
        EXPECT_TRUE(file.Open(m_dir.WinPath("profile.set").c_str(), CSPFile::modeCreate | CSPFile::modeWrite));
        {
            // The archive has a block of its own so that it is gone before the file under it is
            // closed. The file in turn is closed before its bytes are read back.
            CSPArchive ar(&file, CSPArchive::store);
            s.Serialize(ar);
            // IsOk is asked after Close, so the answer covers the complete write.
            ar.Close();
            EXPECT_TRUE(ar.IsOk());
        }
        file.Close();
        return m_dir.Read("profile.set");
    }
    // Loads the bytes; answers whether the archive read them all without running out.
    bool Load(CTechniqueSet& s, const std::string& bytes)
    {
        // The input goes to a second file name, so loading does not disturb the image that Store
        // wrote.
        m_dir.Write("load.set", bytes);
        CSPFile file;
        EXPECT_TRUE(file.Open(m_dir.WinPath("load.set").c_str(), CSPFile::modeRead));
        // The archive is declared after the file and is therefore destroyed first, while the file
        // still exists.
        CSPArchive ar(&file, CSPArchive::load);
        s.Serialize(ar);
        // The result is returned instead of being expected here, because the truncated inputs are
        // meant to fail and each caller knows its own answer.
        return ar.IsOk();
    }
    // The test framework builds a new fixture for each test, so no test sees another one's files.
    testsupport::TempDir m_dir;
};

// The bytes of values written little-endian as the archive does: "12" a 32-bit int, "0.5" a
// double (a value with a point), "[5 10]" a 32-bit count and the periods. Labels ending in ':'
// are skipped.
std::string Encode(const std::string& text)
{
    // Spaces are put around brackets so that the stream splits "[5 10]" into four tokens: "[",
    // "5", "10" and "]".
    std::string spaced;
    for (char c : text)
        spaced += c == '[' || c == ']' ? std::string(" ") + c + " " : std::string(1, c);
    std::istringstream in(spaced);
    std::string bytes, token;
    // Shifting takes the lowest byte first whatever the byte order of the machine. 26 becomes 1A
    // 00 00 00, and -15, converted to unsigned, becomes F1 FF FF FF.
    auto put32 = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes += static_cast<char>(v >> (8 * k));
    };
    std::vector<std::uint32_t> list;
    bool bInList = false;
    while (in >> token) {
        // A label has to be one token with the colon at its end. A space inside a label would send
        // its first word on to the number parsing below, which throws on letters.
        if (token.back() == ':')
            continue;
        // The count stands before the periods in the file but is known only at the closing
        // bracket, so the periods are collected first. "[5 10]" gives 02 00 00 00, 05 00 00 00, 0A
        // 00 00 00, which is 12 bytes.
        if (token == "[") {
            bInList = true;
            list.clear();
        } else if (token == "]") {
            bInList = false;
            put32(static_cast<std::uint32_t>(list.size()));
            for (std::uint32_t v : list)
                put32(v);
        } else if (bInList) {
            list.push_back(static_cast<std::uint32_t>(std::stoul(token)));
        } else if (token.find_first_of(".e") != std::string::npos) {
            // The spelling alone decides the width: "2.0" gives 8 bytes and "2" gives 4. The 'e'
            // in the test covers small doubles printed with an exponent. The bit pattern is copied
            // unchanged, so no rounding happens after the parse.
            const auto v = std::bit_cast<std::uint64_t>(std::stod(token));
            for (int k = 0; k < 8; ++k)
                bytes += static_cast<char>(v >> (8 * k));
        } else {
            put32(static_cast<std::uint32_t>(std::stoi(token)));
        }
    }
    return bytes;
}

// The parameter block of a set with the defaults, in member order.
const char* const kDefaultBlock = R"(
    MA: 1 [5 10 20 60] 15 -15 10 -10          MA2: 1 [5 10 20 60 120 250] 15 -15 10 -10
    BBI: 3 6 12 24 10 -10                     BOLL: 2.0 2.0 20 10 -10
    SAR: 4 1 0.02 0.2 10 -10                  CW: 1.5
    MACD: 12 26 9 15 -15 10 -10               MIKE: 12
    PSY: 12 10 -10                            VOLUME: [5 10] 15 -15 10 -10
    NVI: 25 10 -10      PVI: 25 10 -10        VR: 12 10 -10         VROC: 10 10 10 -10
    OBV: 10 -10         MOBV: 12 26 10 -10    MFI: 10 10 -10        VMACD: 12 26 9 15 -15 10 -10
    WVAD: 24 10 -10     EMV: 14 9 10 -10      VRSI: 10 15 -15 10 -10  NVRSI: 10 15 -15 10 -10
    A/D: 8              MASS: 9 25 6          KDJ: 9 3 3 1 10 -10   R: 20
    RSI: [6 12 24] 10 15 -15                  BIAS: 10 10 -10       MTM: 10 10 10 -10
    DMI: 14             ROC: 10 10 10 -10     CCI: 14 0.015 10 10 -10
    CV: 10 10 10 -10    BRAR: 26 15 -15 10 -10                      CR: 26 10 20 40 62 10 -10
    OSC: 10 6 10 -10    UOS: 7 14 28 6 10 -10 MAOSC: 6 12 6 10 -10  3-6BIAS: 10 -10
    DPO: 10 6 10 -10    KST: [9 12 18 24] 6 10 -10                  KD: 9 3 3 10 -10
    DMA: 10 50 10       TRIX: 12 9            REI: 8 10 -10         DMKI: 13 10 -10
    PCNT: 6 10 -10      HLC: 12 6 10 -10      ASI: 6 10 -10         ATR: 14 10 -10
    CYO: [9 12 18 24] 6 10 -10                DCYO: [9 12 18 24] 6 10 -10
    DPER: 30 6 12 10 -10
    长短异动: 26 10 20 40 62 10 -10 9 3 3 10 -10
    大盘生命线: 5 10 12 1
)";

// The same bytes from the named fields of a set, in the order StoredFields names them.
std::string EncodeFields(const std::vector<MemberFields>& members)
{
    // The fields take a detour through text so that both expected images, the literal default
    // block and this one, are built by the same Encode.
    std::string text;
    for (const MemberFields& member : members)
        for (const Field& f : member) {
            std::string t = Text(f);
            // Removing the mark can leave a whole number: "2d" becomes "2", which Encode would
            // write as a 4-byte int, so ".0" is added. "18.5d" only loses its mark. Text never
            // returns an empty string, so back() is valid.
            if (t.back() == 'd') { // a double: written with a point so that Encode reads it as one
                t.pop_back();
                if (t.find_first_of(".e") == std::string::npos)
                    t += ".0";
            }
            text += t + " ";
        }
    return Encode(text);
}

// The 200 values of 32 bits that follow the last member, each with all bits set, which reads as
// -1. They make up the 800 bytes the truncation test adds to the members' total.
std::string Reserved()
{
    return std::string(200 * 4, '\xFF');
}

TEST_F(TechniqueSetArchive, DefaultsMakeAFixedImage)
{
    // A byte comparison pins the layout and the defaults together: a changed default, a wider
    // field or a different order fails here. Two fields with equal defaults, such as BOLL's
    // factors of 2.0, could change places unseen, which the distinct values of the next test
    // catch.
    CTechniqueSet s;
    EXPECT_EQ(Store(s), Encode(kDefaultBlock) + Reserved());
}

TEST_F(TechniqueSetArchive, EveryStoredParameterComesBack)
{
    CTechniqueSet written;
    // The distinct values come first; the edits after it touch only fields that StoredFields does
    // not list, so they must leave no trace in the bytes.
    SetDistinctValues(written);
    // Parameters that are not stored: the loading set keeps its own.
    written.m_dmi.m_nADXPeriod = 99;
    written.m_dkby.m_nPeriod = 99;
    // This is not the crossing intensity that StoredFields lists for the same member. The two are
    // separate fields, and only m_nCrossBuyIntensity and m_nCrossSellIntensity travel through the
    // file.
    written.m_mobv.m_nBuyIntensity = 5;
    written.m_zjl.m_nShortPeriod = 99;
    const std::string bytes = Store(written);
    EXPECT_EQ(bytes, EncodeFields(StoredFields(written)) + Reserved()) << "each parameter in its place";

    // The loading set is newly built, so a parameter outside the file has to show its default
    // afterwards: 6, 20, 10 and 5, and not the 99, 99, 5 and 99 set in the writing one.
    CTechniqueSet read;
    ASSERT_TRUE(Load(read, bytes));
    ExpectSameParameters(StoredFields(read), StoredFields(written));
    EXPECT_EQ(read.m_dmi.m_nADXPeriod, 6);
    EXPECT_EQ(read.m_dkby.m_nPeriod, 20);
    EXPECT_EQ(read.m_mobv.m_nBuyIntensity, 10);
    EXPECT_EQ(read.m_zjl.m_nShortPeriod, 5);
    // Storing the loaded set again has to give the same image, so a load followed by a store loses
    // nothing.
    EXPECT_EQ(Store(read), bytes);
}

TEST_F(TechniqueSetArchive, ATruncatedBlockKeepsWhatWasReadInFull)
{
    CTechniqueSet written;
    SetDistinctValues(written);
    // SetDistinctValues leaves two periods in each list, so the positions below fit this image and
    // not that of a default set, whose lists are longer.
    const std::string bytes = Store(written);
    const std::vector<MemberFields> writtenFields = StoredFields(written);
    CTechniqueSet defaults;
    const std::vector<MemberFields> defaultFields = StoredFields(defaults);

    // Where each member's values end in the file.
    std::vector<std::size_t> ends;
    std::size_t nAt = 0;
    for (const MemberFields& member : writtenFields) {
        for (const Field& f : member) {
            if (std::holds_alternative<int*>(f))
                nAt += 4;
            else if (std::holds_alternative<double*>(f))
                nAt += 8;
            else
                nAt += 4 + 4 * static_cast<std::size_t>(std::get<CSPDWordArray*>(f)->GetSize());
        }
        ends.push_back(nAt);
    }
    // Checks the added offsets against the real file. If a field were missing from StoredFields,
    // the cuts below would fall in the wrong members.
    ASSERT_EQ(nAt + 800, bytes.size());

    struct Case {
        const char* szName;
        std::size_t nBytes;
        std::size_t nMembersKept; // members read in full
        bool bOk;
    };
    // Ten bytes cover MA's type, the count and half of the first period. ends[5] + 9 covers two
    // MACD periods and one byte of the third. A cut right after MACD still fails, since the next
    // member finds no data. A cut among the reserved values keeps every member but reports
    // failure.
    const Case cases[] = {
        {"an empty file", 0, 0, false},
        {"inside the first period list", 10, 0, false},
        {"inside MACD, the seventh member", ends[5] + 9, 6, false},
        {"right after MACD", ends[6], 7, false},
        {"inside the lifeline, the last member", ends.back() - 2, ends.size() - 1, false},
        {"inside the reserved values", ends.back() + 400, ends.size(), false},
        {"whole", bytes.size(), ends.size(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CTechniqueSet read;
        // The loading set starts with contents of its own, so a member that is skipped, neither
        // read nor reset, is noticed. The shift turns an int of 1001 into 6001, which is neither
        // the stored value nor a default.
        SetDistinctValues(read);
        for (MemberFields& member : StoredFields(read)) // values that are neither read nor defaults
            for (Field& f : member)
                if (auto* pn = std::get_if<int*>(&f))
                    **pn += 5000;
        EXPECT_EQ(Load(read, bytes.substr(0, c.nBytes)), c.bOk);
        // A member cut in the middle falls back to its defaults as a whole. With ends[5] + 9
        // bytes, MA to CW come from the file, while MACD shows 12 and 26 although its first two
        // periods could be read. The vectors copy pointers, so written and defaults must outlive
        // the loop.
        std::vector<MemberFields> want(writtenFields.begin(), writtenFields.begin() + c.nMembersKept);
        want.insert(want.end(), defaultFields.begin() + c.nMembersKept, defaultFields.end());
        ExpectSameParameters(StoredFields(read), want);
    }
}

TEST(TechniqueSet, LoadAllDefaultsUndoesEveryEdit)
{
    CTechniqueSet s;
    SetDistinctValues(s);
    // These four fields are outside StoredFields, so the comparison of stored parameters cannot
    // see them and each is checked by name below.
    s.m_dmi.m_nADXPeriod = 99;
    s.m_dkby.m_nPeriod = 99;
    s.m_ddld.m_nPeriod = 99;
    s.m_mobv.m_nSellIntensity = -1;
    s.LoadAllDefaults();
    CTechniqueSet fresh;
    ExpectSameParameters(StoredFields(s), StoredFields(fresh));
    EXPECT_EQ(s.m_dmi.m_nADXPeriod, 6);
    EXPECT_EQ(s.m_dkby.m_nPeriod, 20);
    EXPECT_EQ(s.m_ddld.m_nPeriod, 60);
    EXPECT_EQ(s.m_mobv.m_nSellIntensity, -10);
}

TEST(TechniqueSet, ReleaseAllCachesDropsStaleValues)
{
    // Cached values stay after the bars change, until the caches go.
    CKData kd = RandomBars(60, 9);
    CFundFlowData ff = FundFlowFor(kd, 0);
    CTechniqueSet s;
    // The set only points to the bars and the flow data; both are locals of this test and are
    // declared before the set, so they outlive it.
    s.m_macd.m_pKData = &kd;
    s.m_zjc.m_pKData = &kd;
    s.m_zjc.m_pFundFlow = &ff;
    double dDif = 0, dFlow = 0;
    // Outputs that are not wanted may be null. Bar 59 is the last of the 60, and this call puts
    // its values into the cache.
    ASSERT_TRUE(s.m_macd.ComputeLines4(nullptr, nullptr, &dDif, nullptr, 59, FALSE));
    ASSERT_TRUE(s.m_zjc.ComputeLines1(&dFlow, 59, FALSE));
    // The edit is made in place, behind the indicator's back: nothing tells the cache that the bar
    // has changed.
    kd.ElementAt(59).m_fClose *= 2;
    ff.ElementAt(59).m_fNetInflow[4] += 1.0e6f;
    double dDif2 = 0, dFlow2 = 0;
    ASSERT_TRUE(s.m_macd.ComputeLines4(nullptr, nullptr, &dDif2, nullptr, 59, FALSE));
    ASSERT_TRUE(s.m_zjc.ComputeLines1(&dFlow2, 59, FALSE));
    // Exact equality is right here, because the same cached number is returned and not a newly
    // computed one.
    EXPECT_EQ(dDif2, dDif);
    EXPECT_EQ(dFlow2, dFlow);
    s.ReleaseAllCaches();
    ASSERT_TRUE(s.m_macd.ComputeLines4(nullptr, nullptr, &dDif2, nullptr, 59, FALSE));
    ASSERT_TRUE(s.m_zjc.ComputeLines1(&dFlow2, 59, FALSE));
    // A higher last close lifts the short average more than the long one. With periods 12 and 26
    // the last bar weighs 2/13 against 2/27, so the difference between them grows.
    EXPECT_GT(dDif2, dDif);
    EXPECT_NEAR(dFlow2, dFlow + 100, 1e-3); // 1,000,000 more main force in ten-thousands
}

TEST(TechniqueSet, EveryCatalogueIdAnswersItsClass)
{
    // The table is the expected mapping, written out by hand so that it does not depend on the
    // lookup being tested. Ids 7 and 59 are left out on purpose and are checked at the end.
    const std::vector<std::pair<int, std::type_index>> expected = {
        {1, typeid(CMA)},       {2, typeid(CMA2)},      {3, typeid(CBBI)},      {4, typeid(CBOLL)},
        {5, typeid(CPV)},       {6, typeid(CSAR)},      {8, typeid(CCW)},       {9, typeid(CMIKE)},
        {10, typeid(CZLZC)},    {11, typeid(CDPSM)},    {12, typeid(CMACD)},    {13, typeid(CPSY)},
        {14, typeid(CVOLUME)},  {15, typeid(CNVI)},     {16, typeid(CPVI)},     {17, typeid(CVR)},
        {18, typeid(CVROC)},    {19, typeid(COBV)},     {20, typeid(CMOBV)},    {21, typeid(CMFI)},
        {22, typeid(CVMACD)},   {23, typeid(CWVAD)},    {24, typeid(CEMV)},     {25, typeid(CVRSI)},
        {26, typeid(CNVRSI)},   {27, typeid(CAD)},      {28, typeid(CCI)},      {29, typeid(CMASS)},
        {30, typeid(CKDJ)},     {31, typeid(CR)},       {32, typeid(CRSI)},     {33, typeid(CBIAS)},
        {34, typeid(CMTM)},     {35, typeid(CDMI)},     {36, typeid(CROC)},     {37, typeid(CCCI)},
        {38, typeid(CCV)},      {39, typeid(CARBR)},    {40, typeid(CCR)},      {41, typeid(COSC)},
        {42, typeid(CUOS)},     {43, typeid(CMAOSC)},   {44, typeid(C36BIAS)},  {45, typeid(CDPO)},
        {46, typeid(CKST)},     {47, typeid(CKD)},      {48, typeid(CDMA)},     {49, typeid(CTRIX)},
        {50, typeid(CREI)},     {51, typeid(CDMKI)},    {52, typeid(CPCNT)},    {53, typeid(CHLC)},
        {54, typeid(CCDP)},     {55, typeid(CASI)},     {56, typeid(CATR)},     {57, typeid(CCYO)},
        {58, typeid(CDCYO)},    {60, typeid(CDPER)},    {61, typeid(CZJL)},     {62, typeid(CZJQD)},
        {63, typeid(CZJX)},     {64, typeid(CDDLD)},    {65, typeid(CZJTD)},    {66, typeid(CZJC)},
        {67, typeid(CZLCMJZD)}, {68, typeid(CDKBY)},    {69, typeid(CCJJGX)},   {70, typeid(CJGX)},
        {71, typeid(CDHX)},     {72, typeid(CZHX)},     {73, typeid(CSHX)},     {74, typeid(CSYLSJL)},
        {75, typeid(CHSLZJLX)}, {76, typeid(CCCKK)},
    };
    CTechniqueSet s;
    // Collects addresses, so two ids that lead to the same member leave the set smaller than the
    // table.
    std::set<const CTechnique*> members;
    for (const auto& [nId, type] : expected) {
        SCOPED_TRACE(nId);
        CTechnique* p = s.GetTechById(nId);
        ASSERT_NE(p, nullptr);
        // typeid on the dereferenced pointer gives the object's actual class, so an object of a
        // base or a derived class does not pass.
        EXPECT_EQ(std::type_index(typeid(*p)), type);
        EXPECT_FALSE(GetTechShortName(nId).IsEmpty()) << "the catalogue names it";
        // A newly built set is attached to no data; whoever uses a member has to set the pointers
        // first, as the cache test above does.
        EXPECT_EQ(p->m_pKData, nullptr);
        EXPECT_EQ(p->m_pFundFlow, nullptr);
        EXPECT_EQ(p->m_pFinance, nullptr);
        members.insert(p);
    }
    EXPECT_EQ(members.size(), expected.size()) << "one member per id";
    // The class alone does not show which object was returned, so a few ids are also compared with
    // the address of the named member.
    EXPECT_EQ(s.GetTechById(1), &s.m_ma);
    EXPECT_EQ(s.GetTechById(8), &s.m_cw);
    EXPECT_EQ(s.GetTechById(11), &s.m_dpsm);
    EXPECT_EQ(s.GetTechById(76), &s.m_cckk);
    // The two gaps inside the range and the values just outside 1 to 76 all have to answer null,
    // so callers must check the pointer.
    for (int nId : {7, 59, 0, 77, -1})
        EXPECT_EQ(s.GetTechById(nId), nullptr) << nId;
}

} // namespace
