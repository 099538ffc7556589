// The parsed resource files of the current folder. Internal to the resource layer.
#pragma once

#include "platform/base/wintypes.h"

#include <optional>
#include <string>
#include <vector>

class TiXmlElement;

namespace plat::detail {

// The root element of a resource file (which must be named rootName), parsed on first use and
// kept until the folder changes; NULL with one diagnostic when it is missing or malformed.
// The element lives while the folder stays; callers keep the returned pointer only for a lookup.
const TiXmlElement* ResourceRoot(const char* fileName, const char* rootName);
// The roots of every file of one kind: <kind>.xml first, then <kind>-<area>.xml in name order, so
// that each area of the library keeps its resources in a file of its own. Files that are missing
// or malformed are left out (each said once).
std::vector<const TiXmlElement*> ResourceRoots(const char* kind, const char* rootName);

// A numeric attribute in nMin..nMax: decimal or 0x hex, optionally after one '-'. nullopt when
// absent, and also, with one diagnostic naming the file, line and attribute, when it is not
// such a number.
std::optional<long long> NumberAttribute(const TiXmlElement& e, const char* name, long long nMin, long long nMax);
std::wstring TextAttribute(const TiXmlElement& e, const char* name);
// The element's id attribute when it is a number in 1..65535 (NumberAttribute's diagnostic otherwise).
std::optional<UINT> IdAttribute(const TiXmlElement& e);

// Serialises lookups against SetResourceFolder.
void LockResources();
void UnlockResources();
struct ResourceLock {
    ResourceLock() { LockResources(); }
    ~ResourceLock() { UnlockResources(); }
    ResourceLock(const ResourceLock&) = delete;
    ResourceLock& operator=(const ResourceLock&) = delete;
};

} // namespace plat::detail
