// ColorFont.ini: any file gives a colour table whose colours are colours and whose fonts select
// and draw.
#include "core/ColorFont.h"
#include "platform/base/files.h"
#include "platform/gdi.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A memory DC with a small bitmap selected; the bitmap leaves the DC before either is deleted,
// as the platform requires of a selected object.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* pOld = nullptr;
    Canvas()
    {
        FUZZ_CHECK(dc.CreateCompatibleDC(nullptr));
        FUZZ_CHECK(bitmap.CreateCompatibleBitmap(&dc, 64, 24));
        pOld = dc.SelectObject(&bitmap);
    }
    ~Canvas() { dc.SelectObject(pOld); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CColorFont* s_pTable = GetColorFont();
    static Canvas s_canvas;
    CDC& dc = s_canvas.dc;
    const CString path = plat::FromNativePath(fuzzsupport::WriteFile("ColorFont.ini", data, size));
    s_pTable->LoadFrom(path);
    s_pTable->LoadSwappedColors();
    for (int i = 0; i < CColorFont::CLR_ROLE_COUNT; ++i)
        FUZZ_CHECK((s_pTable->m_clrRoles[i] & 0xFF000000) == 0);
    for (int i = 0; i < CColorFont::FONT_ROLE_COUNT; ++i) {
        FUZZ_CHECK(s_pTable->m_lfNormal[i].lfFaceName[LF_FACESIZE - 1] == L'\0');
        FUZZ_CHECK(s_pTable->m_lfBig[i].lfFaceName[LF_FACESIZE - 1] == L'\0');
    }
    // Drawing with the fonts is what every view does next; one normal and one big font suffice
    // to reach font creation with whatever heights and weights the file gave.
    const int nRole = size > 0 ? data[0] % CColorFont::FONT_ROLE_COUNT : 0;
    for (BOOL bBig : {FALSE, TRUE}) {
        CFont* pOld = s_pTable->SelectFont(&dc, nRole, bBig);
        dc.TextOut(0, 0, CString(L"浦发 600000"));
        dc.SelectObject(pOld);
    }
    return 0;
}
