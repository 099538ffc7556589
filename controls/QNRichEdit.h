// CQNRichEdit: a rich edit for reading, with a context menu of its own that offers only copying
// ("复制", greyed while nothing is selected) and selecting everything ("全选"). The owner creates
// the window itself (CRichEditCtrl::CreateEx) and fills it.
#pragma once

#include "platform/mfc.h"

#define ID_QNRICHEDIT_COPY 103
#define ID_QNRICHEDIT_SELECTALL 106

class CQNRichEdit : public CRichEditCtrl {
    DECLARE_DYNAMIC(CQNRichEdit)
public:
    CQNRichEdit();
    ~CQNRichEdit() override;

    // Loads the rich edit library; its answer.
    virtual BOOL InitRichEdit();

protected:
    // Takes the focus and shows the menu at the cursor; the press goes no further.
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnEditCopy();
    afx_msg void OnEditSelectAll();

    DECLARE_MESSAGE_MAP()
};
