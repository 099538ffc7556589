// Thread queues: posting, sending within and across threads, retrieving and dispatching.
//
// Retrieval order on a thread: sent messages first (each served as it is found), then posted
// messages in order, then mouse and key input, then WM_QUIT, then WM_PAINT for the first window
// in paint order that needs it, then due timers. So a message that a handler of a press posts is
// handled before the release that follows the press, as on Windows. Input is routed when it is
// taken (the window under the point is found then, the capture holder gets it): the retrieval
// that takes it delivers it and answers WM_NULL. A thread serves incoming sends whenever it
// waits: in GetMessage, in WaitMessage and inside its own cross-thread SendMessage, so two
// threads sending to each other never deadlock.
#include "platform/base/chinatime.h"
#include "platform/base/clock.h"
#include "platform/wnd/InputState.h"
#include "platform/wnd/Painting.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace plat::detail;

namespace {

using Lock = std::unique_lock<std::mutex>;

// A cross-thread send is a round trip of two wake-ups; waiting a few microseconds without
// sleeping first saves both when the other side answers quickly, as it usually does.
constexpr auto kSpin = std::chrono::microseconds(30);

template <class Ready>
void SpinBriefly(Lock& lk, Ready ready)
{
    lk.unlock();
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (unsigned i = 0; !ready(); ++i) {
        if ((i & 63) == 63 && std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::yield();
    }
    lk.lock();
}

void AddWorkLocked(ThreadQueue& q) { NotifyWorkLocked(q); }

// Serves every send waiting for this thread; answers whether any ran.
bool ServeIncomingLocked(Lock& lk, ThreadQueue& q)
{
    bool bAny = false;
    while (!q.incoming.empty()) {
        auto sent = q.incoming.front();
        q.incoming.pop_front();
        ++q.nInSend;
        lk.unlock();
        const LRESULT result = CallProc(sent->hWnd, sent->nMsg, sent->wParam, sent->lParam);
        lk.lock();
        --q.nInSend;
        ++q.nServed;
        sent->lResult = result;
        sent->bDone = true;
        if (sent->sender)
            AddWorkLocked(*sent->sender);
        bAny = true;
    }
    return bAny;
}

// Whether a retrieval with these filters takes input: input is for no window yet, so only an
// unfiltered retrieval or one whose range holds the key or mouse messages takes it.
bool TakesInput(HWND hFilter, UINT nMin, UINT nMax)
{
    if (hFilter)
        return false;
    if (nMin == 0 && nMax == 0)
        return true;
    return nMin <= WM_MOUSELAST && nMax >= WM_KEYFIRST;
}

// Takes the first input event and delivers it; the core lock is held on entry and on return.
void DeliverInputLocked(Lock& lk, ThreadQueue& q, MSG* pMsg)
{
    auto deliver = std::move(q.input.front());
    q.input.pop_front();
    lk.unlock();
    deliver();
    lk.lock();
    *pMsg = MSG{nullptr, WM_NULL, 0, 0, GetTickCount(), {0, 0}};
}

bool Retrieve(MSG* pMsg, HWND hFilter, UINT nMin, UINT nMax, bool bRemove, bool bWait)
{
    auto q = CurrentQueue();
    Core& core = GetCore();
    Lock lk(core.lock);
    for (;;) {
        ServeIncomingLocked(lk, *q);
        auto it = std::find_if(q->posted.begin(), q->posted.end(), [&](const MSG& m) {
            return PassesFilter(m.hwnd, m.message, hFilter, nMin, nMax);
        });
        if (it != q->posted.end()) {
            *pMsg = *it;
            if (bRemove)
                q->posted.erase(it);
            q->nMessageTime = pMsg->time;
            return true;
        }
        if (!q->input.empty() && TakesInput(hFilter, nMin, nMax)) {
            // Left waiting by a look that removes nothing, which still learns that input is there.
            if (bRemove)
                DeliverInputLocked(lk, *q, pMsg);
            else
                *pMsg = MSG{nullptr, WM_NULL, 0, 0, GetTickCount(), {0, 0}};
            return true;
        }
        if (q->bQuit && PassesFilter(nullptr, WM_QUIT, nullptr, nMin, nMax)) {
            *pMsg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->nQuitCode), 0, GetTickCount(), {0, 0}};
            if (bRemove)
                q->bQuit = false;
            return true;
        }
        if (HWND hPaint = FindWindowToPaintLocked(q->nThreadId);
            hPaint && PassesFilter(hPaint, WM_PAINT, hFilter, nMin, nMax)) {
            // Not removed: WM_PAINT stays until the window's update region is validated.
            *pMsg = MSG{hPaint, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
            return true;
        }
        if (TakeDueTimerLocked(*q, hFilter, nMin, nMax, bRemove, pMsg))
            return true;
        if (!bWait)
            return false;
        q->bWake = false;
        auto ready = [&] {
            return q->bWake || !q->incoming.empty() || !q->posted.empty() || !q->input.empty() || q->bQuit;
        };
        const std::uint64_t nWorkSeen = q->nWork;
        SpinBriefly(lk, [&] { return q->nWork.load() != nWorkSeen; });
        if (q->nWork != nWorkSeen)
            continue;
        const std::uint64_t nDue = NextTimerDueLocked(*q);
        if (nDue && plat::GetClockMode() != plat::ClockMode::Stepped) {
            const std::uint64_t nNow = plat::TickCount64();
            const auto wait = std::chrono::milliseconds(nDue > nNow ? nDue - nNow : 0);
            q->cv.wait_for(lk, wait, ready);
        } else {
            q->cv.wait(lk, ready);
        }
    }
}

// The character a key press types; 0 for keys that type none. Letters come out in capitals
// while either Shift or Caps Lock (not both) says so.
wchar_t CharOfKey(WPARAM vk)
{
    if (vk >= 'A' && vk <= 'Z') {
        const bool bUpper = (GetKeyState(VK_SHIFT) < 0) != ((GetKeyState(VK_CAPITAL) & 1) != 0);
        return static_cast<wchar_t>(bUpper ? vk : vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9')
        return static_cast<wchar_t>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<wchar_t>(vk - VK_NUMPAD0 + '0');
    switch (vk) {
    case VK_SPACE: return L' ';
    case VK_RETURN: return L'\r';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    case VK_TAB: return L'\t';
    case VK_DECIMAL:
    case VK_OEM_PERIOD: return L'.';
    case VK_SUBTRACT:
    case VK_OEM_MINUS: return L'-';
    case VK_ADD: return L'+';
    case VK_MULTIPLY: return L'*';
    case VK_DIVIDE: return L'/';
    default: return 0;
    }
}

} // namespace

namespace plat::detail {

bool PassesFilter(HWND hMsgWnd, UINT nMsg, HWND hFilter, UINT nMin, UINT nMax)
{
    if (hFilter == reinterpret_cast<HWND>(-1)) {
        if (hMsgWnd)
            return false;
    } else if (hFilter) {
        const WindowObject* w = FindLocked(hMsgWnd);
        while (w && w->hWnd != hFilter)
            w = FindLocked(w->hParent);
        if (!w)
            return false;
    }
    if (nMin == 0 && nMax == 0)
        return true;
    return nMsg >= nMin && nMsg <= nMax;
}

void QueueInput(std::function<void()> deliver)
{
    auto q = CurrentQueue();
    std::lock_guard guard(GetCore().lock);
    q->input.push_back(std::move(deliver));
    AddWorkLocked(*q);
}

bool RetrieveUpToInput(MSG* pMsg)
{
    auto q = CurrentQueue();
    Lock lk(GetCore().lock);
    ServeIncomingLocked(lk, *q);
    if (!q->posted.empty()) {
        *pMsg = q->posted.front();
        q->posted.pop_front();
        q->nMessageTime = pMsg->time;
        return true;
    }
    if (q->input.empty())
        return false;
    DeliverInputLocked(lk, *q, pMsg);
    return true;
}

} // namespace plat::detail

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ThreadQueue* pMe = CurrentQueueOfThread();
    Core& core = GetCore();
    Lock lk(core.lock);
    WindowObject* w = FindLocked(hWnd);
    if (!w)
        return 0;
    // A window of this thread: its procedure is called at once, found under this one lock.
    if (!w->queue || w->queue.get() == pMe)
        return CallProcLocked(lk, w, message, wParam, lParam);
    auto me = CurrentQueue();
    auto target = w->queue;
    if (!target->bAlive)
        return 0;
    auto sent = std::make_shared<SentMessage>();
    sent->hWnd = hWnd;
    sent->nMsg = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = me;
    target->incoming.push_back(sent);
    AddWorkLocked(*target);
    while (!sent->bDone) {
        if (ServeIncomingLocked(lk, *me))
            continue;
        const std::uint64_t nWorkSeen = me->nWork;
        SpinBriefly(lk, [&] { return sent->bDone.load() || me->nWork.load() != nWorkSeen; });
        if (sent->bDone || me->nWork != nWorkSeen)
            continue;
        me->cv.wait(lk);
    }
    return sent->lResult;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto me = CurrentQueue();
    Core& core = GetCore();
    std::lock_guard guard(core.lock);
    std::shared_ptr<ThreadQueue> target = me;
    if (hWnd) {
        WindowObject* w = FindLocked(hWnd);
        if (!w || !w->queue)
            return FALSE;
        target = w->queue;
    }
    if (!target->bAlive)
        return FALSE;
    target->posted.push_back(MSG{hWnd, message, wParam, lParam, GetTickCount(), {0, 0}});
    AddWorkLocked(*target);
    return TRUE;
}

BOOL PostThreadMessage(DWORD idThread, UINT message, WPARAM wParam, LPARAM lParam)
{
    Core& core = GetCore();
    std::lock_guard guard(core.lock);
    auto it = core.queues.find(idThread);
    auto target = it == core.queues.end() ? nullptr : it->second.lock();
    if (!target || !target->bAlive)
        return FALSE;
    target->posted.push_back(MSG{nullptr, message, wParam, lParam, GetTickCount(), {0, 0}});
    AddWorkLocked(*target);
    return TRUE;
}

BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg)
        return -1;
    Retrieve(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true, true);
    return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!lpMsg)
        return FALSE;
    return Retrieve(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

BOOL WaitMessage()
{
    MSG msg;
    Retrieve(&msg, nullptr, 0, 0, false, true);
    return TRUE;
}

BOOL TranslateMessage(const MSG* lpMsg)
{
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    if (InjectingKeys())
        return FALSE; // the injected key brings its character itself
    const wchar_t ch = CharOfKey(lpMsg->wParam);
    if (!ch)
        return FALSE;
    const UINT nChar = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    Core& core = GetCore();
    std::lock_guard guard(core.lock);
    const WindowObject* w = FindLocked(lpMsg->hwnd);
    auto target = w ? w->queue : nullptr;
    if (!target)
        return FALSE;
    // The character comes next, before anything posted after the key.
    target->posted.push_front(MSG{lpMsg->hwnd, nChar, static_cast<WPARAM>(ch), lpMsg->lParam, lpMsg->time, lpMsg->pt});
    AddWorkLocked(*target);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* lpMsg)
{
    if (!lpMsg)
        return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    if (!lpMsg->hwnd)
        return 0;
    if (lpMsg->message == WM_PAINT) {
        PaintWindow(lpMsg->hwnd);
        return 0;
    }
    return CallProc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

void PostQuitMessage(int nExitCode)
{
    auto q = CurrentQueue();
    std::lock_guard guard(GetCore().lock);
    q->bQuit = true;
    q->nQuitCode = nExitCode;
    AddWorkLocked(*q);
}

DWORD GetMessageTime()
{
    auto q = CurrentQueue();
    std::lock_guard guard(GetCore().lock);
    return q->nMessageTime;
}

BOOL InSendMessage()
{
    auto q = CurrentQueue();
    std::lock_guard guard(GetCore().lock);
    return q->nInSend > 0;
}
