/*
 * Reads the colour and font table from an INI file and hands out GDI fonts made from it. LoadAll
 * fills the colour and LOGFONTW arrays by walking the section-name tables, where the index is the
 * role, and then drops the fonts made earlier. SelectFont makes the role fonts on its first use
 * after a load, so loading itself creates no GDI object. SelectLogFont stands apart from the
 * table: it keeps one font for whatever LOGFONTW was asked for last.
 */
#include "core/ColorFont.h"

#include "core/HostPath.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/profile.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FontSet.h"

#include <cstring>
#include <cwchar>
#include <utility>

namespace {

// Section names by role, in role order.
constexpr LPCWSTR kColorSections[CColorFont::CLR_ROLE_COUNT] = {
    L"clrBaseBK", L"clrYang", L"clrYin", L"clrPing", L"clrRise", L"clrFall", L"clrPlane", L"clrCoordsDJ",
    L"clrTechTitle", L"clrBigTitle", L"clrText", L"clrSomeValue", L"clrVolumeR", L"clrVolumeF", L"clrIndex1",
    L"clrIndex2", L"clrIndex3", L"clrIndex4", L"clrIndex5", L"clrIndex6", L"clrListSelect", L"clrListFixdRow",
    L"clrListCodeName", L"clrListOther", L"clrTabCrlSelText", L"clrTabCrlNoSelText", L"clrTabCrlSelBK",
    L"clrTabCrlNoSelBK", L"clrTabSelText", L"clrTabNoSelText", L"clrTabSelBK", L"clrTabNoselBK", L"clrBorder",
};

// The order must follow FontRole, as the position is the only link between a name and its role;
// two names exchanged here would still compile.
constexpr LPCWSTR kFontSections[CColorFont::FONT_ROLE_COUNT] = {
    L"lfGraphSmall", L"lfTechTitle", L"lfGraphMiddle", L"lfGraphBig", L"lfListText",
    L"lfSystem", L"lfTabCrlHor", L"lfTabCrlVer", L"lfTabText", L"lfTabText2",
};

// The roles that LoadSwappedColors reads from each other's sections.
constexpr std::pair<CColorFont::ColorRole, CColorFont::ColorRole> kSwappedPairs[] = {
    {CColorFont::clrYang, CColorFont::clrYin},
    {CColorFont::clrRise, CColorFont::clrFall},
    {CColorFont::clrVolumeR, CColorFont::clrVolumeF},
};

constexpr DWORD kFaceBufferSize = 256;

} // namespace

CColorFont::CColorFont() : m_strPath(GetHostExeDir() + L"\\ColorFont.ini")
{
    LoadAll();
}

void CColorFont::LoadAll()
{
    if (!PathFileExistsW(m_strPath))
        TRACE(L"ColorFont: %s not found, every colour is black and every font the default\n", m_strPath.GetString());
    for (int i = 0; i < CLR_ROLE_COUNT; ++i)
        m_clrRoles[i] = ReadColor(kColorSections[i]);
    for (int i = 0; i < FONT_ROLE_COUNT; ++i)
        m_lfNormal[i] = ReadFont(kFontSections[i], FALSE);
    for (int i = 0; i < FONT_ROLE_COUNT; ++i)
        m_lfBig[i] = ReadFont(kFontSections[i], TRUE);
    ReleaseFonts();
}

void CColorFont::LoadSwappedColors()
{
    // Both reads go to the file and not to m_clrRoles, which is why a second call does not swap
    // the colours back.
    for (const auto& [first, second] : kSwappedPairs) {
        m_clrRoles[first] = ReadColor(kColorSections[second]);
        m_clrRoles[second] = ReadColor(kColorSections[first]);
    }
}

void CColorFont::LoadFrom(LPCWSTR szPath)
{
    m_strPath = szPath;
    LoadAll();
}

COLORREF CColorFont::ReadColor(LPCWSTR szSection) const
{
    auto component = [&](LPCWSTR szKey) {
        // The API returns a UINT, so -5 in the file arrives as 4294967291 and the cast makes it -5
        // again, which the range test turns into 0. A 300 also gives 0, not 255.
        const int n = static_cast<int>(GetPrivateProfileIntW(szSection, szKey, 0, m_strPath));
        return n < 0 || n > 255 ? 0 : n;
    };
    return RGB(component(L"R"), component(L"G"), component(L"B"));
}

LOGFONTW CColorFont::ReadFont(LPCWSTR szSection, BOOL bBig) const
{
    LOGFONTW lf{};
    // The cast keeps the sign of a negative height, which GDI takes as character height instead of
    // cell height.
    lf.lfHeight = static_cast<LONG>(GetPrivateProfileIntW(szSection, bBig ? L"BigHeight" : L"Height", 0, m_strPath));
    lf.lfWeight = static_cast<LONG>(GetPrivateProfileIntW(szSection, bBig ? L"BigWeight" : L"Weight", 0, m_strPath));
    wchar_t szFace[kFaceBufferSize] = {};
    GetPrivateProfileStringW(szSection, bBig ? L"BigFaceName" : L"FaceName", L"宋体", szFace, kFaceBufferSize,
                             m_strPath);
    // wcsncpy fills the rest of the field with zeros, so two reads of the same face give equal
    // bytes for the memcmp in SelectLogFont.
    std::wcsncpy(lf.lfFaceName, szFace, LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = PROOF_QUALITY;
    return lf;
}

CFont* CColorFont::SelectFont(CDC* pDC, int nFont, BOOL bBig)
{
    ASSERT(pDC != nullptr);
    if (!m_bFontsCreated) {
        // Set before the fonts are made, so a creation that fails is not tried again until
        // ReleaseFonts clears the flag.
        m_bFontsCreated = TRUE;
        for (int i = 0; i < FONT_ROLE_COUNT; ++i) {
            m_fontBig[i].CreateFontIndirect(&m_lfBig[i]);
            m_fontNormal[i].CreateFontIndirect(&m_lfNormal[i]);
        }
    }
    if (nFont < 0 || nFont >= FONT_ROLE_COUNT)
        nFont = lfGraphMiddle;
    return pDC->SelectObject(bBig ? &m_fontBig[nFont] : &m_fontNormal[nFont]);
}

void CColorFont::ReleaseFonts()
{
    // Every caller of SelectFont has selected its previous font back before it returned, so
    // none of these is selected into a DC between paints, when reloads happen.
    for (int i = 0; i < FONT_ROLE_COUNT; ++i) {
        m_fontNormal[i].DeleteObject();
        m_fontBig[i].DeleteObject();
    }
    // Makes the next SelectFont build the fonts anew; with the flag left set it would select the
    // deleted ones.
    m_bFontsCreated = FALSE;
}

CColorFont* GetColorFont()
{
    static CColorFont s_table;
    return &s_table;
}

CFont* SelectLogFont(CDC* pDC, LOGFONTW lf)
{
    ASSERT(pDC != nullptr);
    // Made again only for another request, or once the font set changed (a font resolves in the
    // set of when it was made): the titles and labels of every window ask for the same few fonts
    // many times a paint.
    static CFont s_font;
    static LOGFONTW s_lf{};
    static unsigned s_nGeneration = 0;
    const unsigned nGeneration = plat::FontSetGeneration();
    // The whole structure is compared, so bytes after the face name's terminator count too; a
    // difference there only costs making the font again.
    if (!s_font.GetSafeHandle() || std::memcmp(&s_lf, &lf, sizeof lf) != 0 || s_nGeneration != nGeneration) {
        s_font.DeleteObject();
        s_font.CreateFontIndirect(&lf);
        s_lf = lf;
        s_nGeneration = nGeneration;
    }
    return pDC->SelectObject(&s_font);
}
