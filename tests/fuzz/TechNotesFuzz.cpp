// TechIndexNote.dat: any file loads into notes that every indicator's notes can be asked of.
#include "core/TechCatalogue.h"
#include "core/TrellisApp.h"
#include "kline/KLineServices.h"
#include "platform/base/files.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_bInFolder = [] {
        fuzzsupport::Folder();
        return SetCurrentDirectoryW(plat::FromNativePath(fuzzsupport::Folder().string())) != FALSE;
    }();
    FUZZ_CHECK(s_bInFolder);
    fuzzsupport::WriteFile("TechIndexNote.dat", data, size);
    CTrellisApp* pApp = GetTrellisApp();
    pApp->m_mapTechNotes.clear();
    FUZZ_CHECK(pApp->LoadTechIndexNotes());
    for (const auto& [name, lines] : pApp->m_mapTechNotes) {
        const auto shown = TechNoteLines(name);
        FUZZ_CHECK(!shown.empty());
    }
    for (int nId : {12, 13, 40, 76})
        TechNoteLines(GetTechShortName(nId));
    return 0;
}
