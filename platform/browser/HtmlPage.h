// What the web-browser control shows of a page: its title, its text as lines, and the
// window.external calls it declares. Internal to the browser control.
#pragma once

#include "platform/browser/webbrowser.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat::html {

struct Page {
    std::wstring strTitle;
    std::wstring strText; // lines separated by "\n", blank runs folded
    std::vector<ExternalCall> calls;
    bool bFailed = false;
    bool bCut = false; // the page nested too deep and is shown up to there (kMaxPageDepth)
};

// Parses an HTML document given as UTF-8; scripts and styles are left out of the text. A page
// nesting deeper than kMaxPageDepth elements (FirstTooDeepTag) is read up to where it passes,
// with one debug line.
Page ParsePage(const std::string& utf8);
// The page bytes as UTF-8: decoded by the charset the headers name, else by a charset a <meta>
// names, else as UTF-8. GBK, GB2312 and GB18030 are read as GBK.
std::string ToUtf8(const std::string& bytes, const std::wstring& headers);
// Arguments of data-args: split at commas outside quotes, blanks trimmed.
std::vector<std::wstring> SplitArgs(const std::wstring& text);
bool IsQuoted(const std::wstring& arg);
std::wstring Unquote(const std::wstring& arg);

} // namespace plat::html
