/*
 * Answers the uxtheme functions from style files. ReadStyle turns a file into a Style that is not
 * changed afterwards and is shared by pointer between the active style, the open theme handles and
 * the data modules. Handles are plain numbers looked up in the maps of one ThemeState under its
 * lock, so an unknown or closed one is simply not found. OpenThemeData needs an active style from
 * SetVisualStyle, whereas data modules loaded with LoadLibraryExW work without one.
 */
#include "platform/theme/UxTheme.h"

#include "platform/base/cstring.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"
#include "platform/gdi/GdiApi.h"
#include "platform/res/XmlText.h"
#include "platform/theme/ThemeModule.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <tuple>
#include <vector>

namespace plat {
namespace {

// A style file read: properties by (class, part, state, id), pictures by name.
struct Style {
    std::filesystem::path file;
    std::map<std::tuple<std::wstring, int, int, int>, std::string> props;
    std::map<std::wstring, std::filesystem::path> bitmaps;
};

// The lock guards every other member. A Style itself is const once it is in here, so a caller that
// has copied its pointer may read it after letting the lock go.
struct ThemeState {
    std::mutex lock;
    std::shared_ptr<const Style> active;
    // Open theme handles and data modules: handle value -> the style they stand for.
    std::map<std::uintptr_t, std::pair<std::shared_ptr<const Style>, std::wstring>> themes;
    std::map<std::uintptr_t, std::shared_ptr<const Style>> modules;
    // Themes and modules draw from this one counter, so a value never stands for both. It starts
    // above zero, which keeps the first handles apart from NULL.
    std::uintptr_t nNext = 0x20000;
};

// The state is never deleted, so it can still be used while static objects are destroyed at exit.
ThemeState& State()
{
    static auto* state = new ThemeState;
    return *state;
}

// Class and bitmap names are stored and looked up through this, which makes both independent of
// letter case.
std::wstring Upper(std::wstring s)
{
    for (auto& ch : s)
        ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    return s;
}

std::wstring Wide(const char* utf8) { return utf8 ? Utf8ToWide(utf8) : std::wstring(); }

// Builds a Style from the XML without touching the shared state, so callers run it before they
// take the lock. NULL means an unreadable file or a root element other than "visualstyle".
std::shared_ptr<const Style> ReadStyle(const std::filesystem::path& file)
{
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, file.string())) {
        TRACE(L"visual style %s cannot be read\n", Utf8ToWide(file.string()).c_str());
        return nullptr;
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Value(), "visualstyle") != 0) {
        TRACE(L"visual style %s is no style description\n", Utf8ToWide(file.string()).c_str());
        return nullptr;
    }
    auto style = std::make_shared<Style>();
    style->file = file;
    for (const TiXmlElement* c = root->FirstChildElement("class"); c; c = c->NextSiblingElement("class")) {
        const std::wstring name = Upper(Wide(c->Attribute("name")));
        for (const TiXmlElement* p = c->FirstChildElement("prop"); p; p = p->NextSiblingElement("prop")) {
            // A missing part or state counts as 0, the values Property falls back to for the
            // state; a property without a numeric id or without a value is left out.
            int part = 0, state = 0, id = 0;
            p->QueryIntAttribute("part", &part);
            p->QueryIntAttribute("state", &state);
            if (p->QueryIntAttribute("id", &id) != TIXML_SUCCESS || !p->Attribute("value"))
                continue;
            // The text is copied, as the document goes away on return. Of two properties with the
            // same key the later one wins.
            style->props[{name, part, state, id}] = p->Attribute("value");
        }
    }
    // Picture files are named relative to the style file's folder; they are not opened until
    // LoadDataModuleBitmap asks for one.
    for (const TiXmlElement* b = root->FirstChildElement("bitmap"); b; b = b->NextSiblingElement("bitmap"))
        if (b->Attribute("name") && b->Attribute("file"))
            style->bitmaps[Upper(Wide(b->Attribute("name")))] = file.parent_path() / b->Attribute("file");
    return style;
}

// The text of a property of an open theme, for its part and state or the part's state 0.
const std::string* Property(HTHEME hTheme, int part, int state, int id)
{
    ThemeState& s = State();
    std::lock_guard guard(s.lock);
    auto it = s.themes.find(reinterpret_cast<std::uintptr_t>(hTheme));
    if (it == s.themes.end())
        return nullptr;
    const auto& [style, strClass] = it->second;
    // With only state 0 in the file, a request for part 4, state 2 misses first and then finds the
    // entry of part 4, state 0.
    for (int st : {state, 0}) {
        auto p = style->props.find({strClass, part, st, id});
        // The pointer leads into the Style, so it holds only as long as the theme handle or
        // another owner keeps that Style.
        if (p != style->props.end())
            return &p->second;
    }
    return nullptr;
}

// Reading stops at the first thing that is no int: "3 3 2 2" gives four numbers, "3 3 x 2" gives
// two. The callers compare the count with what they need and fail on a difference.
std::vector<int> Numbers(const std::string& text)
{
    std::vector<int> numbers;
    std::istringstream in(text);
    int n = 0;
    while (in >> n)
        numbers.push_back(n);
    return numbers;
}

BOOL IsThemeActiveImpl()
{
    std::lock_guard guard(State().lock);
    return State().active ? TRUE : FALSE;
}

// Each call makes a new handle, to be closed on its own. The handle keeps the style that was
// active when it was opened, so a later SetVisualStyle does not change what it answers.
HTHEME OpenThemeDataImpl(HWND, LPCWSTR pszClassList)
{
    ThemeState& s = State();
    std::lock_guard guard(s.lock);
    if (!s.active || !pszClassList)
        return nullptr;
    const std::wstring strClass = Upper(pszClassList);
    for (const auto& [key, value] : s.active->props)
        if (std::get<0>(key) == strClass) {
            const std::uintptr_t h = s.nNext++;
            s.themes[h] = {s.active, strClass};
            return reinterpret_cast<HTHEME>(h);
        }
    return nullptr; // the style does not draw that class
}

// Dropping the entry lets go of its share of the Style; closing the same handle again gives
// E_INVALIDARG.
HRESULT CloseThemeDataImpl(HTHEME hTheme)
{
    std::lock_guard guard(State().lock);
    return State().themes.erase(reinterpret_cast<std::uintptr_t>(hTheme)) ? S_OK : E_INVALIDARG;
}

HRESULT GetCurrentThemeNameImpl(LPWSTR pszFile, int cchFile, LPWSTR pszColor, int cchColor, LPWSTR pszSize, int cchSize)
{
    std::shared_ptr<const Style> style;
    {
        std::lock_guard guard(State().lock);
        style = State().active;
    }
    if (!style)
        return E_FAIL;
    const std::wstring file(FromNativePath(style->file.string()).GetString());
    // The length must stay below cchFile to leave room for the terminating null: a path of 10
    // characters needs 11.
    if (!pszFile || cchFile <= static_cast<int>(file.size()))
        return E_POINTER;
    std::wcscpy(pszFile, file.c_str());
    // A Style holds no colour scheme or size name, so these come back empty.
    if (pszColor && cchColor > 0)
        pszColor[0] = 0;
    if (pszSize && cchSize > 0)
        pszSize[0] = 0;
    return S_OK;
}

// Serves GetThemeEnumValue as well as GetThemeInt, since enum values are stored as numbers too. On
// failure *piVal keeps its old value.
HRESULT GetThemeIntImpl(HTHEME hTheme, int part, int state, int id, int* piVal)
{
    const std::string* text = Property(hTheme, part, state, id);
    if (!text || !piVal)
        return E_FAIL;
    const std::vector<int> n = Numbers(*text);
    if (n.size() != 1)
        return E_FAIL;
    *piVal = n[0];
    return S_OK;
}

HRESULT GetThemeFilenameImpl(HTHEME hTheme, int part, int state, int id, LPWSTR psz, int cch)
{
    const std::string* text = Property(hTheme, part, state, id);
    if (!text || !psz)
        return E_FAIL;
    const std::wstring name = Utf8ToWide(*text);
    if (cch <= static_cast<int>(name.size()))
        return E_POINTER;
    std::wcscpy(psz, name.c_str());
    return S_OK;
}

// The numbers fill MARGINS in its field order, so "3 3 2 2" means 3 left and right, 2 top and
// bottom. The device context and rectangle play no part.
HRESULT GetThemeMarginsImpl(HTHEME hTheme, HDC, int part, int state, int id, LPCRECT, MARGINS* pMargins)
{
    const std::string* text = Property(hTheme, part, state, id);
    if (!text || !pMargins)
        return E_FAIL;
    const std::vector<int> n = Numbers(*text);
    if (n.size() != 4)
        return E_FAIL;
    *pMargins = MARGINS{n[0], n[1], n[2], n[3]};
    return S_OK;
}

// Red comes first in the text but ends in the lowest byte: "0 0 128" becomes 0x00800000.
HRESULT GetThemeColorImpl(HTHEME hTheme, int part, int state, int id, COLORREF* pColor)
{
    const std::string* text = Property(hTheme, part, state, id);
    if (!text || !pColor)
        return E_FAIL;
    const std::vector<int> n = Numbers(*text);
    if (n.size() != 3)
        return E_FAIL;
    *pColor = RGB(n[0], n[1], n[2]);
    return S_OK;
}

// Naming the PFN type as F makes the compiler check the function's signature before the cast
// erases it. A caller must cast the result back to that same type.
template <class F>
FARPROC Proc(F f)
{
    return reinterpret_cast<FARPROC>(f);
}

} // namespace

BOOL SetVisualStyle(const std::string& nativePath)
{
    // The file is read before the lock is taken, so other threads' theme calls do not wait for it.
    std::shared_ptr<const Style> style = nativePath.empty() ? nullptr : ReadStyle(nativePath);
    std::lock_guard guard(State().lock);
    State().active = style;
    return style || nativePath.empty() ? TRUE : FALSE;
}

HBITMAP LoadDataModuleBitmap(HMODULE hModule, LPCWSTR lpszName)
{
    std::shared_ptr<const Style> style;
    {
        std::lock_guard guard(State().lock);
        auto it = State().modules.find(reinterpret_cast<std::uintptr_t>(hModule));
        if (it == State().modules.end() || !lpszName)
            return nullptr;
        // The copied pointer keeps the Style alive if the module is freed while the picture loads.
        style = it->second;
    }
    auto b = style->bitmaps.find(Upper(lpszName));
    if (b == style->bitmaps.end())
        return nullptr;
    return LoadBitmapFile(b->second);
}

namespace detail {

FARPROC UxThemeProc(LPCSTR name)
{
    static const std::map<std::string, FARPROC> exports = {
        {"IsThemeActive", Proc<PFN_IsThemeActive>(IsThemeActiveImpl)},
        {"OpenThemeData", Proc<PFN_OpenThemeData>(OpenThemeDataImpl)},
        {"CloseThemeData", Proc<PFN_CloseThemeData>(CloseThemeDataImpl)},
        {"GetCurrentThemeName", Proc<PFN_GetCurrentThemeName>(GetCurrentThemeNameImpl)},
        {"GetThemeEnumValue", Proc<PFN_GetThemeEnumValue>(GetThemeIntImpl)},
        {"GetThemeInt", Proc<PFN_GetThemeInt>(GetThemeIntImpl)},
        {"GetThemeFilename", Proc<PFN_GetThemeFilename>(GetThemeFilenameImpl)},
        {"GetThemeMargins", Proc<PFN_GetThemeMargins>(GetThemeMarginsImpl)},
        {"GetThemeColor", Proc<PFN_GetThemeColor>(GetThemeColorImpl)},
    };
    // Names match exactly, letter case included. NULL is caught first because a std::string cannot
    // be made from it.
    auto it = name ? exports.find(name) : exports.end();
    return it == exports.end() ? nullptr : it->second;
}

BOOL FreeDataModule(HMODULE hModule)
{
    std::lock_guard guard(State().lock);
    return State().modules.erase(reinterpret_cast<std::uintptr_t>(hModule)) ? TRUE : FALSE;
}

} // namespace detail
} // namespace plat

// Every successful call reads the file anew and gives a separate handle, with no count per file,
// so each handle needs its own FreeDataModule.
HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE, DWORD dwFlags)
{
    if (!(dwFlags & LOAD_LIBRARY_AS_DATAFILE)) {
        TRACE(L"LoadLibraryEx: %s would run code from a file; only data modules load\n",
              lpLibFileName ? lpLibFileName : L"");
        return nullptr;
    }
    if (!lpLibFileName)
        return nullptr;
    std::shared_ptr<const plat::Style> style = plat::ReadStyle(plat::ToNativePath(lpLibFileName));
    if (!style)
        return nullptr;
    plat::ThemeState& s = plat::State();
    std::lock_guard guard(s.lock);
    const std::uintptr_t h = s.nNext++;
    s.modules[h] = style;
    return reinterpret_cast<HMODULE>(h);
}
