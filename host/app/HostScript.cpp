#include "host/app/HostScript.h"

#include "core/ModuleMessages.h"
#include "host/app/HostOptions.h"
#include "host/app/HostSession.h"
#include "host/app/Presenter.h"
#include "platform/base/textcodec.h"
#include "platform/browser/webbrowser.h"
#include "platform/mfc.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

namespace {

using Kind = HostScriptStep::Kind;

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
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return name[0];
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
    };
    for (const auto& k : kKeys)
        if (name == k.szName)
            return k.nKey;
    int n = 0;
    return ParseNumber(name, 1, 254, &n) ? n : 0;
}

// The text a key press types, if any.
wchar_t TextOfKey(int nKey)
{
    if (nKey >= 'A' && nKey <= 'Z')
        return static_cast<wchar_t>(nKey - 'A' + 'a');
    if ((nKey >= '0' && nKey <= '9') || nKey == VK_SPACE)
        return static_cast<wchar_t>(nKey);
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
        if (!::IsWindowVisible(*it) || plat::BrowserGetState(*it) != plat::BrowserState::Complete)
            continue;
        std::vector<std::wstring> args;
        for (const std::string& a : step.args)
            args.push_back(plat::Utf8ToWide(a));
        const HRESULT hr = plat::BrowserCallExternal(*it, plat::Utf8ToWide(step.strText), args);
        if (hr != S_OK)
            std::fprintf(stderr, "line %d: the page refused external %s (0x%08X)\n", step.nLine, step.strText.c_str(),
                         static_cast<unsigned>(hr));
        return;
    }
    std::fprintf(stderr, "line %d: no browser shows a page for external %s\n", step.nLine, step.strText.c_str());
}

struct Parser {
    std::string strName;
    int nLine = 0;
    std::string* pError;

    bool Fail(const std::string& what)
    {
        *pError = strName + ":" + std::to_string(nLine) + ": " + what;
        return false;
    }

    bool Step(const std::vector<std::string>& w, HostScriptStep* pStep)
    {
        const std::string& cmd = w[0];
        const auto args = [&](std::size_t lo, std::size_t hi) { return w.size() - 1 >= lo && w.size() - 1 <= hi; };
        pStep->nLine = nLine;
        if (cmd == "view" || cmd == "request") {
            pStep->kind = cmd == "view" ? Kind::View : Kind::Request;
            if (!args(1, cmd == "view" ? 2 : 1) || !ParseNumber(w[1], 1, 99999, &pStep->nValue))
                return Fail(cmd + " takes a view id" + (cmd == "view" ? " and an optional stock" : ""));
            if (w.size() == 3)
                pStep->strText = w[2];
        } else if (cmd == "text") {
            pStep->kind = Kind::Text;
            if (!args(2, 2) || !ParseNumber(w[1], 1, 99999, &pStep->nValue))
                return Fail("text takes a view id and a text");
            if (w[2].size() > 19)
                return Fail("the text of a view request holds at most 19 characters");
            pStep->strText = w[2];
        } else if (cmd == "msg") {
            pStep->kind = Kind::Msg;
            if (!args(1, 2) || !ParseNumber(w[1], 0, 1000000, &pStep->nValue))
                return Fail("msg takes a message id");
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
        } else if (cmd == "click" || cmd == "rclick") {
            pStep->kind = cmd == "click" ? Kind::Click : Kind::RightClick;
            if (!args(2, 2) || !ParseNumber(w[1], 0, 8191, &pStep->nValue) || !ParseNumber(w[2], 0, 8191, &pStep->nValue2))
                return Fail(cmd + " takes a point X Y of the host window");
        } else if (cmd == "key") {
            pStep->kind = Kind::Key;
            if (!args(1, 1) || !(pStep->nValue = VirtualKeyNamed(w[1])))
                return Fail("key takes a key name (A, 5, F8, ENTER, PGDN, ...) or a virtual-key number");
        } else if (cmd == "answer") {
            pStep->kind = Kind::Answer;
            if (!args(1, 1) || !ParseNumber(w[1], 0, 65535, &pStep->nValue))
                return Fail("answer takes a command, button or control id (0 cancels)");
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
        ++parser.nLine;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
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
    std::ifstream file(strPath, std::ios::binary);
    if (!file) {
        *pError = "cannot read the script " + strPath;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseHostScript(text.str(), strPath, pError);
}

bool RunHostScript(CHostSession& session, const std::vector<HostScriptStep>& steps, const std::string& strBaseDir,
                   std::string* pError)
{
    // Every modal loop gets the answer queued for it, or a cancel: nobody is there to answer.
    std::deque<int> answers;
    plat::ScopedModalHook hook([&](const plat::ModalRequest&) {
        if (answers.empty())
            return 0;
        const int nAnswer = answers.front();
        answers.pop_front();
        return nAnswer;
    });
    const HWND hTop = session.Frame();
    const auto click = [&](plat::MouseButton button, POINT pt) {
        plat::SendMouseInput(hTop, plat::MouseAction::Down, button, pt);
        plat::SendMouseInput(hTop, plat::MouseAction::Up, button, pt);
    };
    for (const HostScriptStep& step : steps) {
        switch (step.kind) {
        case Kind::View:
            session.ShowView(step.nValue, step.strText);
            break;
        case Kind::Text:
            session.ShowViewText(step.nValue, step.strText);
            break;
        case Kind::Request:
            session.ShowViewObj(step.nValue);
            break;
        case Kind::Msg: {
            int nValue = step.nValue2;
            if (step.nValue == static_cast<int>(WM_MODULE_COLOR_CHANGED))
                session.Deliver(WM_MODULE_COLOR_CHANGED, &nValue, static_cast<int>(sizeof nValue));
            else
                session.Deliver(static_cast<UINT>(step.nValue), nullptr, 0);
            break;
        }
        case Kind::Click:
        case Kind::RightClick:
            click(step.kind == Kind::Click ? plat::MouseButton::Left : plat::MouseButton::Right,
                  POINT{step.nValue, step.nValue2});
            break;
        case Kind::Key:
            plat::SendKeyInput(hTop, static_cast<UINT>(step.nValue), true, TextOfKey(step.nValue));
            plat::SendKeyInput(hTop, static_cast<UINT>(step.nValue), false);
            break;
        case Kind::Answer:
            answers.push_back(step.nValue);
            break;
        case Kind::Wait:
            session.Settle(step.nValue);
            break;
        case Kind::Settle:
            if (!session.SettleUntilIdle(step.nValue)) {
                *pError = "line " + std::to_string(step.nLine) + ": the market was still answering after " +
                          std::to_string(step.nValue) + " ms";
                return false;
            }
            break;
        case Kind::Snapshot:
            plat::PumpUntilIdle();
            if (!WriteSnapshot(hTop, FromLaunchDir(step.strText, strBaseDir))) {
                *pError = "line " + std::to_string(step.nLine) + ": the snapshot was not written";
                return false;
            }
            break;
        case Kind::Destroy:
            session.DestroyMainWnd();
            break;
        case Kind::Create:
            session.CreateMainWnd();
            break;
        case Kind::External:
            CallPageExternal(step);
            break;
        }
        plat::PumpUntilIdle();
    }
    return true;
}
