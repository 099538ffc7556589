// Text conversion for the views that take ANSI (GBK) text from packets and host tables.
#pragma once

#include "platform/base/wintypes.h"

// Converts pszText of code page nCodePage into pBuffer of nChars characters (terminated, cut to
// fit) and answers pBuffer; NULL when either pointer is NULL, nChars is not positive or the text
// does not convert.
wchar_t* AnsiToWide(const char* pszText, int nChars, wchar_t* pBuffer, UINT nCodePage);
