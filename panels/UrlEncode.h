// Values put into the query of an information-server address.
#pragma once

#include "platform/base/cstring.h"

// The text percent-encoded as UTF-8: letters, digits and "-_.~" stay, every other byte becomes
// %XX, so that a value can never add a parameter or change the address's path.
CString UrlEncode(const CString& strValue);
