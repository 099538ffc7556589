// Control ids of the views inside the pages, and the page timers.
#pragma once

#include "platform/base/wintypes.h"

constexpr UINT IDC_PAGE_LIST = 330;       // the stock list of a minute-chart page
constexpr UINT IDC_PAGE_MINUTE = 331;     // the minute chart
constexpr UINT IDC_PAGE_KLINE = 332;      // the K-line chart
constexpr UINT IDC_PAGE_FULL_DETAIL = 334; // the quote detail of the tick and price-table pages
constexpr UINT IDC_PAGE_DETAIL = 335;     // the quote-detail column
constexpr UINT IDC_PAGE_WEB = 339;        // the web pages and the browser dialog of a page
constexpr UINT IDC_PAGE_BAR_CHART = 347;  // the fund-flow bars
constexpr UINT IDC_PAGE_VOL_CHART = 348;  // the buy and sell structure
constexpr UINT IDC_PAGE_PERIOD_KLINE = 100; // the nine-period K-line view

// The first page of a tab panel has control id 100, the next ones 101, 102, ...
constexpr UINT IDC_FIRST_PAGE = 100;

// Timers of the tab panels: one stock back or forward, 100 ms after the last PageUp or PageDown.
constexpr UINT_PTR IDT_PAGE_PREV = 11;
constexpr UINT_PTR IDT_PAGE_NEXT = 12;
constexpr UINT PAGE_STEP_DELAY_MS = 100;

// The timer of a stock list that refreshes its rows while its page is shown.
constexpr UINT_PTR IDT_LIST_REFRESH = 1;
constexpr UINT LIST_REFRESH_MS = 5000;

// Kinds of tab panel that made a page (m_nPageKind).
constexpr int PAGE_KIND_STOCK = 1;
constexpr int PAGE_KIND_INDEX = 2; // the K-line page of the index panel
constexpr int PAGE_KIND_PLATE = 3; // the K-line page of the plate monitor
constexpr int RT_PAGE_KIND_PLATE = 2; // the minute-chart page of the plate monitor
