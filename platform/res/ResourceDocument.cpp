/*
 * Turns resource kinds and file names into parsed XML root elements, and reads checked values from
 * their attributes. A lookup by kind settles the list of file names, then fetches the roots
 * through ResourceRoot, which remembers failures as well as parsed documents. The folder and both
 * caches share one lock. Roots point into the cached documents, so a caller must hold ResourceLock
 * until it has finished with the elements; SetResourceFolder empties the caches and frees those
 * documents.
 */
#include "platform/res/ResourceDocument.h"

#include "platform/base/debug.h"
#include "platform/base/textcodec.h"
#include "platform/gdi/GdiApi.h"
#include "platform/res/Resources.h"
#include "platform/res/XmlText.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace plat::detail {
namespace {

struct Documents {
    // Recursive because the calls nest on one thread: a ResourceLock holder calls ResourceRoots,
    // which locks again and calls ResourceRoot, which locks once more.
    std::recursive_mutex lock;
    std::string folder;
    std::map<std::string, std::unique_ptr<TiXmlDocument>> loaded; // null: failed, said once
    std::map<std::string, std::vector<std::string>> kinds;         // kind -> its file names
};

Documents& Docs()
{
    // Never deleted, so a lookup made while static objects are being destroyed at exit still finds
    // a live lock and caches.
    static Documents* docs = new Documents;
    return *docs;
}

std::wstring Wide(const std::string& utf8) { return Utf8ToWide(utf8); }

} // namespace

void LockResources() { Docs().lock.lock(); }
void UnlockResources() { Docs().lock.unlock(); }

const TiXmlElement* ResourceRoot(const char* fileName, const char* rootName)
{
    Documents& d = Docs();
    std::lock_guard guard(d.lock);
    auto it = d.loaded.find(fileName);
    if (it == d.loaded.end()) {
        std::unique_ptr<TiXmlDocument> doc;
        if (d.folder.empty()) {
            TRACE(L"resources: no resource folder is set; cannot read %s\n", Wide(fileName).c_str());
        } else {
            const std::string path = d.folder + "/" + fileName;
            doc = std::make_unique<TiXmlDocument>();
            if (!LoadXmlFile(*doc, path)) {
                if (doc->ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE)
                    TRACE(L"resources: cannot open %s\n", Wide(path).c_str());
                else
                    TRACE(L"resources: %s is malformed at line %d: %s\n", Wide(path).c_str(), doc->ErrorRow(),
                          Wide(doc->ErrorDesc()).c_str());
                doc.reset();
            } else if (!doc->RootElement() || doc->RootElement()->ValueStr() != rootName) {
                TRACE(L"resources: %s has no <%s> root element\n", Wide(path).c_str(), Wide(rootName).c_str());
                doc.reset();
            }
        }
        // A null doc is stored too, so a failed file is neither read nor reported again until the
        // folder is set anew.
        it = d.loaded.emplace(fileName, std::move(doc)).first;
    }
    return it->second ? it->second->RootElement() : nullptr;
}

std::vector<const TiXmlElement*> ResourceRoots(const char* kind, const char* rootName)
{
    Documents& d = Docs();
    std::lock_guard guard(d.lock);
    auto it = d.kinds.find(kind);
    if (it == d.kinds.end()) {
        const std::string base = kind;
        std::vector<std::string> names{base + ".xml"};
        std::vector<std::string> areas;
        std::error_code ec;
        if (!d.folder.empty())
            for (const auto& entry : std::filesystem::directory_iterator(d.folder, ec)) {
                const std::string name = entry.path().filename().string();
                // The 5 stands for "-" and ".xml", so the area must have at least one character:
                // for "menus", "menus-a.xml" has 11 and passes, "menus-.xml" has 10 and does not.
                if (name.size() > base.size() + 5 && name.compare(0, base.size() + 1, base + "-") == 0 &&
                    name.ends_with(".xml"))
                    areas.push_back(name);
            }
        // Directory iteration has no defined order; sorting fixes which file wins when two define
        // the same id.
        std::sort(areas.begin(), areas.end());
        // A folder that lays a kind out in area files alone needs no <kind>.xml; without any file
        // of the kind, the missing main file is what is said.
        if (!areas.empty() && !std::filesystem::exists(d.folder + "/" + names.front(), ec))
            names.clear();
        names.insert(names.end(), areas.begin(), areas.end());
        // The list of names is cached, so an area file added later is not noticed until
        // SetResourceFolder runs again.
        it = d.kinds.emplace(kind, std::move(names)).first;
    }
    std::vector<const TiXmlElement*> roots;
    for (const std::string& name : it->second)
        if (const TiXmlElement* root = ResourceRoot(name.c_str(), rootName))
            roots.push_back(root);
    return roots;
}

std::optional<long long> NumberAttribute(const TiXmlElement& e, const char* name, long long nMin, long long nMax)
{
    const char* text = e.Attribute(name);
    if (!text)
        return std::nullopt;
    std::string_view s(text);
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    // The sign is taken before the prefix, so "-0x10" reads as -16.
    const bool bNegative = !s.empty() && s.front() == '-';
    if (bNegative)
        s.remove_prefix(1);
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // The magnitude alone, so that a second sign ("--5") is refused rather than read.
    unsigned long long magnitude = 0;
    const bool bDigits = !s.empty() && std::isxdigit(static_cast<unsigned char>(s.front()));
    // The whole text must be consumed: "12px" stops early and is refused, as is a bare "0x", which
    // is too short to count as a prefix and stops at the x.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    std::optional<long long> value;
    // For a negative number the limit is the magnitude of nMin, 10 for -10. Negating magnitude - 1
    // and then subtracting 1 reaches even the lowest long long, whose magnitude has no positive
    // counterpart.
    if (bDigits && ec == std::errc() && end == s.data() + s.size()) {
        // Compared as magnitudes, so that no value outside long long is ever formed.
        if (!bNegative && nMax >= 0 && magnitude <= static_cast<unsigned long long>(nMax))
            value = static_cast<long long>(magnitude);
        else if (bNegative && nMin <= 0 && magnitude <= 0ull - static_cast<unsigned long long>(nMin))
            value = magnitude == 0 ? 0 : -static_cast<long long>(magnitude - 1) - 1;
    }
    // The magnitude test checked one end of the range; this checks the other. With 1..65535, "0"
    // passes above and is refused here.
    if (value && *value >= nMin && *value <= nMax)
        return value;
    const TiXmlDocument* pDoc = e.GetDocument();
    TRACE(L"resources: %s line %d: %s=\"%s\" of <%s> is not a number in %lld..%lld\n",
          Wide(pDoc ? pDoc->Value() : "?").c_str(), e.Row(), Wide(name).c_str(), Wide(text).c_str(),
          Wide(e.Value()).c_str(), nMin, nMax);
    return std::nullopt;
}

// A missing attribute and an empty one both give an empty string.
std::wstring TextAttribute(const TiXmlElement& e, const char* name)
{
    const char* text = e.Attribute(name);
    return text ? Wide(text) : std::wstring();
}

std::optional<UINT> IdAttribute(const TiXmlElement& e)
{
    const auto id = NumberAttribute(e, "id", 1, 0xFFFF);
    if (!id)
        return std::nullopt;
    return static_cast<UINT>(*id);
}

} // namespace plat::detail

namespace plat {

void SetResourceFolder(const std::string& path)
{
    auto& d = detail::Docs();
    std::lock_guard guard(d.lock);
    d.folder = path;
    // Paths are joined with "/", so "res//" is kept as "res"; the size test lets the root "/"
    // stand.
    while (d.folder.size() > 1 && d.folder.back() == '/')
        d.folder.pop_back();
    // This frees the documents, and element pointers obtained earlier dangle from here on.
    d.loaded.clear();
    d.kinds.clear();
    ForgetBitmapResources();
}

std::string GetResourceFolder()
{
    auto& d = detail::Docs();
    std::lock_guard guard(d.lock);
    return d.folder;
}

} // namespace plat
