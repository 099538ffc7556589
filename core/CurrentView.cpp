/*
 * Plain forwards to one profile field; the id is not range-checked.
 */
#include "core/CurrentView.h"

#include "core/StockProfile.h"

int GetProfileCurViewId() { return GetStockProfile()->m_nCurViewId; }
void SetProfileCurViewId(int nViewId) { GetStockProfile()->m_nCurViewId = nViewId; }
