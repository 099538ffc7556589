// What the K-line tests share: bars and packets of a stock, a small owner window that gives the
// chart engine its window as a view would (it paints the engine through a memory DC, forwards
// packets and records the engine's notifications and menu commands), and a fixture with a known
// colour table, a stepped China clock and a temporary host folder for TechIndexConfig.ini.
#pragma once

#include "core/ColorFont.h"
#include "core/QuoteMarshal.h"
#include "core/QuoteRecords.h"
#include "core/StockKey.h"
#include "core/ViewMessages.h"
#include "indicators/TechniqueSet.h"
#include "kline/KLineCursor.h"
#include "kline/KLineProfile.h"
#include "kline/StockGraph.h"
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/mfc.h"
#include "tests/support/ColorFontFile.h"
#include "tests/support/TechStockData.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace klinetest {

// The colours of the test scheme: every role a colour of its own.
constexpr COLORREF kBk = RGB(0, 0, 0);
constexpr COLORREF kYang = RGB(255, 0, 0);
constexpr COLORREF kYin = RGB(0, 255, 0);
constexpr COLORREF kRise = RGB(250, 10, 10);
constexpr COLORREF kFall = RGB(10, 250, 10);
constexpr COLORREF kPlane = RGB(200, 200, 200);
constexpr COLORREF kCoords = RGB(200, 100, 0);
constexpr COLORREF kTechTitle = RGB(180, 180, 255);
constexpr COLORREF kText = RGB(255, 255, 255);
constexpr COLORREF kIndex[6] = {RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255),
                                RGB(0, 128, 255), RGB(255, 128, 0), RGB(128, 255, 128)};
constexpr COLORREF kBorder = RGB(0, 0, 160);

inline std::wstring ColorIni(COLORREF clrYang = kYang, COLORREF clrIndex1 = kIndex[0])
{
    using testsupport::ColorSection;
    using testsupport::FontSection;
    const auto C = [](const wchar_t* name, COLORREF c) {
        return ColorSection(name, GetRValue(c), GetGValue(c), GetBValue(c));
    };
    std::wstring s = C(L"clrBaseBK", kBk) + C(L"clrYang", clrYang) + C(L"clrYin", kYin) + C(L"clrRise", kRise) +
                     C(L"clrFall", kFall) + C(L"clrPlane", kPlane) + C(L"clrCoordsDJ", kCoords) +
                     C(L"clrTechTitle", kTechTitle) + C(L"clrText", kText) + C(L"clrBorder", kBorder) +
                     C(L"clrIndex1", clrIndex1);
    const wchar_t* names[] = {L"clrIndex2", L"clrIndex3", L"clrIndex4", L"clrIndex5", L"clrIndex6"};
    for (int k = 0; k < 5; ++k)
        s += C(names[k], kIndex[k + 1]);
    for (const wchar_t* font : {L"lfGraphSmall", L"lfTechTitle", L"lfSystem"})
        s += FontSection(font, -12, 400, L"宋体", -14, 400, L"宋体");
    return s;
}

// The indicator windows of the user profile, in window order.
inline std::vector<DWORD> ProfileWindows()
{
    std::vector<DWORD> out;
    const CSPDWordArray& a = ProfileTechs();
    for (int i = 0; i < a.GetSize(); ++i)
        out.push_back(a[i]);
    return out;
}

inline stockkey_t Key(DWORD dwMarket, const char* szCode) { return MakeStockKey(dwMarket, szCode); }
inline stockkey_t Sh600000() { return Key(MARKET_SHSE, "600000"); }

inline kdata_t Bar(const stockkey_t& key, DWORD dwDate, double o, double h, double l, double c, double v = 100000)
{
    kdata_t bar{};
    bar.m_dwMarket = key.m_dwMarket;
    std::memcpy(bar.m_szCode, key.m_szCode, std::min(std::strlen(key.m_szCode), sizeof bar.m_szCode));
    bar.m_date = dwDate;
    bar.m_fOpen = static_cast<float>(o);
    bar.m_fHigh = static_cast<float>(h);
    bar.m_fLow = static_cast<float>(l);
    bar.m_fClose = static_cast<float>(c);
    bar.m_fVolume = static_cast<float>(v);
    bar.m_fAmount = static_cast<float>(v * c);
    return bar;
}

// n weekdays from a day code on (the day itself when it is one).
inline std::vector<DWORD> TradingDays(DWORD dwFrom, int n)
{
    std::vector<DWORD> days;
    std::int64_t t = *plat::MakeLocalTimeStrict(static_cast<int>(dwFrom / 10000), static_cast<int>(dwFrom / 100 % 100),
                                                static_cast<int>(dwFrom % 100));
    while (static_cast<int>(days.size()) < n) {
        const std::tm tm = plat::LocalTime(t);
        if (tm.tm_wday != 0 && tm.tm_wday != 6)
            days.push_back(static_cast<DWORD>((tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday));
        t += 86400;
    }
    return days;
}

// n day bars of a random walk around 10 on the trading days from dwFrom, the same for a seed.
inline std::vector<kdata_t> WalkBars(const stockkey_t& key, DWORD dwFrom, int n, std::uint32_t seed = 7)
{
    std::uint32_t state = seed * 2654435761u + 1u;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / double(0x1000000);
    };
    std::vector<kdata_t> bars;
    double c = 10.0;
    for (DWORD d : TradingDays(dwFrom, n)) {
        const double o = c * (1 + (next() - 0.5) * 0.02);
        c = std::max(1.0, c * (1 + (next() - 0.5) * 0.05));
        bars.push_back(Bar(key, d, o, std::max(o, c) * (1 + next() * 0.02), std::min(o, c) * (1 - next() * 0.02), c,
                           50000 + next() * 100000));
    }
    return bars;
}

// The bars with their prices times f (an overlay stock at another price level).
inline std::vector<kdata_t> PricesTimes(std::vector<kdata_t> bars, double f)
{
    for (kdata_t& bar : bars) {
        bar.m_fOpen = static_cast<float>(bar.m_fOpen * f);
        bar.m_fHigh = static_cast<float>(bar.m_fHigh * f);
        bar.m_fLow = static_cast<float>(bar.m_fLow * f);
        bar.m_fClose = static_cast<float>(bar.m_fClose * f);
    }
    return bars;
}

// Day fund-flow records of SH600000 for every bar, as a packet brings them.
inline std::vector<amount_day_data_t> Sh600000FundFlow(const CKData& bars)
{
    std::vector<amount_day_data_t> flows;
    const CFundFlowData records = techtest::FundFlowFor(bars, 0);
    for (int i = 0; i < records.GetSize(); ++i) {
        amount_day_data_t r = records[i];
        r.m_dwMarket = MARKET_SHSE;
        std::memcpy(r.m_szCode, "600000", 6);
        flows.push_back(r);
    }
    return flows;
}

// A packet that owns its records.
struct packet_t {
    quote_packet_t packet{};
    std::vector<BYTE> bytes;
    quote_packet_t* operator&() { return &packet; }
};
template <typename T>
packet_t Packet(int nType, const std::vector<T>& records)
{
    packet_t p;
    p.bytes.resize(records.size() * sizeof(T));
    if (!records.empty())
        std::memcpy(p.bytes.data(), records.data(), p.bytes.size());
    p.packet.m_nType = nType;
    p.packet.m_nCount = static_cast<int>(records.size());
    p.packet.m_pData = p.bytes.data();
    p.packet.m_nDataLen = p.bytes.size();
    return p;
}

// The engine's owner: paints it through a memory DC and records what it is told.
class KLineOwnerWnd : public CWnd {
public:
    BOOL CreateTop(int nWidth, int nHeight)
    {
        if (!CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, nWidth, nHeight, nullptr, nullptr))
            return FALSE;
        m_graph.m_pOwner = this;
        return TRUE;
    }

    CStockGraph m_graph;
    BOOL m_bCompact = FALSE;
    int m_nPaints = 0;
    std::vector<kline_cursor_t> m_cursorBars; // WM_KLINE_CURSOR_BAR, copied
    std::vector<UINT> m_commands;              // WM_COMMAND ids
    std::vector<WPARAM> m_toggles;             // WM_KLINE_TOGGLE_PANE received as parent

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_PAINT: {
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            {
                CMemDC mem(&dc, &rc);
                m_graph.Draw(&mem, m_bCompact, rc);
            }
            m_graph.RedrawCursor();
            ++m_nPaints;
            return 0;
        }
        case WM_ERASEBKGND: return TRUE;
        case WM_KLINE_CURSOR_BAR: m_cursorBars.push_back(*reinterpret_cast<kline_cursor_t*>(lParam)); return 0;
        case WM_KLINE_TOGGLE_PANE: m_toggles.push_back(wParam); return 0;
        case WM_COMMAND: m_commands.push_back(LOWORD(wParam)); return 0;
        case WM_QUOTE_DATA: m_graph.OnReceiveData(reinterpret_cast<quote_packet_t*>(lParam)); return 0;
        default: return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

// Stepped clock on 2024-03-15 10:30 China time, the test colour table, a temporary host folder,
// the profile's lists reset, and an owner window of a given size.
class KLineTest : public ::testing::Test {
protected:
    explicit KLineTest(int nWidth = 600, int nHeight = 400) : m_nWidth(nWidth), m_nHeight(nHeight) {}

    void SetUp() override
    {
        plat::SetClock(plat::ClockMode::Stepped, *plat::MakeLocalTimeStrict(2024, 3, 15, 10, 30) * 1000);
        m_colors = std::make_unique<testsupport::ScopedColorTable>(ColorIni());
        plat::SetHostExePath(m_dir.File("trellis-host"));
        ResetProfile({}, {7});
        m_owner = std::make_unique<KLineOwnerWnd>();
        ASSERT_TRUE(m_owner->CreateTop(m_nWidth, m_nHeight));
        G().SetStock(Sh600000());
    }
    void TearDown() override
    {
        if (m_owner && m_owner->GetSafeHwnd())
            m_owner->DestroyWindow();
        m_owner.reset();
        m_colors.reset();
        plat::SetHostExePath("");
        plat::SetClock(plat::ClockMode::Real);
    }

    // Windows below the main chart and the main chart's indicators (7 draws nothing).
    static void ResetProfile(std::initializer_list<DWORD> windows, std::initializer_list<DWORD> main)
    {
        CSPDWordArray& techs = ProfileTechs();
        techs.RemoveAll();
        for (DWORD id : windows)
            techs.Add(id);
        CSPDWordArray& klines = ProfileKLineTechs();
        klines.RemoveAll();
        for (DWORD id : main)
            klines.Add(id);
        ProfileCompactTechs().RemoveAll();
        ProfileTechSet().LoadAllDefaults();
        SetProfileRightsMode(RIGHTS_NONE);
    }

    CStockGraph& G() { return m_owner->m_graph; }
    template <typename T>
    void Feed(int nType, const std::vector<T>& records)
    {
        packet_t p = Packet(nType, records);
        G().OnReceiveData(&p);
    }
    // A full paint of the owner window, as the window layer runs it.
    void Paint()
    {
        m_owner->Invalidate(FALSE);
        m_owner->UpdateWindow();
    }
    const plat::Surface& Pixels() { return *plat::GetWindowSurface(m_owner->GetSafeHwnd()); }
    // The row of a price in the bars area of the last draw.
    int PriceY(double dPrice)
    {
        const RECT& rc = G().m_rcBars;
        return value_scale_t{G().m_dMin, G().m_dMax, rc.bottom, rc.bottom - rc.top}.Y(dPrice);
    }
    COLORREF PixelAt(int x, int y) { return plat::ToColorRef(Pixels().At(x, y)); }

    testsupport::TempDir m_dir;
    int m_nWidth, m_nHeight;
    std::unique_ptr<testsupport::ScopedColorTable> m_colors;
    std::unique_ptr<KLineOwnerWnd> m_owner;
};

} // namespace klinetest
