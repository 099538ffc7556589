// A class in a library of its own, loaded by the run-time class test after start-up.
#include "platform/mfc.h"

class CLateLoadedPanel : public CWnd {
    DECLARE_DYNCREATE(CLateLoadedPanel)
};

IMPLEMENT_DYNCREATE(CLateLoadedPanel, CWnd)
