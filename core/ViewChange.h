// Telling the host's modules which view the user is on.
#pragma once

struct stockkey_t;

// Sends WM_MODULE_VIEW_CHANGED (4111) with a curview_t of the view id and the key's market and
// first six code characters (all zero without a key) to "MAIN" and then to "QUICKPICK", only when
// the module manager finds both; in every case the id becomes the profile's current view id.
void NotifyViewChanged(const stockkey_t* pKey, int nViewId);
