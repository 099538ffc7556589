// The charts' stock dialogs, which the minute and K-line charts open from their context menus:
// the overlay-stock picker ("CAddIndexDlg", template 355) and the sectors of a stock
// ("CBlockDlg", template 360). They come with the K-line charts' dialogs: dialogs of those
// run-time class names that implement the interfaces below. Until they are linked in, the
// commands open nothing and say so in one debug line.
#pragma once

#include "core/StockKey.h"

class CWnd;

class IAddIndexDlg {
public:
    // Before DoModal: the chart's stock.
    virtual void SetCurrentStock(stockkey_t key) = 0;
    // After DoModal: the stock picked; FALSE (out untouched) when none was.
    virtual BOOL GetPickedStock(stockkey_t* pOut) const = 0;

protected:
    ~IAddIndexDlg() = default;
};

class IBlockDlg {
public:
    // Before DoModal: the stock whose sectors are listed.
    virtual void SetBlockStock(stockkey_t key) = 0;

protected:
    ~IBlockDlg() = default;
};

inline constexpr const char* ADD_INDEX_DLG_CLASS = "CAddIndexDlg";
inline constexpr const char* BLOCK_DLG_CLASS = "CBlockDlg";

// Runs the overlay picker modally for a chart showing key. TRUE with the pick in *pPicked when
// the dialog returned a non-zero result and named a stock with a code; FALSE otherwise (also
// when the picker is not available).
BOOL PickOverlayStock(stockkey_t key, stockkey_t* pPicked, CWnd* pParent);
// Runs the sectors dialog of a stock modally; nothing when it is not available.
void ShowStockBlocks(stockkey_t key, CWnd* pParent);
