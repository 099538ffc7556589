// The class registry: window procedure and class style by name. Names compare without case, as
// on Windows. The standard control classes and the dialog class are always registered.
#include "platform/ctl/ControlClasses.h"
#include "platform/res/Resources.h"
#include "platform/wnd/MenuWindow.h"
#include "platform/wnd/SysColors.h"
#include "platform/wnd/WindowCore.h"

#include <algorithm>
#include <cwctype>

namespace plat::detail {
namespace {

// Both storing and looking up must go through this key: "Button" and "BUTTON" then meet at one
// entry. A null name is treated like an empty one.
std::wstring ClassKey(LPCWSTR name)
{
    std::wstring key = name ? name : L"";
    for (auto& ch : key)
        ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    return key;
}

void RegisterBuiltinsLocked(Core& core)
{
    // The system's own classes show the arrow unless they name another cursor.
    auto add = [&](LPCWSTR name, WNDPROC proc, UINT style, int nSysColor = -1, LPCWSTR cursor = IDC_ARROW) {
        WindowClass c;
        c.strName = name;
        c.pfnProc = proc;
        c.nStyle = style;
        c.hCursor = LoadCursor(nullptr, cursor);
        // A class brush of system colour n is written n + 1, as in class registrations.
        if (nSysColor >= 0)
            c.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(nSysColor + 1));
        // emplace leaves an existing entry alone, so if two built-in classes had the same key, the
        // first would stay.
        core.classes.emplace(ClassKey(name), std::move(c));
    };
    for (const auto& c : plat::ctl::BuiltinControlClasses())
        add(c.name, c.proc, c.style, c.nSysColor, c.cursor ? c.cursor : IDC_ARROW);
    add(L"#32770", DefDlgProc, CS_DBLCLKS | CS_SAVEBITS, COLOR_3DFACE);
    add(L"#32768", MenuClassProc, CS_DBLCLKS | CS_SAVEBITS);
}

} // namespace

const WindowClass* FindClassLocked(LPCWSTR name)
{
    Core& core = GetCore();
    // The built-in classes are registered by the first lookup, which needs the core lock for
    // writing to the table and not just for reading it.
    if (core.classes.empty())
        RegisterBuiltinsLocked(core);
    auto it = core.classes.find(ClassKey(name));
    return it == core.classes.end() ? nullptr : &it->second;
}

} // namespace plat::detail

using namespace plat::detail;

ATOM RegisterClass(const WNDCLASSW* pClass)
{
    if (!pClass || !pClass->lpszClassName || !*pClass->lpszClassName || IS_INTRESOURCE(pClass->lpszClassName))
        return 0;
    Core& core = GetCore();
    std::lock_guard guard(core.lock);
    // This lookup also brings in the built-in classes, so a program's class cannot take the name
    // of a standard control, even as the first one registered.
    if (FindClassLocked(pClass->lpszClassName))
        return 0; // already registered, as on Windows
    WindowClass c;
    c.strName = pClass->lpszClassName;
    c.nStyle = pClass->style;
    c.pfnProc = pClass->lpfnWndProc;
    c.hCursor = pClass->hCursor;
    c.hbrBackground = pClass->hbrBackground;
    c.hIcon = pClass->hIcon;
    core.classes.emplace(ClassKey(pClass->lpszClassName), std::move(c));
    return static_cast<ATOM>(0xC000 + (core.classes.size() & 0x3FFF));
}

BOOL UnregisterClass(LPCWSTR lpszClassName, HINSTANCE)
{
    if (!lpszClassName || IS_INTRESOURCE(lpszClassName))
        return FALSE;
    Core& core = GetCore();
    std::lock_guard guard(core.lock);
    // A window holds its class by name and not by pointer, so the live windows are searched for
    // one whose name gives the same key.
    for (const auto& [h, w] : core.live)
        if (ClassKey(w->strClass.c_str()) == ClassKey(lpszClassName))
            return FALSE; // windows of the class still exist
    return core.classes.erase(ClassKey(lpszClassName)) ? TRUE : FALSE;
}

// The instance is ignored: there is one registry for all modules. A null pClass only asks whether
// the class exists.
BOOL GetClassInfo(HINSTANCE, LPCWSTR lpszClassName, WNDCLASSW* pClass)
{
    if (!lpszClassName || IS_INTRESOURCE(lpszClassName))
        return FALSE;
    std::lock_guard guard(GetCore().lock);
    const WindowClass* c = FindClassLocked(lpszClassName);
    if (!c)
        return FALSE;
    if (pClass) {
        *pClass = WNDCLASSW{};
        pClass->style = c->nStyle;
        pClass->lpfnWndProc = c->pfnProc;
        pClass->hCursor = c->hCursor;
        pClass->hbrBackground = c->hbrBackground;
        pClass->hIcon = c->hIcon;
        // Points into the registry's own entry, with the name spelled as it was registered. The
        // pointer is good only until the class is unregistered.
        pClass->lpszClassName = c->strName.c_str();
    }
    return TRUE;
}

int GetClassName(HWND hWnd, LPWSTR lpClassName, int nMaxCount)
{
    if (!lpClassName || nMaxCount <= 0)
        return 0;
    std::lock_guard guard(GetCore().lock);
    const WindowObject* w = FindLocked(hWnd);
    if (!w)
        return 0;
    // nMaxCount includes the terminator: with room for 4, "Button" is cut to "But" and 3 is
    // returned. The copy writes no terminator, so it is added after it.
    const int n = std::min<int>(nMaxCount - 1, static_cast<int>(w->strClass.size()));
    w->strClass.copy(lpClassName, static_cast<std::size_t>(n));
    lpClassName[n] = 0;
    return n;
}
