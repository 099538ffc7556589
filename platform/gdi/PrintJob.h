// Inside the drawing layer: the state of a printer DC. Internal.
#pragma once

#include "platform/gdi/DeviceContext.h"

#include <filesystem>
#include <memory>

namespace plat {

struct PrintJob {
    Surface page;                   // the page being drawn
    std::filesystem::path output;   // DOCINFO's output name; empty prints nowhere
    bool bInDoc = false;
    bool bInPage = false;
    int nPagesEnded = 0;            // pages written in this document
};

// GetDeviceCaps of a printer DC.
int PrinterDeviceCaps(const DeviceContext& dc, int index);

} // namespace plat
