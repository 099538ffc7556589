// TechIndexNote.dat: any file loads into notes that every indicator's notes can be asked of.
#include "core/TechCatalogue.h"
#include "core/TrellisApp.h"
#include "kline/KLineServices.h"
#include "platform/base/files.h"
#include "tests/fuzz/FuzzSupport.h"

// The notes are read from the current directory. A first load before fuzzing brings in the
// GBK converter, which the C library loads as a module of its own on first use.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FUZZ_CHECK(SetCurrentDirectoryW(plat::FromNativePath(fuzzsupport::Folder().string())));
    fuzzsupport::WriteFile("TechIndexNote.dat", "####MA\r\n\xd2\xc6\r\n", 12);
    FUZZ_CHECK(GetTrellisApp()->LoadTechIndexNotes());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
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
