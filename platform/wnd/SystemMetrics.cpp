// A fixed table of system metrics: one 1920 x 1080 screen with the usual desktop sizes.
#include "platform/wnd/winuser.h"

#include <mutex>
#include <utility>

namespace {

// Entries depend on each other and must be changed together: SM_CXMAXIMIZED is the screen width
// plus a frame on both sides, 1920 + 2 * 4 = 1928, and the height likewise 1080 + 8 = 1088. The
// table is constant, so setting another work area does not alter it.
constexpr std::pair<int, int> kMetrics[] = {
    {SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080}, {SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17},
    {SM_CYCAPTION, 23}, {SM_CXBORDER, 1}, {SM_CYBORDER, 1}, {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3}, {SM_CYVTHUMB, 17}, {SM_CXHTHUMB, 17}, {SM_CXICON, 32},
    {SM_CYICON, 32}, {SM_CXCURSOR, 32}, {SM_CYCURSOR, 32}, {SM_CYMENU, 20},
    {SM_CXFULLSCREEN, 1920}, {SM_CYFULLSCREEN, 1017}, {SM_CYVSCROLL, 17}, {SM_CXHSCROLL, 17},
    {SM_SWAPBUTTON, 0}, {SM_CXMIN, 136}, {SM_CYMIN, 39}, {SM_CXSIZE, 36},
    {SM_CYSIZE, 22}, {SM_CXFRAME, 4}, {SM_CYFRAME, 4}, {SM_CXMINTRACK, 136},
    {SM_CYMINTRACK, 39}, {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4}, {SM_CXEDGE, 2},
    {SM_CYEDGE, 2}, {SM_CXSMICON, 16}, {SM_CYSMICON, 16}, {SM_CXMINIMIZED, 160},
    {SM_CYMINIMIZED, 28}, {SM_CXMAXIMIZED, 1928}, {SM_CYMAXIMIZED, 1088}, {SM_MOUSEWHEELPRESENT, 1},
    {SM_CXVIRTUALSCREEN, 1920}, {SM_CYVIRTUALSCREEN, 1080}, {SM_CMONITORS, 1},
};

} // namespace

// An index missing from the table gives 0, which a caller cannot tell from a metric that is 0,
// such as SM_SWAPBUTTON.
int GetSystemMetrics(int nIndex)
{
    for (const auto& [index, value] : kMetrics)
        if (index == nIndex)
            return value;
    return 0;
}

// Only checks the structure's size; no class is registered here.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* pInit)
{
    return pInit && pInit->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

void InitCommonControls() {}

namespace {

// Starts as the whole screen, until SPI_SETWORKAREA replaces it.
struct WorkArea {
    std::mutex lock;
    RECT rc{0, 0, 1920, 1080};
};

WorkArea& TheWorkArea()
{
    static WorkArea* area = new WorkArea; // read by windows that may go after static destruction began
    return *area;
}

} // namespace

namespace plat::detail {

RECT WorkAreaRect()
{
    WorkArea& a = TheWorkArea();
    std::lock_guard guard(a.lock);
    return a.rc;
}

BOOL WorkAreaParameter(UINT uiAction, LPVOID pvParam)
{
    // The action is checked here too, so below this line anything but a get is a set.
    if (!pvParam || (uiAction != SPI_GETWORKAREA && uiAction != SPI_SETWORKAREA))
        return FALSE;
    WorkArea& a = TheWorkArea();
    std::lock_guard guard(a.lock);
    if (uiAction == SPI_GETWORKAREA) {
        *static_cast<RECT*>(pvParam) = a.rc;
        return TRUE;
    }
    const RECT rc = *static_cast<const RECT*>(pvParam);
    // An empty or inverted rectangle, such as {0, 0, 1920, 0}, is refused and the old area stays.
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return FALSE;
    a.rc = rc;
    return TRUE;
}

} // namespace plat::detail
