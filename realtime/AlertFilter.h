// The user's choice of short-term alert types, kept in sl.ini in the current directory: one
// section per type, named by the type's name, whose key "Name" is 1 for a chosen type, else 0.
// A missing file, section or key counts as 0.
#pragma once

#include "platform/base/wintypes.h"

#include <array>

// The file of the choice, relative to the current directory.
constexpr LPCWSTR ALERT_FILTER_FILE = L".\\sl.ini";

// The subscription mask: bit t - 1 for every type t whose value is not 0.
DWORD ReadAlertTypeMask(LPCWSTR szPath = ALERT_FILTER_FILE);
// Which types the filter dialog shows checked: those whose value is exactly 1.
std::array<BOOL, 24> ReadAlertChoices(LPCWSTR szPath = ALERT_FILTER_FILE);
// Writes every type's value, 1 for a chosen type and 0 for the others. FALSE when the file
// cannot be written.
BOOL WriteAlertChoices(const std::array<BOOL, 24>& choices, LPCWSTR szPath = ALERT_FILTER_FILE);
