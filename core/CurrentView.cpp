#include "core/CurrentView.h"

namespace {

// Read and written on the user-interface thread only.
int g_nCurViewId = 0;

} // namespace

int GetProfileCurViewId() { return g_nCurViewId; }
void SetProfileCurViewId(int nViewId) { g_nCurViewId = nViewId; }
