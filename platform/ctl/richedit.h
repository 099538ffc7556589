// The rich edit control (Rich Edit 2.0) as the library calls it: its class name, messages,
// character formats and ranges, with their Windows values. Heights are in twips (1/20 point;
// 15 twips make a pixel at 96 dots per inch).
#pragma once

#include "platform/gdi/GdiDefs.h"
#include "platform/wnd/winuser.h"

// Supplies what a caller needs to drive a rich edit window by messages. Formatting travels in a
// character format record whose dwMask says which fields count, and positions travel in a
// CHARRANGE. Notifications have to be switched on first, with the ENM_ bits of EM_SETEVENTMASK.
#define RICHEDIT_CLASSW L"RichEdit20W"
#define RICHEDIT_CLASS RICHEDIT_CLASSW

#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_EXLINEFROMCHAR (WM_USER + 54)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_GETCHARFORMAT (WM_USER + 58)
#define EM_GETEVENTMASK (WM_USER + 59)
#define EM_GETSELTEXT (WM_USER + 62)
#define EM_HIDESELECTION (WM_USER + 63)
#define EM_SELECTIONTYPE (WM_USER + 66)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_SETCHARFORMAT (WM_USER + 68)
#define EM_SETEVENTMASK (WM_USER + 69)
#define EM_GETTEXTRANGE (WM_USER + 75)
#define EM_GETTEXTLENGTHEX (WM_USER + 95)

#define SCF_DEFAULT 0x0000
#define SCF_SELECTION 0x0001
#define SCF_WORD 0x0002
#define SCF_ALL 0x0004

#define SEL_EMPTY 0x0000
#define SEL_TEXT 0x0001
#define SEL_OBJECT 0x0002
#define SEL_MULTICHAR 0x0004
#define SEL_MULTIOBJECT 0x0008

#define CFM_BOLD 0x00000001
#define CFM_ITALIC 0x00000002
#define CFM_UNDERLINE 0x00000004
#define CFM_STRIKEOUT 0x00000008
#define CFM_PROTECTED 0x00000010
#define CFM_LINK 0x00000020
#define CFM_CHARSET 0x08000000
#define CFM_OFFSET 0x10000000
#define CFM_FACE 0x20000000
#define CFM_COLOR 0x40000000
#define CFM_SIZE 0x80000000
#define CFM_WEIGHT 0x00400000
#define CFM_BACKCOLOR 0x04000000
// CFM_COLOR belongs here because CFE_AUTOCOLOR, the effect it governs, has the same bit.
#define CFM_EFFECTS (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK)
// Leaves out CFM_WEIGHT and CFM_BACKCOLOR, whose fields exist only in CHARFORMAT2W.
#define CFM_ALL (CFM_EFFECTS | CFM_SIZE | CFM_FACE | CFM_OFFSET | CFM_CHARSET)
#define CFE_BOLD 0x00000001
#define CFE_ITALIC 0x00000002
#define CFE_UNDERLINE 0x00000004
#define CFE_STRIKEOUT 0x00000008
#define CFE_PROTECTED 0x00000010
#define CFE_LINK 0x00000020
#define CFE_AUTOCOLOR 0x40000000
#define CFE_AUTOBACKCOLOR CFM_BACKCOLOR

#define ENM_NONE 0x00000000
#define ENM_CHANGE 0x00000001
#define ENM_UPDATE 0x00000002
#define ENM_SCROLL 0x00000004
#define ENM_KEYEVENTS 0x00010000
#define ENM_MOUSEEVENTS 0x00020000
#define ENM_SELCHANGE 0x00080000

#define ES_DISABLENOSCROLL 0x00002000
#define ES_SELECTIONBAR 0x01000000

#define GTL_DEFAULT 0
#define GTL_USECRLF 1
#define GTL_PRECISE 2
#define GTL_NUMCHARS 8

struct CHARFORMATW {
    // Tells the control which of the two records it was given, so a CHARFORMAT2W must state its
    // own size.
    UINT cbSize;
    DWORD dwMask;
    // In dwEffects a bit turns an effect on, but only if it is set here too: CFM_BOLD here without
    // CFE_BOLD there removes bold.
    DWORD dwEffects;
    // For example, 9 points are 180 twips, or 12 pixels at 96 dots per inch.
    LONG yHeight;  // twips
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    WCHAR szFaceName[LF_FACESIZE];
};
using CHARFORMAT = CHARFORMATW;

struct CHARFORMAT2W : CHARFORMATW {
    WORD wWeight;
    SHORT sSpacing;
    COLORREF crBackColor;
    DWORD lcid;
    DWORD dwReserved;
    SHORT sStyle;
    WORD wKerning;
    BYTE bUnderlineType;
    BYTE bAnimation;
    BYTE bRevAuthor;
    BYTE bReserved1;
};
using CHARFORMAT2 = CHARFORMAT2W;

// Runs from cpMin up to but not including cpMax; equal values make an empty range, and 0 with -1
// covers the whole text.
struct CHARRANGE {
    LONG cpMin;
    LONG cpMax; // -1: to the end
};

struct TEXTRANGEW {
    CHARRANGE chrg;
    // The range 5 to 9 needs five elements.
    LPWSTR lpstrText; // room for the range and a terminating 0
};
using TEXTRANGE = TEXTRANGEW;

struct GETTEXTLENGTHEX {
    DWORD flags;
    UINT codepage;
};
