// The colour and font table that every view, list and control paints from.
//
// It is read from ColorFont.ini in the host's folder and never written back. Each colour role is
// a section with keys R, G and B (0 to 255); each font role a section with Height, Weight and
// FaceName for the normal size and BigHeight, BigWeight and BigFaceName for the big one. The
// file may be GBK or UTF-16LE with its byte-order mark. User-interface thread only.
#pragma once

#include "platform/base/cstring.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiDefs.h"

#include <array>

class CDC;

class CColorFont {
public:
    // Colour roles, the indices of m_clrRoles. Each name is also the role's section name in
    // ColorFont.ini, spelling included (clrListFixdRow, clrTabNoselBK).
    enum ColorRole : int {
        clrBaseBK,
        clrYang,
        clrYin,
        clrPing,
        clrRise,
        clrFall,
        clrPlane,
        clrCoordsDJ,
        clrTechTitle,
        clrBigTitle,
        clrText,
        clrSomeValue,
        clrVolumeR,
        clrVolumeF,
        clrIndex1,
        clrIndex2,
        clrIndex3,
        clrIndex4,
        clrIndex5,
        clrIndex6,
        clrListSelect,
        clrListFixdRow,
        clrListCodeName,
        clrListOther,
        clrTabCrlSelText,
        clrTabCrlNoSelText,
        clrTabCrlSelBK,
        clrTabCrlNoSelBK,
        clrTabSelText,
        clrTabNoSelText,
        clrTabSelBK,
        clrTabNoselBK,
        clrBorder,
        CLR_ROLE_COUNT
    };
    // Font roles, the indices of m_lfNormal and m_lfBig; each name is the role's section name.
    enum FontRole : int {
        lfGraphSmall,
        lfTechTitle,
        lfGraphMiddle,
        lfGraphBig,
        lfListText,
        lfSystem,
        lfTabCrlHor,
        lfTabCrlVer,
        lfTabText,
        lfTabText2,
        FONT_ROLE_COUNT
    };

    // Reads "\ColorFont.ini" in the host's folder (LoadAll).
    CColorFont();
    CColorFont(const CColorFont&) = delete;
    CColorFont& operator=(const CColorFont&) = delete;

    // Reads every colour in role order, then the normal fonts, then the big fonts. The fonts
    // SelectFont made from the old descriptions are released and made again at its next call,
    // so a reload reaches the views that select by role as well as those that select a LOGFONTW.
    void LoadAll();
    // Reads six colours crosswise from the file and nothing else: clrYang from section clrYin,
    // clrYin from clrYang, clrRise from clrFall, clrFall from clrRise, clrVolumeR from clrVolumeF
    // and clrVolumeF from clrVolumeR. Calling it twice gives the same scheme; LoadAll undoes it.
    void LoadSwappedColors();
    // Reads another file from now on (LoadAll with m_strPath = szPath).
    void LoadFrom(LPCWSTR szPath);

    // R | G << 8 | B << 16 of the section's keys R, G, B; a component that is missing or outside
    // 0 .. 255 counts as 0.
    COLORREF ReadColor(LPCWSTR szSection) const;
    // The section's font (the Big keys when bBig): height and weight default to 0, the face to
    // "宋体", of which at most 31 characters are kept; lfCharSet DEFAULT_CHARSET, lfQuality
    // PROOF_QUALITY, every other field 0.
    LOGFONTW ReadFont(LPCWSTR szSection, BOOL bBig) const;

    // Selects the table's font of role nFont (lfGraphMiddle for a role outside 0 .. 9) in the big
    // size when bBig, else the normal one; answers the DC's previous font, which the caller
    // selects back before the font can be released (the next LoadAll).
    CFont* SelectFont(CDC* pDC, int nFont, BOOL bBig);

    std::array<COLORREF, CLR_ROLE_COUNT> m_clrRoles{};
    std::array<LOGFONTW, FONT_ROLE_COUNT> m_lfNormal{};
    std::array<LOGFONTW, FONT_ROLE_COUNT> m_lfBig{};
    CString m_strPath;           // full path of ColorFont.ini
    BOOL m_bFontsCreated = FALSE; // the fonts of SelectFont exist

private:
    void ReleaseFonts();

    std::array<CFont, FONT_ROLE_COUNT> m_fontNormal;
    std::array<CFont, FONT_ROLE_COUNT> m_fontBig;
};

// The module's one table, read on the first call and kept until the library unloads.
CColorFont* GetColorFont();

// Selects a font made from lf and answers the DC's previous font. All callers share one font
// object, which the next call with another request (or after the font set changed) releases:
// select the answered font back before calling again.
CFont* SelectLogFont(CDC* pDC, LOGFONTW lf);
