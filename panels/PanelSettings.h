// The pages' choices of what they show beside their chart: the fold state of a chart column or a
// bottom strip, kept per page in sections of TechIndexConfig.ini (the file of the user profile,
// in the host's folder) as "1" (shown) or "2" (hidden).
#pragma once

#include "platform/base/wintypes.h"

// Sections and keys of the page choices.
inline constexpr LPCWSTR PANEL_SECTION_STOCK_KLINE = L"IndividualSharePanel_klpt";
inline constexpr LPCWSTR PANEL_SECTION_STOCK_REALTIME = L"IndividualSharePanel_rpt";
inline constexpr LPCWSTR PANEL_SECTION_INDEX_REALTIME = L"MarketIndexPanel_rpt";
inline constexpr LPCWSTR PANEL_SECTION_PLATE_REALTIME = L"PlateMonitorPanel_rpt";
inline constexpr LPCWSTR PANEL_KEY_RIGHT = L"RWAY";
inline constexpr LPCWSTR PANEL_KEY_BOTTOM = L"BWAY";

// TRUE (shown) when the key holds 1 or less, and when the file, the section or the key is
// missing; FALSE for a value above 1.
BOOL ReadPanelShown(LPCWSTR szSection, LPCWSTR szKey);
// Writes "1" for shown, "2" for hidden. A failed write is not reported: the page keeps the state
// it shows.
void WritePanelShown(LPCWSTR szSection, LPCWSTR szKey, BOOL bShown);
