// The interface the main dialog hands the host with message 4116, for opening the news station.
#pragma once

#include "platform/base/cstring.h"

class ITrellis {
public:
    // Opens or raises the news-station window, then shows the news page of that id (-1: the
    // station's start page).
    virtual void ShowNewsStation(int nNewsId) = 0;
    // When the news window exists, stores the title and sets it as the window's title.
    virtual void SetNewsStationTitle(CString strTitle) = 0;

protected:
    ~ITrellis() = default;
};
