// The host's resources: dialog templates, menus, strings, bitmaps, icons and cursors by id, read
// from XML files (and the picture files they name) in the resource folder the host names.
//
// Files (UTF-8 XML), each optional; a missing or malformed file gives one diagnostic line when it
// is first needed, and every lookup in it fails:
//   dialogs.xml  <dialogs><dialog id= caption= width= height= [x= y=] style= [exstyle=]>
//                  <control class= id= text= x= y= width= height= style= [exstyle=]/>...
//                </dialog>...</dialogs>
//   menus.xml    <menus><menu id=><popup text=><item id= text= [checked="1"] [grayed="1"]/>
//                  <separator/><popup text=>...</popup></popup>...</menu>...</menus>
//   strings.xml  <strings><string id=>text</string>...</strings>
//   bitmaps.xml  <bitmaps><bitmap id= file=/>...</bitmaps>           (or name= in place of id=)
//   icons.xml    <icons><icon id= file=/>...</icons>
//   cursors.xml  <cursors><cursor id= file= [hotx= hoty=]/>...</cursors>
// Each kind may also have files <kind>-<area>.xml (dialogs-kline.xml, bitmaps-grid.xml, ...),
// searched after <kind>.xml in name order. A menu item or popup may start a new column with
// break="column" (MF_MENUBREAK) or break="bar" (MF_MENUBARBREAK, with a dividing line).
// Sizes are pixels; a dialog's width and height are its client area. Styles are names
// ("WS_CHILD | BS_PUSHBUTTON") or numbers (decimal or 0x...).
//
// Pictures: the file of a bitmap, icon or cursor is a path relative to the resource folder (by
// habit images/<area>/<name>.png), never absolute and never climbing out with "..". It is a PNG
// (any colour type; its alpha channel is an icon's or cursor's transparency) or an uncompressed
// BMP of 1, 4, 8, 24 or 32 bits per pixel (opaque). A cursor's hot spot is the pixel (hotx, hoty),
// by default the picture's centre. Example:
//   <cursors>
//     <cursor id="30980" file="images/panels/split-we.png" hotx="15" hoty="15"/>
//   </cursors>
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

// Picture resources. Ids are MAKEINTRESOURCE values; a text names a bitmap by its name attribute.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
// The system's icons, drawn by the platform: LoadIcon(NULL, IDI_...).
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADFROMFILE 0x0010
#define LR_DEFAULTSIZE 0x0040
#define LR_CREATEDIBSECTION 0x2000
#define LR_SHARED 0x8000

// The icon of that id, shared: the same handle every time, never to be destroyed. NULL (with a
// diagnostic) when it is missing or its file cannot be read. With hInstance NULL an IDI_* id gives
// the system's icon of that id.
HICON LoadIcon(HINSTANCE hInstance, LPCWSTR lpIconName);
// A system cursor (IDC_*) with hInstance NULL, or when the host has no cursor of that id;
// otherwise the host's cursor of that id. Shared like icons.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCWSTR lpCursorName);
// A new bitmap (the caller deletes it) of the bitmap resource of that id or name.
HBITMAP LoadBitmap(HINSTANCE hInstance, LPCWSTR lpBitmapName);
// A bitmap, icon or cursor by id, or from a file with LR_LOADFROMFILE (a Windows-style path); at
// cx x cy when they are not 0 (LR_DEFAULTSIZE: the system size of icons and cursors). Each call
// makes a new one for the caller to free, except icons and cursors by id with LR_SHARED at their
// own size. NULL, with a diagnostic, for a missing or unreadable picture.
HANDLE LoadImage(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad);
inline HICON LoadIconW(HINSTANCE h, LPCWSTR n) { return LoadIcon(h, n); }
inline HCURSOR LoadCursorW(HINSTANCE h, LPCWSTR n) { return LoadCursor(h, n); }
inline HANDLE LoadImageW(HINSTANCE h, LPCWSTR n, UINT t, int cx, int cy, UINT f) { return LoadImage(h, n, t, cx, cy, f); }
