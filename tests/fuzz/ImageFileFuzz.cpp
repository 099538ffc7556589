// Picture files (BMP and PNG): any file gives a picture of positive size whose pixels are
// colours, or none, with neither a fault nor an allocation out of proportion to the file.
#include "platform/base/debug.h"
#include "platform/gdi/ImageFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_bQuiet = (plat::SetDebugOutputToStderr(false), true);
    (void)s_bQuiet;
    const std::string path = fuzzsupport::WriteFile("picture", data, size);
    const auto picture = plat::ReadImageFile(path);
    if (!picture)
        return 0;
    FUZZ_CHECK(picture->Width() > 0 && picture->Height() > 0);
    FUZZ_CHECK(picture->Pixels().size() == static_cast<std::size_t>(picture->Width()) * picture->Height());
    for (std::uint32_t px : picture->Pixels())
        FUZZ_CHECK((px >> 24) == 0);
    return 0;
}
