// View ids the host and the views ask for.
#pragma once

constexpr int VIEW_INDEX = 3010;
constexpr int VIEW_INDEX_REALTIME = 3011;
constexpr int VIEW_INDEX_KLINE = 3012;
constexpr int VIEW_INDEX_DEALS = 3013;
constexpr int VIEW_PLATE_MONITOR = 3021;
constexpr int VIEW_PLATE_REALTIME = 3023;
constexpr int VIEW_PLATE_DEALS = 3025;
constexpr int VIEW_PLATE_HOT = 3028;
constexpr int VIEW_STOCK = 3030;
constexpr int VIEW_STOCK_REALTIME = 3031;
constexpr int VIEW_STOCK_KLINE = 3032;
constexpr int VIEW_STOCK_DEALS = 3033;
constexpr int VIEW_PANORAMA = 3040;
constexpr int VIEW_MULTISTOCK = 3050;
constexpr int VIEW_PERIOD_KLINE = 3060;
constexpr int VIEW_RANKLIST = 3070;
constexpr int VIEW_SYNTH_SORT = 3100;   // the synthesis-sort (rankings) dialog
constexpr int VIEW_WEB = 3110;
constexpr int VIEW_BASEINFO = 3120;
constexpr int VIEW_NEWS_STATION = 3130; // the news-station window
constexpr int VIEW_TOGGLE_LIST = 3140;  // toggles the list mode
constexpr int VIEW_WEB_FIRST = 21761;
constexpr int VIEW_WEB_LAST = 21778;
