// The drawing layer: the raster engine, GDI functions, the MFC device contexts and GDI objects,
// text through FreeType, the draw recorder for tests and PNG files.
#pragma once

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CClientDC.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CPaintDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/DcStateSaver.h"
#include "platform/gdi/DcUse.h"
#include "platform/gdi/DrawRecorder.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/PrintApi.h"
#include "platform/gdi/Surface.h"
