// qnUpdate's message boxes, shown where its user sees them.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// Whether message boxes go to the desktop (the program asks for it) or are answered with their
// default answer at once (the default: the tests' own runs, which a person does not watch).
void ShowBoxesOnDesktop(BOOL bShow);

// AfxMessageBox, shown on the desktop when the program asked for it and there is one (an X or
// Wayland display that SDL opens): the box in a window of its own there, taking that display's
// mouse and keys, until the user answers or closes it (a cancel). Without a desktop the box is
// answered with its default answer, as nobody is there to ask; the text has then reached standard
// error only. Answers the box's answer.
int UpdaterMessageBox(const CString& strText, UINT nType);
