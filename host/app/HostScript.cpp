/*
 * Reads a script into a list of steps and plays them against a host session. Parsing is all or
 * nothing, so a mistake on the last line is found before a step has run. The run takes one step at
 * a time and handles the messages it causes before the next. A step that opens a menu or dialog
 * does not return until that closes; meanwhile the idle callback of the inner loop takes further
 * steps from the same counter, so steps can nest on the stack. The first error ends the run, and
 * loops still open are then cancelled.
 */
#include "host/app/HostScript.h"

#include "core/ModuleMessages.h"
#include "host/app/HostOptions.h"
#include "host/app/HostSession.h"
#include "host/app/Presenter.h"
#include "platform/base/textcodec.h"
#include "platform/browser/webbrowser.h"
#include "platform/mfc.h"
#include "platform/wnd/Input.h"
#include "platform/wnd/Menu.h"
#include "platform/wnd/ModalHook.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

namespace {

using Kind = HostScriptStep::Kind;

// Base 0 lets the prefix choose the base: "0x1B" is 27 and "010" is 8. The limits have to fit an
// int, since the result is cast to one; on failure *pOut keeps its value.
bool ParseNumber(const std::string& text, long long lo, long long hi, int* pOut)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 0);
    if (errno || *end || v < lo || v > hi)
        return false;
    *pOut = static_cast<int>(v);
    return true;
}

// The virtual key of a key name; 0 for a name the tours do not know.
int VirtualKeyNamed(const std::string& name)
{
    // The virtual keys of letters and digits equal their ASCII codes. This test comes first, so
    // "5" is the digit key (code 53) and not virtual key 5, which has to be written "0x5".
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return name[0];
    // "F8" becomes VK_F1 + 7. "F13" fails the range, matches no name below and ends as 0; a lone
    // "F" was taken as the letter above.
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        if (ParseNumber(name.substr(1), 1, 12, &n))
            return VK_F1 + n - 1;
    }
    static const struct {
        const char* szName;
        int nKey;
    } kKeys[] = {
        {"ENTER", VK_RETURN}, {"ESC", VK_ESCAPE},  {"TAB", VK_TAB},     {"SPACE", VK_SPACE}, {"BACK", VK_BACK},
        {"DELETE", VK_DELETE}, {"INSERT", VK_INSERT}, {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"UP", VK_UP},
        {"DOWN", VK_DOWN},    {"PGUP", VK_PRIOR},  {"PGDN", VK_NEXT},   {"HOME", VK_HOME},   {"END", VK_END},
        {"SHIFT", VK_SHIFT},  {"CTRL", VK_CONTROL}, {"ALT", VK_MENU},
    };
    for (const auto& k : kKeys)
        if (name == k.szName)
            return k.nKey;
    int n = 0;
    // Other keys go by number, so "27" is the same as ESC. 0 is outside the range because it
    // stands for an unknown name.
    return ParseNumber(name, 1, 254, &n) ? n : 0;
}

// Splits the modifier prefix ("CTRL+SHIFT+") off a key name or coordinate; false for a prefix
// that names something else.
bool SplitModifiers(const std::string& text, unsigned* pnModifiers, std::string* pRest)
{
    *pnModifiers = 0;
    std::size_t at = 0;
    // "CTRL+SHIFT+LEFT" moves at from 0 to 5 to 11 and leaves "LEFT". A plus sign at the very end
    // does not count as a separator, so "CTRL+" stays whole and is later refused as a key name.
    for (std::size_t plus; (plus = text.find('+', at)) != std::string::npos && plus + 1 < text.size(); at = plus + 1) {
        const std::string name = text.substr(at, plus - at);
        if (name == "SHIFT")
            *pnModifiers |= SCRIPT_SHIFT;
        else if (name == "CTRL")
            *pnModifiers |= SCRIPT_CTRL;
        else if (name == "ALT")
            *pnModifiers |= SCRIPT_ALT;
        else
            return false;
    }
    *pRest = text.substr(at);
    return true;
}

// The text a key press types, if any: none while Ctrl or Alt is held.
wchar_t TextOfKey(int nKey, unsigned nModifiers)
{
    if (nModifiers & (SCRIPT_CTRL | SCRIPT_ALT))
        return 0;
    // nKey is the upper-case code, so without Shift it is moved to lower case: 'A' types "a".
    if (nKey >= 'A' && nKey <= 'Z')
        return static_cast<wchar_t>((nModifiers & SCRIPT_SHIFT) ? nKey : nKey - 'A' + 'a');
    // Shift makes no difference to digits here: SHIFT+5 still types "5".
    if ((nKey >= '0' && nKey <= '9') || nKey == VK_SPACE)
        return static_cast<wchar_t>(nKey);
    // Enter types a carriage return, the character Windows sends for it in WM_CHAR.
    if (nKey == VK_RETURN)
        return L'\r';
    return 0;
}

// Makes the call on the page of the newest visible browser that shows one; a refusal is told on
// stderr and the tour goes on.
void CallPageExternal(const HostScriptStep& step)
{
    const std::vector<HWND> browsers = plat::BrowserWindows();
    for (auto it = browsers.rbegin(); it != browsers.rend(); ++it) {
        // A page that is still loading is passed over, so a script should wait or settle between
        // opening a page and calling it.
        if (!::IsWindowVisible(*it) || plat::BrowserGetState(*it) != plat::BrowserState::Complete)
            continue;
        std::vector<std::wstring> args;
        for (const std::string& a : step.args)
            args.push_back(plat::Utf8ToWide(a));
        const HRESULT hr = plat::BrowserCallExternal(*it, plat::Utf8ToWide(step.strText), args);
        // Any result but S_OK counts as a refusal, S_FALSE included. It does not touch the error
        // of the run.
        if (hr != S_OK)
            std::fprintf(stderr, "line %d: the page refused external %s (0x%08X)\n", step.nLine, step.strText.c_str(),
                         static_cast<unsigned>(hr));
        // One browser gets the call, even when it refuses; older ones are not tried after it.
        return;
    }
    std::fprintf(stderr, "line %d: no browser shows a page for external %s\n", step.nLine, step.strText.c_str());
}

// Turns the words of one line into one step. The caller raises nLine before each line and owns the
// string behind pError, which must not be null.
struct Parser {
    std::string strName;
    int nLine = 0;
    std::string* pError;

    // Writes a message such as "tour.txt:12: menu takes nothing" and returns false, so that a
    // check can fail with a single return.
    bool Fail(const std::string& what)
    {
        *pError = strName + ":" + std::to_string(nLine) + ": " + what;
        return false;
    }

    // The points of a pointer command (the first coordinate may carry modifiers), and its
    // notches when bWheel.
    bool Pointer(const std::vector<std::string>& w, std::size_t nPoints, bool bWheel, HostScriptStep* pStep)
    {
        const std::string& cmd = w[0];
        // The words expected after the command: 2 for click, 4 for drag, 3 for wheel.
        const std::size_t nWords = nPoints * 2 + (bWheel ? 1 : 0);
        std::string x;
        const char* szUsage = bWheel ? " takes a point X Y of the host window and the notches N"
                              : nPoints == 2 ? " takes two points X1 Y1 X2 Y2 of the host window"
                                             : " takes a point X Y of the host window";
        // The count is tested first, so w[1] exists by the time its modifiers are split off.
        if (w.size() - 1 != nWords || !SplitModifiers(w[1], &pStep->nModifiers, &x))
            return Fail(cmd + szUsage);
        // The first point goes to nValue and nValue2, the second to nValue3 and nValue4; Pointer
        // of the run reads them in the same places.
        int* const values[4] = {&pStep->nValue, &pStep->nValue2, &pStep->nValue3, &pStep->nValue4};
        // The first coordinate is read from x, which has lost its modifier prefix. 8191 is the
        // last pixel of the widest window that --size allows.
        for (std::size_t i = 0; i < nPoints * 2; ++i)
            if (!ParseNumber(i == 0 ? x : w[i + 1], 0, 8191, values[i]))
                return Fail(cmd + szUsage);
        // The wheel has a single point, so nValue3 is free to carry the notches.
        if (bWheel && (!ParseNumber(w[3], -100, 100, &pStep->nValue3) || pStep->nValue3 == 0))
            return Fail(cmd + " takes the notches N (-100 to 100, not 0; negative towards the user)");
        return true;
    }

    // Fills the step while it checks the words, so after a failure the step is half filled and the
    // caller drops it.
    bool Step(const std::vector<std::string>& w, HostScriptStep* pStep)
    {
        static const struct {
            const char* szName;
            Kind kind;
            std::size_t nPoints;
            bool bWheel;
        } kPointer[] = {
            {"move", Kind::Move, 1, false},         {"click", Kind::Click, 1, false},
            {"rclick", Kind::RightClick, 1, false}, {"dblclick", Kind::DoubleClick, 1, false},
            {"rdblclick", Kind::RightDoubleClick, 1, false}, {"drag", Kind::Drag, 2, false},
            {"rdrag", Kind::RightDrag, 2, false},   {"down", Kind::Down, 1, false},
            {"up", Kind::Up, 1, false},             {"rdown", Kind::RightDown, 1, false},
            {"rup", Kind::RightUp, 1, false},       {"wheel", Kind::Wheel, 1, true},
        };
        const std::string& cmd = w[0];
        // Counts the words after the command, both limits included. It stands first in each
        // condition, so that w[1] or w[2] is read only when it exists.
        const auto args = [&](std::size_t lo, std::size_t hi) { return w.size() - 1 >= lo && w.size() - 1 <= hi; };
        pStep->nLine = nLine;
        for (const auto& p : kPointer)
            if (cmd == p.szName) {
                pStep->kind = p.kind;
                return Pointer(w, p.nPoints, p.bWheel, pStep);
            }
        if (cmd == "view" || cmd == "request") {
            pStep->kind = cmd == "view" ? Kind::View : Kind::Request;
            if (!args(1, cmd == "view" ? 2 : 1) || !ParseNumber(w[1], 1, 99999, &pStep->nValue))
                return Fail(cmd + " takes a view id" + (cmd == "view" ? " and an optional stock" : ""));
            // Only view gets here with three words; request was limited to one argument above.
            if (w.size() == 3)
                pStep->strText = w[2];
        } else if (cmd == "text") {
            pStep->kind = Kind::Text;
            if (!args(2, 2) || !ParseNumber(w[1], 1, 99999, &pStep->nValue))
                return Fail("text takes a view id and a text");
            // The limit is in bytes: m_szText of a view request has 20, one of them for the NUL.
            if (w[2].size() > 19)
                return Fail("the text of a view request holds at most 19 characters");
            pStep->strText = w[2];
        } else if (cmd == "msg") {
            pStep->kind = Kind::Msg;
            if (!args(1, 2) || !ParseNumber(w[1], 0, 1000000, &pStep->nValue))
                return Fail("msg takes a message id");
            // Only the messages without a record of their own are sent this way; 4118 carries one
            // number, the other two carry nothing.
            if (pStep->nValue == static_cast<int>(WM_MODULE_COLOR_CHANGED)) {
                if (w.size() != 3 || !ParseNumber(w[2], INT32_MIN, INT32_MAX, &pStep->nValue2))
                    return Fail("msg 4118 takes the colour scheme (1 or 2)");
            } else if (pStep->nValue == static_cast<int>(WM_MODULE_TOGGLE_LIST) ||
                       pStep->nValue == static_cast<int>(WM_MODULE_REFRESH_ALL)) {
                if (w.size() != 2)
                    return Fail("msg " + w[1] + " takes no value");
            } else {
                return Fail("msg sends 4118, 4119 or 4120 (use view, text, request, create or destroy for the rest)");
            }
        } else if (cmd == "key") {
            pStep->kind = Kind::Key;
            std::string name;
            // VirtualKeyNamed answers 0 for an unknown name, so the assignment itself serves as
            // the last check.
            if (!args(1, 1) || !SplitModifiers(w[1], &pStep->nModifiers, &name) || !(pStep->nValue = VirtualKeyNamed(name)))
                return Fail("key takes a key name (A, 5, F8, ENTER, PGDN, CTRL+LEFT, ...) or a virtual-key number");
        } else if (cmd == "type") {
            pStep->kind = Kind::Type;
            // The cast matters: isalnum is undefined for a negative char, which a byte of UTF-8
            // text can be. Keeping to letters and digits lets the run derive each virtual key with
            // toupper.
            if (!args(1, 1) || !std::all_of(w[1].begin(), w[1].end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
                return Fail("type takes letters and digits (type 600036)");
            pStep->strText = w[1];
        } else if (cmd == "answer") {
            pStep->kind = Kind::Answer;
            if (!args(1, 1) || !ParseNumber(w[1], 0, 65535, &pStep->nValue))
                return Fail("answer takes a command, button or control id (0 cancels)");
        } else if (cmd == "menu") {
            pStep->kind = Kind::Menu;
            if (!args(0, 0))
                return Fail("menu takes nothing");
        } else if (cmd == "choose") {
            pStep->kind = Kind::Choose;
            if (w.size() < 2)
                return Fail("choose takes the text of a menu item");
            // The line was split at blanks, so the words are joined again with one space each; an
            // item text with two spaces in a row cannot be matched.
            for (std::size_t i = 1; i < w.size(); ++i)
                pStep->strText += (i > 1 ? " " : "") + w[i];
        } else if (cmd == "wait") {
            pStep->kind = Kind::Wait;
            if (!args(1, 1) || !ParseNumber(w[1], 0, 600000, &pStep->nValue))
                return Fail("wait takes milliseconds (0 to 600000)");
        } else if (cmd == "settle") {
            pStep->kind = Kind::Settle;
            if (!args(1, 1) || !ParseNumber(w[1], 0, 600000, &pStep->nValue))
                return Fail("settle takes the most milliseconds to wait (0 to 600000)");
        } else if (cmd == "snapshot") {
            pStep->kind = Kind::Snapshot;
            if (!args(1, 1))
                return Fail("snapshot takes a file name");
            pStep->strText = w[1];
        } else if (cmd == "external") {
            pStep->kind = Kind::External;
            // Ten words are the command, the call name and eight arguments.
            if (w.size() < 2 || w.size() > 10)
                return Fail("external takes a call name and up to 8 arguments");
            pStep->strText = w[1];
            pStep->args.assign(w.begin() + 2, w.end());
        } else if (cmd == "destroy" || cmd == "create") {
            pStep->kind = cmd == "destroy" ? Kind::Destroy : Kind::Create;
            if (!args(0, 0))
                return Fail(cmd + " takes nothing");
        } else {
            return Fail("unknown command \"" + cmd + "\"");
        }
        return true;
    }
};

} // namespace

std::optional<std::vector<HostScriptStep>> ParseHostScript(const std::string& strText, const std::string& strName,
                                                           std::string* pError)
{
    Parser parser{strName, 0, pError};
    std::vector<HostScriptStep> steps;
    std::istringstream in(strText);
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and comments are counted too, so the number in a message is the line in the
        // file.
        ++parser.nLine;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        // The empty test has to come first, since w[0] does not exist on a blank line. A # starts
        // a comment only at the front of the line; further on it is part of an ordinary word.
        if (w.empty() || w[0][0] == '#')
            continue;
        HostScriptStep step;
        if (!parser.Step(w, &step))
            return std::nullopt;
        steps.push_back(step);
    }
    return steps;
}

std::optional<std::vector<HostScriptStep>> LoadHostScript(const std::string& strPath, std::string* pError)
{
    // Read as raw bytes; a carriage return at a line's end does no harm, because the split into
    // words treats it as a blank.
    std::ifstream file(strPath, std::ios::binary);
    if (!file) {
        *pError = "cannot read the script " + strPath;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseHostScript(text.str(), strPath, pError);
}


namespace {

// The modifier keys of a step as keys held down: pressed when made, released when it goes.
class CHeldModifiers {
public:
    CHeldModifiers(HWND hTop, unsigned nModifiers) : m_hTop(hTop)
    {
        // Presses in the order Ctrl, Shift, Alt. The destructor releases what m_held lists in
        // reverse order, as a hand lets go of a chord.
        for (const auto& [bit, vk] : kKeys)
            if (nModifiers & bit) {
                plat::SendKeyInput(m_hTop, vk, true);
                m_held.push_back(vk);
            }
    }
    ~CHeldModifiers()
    {
        for (auto it = m_held.rbegin(); it != m_held.rend(); ++it)
            plat::SendKeyInput(m_hTop, *it, false);
    }
    // A copy would release the same keys a second time.
    CHeldModifiers(const CHeldModifiers&) = delete;
    CHeldModifiers& operator=(const CHeldModifiers&) = delete;
    // The MK_* flags the mouse messages carry while they are held.
    static UINT MouseFlags(unsigned nModifiers)
    {
        // Alt has no MK_ flag, so for mouse messages it shows only through the key held down.
        return ((nModifiers & SCRIPT_SHIFT) ? MK_SHIFT : 0u) | ((nModifiers & SCRIPT_CTRL) ? MK_CONTROL : 0u);
    }

private:
    static constexpr std::pair<unsigned, UINT> kKeys[] = {
        {SCRIPT_CTRL, VK_CONTROL}, {SCRIPT_SHIFT, VK_SHIFT}, {SCRIPT_ALT, VK_MENU}};
    HWND m_hTop;
    std::vector<UINT> m_held;
};

// One run of a script. A menu, dialog or box that opens without an answer queued for it runs its
// own loop while the script goes on: the loop's idle time runs the next step, so that a step can
// look at it, point into it or close it; when no step is left the run cancels it.
class CScriptRun {
public:
    // Keeps references to the session, the steps and the directory, so all three have to outlive
    // the run.
    CScriptRun(CHostSession& session, const std::vector<HostScriptStep>& steps, const std::string& strBaseDir)
        : m_session(session), m_steps(steps), m_strBaseDir(strBaseDir), m_hTop(session.Frame())
    {
    }

    bool Run(std::string* pError)
    {
        plat::ScopedModalHook hook([this](const plat::ModalRequest& request) { return OnModal(request); });
        // The callback set below captures this object. The former one is put back before Run
        // returns, so that no later loop calls into a run that is gone.
        const plat::ModalIdle previousIdle = plat::GetModalIdle();
        plat::SetModalIdle([this] { OnModalIdle(); });
        // Steps run inside a nested loop have already moved m_nNext on, so this loop continues
        // after them and repeats none.
        while (m_nNext < m_steps.size() && m_error.empty())
            RunNext();
        plat::SetModalIdle(previousIdle);
        *pError = m_error;
        return m_error.empty();
    }

private:
    struct OpenLoop {
        plat::ModalKind kind;
        HWND hWnd; // the dialog or box
        int nCloses = 0;
    };

    bool StepsLeft() const { return m_nNext < m_steps.size() && m_error.empty(); }

    void RunNext()
    {
        // The counter moves on before the step runs: if the step opens a menu, the idle callback
        // calls RunNext again and has to find the following step, not this one.
        const HostScriptStep& step = m_steps[m_nNext++];
        Execute(step);
        plat::PumpUntilIdle();
    }

    int OnModal(const plat::ModalRequest& request)
    {
        // Recorded even when an answer is waiting, so an entry may outlive its loop;
        // CloseInnermost drops such entries when it meets them.
        m_open.push_back({request.kind, request.hWnd});
        // Answers are used in the order they were queued: after "answer 5" and "answer 0" the
        // first loop gets 5 and the second is cancelled.
        if (!m_answers.empty()) {
            const int nAnswer = m_answers.front();
            m_answers.pop_front();
            return nAnswer;
        }
        // Nobody is there to answer once the script is over.
        return StepsLeft() ? plat::kModalNoAnswer : 0;
    }

    // Called when a nested loop has nothing to do. The rest of a gesture goes first, so that a
    // drag is finished before the next step begins; only when neither is left does the run close
    // what is open.
    void OnModalIdle()
    {
        if (!m_pending.empty())
            DeliverNextEvent();
        else if (StepsLeft())
            RunNext();
        else
            CloseInnermost();
    }

    // Cancels the innermost loop still open: a menu ends choosing nothing, a dialog or box is
    // closed as its close button would (and ended outright if it will not go).
    void CloseInnermost()
    {
        // Works from the newest entry back. Entries whose menu or window is already gone are
        // popped until one is found that can still be closed.
        while (!m_open.empty()) {
            OpenLoop& loop = m_open.back();
            if (loop.kind == plat::ModalKind::PopupMenu) {
                // False is taken to mean that no menu is open any more, so the entry is stale and
                // gets popped.
                if (EndMenu())
                    return;
            } else if (::IsWindow(loop.hWnd) && ::IsWindowVisible(loop.hWnd)) {
                // Each idle call makes one attempt: the first three post WM_CLOSE and the fourth
                // calls EndDialog. The entry stays on the list until a later call finds its window
                // gone.
                if (++loop.nCloses <= 3)
                    ::PostMessage(loop.hWnd, WM_CLOSE, 0, 0);
                else
                    ::EndDialog(loop.hWnd, IDCANCEL);
                return;
            }
            m_open.pop_back();
        }
        // A loop of another kind (a drag and drop): Esc, as a user would end it.
        if (!EndMenu()) {
            plat::SendKeyInput(m_hTop, VK_ESCAPE, true);
            plat::SendKeyInput(m_hTop, VK_ESCAPE, false);
        }
    }

    // Script points are relative to the host window, but input is sent by screen position, so that
    // it reaches a pop-up lying over the window.
    POINT ScreenPoint(int x, int y) const
    {
        POINT pt{x, y};
        ::ClientToScreen(m_hTop, &pt);
        return pt;
    }

    // One event of a pointer gesture, and whether the messages it causes are handled before the
    // next one.
    struct MouseEvent {
        plat::MouseAction action;
        plat::MouseButton button;
        POINT pt;
        UINT nFlags;
        int nWheel;
        bool bPump;
    };

    // The next event of the gesture under way. A gesture runs from a queue, so that a loop one
    // of its events opens (a drag and drop that a press and move start) gets the rest of it.
    void DeliverNextEvent()
    {
        // Copied and removed before it is sent: sending may open a loop whose idle callback comes
        // back here, and it must find the next event instead of this one again.
        const MouseEvent e = m_pending.front();
        m_pending.pop_front();
        plat::SendScreenMouseInput(e.action, e.button, e.pt, e.nFlags, e.nWheel);
        if (e.bPump)
            plat::PumpUntilIdle();
    }

    void Pointer(const HostScriptStep& step)
    {
        using plat::MouseAction;
        using plat::MouseButton;
        // Lives until the end of the method, after the queue has run empty, so the keys are down
        // for the whole gesture.
        const CHeldModifiers held(m_hTop, step.nModifiers);
        const POINT pt = ScreenPoint(step.nValue, step.nValue2);
        const UINT nFlags = CHeldModifiers::MouseFlags(step.nModifiers);
        const bool bRight = step.kind == Kind::RightClick || step.kind == Kind::RightDoubleClick ||
                            step.kind == Kind::RightDrag || step.kind == Kind::RightDown || step.kind == Kind::RightUp;
        const MouseButton button = bRight ? MouseButton::Right : MouseButton::Left;
        // Only queues the event; nothing is sent before the loop at the end of the method.
        const auto add = [&](MouseAction action, MouseButton b, POINT at, int nWheel = 0, bool bPump = false) {
            m_pending.push_back({action, b, at, nFlags, nWheel, bPump});
        };
        // The pointer comes to the point before it presses, releases or turns the wheel there.
        add(MouseAction::Move, MouseButton::None, pt);
        switch (step.kind) {
        case Kind::Click:
        case Kind::RightClick:
            add(MouseAction::Down, button, pt);
            add(MouseAction::Up, button, pt);
            break;
        case Kind::DoubleClick:
        case Kind::RightDoubleClick:
            add(MouseAction::Down, button, pt);
            add(MouseAction::Up, button, pt);
            // The second press arrives as a double-click event in place of a second Down, the
            // sequence Windows gives a window: down, up, double click, up.
            add(MouseAction::DoubleClick, button, pt);
            add(MouseAction::Up, button, pt);
            break;
        case Kind::Drag:
        case Kind::RightDrag: {
            add(MouseAction::Down, button, pt);
            const POINT to = ScreenPoint(step.nValue3, step.nValue4);
            // Steps of at most 8 pixels, as a hand moves the pointer, with the messages they
            // cause handled between them.
            const int nDistance = std::max(std::abs(to.x - pt.x), std::abs(to.y - pt.y));
            // Rounds up: 20 pixels give 3 steps, and no distance still gives 1. The cap of 100
            // means that beyond 800 pixels the steps grow longer than 8.
            const int nSteps = std::clamp((nDistance + 7) / 8, 1, 100);
            // Multiplying before dividing makes the last step land exactly on the end point: over
            // 20 pixels the offsets are 6, 13 and 20.
            for (int k = 1; k <= nSteps; ++k)
                add(MouseAction::Move, MouseButton::None,
                    POINT{pt.x + (to.x - pt.x) * k / nSteps, pt.y + (to.y - pt.y) * k / nSteps}, 0, true);
            add(MouseAction::Up, button, to);
            break;
        }
        case Kind::Down:
        case Kind::RightDown:
            add(MouseAction::Down, button, pt);
            break;
        case Kind::Up:
        case Kind::RightUp:
            add(MouseAction::Up, button, pt);
            break;
        case Kind::Wheel:
            // One notch is WHEEL_DELTA (120), so -2 notches are sent as -240.
            add(MouseAction::Wheel, MouseButton::None, pt, step.nValue3 * WHEEL_DELTA);
            break;
        default:
            break;
        }
        // The queue is tested before each event, because a loop opened by one of them may have
        // delivered the rest already.
        while (!m_pending.empty())
            DeliverNextEvent();
    }

    void Fail(const HostScriptStep& step, const std::string& what)
    {
        // A text in m_error makes StepsLeft false, which stops the outer loop and has nested loops
        // cancelled.
        m_error = "line " + std::to_string(step.nLine) + ": " + what;
    }

    void PrintMenu(const HostScriptStep& step)
    {
        const auto levels = plat::GetOpenMenuLevels();
        if (levels.empty()) {
            std::printf("menu: none open (line %d)\n", step.nLine);
            return;
        }
        // Levels are printed counting from 1, in the order the list gives them.
        for (std::size_t n = 0; n < levels.size(); ++n)
            for (const plat::OpenMenuItem& item : levels[n]) {
                if (item.bSeparator) {
                    std::printf("menu %zu: -\n", n + 1);
                    continue;
                }
                const std::string id = item.bSubmenu ? std::string(">") : std::to_string(item.nId);
                std::printf("menu %zu: %s %s%s%s\n", n + 1, id.c_str(), plat::WideToUtf8(item.strText).c_str(),
                            item.bChecked ? " (checked)" : "", item.bGreyed ? " (greyed)" : "");
            }
        // Output to a pipe is buffered in blocks; flushing brings the lines out before the tour
        // goes on.
        std::fflush(stdout);
    }

    // Points at the item and, for a command, clicks it; the deepest level that has the text wins.
    void Choose(const HostScriptStep& step)
    {
        const auto levels = plat::GetOpenMenuLevels();
        if (levels.empty())
            return Fail(step, "no menu is open to choose \"" + step.strText + "\" from");
        const std::wstring text = plat::Utf8ToWide(step.strText);
        // Goes from the last level to the first. The first item with the text decides: if it is
        // greyed, the step fails without trying the levels above.
        for (auto level = levels.rbegin(); level != levels.rend(); ++level)
            for (const plat::OpenMenuItem& item : *level) {
                if (item.bSeparator || item.strText != text)
                    continue;
                if (item.bGreyed)
                    return Fail(step, "the menu item \"" + step.strText + "\" is greyed");
                // The middle of the item, already in screen coordinates, so ScreenPoint is not
                // needed.
                const POINT pt{(item.rcScreen.left + item.rcScreen.right) / 2, (item.rcScreen.top + item.rcScreen.bottom) / 2};
                m_pending.push_back({plat::MouseAction::Move, plat::MouseButton::None, pt, 0, 0, false});
                // Pointing is enough for a submenu; pressing and releasing is kept for commands.
                if (!item.bSubmenu) {
                    m_pending.push_back({plat::MouseAction::Down, plat::MouseButton::Left, pt, 0, 0, false});
                    m_pending.push_back({plat::MouseAction::Up, plat::MouseButton::Left, pt, 0, 0, false});
                }
                while (!m_pending.empty())
                    DeliverNextEvent();
                return;
            }
        Fail(step, "the open menu has no item \"" + step.strText + "\"");
    }

    void Execute(const HostScriptStep& step)
    {
        switch (step.kind) {
        case Kind::View:
            m_session.ShowView(step.nValue, step.strText);
            break;
        case Kind::Text:
            m_session.ShowViewText(step.nValue, step.strText);
            break;
        case Kind::Request:
            m_session.ShowViewObj(step.nValue);
            break;
        case Kind::Msg: {
            // The steps are const, so the message gets the address of a copy that lives until
            // Deliver returns.
            int nValue = step.nValue2;
            if (step.nValue == static_cast<int>(WM_MODULE_COLOR_CHANGED))
                m_session.Deliver(WM_MODULE_COLOR_CHANGED, &nValue, static_cast<int>(sizeof nValue));
            else
                m_session.Deliver(static_cast<UINT>(step.nValue), nullptr, 0);
            break;
        }
        case Kind::Move:
        case Kind::Click:
        case Kind::RightClick:
        case Kind::DoubleClick:
        case Kind::RightDoubleClick:
        case Kind::Drag:
        case Kind::RightDrag:
        case Kind::Down:
        case Kind::Up:
        case Kind::RightDown:
        case Kind::RightUp:
        case Kind::Wheel:
            Pointer(step);
            break;
        case Kind::Key: {
            const CHeldModifiers held(m_hTop, step.nModifiers);
            // The character goes with the press and not with the release, so it is typed once. The
            // modifiers are released when the block ends, after the key itself.
            plat::SendKeyInput(m_hTop, static_cast<UINT>(step.nValue), true, TextOfKey(step.nValue, step.nModifiers));
            plat::SendKeyInput(m_hTop, static_cast<UINT>(step.nValue), false);
            break;
        }
        case Kind::Type:
            // A key's press, the character it types and its release, as from a keyboard.
            for (const char c : step.strText) {
                const UINT vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(c)));
                plat::SendKeyInput(m_hTop, vk, true);
                // Key code 0 with a character sends the text alone. For "a" that is press 65,
                // character "a", release 65; a capital letter is typed without pressing Shift.
                plat::SendKeyInput(m_hTop, 0, true, static_cast<wchar_t>(c));
                plat::SendKeyInput(m_hTop, vk, false);
            }
            break;
        case Kind::Answer:
            // Only queued, so an answer has to stand in the script before the step that opens the
            // menu or dialog.
            m_answers.push_back(step.nValue);
            break;
        case Kind::Menu:
            PrintMenu(step);
            break;
        case Kind::Choose:
            Choose(step);
            break;
        case Kind::Wait:
            m_session.Settle(step.nValue);
            break;
        case Kind::Settle:
            // Unlike wait, which simply lets the time pass, settle fails the run if the market has
            // not finished by then.
            if (!m_session.SettleUntilIdle(step.nValue))
                Fail(step, "the market was still answering after " + std::to_string(step.nValue) + " ms");
            break;
        case Kind::Snapshot:
            // Handles waiting messages first, paints among them, so that the picture shows the
            // result of the steps before it.
            plat::PumpUntilIdle();
            if (!WriteSnapshot(m_hTop, FromLaunchDir(step.strText, m_strBaseDir)))
                Fail(step, "the snapshot was not written");
            break;
        case Kind::Destroy:
            m_session.DestroyMainWnd();
            break;
        case Kind::Create:
            m_session.CreateMainWnd();
            break;
        case Kind::External:
            CallPageExternal(step);
            break;
        }
    }

    CHostSession& m_session;
    const std::vector<HostScriptStep>& m_steps;
    const std::string& m_strBaseDir;
    HWND m_hTop;
    std::size_t m_nNext = 0;
    // Empty as long as the run is going well.
    std::string m_error;
    std::deque<int> m_answers;
    std::vector<OpenLoop> m_open;
    std::deque<MouseEvent> m_pending; // the rest of the gesture under way
};

} // namespace

bool RunHostScript(CHostSession& session, const std::vector<HostScriptStep>& steps, const std::string& strBaseDir,
                   std::string* pError)
{
    // The run object is a temporary and lives until Run has returned, by which time the hook and
    // idle callback that point to it are gone.
    return CScriptRun(session, steps, strBaseDir).Run(pError);
}
