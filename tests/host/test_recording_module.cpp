// The host's recording modules: what they keep of each message and the line they log for it.
#include "core/ModuleMessages.h"
#include "core/ViewRecords.h"
#include "host/bus/RecordingModule.h"
#include "outside/tallybase/TallyRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(RecordingModule, LogsTheMessagesTheLibrarySendsInWords)
{
    CRecordingModule module("MAIN");
    std::vector<std::string> lines;
    module.SetLogger([&](const std::string& line) { lines.push_back(line); });

    int dialog = 0;
    module.OnMsg(0, 0, &dialog, sizeof(void*), WM_MODULE_MAINWND_CREATED, 3);
    curview_t view{};
    view.nViewId = 3030;
    // Four letters fill the four bytes of the DWORD without a terminator, and the log has to turn
    // them back into SHSE. The six characters of the code below end at a zero because view starts
    // zeroed.
    std::memcpy(&view.dwMarket, "SHSE", 4);
    std::memcpy(view.szCode, "600000", 6);
    module.OnMsg(0, 0, &view, sizeof view, WM_MODULE_VIEW_CHANGED, 3);
    module.OnMsg(0, 0, &dialog, sizeof(void*), WM_MODULE_NEWS_ARRIVED, 3);
    report_t quotes[3] = {};
    const char* codes[3] = {"000001", "399001", "000300"};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(quotes[i].m_szCode, codes[i], 6);
        // The prices come to 1000.25, 2000.25 and 3000.25; a quarter is exact in a float, so the
        // two decimals in the log do not depend on rounding.
        quotes[i].m_fPrice = 1000.0f * static_cast<float>(i + 1) + 0.25f;
    }
    module.OnMsg(0, 0, quotes, sizeof quotes, WM_MODULE_INDEX_QUOTES, 3);
    // An id the module has no words for, here with no payload, must fall back to the bare number
    // and size.
    module.OnMsg(0, 0, nullptr, 0, 5000, 3);

    const std::vector<std::string> expected{
        "MAIN: 4110 main dialog created",
        "MAIN: 4111 view changed: view 3030, stock SHSE 600000",
        "MAIN: 4116 news of the day arrived",
        "MAIN: 4117 index quotes: 000001 1000.25, 399001 2000.25, 000300 3000.25",
        "MAIN: 5000, 0 bytes",
    };
    EXPECT_EQ(lines, expected);
    // The records that outlive the call are copied.
    ASSERT_EQ(module.MessagesOf(WM_MODULE_INDEX_QUOTES).size(), 1u);
    EXPECT_EQ(module.MessagesOf(WM_MODULE_INDEX_QUOTES)[0].bytes.size(), sizeof quotes);
    EXPECT_EQ(module.MessagesOf(WM_MODULE_VIEW_CHANGED)[0].bytes.size(), sizeof view);
}

} // namespace
