// CSLVScrollbar: the vertical bar of the short-term alert window, the skinned vertical bar under
// a name of its own.
#pragma once

#include "controls/SkinVerticleScrollbar.h"

class CSLVScrollbar : public CSkinVerticleScrollbar {
public:
    CSLVScrollbar() = default;
};
