// The addresses of the pages' web tabs.
#include "panels/PanelViews.h"
#include "platform/base/textcodec.h"

#include <gtest/gtest.h>

namespace {

// A base that already holds a '?' gets the stock parameter after '&', one without gets it after
// '?'. The empty base must come back empty rather than as a bare query, because that result stands
// for no page.
TEST(PagesWebAddrTest, TheStockJoinsTheBasesQueryOrStartsOne)
{
    const struct {
        const wchar_t* szBase;
        const wchar_t* szExpected;
    } cases[] = {
        {L"http://127.0.0.1:8080/grail/block.aspx", L"http://127.0.0.1:8080/grail/block.aspx?StockNo=000001"},
        {L"http://127.0.0.1:8080/grail/block.aspx?type=2", L"http://127.0.0.1:8080/grail/block.aspx?type=2&StockNo=000001"},
        {L"", L""}, // no address configured: no page
    };
    for (const auto& c : cases)
        EXPECT_EQ(StockPageUrl(c.szBase, L"StockNo", L"000001"), CString(c.szExpected)) << plat::WideToUtf8(c.szBase);
}

} // namespace
