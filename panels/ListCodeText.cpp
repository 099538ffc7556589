/*
 * Turns a text of stock codes into keys and copies names into fixed fields without splitting a
 * double-byte character.
 */
#include "panels/ListCodeText.h"

#include <cstring>

std::vector<stockkey_t> ParseCodeText(std::string_view text)
{
    std::vector<stockkey_t> keys;
    constexpr std::size_t kMarket = 2, kCode = 6;
    while (!text.empty()) {
        const std::size_t nEnd = text.find('\n');
        std::string_view token = text.substr(0, nEnd);
        text = nEnd == std::string_view::npos ? std::string_view() : text.substr(nEnd + 1);
        if (!token.empty() && token.back() == '\r')
            token.remove_suffix(1);
        // "SZ000001" has just the eight characters needed and gives Shenzhen with code 000001;
        // anything after the eighth character is ignored.
        if (token.size() < kMarket + kCode)
            continue;
        stockkey_t key{};
        const std::string_view market = token.substr(0, kMarket);
        key.m_dwMarket = market == "BI" ? MARKET_CNBI : market == "SZ" ? MARKET_SZSE : MARKET_SHSE;
        std::memcpy(key.m_szCode, token.data() + kMarket, kCode);
        keys.push_back(key);
    }
    return keys;
}

void CopyGbkField(char* pField, std::size_t nSize, std::string_view text)
{
    if (!pField || nSize == 0)
        return;
    const std::size_t nRoom = nSize - 1;
    std::size_t n = 0;
    // Walks whole characters: a lead byte of 0x81..0xFE starts a two-byte character.
    while (n < text.size() && text[n] != '\0') {
        const auto b = static_cast<unsigned char>(text[n]);
        const std::size_t nChar = (b >= 0x81 && b <= 0xFE && n + 1 < text.size()) ? 2 : 1;
        // A field of 5 bytes has room for 4: a letter and two double-byte characters stop after 3
        // bytes, because the last character would need a fifth.
        if (n + nChar > nRoom)
            break;
        n += nChar;
    }
    std::memcpy(pField, text.data(), n);
    // At least one byte is left to clear, since n never exceeds nSize - 1.
    std::memset(pField + n, 0, nSize - n);
}
