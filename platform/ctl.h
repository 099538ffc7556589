// The controls of the platform layer for the library's code: the MFC wrappers of the standard
// and common controls, dialog data exchange, image lists, and the Win32 constants and records
// of the common controls and the rich edit.
#pragma once

#include "platform/ctl/CButton.h"
#include "platform/ctl/CCheckListBox.h"
#include "platform/ctl/CComboBox.h"
#include "platform/ctl/CDataExchange.h"
#include "platform/ctl/CDateTimeCtrl.h"
#include "platform/ctl/CEdit.h"
#include "platform/ctl/CImageList.h"
#include "platform/ctl/CListBox.h"
#include "platform/ctl/CListCtrl.h"
#include "platform/ctl/CRichEditCtrl.h"
#include "platform/ctl/CScrollBar.h"
#include "platform/ctl/CStatic.h"
#include "platform/ctl/CTabCtrl.h"
#include "platform/ctl/CToolTipCtrl.h"
#include "platform/ctl/CTreeCtrl.h"
#include "platform/ctl/Clipboard.h"
#include "platform/ctl/commctrl.h"
#include "platform/ctl/richedit.h"
