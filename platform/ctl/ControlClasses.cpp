/*
 * Keeps the table that ties each built-in control's class name to its window procedure, class
 * style, brush colour and cursor. The procedures are only declared here, so a new control needs a
 * declaration, a row and a definition with the same signature, or the program doesn't link. Both
 * rich edit names lead to one procedure. Windows that pop up over others, such as the combo list,
 * the month calendar and tool tips, carry CS_SAVEBITS. No row asks for a class brush.
 */
#include "platform/ctl/ControlClasses.h"

#include "platform/ctl/commctrl.h"
#include "platform/ctl/richedit.h"
#include "platform/res/Resources.h"
#include "platform/wnd/SysColors.h"

namespace plat::ctl {

// The procedures of the classes, each in the file of its control.
LRESULT ButtonClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT RichEditClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboListClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListViewClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TreeViewClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TabControlClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DateTimeClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT MonthCalendarClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ToolTipClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT WebBrowserClassProc(HWND, UINT, WPARAM, LPARAM);

const std::vector<BuiltinClass>& BuiltinControlClasses()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid. A row without a last value gets the null cursor of the struct's default.
    static const std::vector<BuiltinClass> classes = {
        {WC_BUTTON, ButtonClassProc, CS_DBLCLKS | CS_PARENTDC, -1},
        {WC_STATIC, StaticClassProc, CS_DBLCLKS | CS_PARENTDC, -1},
        {WC_EDIT, EditClassProc, CS_DBLCLKS | CS_PARENTDC, -1, IDC_IBEAM},
        {RICHEDIT_CLASSW, RichEditClassProc, CS_DBLCLKS, -1, IDC_IBEAM},
        {L"RichEdit20A", RichEditClassProc, CS_DBLCLKS, -1, IDC_IBEAM},
        {WC_LISTBOX, ListBoxClassProc, CS_DBLCLKS | CS_PARENTDC, -1},
        {WC_COMBOBOX, ComboBoxClassProc, CS_DBLCLKS | CS_PARENTDC, -1},
        {L"ComboLBox", ComboListClassProc, CS_DBLCLKS | CS_SAVEBITS, -1},
        {WC_SCROLLBAR, ScrollBarClassProc, CS_DBLCLKS | CS_PARENTDC, -1},
        {WC_LISTVIEW, ListViewClassProc, CS_DBLCLKS, -1},
        {WC_TREEVIEW, TreeViewClassProc, CS_DBLCLKS, -1},
        {WC_TABCONTROL, TabControlClassProc, CS_DBLCLKS, -1},
        {DATETIMEPICK_CLASS, DateTimeClassProc, CS_DBLCLKS, -1},
        {L"DtpMonthCal", MonthCalendarClassProc, CS_SAVEBITS, -1},
        {TOOLTIPS_CLASS, ToolTipClassProc, CS_SAVEBITS, -1},
        {L"Shell.Explorer.2", WebBrowserClassProc, CS_DBLCLKS, -1},
    };
    return classes;
}

} // namespace plat::ctl
