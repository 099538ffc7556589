// StockWebAddr.xml: any file gives a list of addresses, or none, without a fault (TinyXML reads
// it through the padded copy), and every address's origin is either empty or a well-formed one.
#include "core/StockWebAddr.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_bReady = [] {
        plat::SetDebugOutputToStderr(false);
        return SetCurrentDirectoryW(plat::FromNativePath(fuzzsupport::Folder().string())) != FALSE;
    }();
    FUZZ_CHECK(s_bReady);
    fuzzsupport::WriteFile("StockWebAddr.xml", data, size);
    for (const webaddr_t& item : LoadStockWebAddrs()) {
        const CString origin = GetWebOrigin(item.strUrl);
        FUZZ_CHECK(origin.IsEmpty() || origin.Find(L"://") > 0);
        if (!origin.IsEmpty())
            FUZZ_CHECK(GetWebOrigin(origin) == origin);
    }
    return 0;
}
