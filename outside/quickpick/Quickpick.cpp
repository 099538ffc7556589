/*
 * Keeps one process-wide record of the views shown, the hook switch and the current view.
 * AddViewHistory() updates the history and the current view under one lock, so the two agree when
 * it returns.
 */
#include "outside/quickpick/Quickpick.h"

#include <cstring>
#include <mutex>

namespace {

// The history keeps the most recent views only.
constexpr std::size_t kMaxHistory = 256;

struct State {
    std::mutex mutex;
    std::vector<quickpick_history_t> history;
    bool bEnabled = true;
    uistate_t ui{};
};

State& GetState()
{
    static State s_state;
    return s_state;
}

} // namespace

void AddViewHistory(int nViewId, const stockkey_t* pKey)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    quickpick_history_t entry{nViewId, pKey ? *pKey : stockkey_t{}};
    // The caller's code may fill all 16 characters; the forced NUL keeps both copies terminated.
    entry.key.m_szCode[sizeof(entry.key.m_szCode) - 1] = '\0';
    // At 256 entries the oldest goes first, so the size stays at 256.
    if (s.history.size() >= kMaxHistory)
        s.history.erase(s.history.begin());
    s.history.push_back(entry);
    s.ui.m_nViewId = nViewId;
    s.ui.m_dwMarket = entry.key.m_dwMarket;
    std::memcpy(s.ui.m_szCode, entry.key.m_szCode, sizeof(s.ui.m_szCode));
}

void EnableQuickpick(int nEnable)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.bEnabled = nEnable != 0;
}

uistate_t* AfxGetUIState() { return &GetState().ui; }

// Returns a copy, which the caller can read after the lock is released.
std::vector<quickpick_history_t> QuickpickGetHistory()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.history;
}

bool QuickpickIsEnabled()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.bEnabled;
}

void QuickpickReset()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.history.clear();
    s.bEnabled = true;
    // Assigned in place, so pointers handed out by AfxGetUIState() stay valid.
    s.ui = uistate_t{};
}
