// Scripted tours of the host: a small line-based text of host messages, input events and
// snapshot points, run headless so that a tour of views can be looked at as PNG files.
//
// One command a line; blank lines and lines starting with '#' are skipped:
//   view ID [STOCK]     host message 4113 for a view, with a stock (SH600000, SZ000001, BI500475)
//                       or the view id only
//   text ID TEXT        4113 with a text (kind 1, at most 19 characters), e.g. "text 3100 81"
//   request ID          4114 with a view-request object of the id
//   msg 4118 VALUE      a colour change (1 normal, 2 rise and fall swapped)
//   msg 4119 | msg 4120 the list-mode toggle, the refresh of every panel
//   click X Y           a left click at a point of the host window's client area
//   rclick X Y          a right click there
//   key KEY             a key press and release: A..Z, 0..9, F1..F12, ENTER, ESC, TAB, SPACE,
//                       BACK, DELETE, INSERT, LEFT, RIGHT, UP, DOWN, PGUP, PGDN, HOME, END, or a
//                       virtual-key number
//   answer N            the answer to the next menu, dialog or message box (0 cancels); without
//                       one every such loop is cancelled, so a tour never waits for a person
//   wait MS             runs the message loop for MS milliseconds, so that the market's answers
//                       arrive and timers fire
//   settle MS           runs the message loop until the market has answered every request and
//                       the answers were handled, at most MS milliseconds (then the script fails),
//                       so that a snapshot shows the same picture however fast the machine is
//   snapshot FILE       writes a PNG of the host window (a relative path is taken from the
//                       directory the host was started in)
//   destroy | create    host message 4109, 4108
//   external NAME ARGS...  the window.external call NAME that the page of the newest visible
//                       browser declares, with ARGS in place of its declared arguments when given
#pragma once

#include <optional>
#include <string>
#include <vector>

class CHostSession;

struct HostScriptStep {
    enum class Kind { View, Text, Request, Msg, Click, RightClick, Key, Answer, Wait, Settle, Snapshot, Destroy, Create, External };
    Kind kind = Kind::Wait;
    int nLine = 0;
    int nValue = 0;      // view id, message id, key, answer, milliseconds, x
    int nValue2 = 0;     // y; the value of msg 4118
    std::string strText; // stock, text or file; the name of an external call
    std::vector<std::string> args; // the arguments of an external call
};

// The steps of a script text; nullopt with "NAME:LINE: what is wrong" in *pError.
std::optional<std::vector<HostScriptStep>> ParseHostScript(const std::string& strText, const std::string& strName,
                                                           std::string* pError);
// Reads and parses a script file.
std::optional<std::vector<HostScriptStep>> LoadHostScript(const std::string& strPath, std::string* pError);
// Runs the steps on a started session; relative snapshot paths are taken from strBaseDir.
// FALSE with a message in *pError when a step fails (a snapshot that cannot be written).
bool RunHostScript(CHostSession& session, const std::vector<HostScriptStep>& steps, const std::string& strBaseDir,
                   std::string* pError);
