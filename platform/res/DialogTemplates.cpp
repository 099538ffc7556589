// Dialog templates from dialogs.xml.
#include "platform/base/debug.h"
#include "platform/base/textcodec.h"
#include "platform/res/ResourceDocument.h"
#include "platform/res/Resources.h"
#include "platform/res/StyleNames.h"

#include <tinyxml.h>

namespace plat {
namespace {

using detail::NumberAttribute;

// A style attribute; false (with a diagnostic) when it names something unknown.
bool ReadStyle(const TiXmlElement& e, const char* name, UINT nDialog, DWORD* pStyle)
{
    const char* text = e.Attribute(name);
    std::string bad;
    const auto style = detail::ParseStyle(text ? text : "", &bad);
    if (!style) {
        TRACE(L"resources: dialog %u: unknown style \"%s\" in %s (line %d)\n", nDialog, Utf8ToWide(bad).c_str(),
              Utf8ToWide(name).c_str(), e.Row());
        return false;
    }
    *pStyle = *style;
    return true;
}

// x, y, width and height; false (with a diagnostic) when one is missing or out of range. Positions
// and sizes have the ranges of a dialog template's 16-bit fields, so no edge overflows a LONG.
bool ReadRect(const TiXmlElement& e, UINT nDialog, bool bPositionOptional, RECT* pRect)
{
    // The position may be left out only as a pair: with x alone this is false and the next test
    // refuses the element.
    const bool bNoPosition = bPositionOptional && !e.Attribute("x") && !e.Attribute("y");
    if ((!bNoPosition && (!e.Attribute("x") || !e.Attribute("y"))) || !e.Attribute("width") || !e.Attribute("height")) {
        TRACE(L"resources: dialog %u: <%s> at line %d needs x, y, width and height\n", nDialog,
              Utf8ToWide(e.Value()).c_str(), e.Row());
        return false;
    }
    const auto x = bNoPosition ? std::optional<long long>(0) : NumberAttribute(e, "x", -0x8000, 0x7FFF);
    const auto y = bNoPosition ? std::optional<long long>(0) : NumberAttribute(e, "y", -0x8000, 0x7FFF);
    const auto w = NumberAttribute(e, "width", 0, 0x7FFF), h = NumberAttribute(e, "height", 0, 0x7FFF);
    if (!x || !y || !w || !h)
        return false;
    // A rectangle stores edges, not sizes: x 10 and width 200 give left 10 and right 210. The
    // largest possible edge is 32767 + 32767 = 65534.
    const LONG left = static_cast<LONG>(*x), top = static_cast<LONG>(*y);
    *pRect = RECT{left, top, left + static_cast<LONG>(*w), top + static_cast<LONG>(*h)};
    return true;
}

// Builds the whole template or nothing: the first bad attribute or child answers nullopt and drops
// the controls read so far. Controls keep the order of their elements.
std::optional<DialogTemplate> ReadDialog(const TiXmlElement& e, UINT nId)
{
    DialogTemplate t;
    t.nId = nId;
    t.strCaption = detail::TextAttribute(e, "caption");
    RECT rc;
    // A dialog may leave out its position and then gets 0, 0; controls pass false below and must
    // state theirs.
    if (!ReadRect(e, nId, true, &rc) || !ReadStyle(e, "style", nId, &t.dwStyle) ||
        !ReadStyle(e, "exstyle", nId, &t.dwExStyle))
        return std::nullopt;
    t.pt = POINT{rc.left, rc.top};
    // Turns the edges back into a size: 210 - 10 gives the width 200 again.
    t.sz = SIZE{rc.right - rc.left, rc.bottom - rc.top};
    for (const TiXmlElement* c = e.FirstChildElement(); c; c = c->NextSiblingElement()) {
        // A misspelt element refuses the whole dialog rather than silently losing one control.
        if (c->ValueStr() != "control") {
            TRACE(L"resources: dialog %u: unexpected <%s> at line %d\n", nId, Utf8ToWide(c->Value()).c_str(), c->Row());
            return std::nullopt;
        }
        DialogControlTemplate ctl;
        ctl.strClass = detail::TextAttribute(*c, "class");
        if (ctl.strClass.empty() || !c->Attribute("id")) {
            TRACE(L"resources: dialog %u: the control at line %d needs a class and an id (-1..65535)\n", nId, c->Row());
            return std::nullopt;
        }
        const auto id = NumberAttribute(*c, "id", -1, 0xFFFF);
        if (!id)
            return std::nullopt;
        // -1 is kept as its 16-bit form, so the ids -1 and 65535 are the same to whoever reads the
        // template.
        ctl.nId = static_cast<UINT>(*id == -1 ? 0xFFFF : *id);
        ctl.strText = detail::TextAttribute(*c, "text");
        if (!ReadRect(*c, nId, false, &ctl.rc) || !ReadStyle(*c, "style", nId, &ctl.dwStyle) ||
            !ReadStyle(*c, "exstyle", nId, &ctl.dwExStyle))
            return std::nullopt;
        t.controls.push_back(std::move(ctl));
    }
    return t;
}

} // namespace

std::optional<DialogTemplate> LoadDialogTemplate(UINT nId)
{
    // Held through ReadDialog as well, which still reads the element found here.
    detail::ResourceLock lock;
    for (const TiXmlElement* root : detail::ResourceRoots("dialogs", "dialogs"))
        for (const TiXmlElement* e = root->FirstChildElement("dialog"); e; e = e->NextSiblingElement("dialog"))
            if (detail::IdAttribute(*e) == nId)
                return ReadDialog(*e, nId);
    TRACE(L"resources: dialog template %u is in no dialogs file\n", nId);
    return std::nullopt;
}

} // namespace plat
