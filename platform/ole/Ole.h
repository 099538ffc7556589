// OLE's data exchange within the process: data sources and objects, drop targets and the
// drag-and-drop loop.
#pragma once

#include "platform/ole/COleDataObject.h"
#include "platform/ole/COleDataSource.h"
#include "platform/ole/COleDropTarget.h"
#include "platform/ole/DragDrop.h"
#include "platform/ole/OleDefs.h"
