/*
 * Turns a list of stocks into text, one prefixed code a line, and back. Reading is all or nothing:
 * one line that does not parse discards the stocks gathered so far. Writing puts a # heading
 * first, which reading skips like any other # line.
 */
#include "host/app/OwnStockFile.h"

#include "platform/base/files.h"

#include <cstring>
#include <sstream>

namespace {

// Far more than any user's list.
constexpr std::size_t kMaxFileBytes = 1 << 20;

std::optional<stockkey_t> ParseLine(const std::string& line)
{
    // Exactly eight characters: SH600036 passes, the same with a trailing blank does not. The
    // fixed length also keeps the indexing below in range.
    if (line.size() != 8)
        return std::nullopt;
    const DWORD dwMarket = MarketFromPrefix(MakePrefix(line[0], line[1]));
    if (dwMarket != MARKET_SHSE && dwMarket != MARKET_SZSE)
        return std::nullopt;
    for (std::size_t i = 2; i < 8; ++i)
        if (line[i] < '0' || line[i] > '9')
            return std::nullopt;
    return MakeStockKey(dwMarket, line.substr(2).c_str());
}

} // namespace

std::optional<std::vector<stockkey_t>> ReadOwnStocks(const std::string& strPath, std::string* pProblem)
{
    // Cleared first, so that nullopt with an empty text means the file could not be read, and
    // nullopt with a text means it was refused.
    pProblem->clear();
    const auto bytes = plat::ReadNativeFileBytes(strPath);
    if (!bytes)
        return std::nullopt;
    if (bytes->size() > kMaxFileBytes) {
        *pProblem = "it is too large to be a list of stocks";
        return std::nullopt;
    }
    std::vector<stockkey_t> stocks;
    std::istringstream in(*bytes);
    int nLine = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and # lines count too, so the number in the message is the one an editor shows.
        ++nLine;
        // getline leaves the \r of a CRLF line end, which would make nine characters and fail the
        // length check.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const auto key = ParseLine(line);
        if (!key) {
            *pProblem = "line " + std::to_string(nLine) + " is no stock (SH600036, SZ000001)";
            return std::nullopt;
        }
        stocks.push_back(*key);
    }
    // A file with no stock lines gives an empty list, not nullopt.
    return stocks;
}

bool WriteOwnStocks(const std::string& strPath, const std::vector<stockkey_t>& stocks)
{
    std::string text = "# the own stocks, one a line\n";
    for (const stockkey_t& key : stocks) {
        text += key.m_dwMarket == MARKET_SZSE ? "SZ" : "SH";
        // strnlen stops after six characters, so the append does not rely on a terminator in the
        // code field.
        text.append(key.m_szCode, strnlen(key.m_szCode, 6));
        text += '\n';
    }
    return plat::WriteFileBytes(plat::FromNativePath(strPath), text) != FALSE;
}
