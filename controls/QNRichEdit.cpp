/*
 * Offers copying and selecting all from a right-click menu. The constructor loads the rich edit
 * library, since its window class must be registered before the control can be created. The menu
 * is owned by the control itself, so the chosen command returns to its own message map.
 */
#include "controls/QNRichEdit.h"

IMPLEMENT_DYNAMIC(CQNRichEdit, CRichEditCtrl)

BEGIN_MESSAGE_MAP(CQNRichEdit, CRichEditCtrl)
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(ID_QNRICHEDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_QNRICHEDIT_SELECTALL, OnEditSelectAll)
END_MESSAGE_MAP()

CQNRichEdit::CQNRichEdit() { AfxInitRichEdit2(); }

CQNRichEdit::~CQNRichEdit() = default;

BOOL CQNRichEdit::InitRichEdit() { return AfxInitRichEdit2(); }

void CQNRichEdit::OnRButtonDown(UINT, CPoint)
{
    SetFocus();
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendMenu(MF_STRING, ID_QNRICHEDIT_COPY, L"复制");
    menu.AppendMenu(MF_STRING, ID_QNRICHEDIT_SELECTALL, L"全选");
    if (GetSelectionType() == SEL_EMPTY)
        menu.EnableMenuItem(ID_QNRICHEDIT_COPY, MF_BYCOMMAND | MF_GRAYED);
    // TrackPopupMenu wants screen coordinates, which GetCursorPos supplies directly.
    POINT pt{};
    ::GetCursorPos(&pt);
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, this);
    menu.DestroyMenu();
}

void CQNRichEdit::OnEditCopy() { SendMessage(WM_COPY); }

void CQNRichEdit::OnEditSelectAll() { SetSel(0, -1); }
