// The modal dialogs the K-line view opens from its menu: the indicator chooser (add, replace or
// edit the parameters of an indicator) and the statistics of a selected interval of bars.
#pragma once

#include "core/QuoteRecords.h"
#include "platform/base/wintypes.h"

class CKData;
class CWnd;

// How the chooser opens: the indicator it shows first and what confirming it does.
struct tech_chooser_t {
    int nInitTechId = -1;   // the indicator selected at first; -1 for the first one
    int nReplaceIndex = -1; // replace mode: the window whose indicator is replaced
    BOOL bAddMode = FALSE;  // confirming adds the chosen indicator as a window
    BOOL bReplaceMode = FALSE; // confirming puts it into window nReplaceIndex
};

// Runs the indicator chooser modally over the user profile; answers the dialog's result.
INT_PTR RunTechChooser(CWnd* pParent, const tech_chooser_t& how);

// Runs the interval statistics of bars nFirst..nLast of a series modally.
void RunIntervalStats(CWnd* pParent, int nKType, int nFirst, int nLast, CKData* pBars, const stockfinance_t* pFinance);
