/*
 * Decodes a null-terminated string into the caller's fixed wide buffer by way of a temporary
 * vector, so a failed conversion leaves that buffer untouched.
 */
#include "realtime/TextConvert.h"

#include "platform/base/textcodec.h"

#include <cstring>
#include <vector>

wchar_t* AnsiToWide(const char* pszText, int nChars, wchar_t* pBuffer, UINT nCodePage)
{
    if (!pszText || !pBuffer || nChars <= 0)
        return nullptr;
    const int nBytes = static_cast<int>(std::strlen(pszText));
    if (nBytes == 0) {
        pBuffer[0] = 0;
        return pBuffer;
    }
    const int nNeeded = MultiByteToWideChar(nCodePage, 0, pszText, nBytes, nullptr, 0);
    if (nNeeded <= 0)
        return nullptr;
    std::vector<wchar_t> wide(static_cast<std::size_t>(nNeeded));
    if (MultiByteToWideChar(nCodePage, 0, pszText, nBytes, wide.data(), nNeeded) != nNeeded)
        return nullptr;
    // One place is kept for the terminator: with nChars 8, seven characters are copied whole, but
    // eight are cut to seven.
    const int nCopy = nNeeded < nChars ? nNeeded : nChars - 1;
    std::memcpy(pBuffer, wide.data(), static_cast<std::size_t>(nCopy) * sizeof(wchar_t));
    pBuffer[nCopy] = 0;
    return pBuffer;
}
