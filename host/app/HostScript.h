// Scripted tours of the host: a small line-based text of host messages, input events and
// snapshot points, run headless so that a tour of views can be looked at as PNG files.
//
// One command a line; blank lines and lines starting with '#' are skipped. Points are in the host
// window; the pointer reaches whatever window lies there on the screen, pop-ups included. A
// modifier prefix (SHIFT+, CTRL+, ALT+, combined as CTRL+SHIFT+) on a key or on a pointer
// command's first coordinate holds those keys down for the gesture.
//   view ID [STOCK]     host message 4113 for a view, with a stock (SH600000, SZ000001, BI500475)
//                       or the view id only
//   text ID TEXT        4113 with a text (kind 1, at most 19 characters), e.g. "text 3100 81"
//   request ID          4114 with a view-request object of the id
//   msg 4118 VALUE      a colour change (1 normal, 2 rise and fall swapped)
//   msg 4119 | msg 4120 the list-mode toggle, the refresh of every panel
//   move X Y            the pointer moves to a point
//   click X Y           a left click there (the pointer moves there first); rclick the right one
//   dblclick X Y        a left double click; rdblclick the right one
//   drag X1 Y1 X2 Y2    the left button pressed at the first point, the pointer moved to the
//                       second in steps, the button released there; rdrag with the right button
//   down X Y | up X Y   the left button pressed or released at a point; rdown, rup the right one
//   wheel X Y N         N notches of the wheel at a point (negative: towards the user)
//   key KEY             a key press and release: A..Z, 0..9, F1..F12, ENTER, ESC, TAB, SPACE,
//                       BACK, DELETE, INSERT, LEFT, RIGHT, UP, DOWN, PGUP, PGDN, HOME, END, SHIFT,
//                       CTRL, ALT, or a virtual-key number
//   type TEXT           types the letters and digits of TEXT as a keyboard does, each key's press,
//                       its character and its release (the keyboard fairy opens on them)
//   answer N            the answer to the next menu, dialog or message box (0 cancels); without
//                       one such a loop stays open and the script goes on inside it
//   menu                prints the open menu's items (id, text, checked, greyed) on stdout
//   choose TEXT         picks the item of the open menu with that text (a submenu opens)
//   wait MS             runs the message loop for MS milliseconds, so that the market's answers
//                       arrive and timers fire
//   settle MS           runs the message loop until the market has answered every request and
//                       the answers were handled, at most MS milliseconds (then the script fails),
//                       so that a snapshot shows the same picture however fast the machine is
//   snapshot FILE       writes a PNG of the host window with the pop-ups over it, open menus and
//                       dialogs as they stand (a relative path is taken from the directory the
//                       host was started in)
//   destroy | create    host message 4109, 4108
//   external NAME ARGS...  the window.external call NAME that the page of the newest visible
//                       browser declares, with ARGS in place of its declared arguments when given
// Whatever menu, dialog or box is still open when the script ends (or fails) is cancelled.
#pragma once

#include <optional>
#include <string>
#include <vector>

class CHostSession;

struct HostScriptStep {
    enum class Kind {
        View, Text, Request, Msg, Move, Click, RightClick, DoubleClick, RightDoubleClick, Drag, RightDrag, Down, Up,
        RightDown, RightUp, Wheel, Key, Type, Answer, Menu, Choose, Wait, Settle, Snapshot, Destroy, Create, External
    };
    Kind kind = Kind::Wait;
    int nLine = 0;
    int nValue = 0;      // view id, message id, key, answer, milliseconds, x
    int nValue2 = 0;     // y; the value of msg 4118
    int nValue3 = 0;     // the second x of a drag; the notches of a wheel
    int nValue4 = 0;     // the second y of a drag
    unsigned nModifiers = 0; // the modifier keys held (HostScriptModifier bits)
    std::string strText; // stock, text or file; the name of an external call; a menu item's text
    std::vector<std::string> args; // the arguments of an external call
};

// The modifier keys of a step.
enum HostScriptModifier : unsigned { SCRIPT_SHIFT = 1, SCRIPT_CTRL = 2, SCRIPT_ALT = 4 };

// The steps of a script text; nullopt with "NAME:LINE: what is wrong" in *pError.
std::optional<std::vector<HostScriptStep>> ParseHostScript(const std::string& strText, const std::string& strName,
                                                           std::string* pError);
// Reads and parses a script file.
std::optional<std::vector<HostScriptStep>> LoadHostScript(const std::string& strPath, std::string* pError);
// Runs the steps on a started session; relative snapshot paths are taken from strBaseDir.
// FALSE with a message in *pError when a step fails (a snapshot that cannot be written, a menu
// item to choose that is not there).
bool RunHostScript(CHostSession& session, const std::vector<HostScriptStep>& steps, const std::string& strBaseDir,
                   std::string* pError);
