// What the quote-detail view shows: its display mode and, in the column mode, its page.
#pragma once

// Display modes of the quote detail (CDetailPainter::m_nDisplayMode).
enum : int {
    DETAIL_MODE_PAGES = 1,  // the column with the tab strip; the page decides the content
    DETAIL_MODE_TICKS = 2,  // the whole view is a paged tick list
    DETAIL_MODE_PRICES = 3, // the whole view is a paged price table
};

// Pages of the column mode (CDetailPainter::m_nPage); 0 in the full-page modes.
enum : int {
    DETAIL_PAGE_NONE = 0,
    DETAIL_PAGE_TICKS = 1,  // "笔": quote block and the newest ticks
    DETAIL_PAGE_PRICES = 2, // "价": quote block and the price table
    DETAIL_PAGE_INDEX = 3,  // "指": quote block; the index minute chart stands below it
    DETAIL_PAGE_VALUES = 4, // "值": limit prices, industry and pivot points, or market statistics
    DETAIL_PAGE_RATING = 5, // "评": quote block and the rating lines
    DETAIL_PAGE_ALERTS = 6, // "短": the short-term alert window covers the page
    DETAIL_PAGE_CHIPS = 7,  // "筹": the chip distribution of the K-line chart's cursor bar
};
