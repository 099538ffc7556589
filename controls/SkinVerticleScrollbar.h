// CSkinVerticleScrollbar: the skinned vertical scroll bar (CSkinScrollbar) of a window that
// scrolls up and down. It sends WM_VSCROLL to its target; a release over an arrow steps a line
// only when that arrow was pressed. Thumb range 17 .. n - 57 of a bar n high; positions map onto
// n - 74 pixels, so the thumb reaches the down arrow. Background RGB(74, 82, 107).
#pragma once

#include "controls/SkinScrollbar.h"

class CSkinVerticleScrollbar : public CSkinScrollbar {
public:
    CSkinVerticleScrollbar();
};

