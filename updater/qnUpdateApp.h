// The updater's application object: it runs the one dialog modally, and the program ends when
// the dialog ends.
#pragma once

#include "platform/mfc.h"

class CqnUpdateApp : public CWinApp {
public:
    CqnUpdateApp();

    // Finds the program's resources in qnUpdate.res beside it, runs the dialog, and answers
    // FALSE so that the program ends with it.
    BOOL InitInstance() override;
    // The program's exit status: the dialog's, or failure when it could not be made.
    int ExitInstance() override;

    int m_nExitCode = 1;

    DECLARE_MESSAGE_MAP()
};
