// The view id the user is on, as the user profile will hold it: the last id given to
// NotifyViewChanged (0 before the first). The profile takes this value over when it exists;
// views read it to adapt their menus (the panorama's index choice, the list's ranking entry).
#pragma once

int GetProfileCurViewId();
void SetProfileCurViewId(int nViewId);
