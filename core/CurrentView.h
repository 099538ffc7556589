// The view id the user is on, for code written before the user profile held it: both functions
// read and write the profile's m_nCurViewId (GetStockProfile, core/StockProfile.h), which new
// code uses directly.
#pragma once

int GetProfileCurViewId();
void SetProfileCurViewId(int nViewId);
