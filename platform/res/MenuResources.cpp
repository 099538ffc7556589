// Menus from menus.xml.
#include "platform/base/debug.h"
#include "platform/base/textcodec.h"
#include "platform/res/ResourceDocument.h"
#include "platform/res/Resources.h"
#include "platform/wnd/Menu.h"

#include <tinyxml.h>

namespace plat {
namespace {

// An absent or unreadable attribute counts as off, so checked="0" means the same as leaving it
// out.
bool Flag(const TiXmlElement& e, const char* name)
{
    const auto v = detail::NumberAttribute(e, name);
    return v && *v != 0;
}

// The check, grey and column-break flags of an item or popup; false (with a diagnostic) for an
// unknown break.
bool StateFlags(const TiXmlElement& e, UINT nMenu, UINT* pFlags)
{
    *pFlags = (Flag(e, "checked") ? MF_CHECKED : 0u) | (Flag(e, "grayed") ? MF_GRAYED : 0u);
    const char* brk = e.Attribute("break");
    if (!brk)
        return true;
    // Copied into a string so that == compares the text and not the pointers.
    const std::string kind = brk;
    if (kind == "column")
        *pFlags |= MF_MENUBREAK;
    else if (kind == "bar")
        *pFlags |= MF_MENUBARBREAK;
    else {
        TRACE(L"resources: menu %u: break=\"%s\" at line %d is neither \"column\" nor \"bar\"\n", nMenu,
              Utf8ToWide(kind).c_str(), e.Row());
        return false;
    }
    return true;
}

// Fills hMenu with the items below e; false (with a diagnostic) on a malformed item.
bool Fill(HMENU hMenu, const TiXmlElement& e, UINT nMenu)
{
    // Items are appended in document order, and a failure leaves those already added in hMenu. The
    // caller must therefore destroy the menu when this returns false, as both callers here do.
    for (const TiXmlElement* c = e.FirstChildElement(); c; c = c->NextSiblingElement()) {
        const std::string& kind = c->ValueStr();
        if (kind == "separator") {
            AppendMenu(hMenu, MF_SEPARATOR, 0, nullptr);
        } else if (kind == "item") {
            const auto id = detail::IdAttribute(*c);
            if (!id) {
                // IdAttribute is silent when the attribute is absent, so this line is what reports
                // a forgotten id.
                TRACE(L"resources: menu %u: the item at line %d needs an id (1..65535)\n", nMenu, c->Row());
                return false;
            }
            UINT nFlags;
            if (!StateFlags(*c, nMenu, &nFlags))
                return false;
            AppendMenu(hMenu, MF_STRING | nFlags, *id, detail::TextAttribute(*c, "text").c_str());
        } else if (kind == "popup") {
            UINT nFlags;
            if (!StateFlags(*c, nMenu, &nFlags))
                return false;
            // A popup carries no id of its own; its children are filled by recursion, to whatever
            // depth the file nests them.
            HMENU hSub = CreatePopupMenu();
            if (!Fill(hSub, *c, nMenu)) {
                // hSub is not yet attached to hMenu, so destroying hMenu further up would not
                // reach it.
                DestroyMenu(hSub);
                return false;
            }
            AppendMenu(hMenu, MF_POPUP | nFlags, reinterpret_cast<UINT_PTR>(hSub), detail::TextAttribute(*c, "text").c_str());
        } else {
            TRACE(L"resources: menu %u: unexpected <%s> at line %d\n", nMenu, Utf8ToWide(kind).c_str(), c->Row());
            return false;
        }
    }
    return true;
}

} // namespace

HMENU LoadMenuResource(UINT nId)
{
    // Held until the menu is built, because the elements walked here belong to documents that
    // SetResourceFolder frees.
    detail::ResourceLock lock;
    for (const TiXmlElement* root : detail::ResourceRoots("menus", "menus"))
        for (const TiXmlElement* e = root->FirstChildElement("menu"); e; e = e->NextSiblingElement("menu")) {
            // An empty optional differs from every number, so a menu without a usable id is passed
            // over. The first match decides: if it is malformed the load fails, and later files
            // are not tried.
            if (detail::IdAttribute(*e) != nId)
                continue;
            HMENU hMenu = CreateMenu();
            if (!Fill(hMenu, *e, nId)) {
                DestroyMenu(hMenu);
                return nullptr;
            }
            return hMenu;
        }
    TRACE(L"resources: menu %u is in no menus file\n", nId);
    return nullptr;
}

} // namespace plat

HMENU LoadMenu(HINSTANCE, LPCWSTR lpMenuName)
{
    if (!IS_INTRESOURCE(lpMenuName)) {
        TRACE(L"LoadMenu: menus are kept by id; \"%s\" is a name\n", lpMenuName);
        return nullptr;
    }
    // An integer resource carries the id in the pointer value itself, so it is converted back and
    // never dereferenced.
    return plat::LoadMenuResource(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpMenuName)));
}
