// What the minute views read of the user profile: the paging flag of their requests, the view
// the user is on, and the browse list that the nine-stock grid pages through.
//
// FIXME: the user profile (GetStockProfile) comes with the core issue. Until it has landed these
// answer its defaults: paging 0, the current view id that NotifyViewChanged stored, and a browse
// list of the user's own stocks (host category 999999), else all A shares; then they forward to
// the profile.
#pragma once

#include "core/StockKey.h"

// The m_bPaging argument of the data requests: 1 while a panel steps through stocks.
int GetProfilePaging();
// The view id the user is on (VIEW_*; 0 before the first view).
int GetProfileViewId();
// The stock after (before) key in the browse list, wrapping at the ends; FALSE, *pOut
// untouched, when no source of the list holds key.
BOOL GetProfileNextStock(stockkey_t key, stockkey_t* pOut);
BOOL GetProfilePrevStock(stockkey_t key, stockkey_t* pOut);
