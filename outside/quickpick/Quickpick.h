// The keyboard fairy: the history of the views shown, its keyboard hook switch and the current
// view it shows.
#pragma once

#include "outside/common/StockKeyRecord.h"

#include <cstddef>

#include <vector>

#pragma pack(push, 1)
// The fairy's current-view record: the view id and the stock of the last view recorded.
struct uistate_t {
    int m_nViewId;
    DWORD m_dwMarket; // read by the basic-information pages to choose "SH" or "SZ"
    char m_szCode[16];
};
#pragma pack(pop)
static_assert(sizeof(uistate_t) == 24 && offsetof(uistate_t, m_dwMarket) == 4);

// One entry of the history.
struct quickpick_history_t {
    int nViewId;
    stockkey_t key; // zero for views without a stock
};

// Records a shown view with its stock (NULL or a zero key for views without one) and makes it
// the current view.
void AddViewHistory(int nViewId, const stockkey_t* pKey);
// 0 switches the keyboard hook off, anything else on. The hook is on at start.
void EnableQuickpick(int nEnable);
// The current-view record; stays valid for the life of the process.
uistate_t* AfxGetUIState();

// For the host and tests: the history in the order recorded, the hook's state, and a reset to
// the state at start.
std::vector<quickpick_history_t> QuickpickGetHistory();
bool QuickpickIsEnabled();
void QuickpickReset();
