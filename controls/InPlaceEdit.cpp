#include "controls/InPlaceEdit.h"

CInPlaceEdit* CInPlaceEdit::Open(CGridCtrl*, const CRect&, DWORD, UINT, int, int, LPCTSTR, UINT)
{
    // FIXME: the editor stands on the platform's edit control, which has not arrived yet.
    TRACE(L"CInPlaceEdit: no edit control to edit the cell in\n");
    return nullptr;
}
