// Ids of the minute charts: sub-chart modes, context-menu commands, timers, controls and the
// history dialog's template.
#pragma once

#include "platform/base/wintypes.h"

// Sub-chart modes of CRealTime::m_nSubMode.
enum : int {
    RT_SUB_NONE = 0,
    RT_SUB_FUND_LINE = 1,       // 资金线
    RT_SUB_FUND_CHANGE = 2,     // 资金异动
    RT_SUB_TRADE_DIFF = 3,      // 交易差
    RT_SUB_ADVANCE_DECLINE = 4, // 涨跌率 (indices)
    RT_SUB_VOLUME_RATIO = 5,    // 量比
    RT_SUB_BUY_SELL = 6,        // 买卖总量
};

// Commands of the chart's context menu, handled by the owner view.
constexpr UINT ID_OVERLAY_ADD = 43004;
constexpr UINT ID_OVERLAY_REMOVE = 43005;
constexpr UINT ID_STOCK_BLOCKS = 43006;
constexpr UINT ID_SWITCH_TO_KLINE = 65031;
constexpr UINT ID_RT_SELECT_INDEX_FIRST = 65100; // + i: the index of m_indexKeys[i]
constexpr UINT ID_RT_SELECT_INDEX_LAST = 65149;  // at most 50 index entries
constexpr UINT ID_RT_ADD_SELFSELECT = 65202;
constexpr UINT ID_CHART_BASEINFO = 65204;
constexpr UINT ID_RT_RANKLIST = 65205;

// The index choices of the panorama's menu.
constexpr int CATEGORY_INDEX_CHOICES = 990001;

// Timers.
constexpr UINT_PTR IDT_REALTIME_REFRESH = 1; // 15 s after a request: ask again when nothing came
constexpr UINT REALTIME_REFRESH_MS = 15000;
constexpr UINT_PTR IDT_PAGE_PREV = 11; // Page Up, one step per pause of 100 ms
constexpr UINT_PTR IDT_PAGE_NEXT = 12; // Page Down
constexpr UINT PAGE_STEP_DELAY_MS = 100;

// Control ids.
constexpr UINT IDC_REALTIME_CHART = 331;
constexpr UINT IDC_MULTI_REALTIME = 337;
constexpr UINT IDC_HISMIN_CHART = 345;

// The history-minute dialog's template.
constexpr UINT IDD_HISMIN = 343;
