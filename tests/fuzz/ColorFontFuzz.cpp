// ColorFont.ini: any file gives a colour table whose colours are colours and whose fonts select
// and draw.
#include "core/ColorFont.h"
#include "platform/base/files.h"
#include "platform/gdi.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CColorFont* s_pTable = GetColorFont();
    static CDC s_dc;
    static CBitmap s_bitmap;
    if (!s_dc.GetSafeHdc()) {
        FUZZ_CHECK(s_dc.CreateCompatibleDC(nullptr));
        FUZZ_CHECK(s_bitmap.CreateCompatibleBitmap(&s_dc, 64, 24));
        s_dc.SelectObject(&s_bitmap);
    }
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
        CFont* pOld = s_pTable->SelectFont(&s_dc, nRole, bBig);
        s_dc.TextOut(0, 0, CString(L"浦发 600000"));
        s_dc.SelectObject(pOld);
    }
    return 0;
}
