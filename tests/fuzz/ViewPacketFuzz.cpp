// The views' receiving paths: a run of packets of any kind, count and bytes reaches the K-line
// engine, the minute charts, the quote detail with its alert window and the fund-flow charts
// through the messages their data callbacks post, each followed by a paint, as pushes from the
// host do. Every input starts from freshly made views.
#include "core/ColorFont.h"
#include "core/HostObjects.h"
#include "core/QuoteRecords.h"
#include "platform/base/clock.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "realtime/BarChartItem.h"
#include "realtime/DetailItem.h"
#include "realtime/MultiRealTimeItem.h"
#include "realtime/RealTimeIds.h"
#include "realtime/RealtimeItem.h"
#include "realtime/SLFairyDlg.h"
#include "realtime/VolChartItem.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/kline/KLineFixture.h"
#include "tests/realtime/MinuteTestSupport.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/TempDir.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

namespace {

constexpr int kMyStocks = 999999; // the category of the user's own stocks, the grid's list

constexpr int kKinds[] = {PK_KDATA_DAY,   PK_NEWS_INDEX, PK_REPORT,       PK_MINUTE,        PK_RANKINGS,
                          PK_SORT_RESULT, PK_BLOCK_STAT, PK_HIS_MINUTE,   PK_KDATA_1MIN,    PK_FF_MINUTE,
                          PK_FF_DAY,      PK_ALERT,      PK_FF_MINUTE_RAW, PK_FF_LIST,      PK_RANKINGS_PUSH,
                          PK_KDATA_5MIN,  PK_KDATA_15MIN, PK_KDATA_30MIN, PK_KDATA_60MIN,   PK_REPORT_FIELDS,
                          PK_DEALS,       PK_MINUTE_OWN, PK_PRICE_TABLE,  PK_KDATA_WEEK,    PK_KDATA_MONTH,
                          PK_KDATA_YEAR};

struct World {
    static World& Get()
    {
        static World s_world;
        return s_world;
    }
    minutetest::CCallLogDataRequest data;
    minutetest::CFakeCategories categories;
    World()
    {
        plat::SetDebugOutputToStderr(false);
        // The alert window's template; its filter file sl.ini in the current directory.
        plat::SetResourceFolder(testsupport::HostResourceFolder());
        FUZZ_CHECK(SetCurrentDirectoryW(plat::FromNativePath(fuzzsupport::Folder().string())));
        plat::SetClock(plat::ClockMode::Stepped, static_cast<std::int64_t>(minutetest::At(2024, 1, 10, 10, 30)) * 1000);
        // The charts' colour table, loaded once; nothing puts it back at exit, when the text
        // codecs of the main thread are gone before this object.
        const std::string colors = testsupport::Gbk(klinetest::ColorIni());
        GetColorFont()->LoadFrom(plat::FromNativePath(fuzzsupport::WriteFile("ColorFont.ini", colors.data(), colors.size())));
        SetHostDataRequest(&data);
        SetHostCategoryMgr(&categories);
        data.m_codeTable.Add(minutetest::Key("SH600000"), "浦发银行");
        data.m_codeTable.Add(minutetest::Key("SH000001"), "上证指数");
        std::vector<stockkey_t> own;
        for (const char* key : {"SH600000", "SH600001", "SZ000001", "SH000001"})
            own.push_back(minutetest::Key(key));
        categories.SetStocks(kMyStocks, own);
    }
};

// A view made as the panels make them; it deletes itself with its window.
template <typename T>
T* CreateItem(CRuntimeClass* pClass, CWnd* pParent, const CRect& rc, UINT nId)
{
    auto* pItem = static_cast<T*>(pClass->CreateObject());
    pItem->m_pDataRequest = &World::Get().data;
    FUZZ_CHECK(pItem->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, pParent, nId));
    return pItem;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    World& s_world = World::Get();
    FuzzedDataProvider input(bytes, size);
    const stockkey_t key = minutetest::Key(input.ConsumeBool() ? "SH600000" : "SH000001");

    minutetest::CHostWnd host;
    FUZZ_CHECK(host.CreateTop(800, 600));
    auto* pMinute = new CRealtimeItem; // deletes itself with its window
    pMinute->m_pDataRequest = &s_world.data;
    FUZZ_CHECK(pMinute->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 180), &host, IDC_REALTIME_CHART));
    auto* pGrid = new CMultiRealTimeItem;
    pGrid->m_pDataRequest = &s_world.data;
    FUZZ_CHECK(pGrid->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 180, 400, 300), &host, IDC_MULTI_REALTIME));
    pMinute->SetStock(key, 0);
    pMinute->Reload();
    auto* pDetail = CreateItem<CDetailItem>(RUNTIME_CLASS(CDetailItem), &host, CRect(400, 0, 600, 600), 335);
    pDetail->SetStock(key, 0);
    pDetail->Reload();
    auto* pBars = CreateItem<CBarChartItem>(RUNTIME_CLASS(CBarChartItem), &host, CRect(0, 300, 400, 450), 347);
    pBars->SetStock(key, 0);
    auto* pStructure = CreateItem<CVolChartItem>(RUNTIME_CLASS(CVolChartItem), &host, CRect(0, 450, 400, 600), 348);
    pStructure->SetStock(key, 0);
    klinetest::KLineOwnerWnd kline;
    FUZZ_CHECK(kline.CreateTop(300, 200));
    kline.m_graph.SetStock(key);

    for (int nPackets = 0; input.remaining_bytes() > 0 && nPackets < 8; ++nPackets) {
        const int nTarget = input.ConsumeIntegralInRange(0, 6);
        quote_packet_t packet{};
        packet.m_nType = input.ConsumeBool() ? input.PickValueInArray(kKinds) : input.ConsumeIntegral<int>();
        packet.m_nCount = input.ConsumeBool() ? input.ConsumeIntegralInRange(-2, 64) : input.ConsumeIntegral<int>();
        std::vector<BYTE> records = input.ConsumeBytes<BYTE>(input.ConsumeIntegralInRange<std::size_t>(0, 4096));
        packet.m_pData = records.empty() && input.ConsumeBool() ? nullptr : records.data();
        packet.m_nDataLen = records.size();
        CWnd* const targets[] = {pMinute, pGrid, &kline, pDetail, pBars, pStructure, pDetail->m_pSLFairyDlg};
        const UINT messages[] = {WM_QUOTE_DATA, WM_QUOTE_DATA, WM_QUOTE_DATA, WM_QUOTE_DATA,
                                 WM_QUOTE_DATA, WM_VOLCHART_QUOTE_DATA, WM_ALERT_QUOTE_DATA};
        if (targets[nTarget])
            targets[nTarget]->SendMessage(messages[nTarget], 0, reinterpret_cast<LPARAM>(&packet));
        plat::RenderWindow(host.m_hWnd);
        kline.Invalidate(FALSE);
        kline.UpdateWindow();
    }
    kline.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
