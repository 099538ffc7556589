// The web-browser control: a window of class WC_WEBBROWSER that shows a web page.
//
// Navigate fetches the page through the platform's HTTP client on a thread of its own and shows
// it when it arrives: the address on a bar at the top, then the title and the text of the page
// (HTML parsed by gumbo). It runs no script and loads no frames: what a page shows, and the
// window.external calls it declares, are its own. A page declares them in a small form of its
// own, on any element:
//     <a data-external="AddSelfSelectStk" data-args="'600000', 1">加入自选股</a>
// (quoted arguments are strings, others integers); CallExternal makes such a call as the page
// would, through the object the control's site offers as window.external.
//
// When the window is created it asks the installed control-containment manager for a site; the
// site's document-host handler decides the page's window.external and which keys the page gets.
#pragma once

#include "platform/base/com.h"
#include "platform/wnd/winuser.h"

#include <string>
#include <vector>

#define WC_WEBBROWSER L"Shell.Explorer.2"

namespace plat {

enum class BrowserState { Empty, Loading, Complete, Failed };

// One window.external call a page declares.
struct ExternalCall {
    std::wstring strName;
    std::vector<std::wstring> args; // as written, quotes included for strings
    std::wstring strLabel;          // the element's text
};

// Starts opening the page; an empty address, or a window that is no browser, does nothing
// (FALSE). A page still loading is abandoned, and its transfer cancelled; so is one under way
// when the window is destroyed, which does not wait for it.
BOOL BrowserNavigate(HWND hWnd, const std::wstring& url);
// The page's address: the one navigated to, and once the page has come, the address it came from
// after its redirects. The page's title and text (lines separated by "\n").
std::wstring BrowserLocation(HWND hWnd);
std::wstring BrowserTitle(HWND hWnd);
std::wstring BrowserText(HWND hWnd);
BrowserState BrowserGetState(HWND hWnd);
// Every address navigated to, oldest first.
std::vector<std::wstring> BrowserNavigations(HWND hWnd);
// The calls of window.external the shown page declares.
std::vector<ExternalCall> BrowserExternalCalls(HWND hWnd);
// Makes the page's declared call of that name, with args in place of the declared arguments
// when given (typed as declared). E_ACCESSDENIED when the page has no window.external object,
// DISP_E_UNKNOWNNAME when the page declares no such call; else the object's answer.
HRESULT BrowserCallExternal(HWND hWnd, const std::wstring& name, const std::vector<std::wstring>& args = {});
// Every browser window, in creation order.
std::vector<HWND> BrowserWindows();

} // namespace plat
