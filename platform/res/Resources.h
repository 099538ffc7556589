// The host's resources: dialog templates, menus and strings by id, read from XML files in the
// resource folder the host names.
//
// Files (UTF-8 XML), each optional; a missing or malformed file gives one diagnostic line when it
// is first needed, and every lookup in it fails:
//   dialogs.xml  <dialogs><dialog id= caption= width= height= [x= y=] style= [exstyle=]>
//                  <control class= id= text= x= y= width= height= style= [exstyle=]/>...
//                </dialog>...</dialogs>
//   menus.xml    <menus><menu id=><popup text=><item id= text= [checked="1"] [grayed="1"]/>
//                  <separator/><popup text=>...</popup></popup>...</menu>...</menus>
//   strings.xml  <strings><string id=>text</string>...</strings>
// Sizes are pixels; a dialog's width and height are its client area. Styles are names
// ("WS_CHILD | BS_PUSHBUTTON") or numbers (decimal or 0x...).
// FIXME: bitmaps, icons and cursors come with a later issue (bitmaps.xml and the files it names).
#pragma once

#include "platform/wnd/winuser.h"

#include <optional>
#include <string>
#include <vector>

namespace plat {

// Sets the folder (a UTF-8 path) and forgets everything read from the previous one.
void SetResourceFolder(const std::string& path);
std::string GetResourceFolder();

struct DialogControlTemplate {
    std::wstring strClass;
    UINT nId = 0;
    std::wstring strText;
    RECT rc{0, 0, 0, 0}; // client coordinates of the dialog
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
};

struct DialogTemplate {
    UINT nId = 0;
    std::wstring strCaption;
    POINT pt{0, 0};      // position relative to the owner's client area (or the parent's)
    SIZE sz{0, 0};       // client size
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    std::vector<DialogControlTemplate> controls;
};

// The template of that id; nullopt (with a diagnostic) when it is missing or malformed.
std::optional<DialogTemplate> LoadDialogTemplate(UINT nId);
// The string of that id; nullopt when there is none.
std::optional<std::wstring> LoadStringResource(UINT nId);
// A new menu (owned by the caller, DestroyMenu) built from the menu of that id; NULL when missing.
HMENU LoadMenuResource(UINT nId);

} // namespace plat

// Copies the string into the buffer (truncated, always terminated); answers its length, 0 when
// the string does not exist. A buffer size of 0 answers the length without copying.
int LoadString(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);
inline int LoadStringW(HINSTANCE h, UINT id, LPWSTR b, int n) { return LoadString(h, id, b, n); }
// Menus by id (MAKEINTRESOURCE); menus by name are not kept.
HMENU LoadMenu(HINSTANCE hInstance, LPCWSTR lpMenuName);
inline HMENU LoadMenuW(HINSTANCE h, LPCWSTR n) { return LoadMenu(h, n); }
