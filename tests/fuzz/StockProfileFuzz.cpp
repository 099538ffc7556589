// profile.set and TechIndexConfig.ini: any files load into a profile whose indicator lists hold
// only ids of their kind, and a profile.set that loads stores to bytes that load back to them.
#include "core/StockProfile.h"
#include "outside/tallybase/SPDWordArray.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "tests/fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <memory>

namespace {

void CheckLists(CStockProfile& profile)
{
    CSPDWordArray& klines = profile.GetKLineTechs();
    for (int i = 0; i < klines.GetSize(); ++i)
        FUZZ_CHECK(klines[i] >= 1 && klines[i] <= 11);
    CSPDWordArray& techs = profile.GetTechs();
    for (int i = 0; i < techs.GetSize(); ++i)
        FUZZ_CHECK(techs[i] >= 12 && techs[i] <= 76);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_bReady = [] {
        plat::SetDebugOutputToStderr(false);
        // The host's folder holds TechIndexConfig.ini; the current directory profile.set.
        plat::SetHostExePath((fuzzsupport::Folder() / "trellis-host").string());
        return SetCurrentDirectoryW(plat::FromNativePath(fuzzsupport::Folder().string())) != FALSE;
    }();
    FUZZ_CHECK(s_bReady);
    FuzzedDataProvider input(data, size);
    const std::string config = input.ConsumeRandomLengthString(2048);
    fuzzsupport::WriteFile("TechIndexConfig.ini", config.data(), config.size());
    const std::vector<std::uint8_t> set = input.ConsumeRemainingBytes<std::uint8_t>();
    fuzzsupport::WriteFile("profile.set", set.data(), set.size());

    auto pProfile = std::make_unique<CStockProfile>();
    const BOOL bLoaded = pProfile->Load();
    pProfile->LoadDefaultTechs();
    pProfile->LoadCurrentTechs();
    CheckLists(*pProfile);
    if (!bLoaded)
        return 0;
    FUZZ_CHECK(pProfile->Save());
    const auto stored = plat::ReadFileBytes(GetProfileSetPath());
    FUZZ_CHECK(stored);
    auto pAgain = std::make_unique<CStockProfile>();
    FUZZ_CHECK(pAgain->Load());
    FUZZ_CHECK(pAgain->Save());
    FUZZ_CHECK(plat::ReadFileBytes(GetProfileSetPath()) == stored);
    return 0;
}
