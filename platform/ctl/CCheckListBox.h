// CCheckListBox: a list box whose items carry a check box each. Clicking a box, or the space bar
// on the selected item, changes it (for the automatic styles) and tells the parent with
// CLBN_CHKCHANGE. The list is owner-drawn with strings; a list box made without those styles is
// given them when it becomes a check list.
#pragma once

#include "platform/ctl/CListBox.h"

#include <vector>

#define CLBN_CHKCHANGE 40

class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    CCheckListBox() = default;
    using CListBox::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // BS_CHECKBOX, BS_AUTOCHECKBOX, BS_AUTO3STATE or BS_3STATE.
    void SetCheckStyle(UINT nStyle);
    UINT GetCheckStyle() const { return m_nStyle; }
    void SetCheck(int nIndex, int nCheck);
    int GetCheck(int nIndex) const;
    void Enable(int nIndex, BOOL bEnabled = TRUE);
    BOOL IsEnabled(int nIndex) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

private:
    struct ItemState {
        int nCheck = 0;
        bool bEnabled = true;
    };
    void Toggle(int nIndex);
    bool InCheckArea(int nIndex, POINT pt) const;

    UINT m_nStyle = BS_CHECKBOX;
    std::vector<ItemState> m_states; // one per item, kept in step with the list
};
