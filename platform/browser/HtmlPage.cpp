/*
 * Reads a page's bytes into the plain text, title and external calls that a Page carries. ToUtf8
 * settles the encoding; ParsePage takes UTF-8, has gumbo build a tree from the part before any tag
 * that nests too deep, and walks that tree for the title, the body text and the calls. Walk is the
 * shared traversal, and the visit function handed to it decides which branches are entered.
 * SplitArgs cuts up a call's argument list and leaves quotes on, so that IsQuoted and Unquote can
 * still tell a quoted argument from a bare one.
 */
#include "platform/browser/HtmlPage.h"

#include "platform/base/debug.h"
#include "platform/base/textcodec.h"
#include "platform/browser/PageNesting.h"

#include <gumbo.h>

#include <cctype>
#include <cwctype>

namespace plat::html {
namespace {

// Elements that get lines of their own in the collected text. Table cells are left out:
// CollectText puts a blank after them instead, which keeps the cells of a row on one line.
bool IsBlock(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_BR: case GUMBO_TAG_LI: case GUMBO_TAG_UL:
    case GUMBO_TAG_OL: case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4:
    case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_TR: case GUMBO_TAG_TABLE: case GUMBO_TAG_HR:
    case GUMBO_TAG_PRE: case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_DD:
    case GUMBO_TAG_FORM: case GUMBO_TAG_SECTION: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_HEADER:
    case GUMBO_TAG_FOOTER: case GUMBO_TAG_BUTTON:
        return true;
    default: return false;
    }
}

// Folds a run of blanks into one and drops blanks at the start of the text or of a line. The check
// looks at the end of out, so a run that spans two text nodes still gives one blank.
void AppendText(std::string& out, const char* text)
{
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!out.empty() && out.back() != ' ' && out.back() != '\n')
                out += ' ';
        } else {
            out += c;
        }
    }
}

// Ending a line twice adds only one break, so nested blocks leave no empty lines: "a " becomes
// "a\n" on the first call, and the next changes nothing.
void EndLine(std::string& out)
{
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (!out.empty() && out.back() != '\n')
        out += '\n';
}

const GumboVector* ChildrenOf(const GumboNode* node)
{
    return node->type == GUMBO_NODE_ELEMENT ? &node->v.element.children : nullptr;
}

// Calls visit(node) for node and, when it answers true, for its children, depth first in
// document order, then leave(node) once its children are done. Iterative: a page's depth costs
// no stack.
template <typename Visit, typename Leave>
void Walk(const GumboNode* root, Visit visit, Leave leave)
{
    struct frame_t {
        const GumboNode* node;
        unsigned nNext;
    };
    std::vector<frame_t> stack;
    if (!visit(root))
        return;
    stack.push_back({root, 0});
    while (!stack.empty()) {
        frame_t& top = stack.back();
        const GumboVector* children = ChildrenOf(top.node);
        if (!children || top.nNext >= children->length) {
            leave(top.node);
            stack.pop_back();
            continue;
        }
        // nNext is advanced before the push below, because growing the stack can move the frames
        // and leave top dangling.
        const auto* child = static_cast<const GumboNode*>(children->data[top.nNext++]);
        if (visit(child))
            stack.push_back({child, 0});
    }
}

void CollectText(const GumboNode* root, std::string& out)
{
    const auto visit = [&out](const GumboNode* node) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA || node->type == GUMBO_NODE_WHITESPACE) {
            AppendText(out, node->v.text.text);
            return false;
        }
        if (node->type != GUMBO_NODE_ELEMENT)
            return false;
        const GumboTag tag = node->v.element.tag;
        if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_HEAD || tag == GUMBO_TAG_NOSCRIPT ||
            tag == GUMBO_TAG_TEMPLATE)
            return false;
        if (IsBlock(tag))
            EndLine(out);
        return true;
    };
    // Runs only for nodes that visit let through, and those are elements, so v.element can be read
    // without a type check.
    const auto leave = [&out](const GumboNode* node) {
        const GumboTag tag = node->v.element.tag;
        if (IsBlock(tag))
            EndLine(out);
        else if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH)
            out += ' ';
    };
    Walk(root, visit, leave);
}

void CollectCalls(const GumboNode* root, std::vector<ExternalCall>& calls)
{
    const auto visit = [&calls](const GumboNode* node) {
        if (node->type != GUMBO_NODE_ELEMENT)
            return false;
        if (const GumboAttribute* pName = gumbo_get_attribute(&node->v.element.attributes, "data-external")) {
            ExternalCall call;
            call.strName = Utf8ToWide(pName->value);
            if (const GumboAttribute* pArgs = gumbo_get_attribute(&node->v.element.attributes, "data-args"))
                call.args = SplitArgs(Utf8ToWide(pArgs->value));
            std::string label;
            // The node itself is the root of this walk, so a button ends its own line; the loop
            // below takes that break off again.
            CollectText(node, label);
            while (!label.empty() && (label.back() == '\n' || label.back() == ' '))
                label.pop_back();
            call.strLabel = Utf8ToWide(label);
            if (!call.strName.empty())
                calls.push_back(std::move(call));
        }
        // Going on into the children finds calls nested inside this element as well.
        return true;
    };
    Walk(root, visit, [](const GumboNode*) {});
}

const GumboNode* FindElement(const GumboNode* root, GumboTag tag)
{
    // Once this is set, visit refuses every later node, so the first match in document order
    // stands.
    const GumboNode* pFound = nullptr;
    Walk(
        root,
        [&](const GumboNode* node) {
            if (pFound || node->type != GUMBO_NODE_ELEMENT)
                return false;
            if (node->v.element.tag == tag)
                pFound = node;
            return !pFound;
        },
        [](const GumboNode*) {});
    return pFound;
}

std::string LowerAscii(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The value after "charset=" in text, up to a quote, blank, ';', '>' or line end.
std::string CharsetIn(const std::string& lower)
{
    const std::size_t nAt = lower.find("charset=");
    if (nAt == std::string::npos)
        return std::string();
    std::size_t nStart = nAt + 8;
    while (nStart < lower.size() && (lower[nStart] == '"' || lower[nStart] == '\''))
        ++nStart;
    // The slash in the set ends an unquoted value in a self-closing tag: charset=gbk/> gives gbk.
    const std::size_t nEnd = lower.find_first_of("\"' ;>\r\n/", nStart);
    return lower.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
}

} // namespace

std::string ToUtf8(const std::string& bytes, const std::wstring& headers)
{
    std::string narrow(headers.size(), '\0');
    for (std::size_t i = 0; i < headers.size(); ++i)
        narrow[i] = static_cast<char>(headers[i] & 0x7F);
    std::string charset = CharsetIn(LowerAscii(narrow));
    // The page's own declaration counts only when the headers name no charset, and only within its
    // first 1024 bytes.
    if (charset.empty())
        charset = CharsetIn(LowerAscii(bytes.substr(0, 1024)));
    if (charset == "gbk" || charset == "gb2312" || charset == "gb18030")
        return WideToUtf8(GbkToWide(bytes));
    // Anything else is read as UTF-8; what does not decode shows as replacement characters.
    return WideToUtf8(Utf8ToWide(bytes));
}

Page ParsePage(const std::string& utf8)
{
    Page page;
    const std::size_t nCut = FirstTooDeepTag(utf8);
    page.bCut = nCut != std::string::npos;
    if (page.bCut)
        TRACE(L"browser: the page nests deeper than a reader follows (%d elements); it is shown up to byte %d of "
              L"%d\n",
              static_cast<int>(kMaxPageDepth), static_cast<int>(nCut), static_cast<int>(utf8.size()));
    // Gumbo is given just the bytes before the cut; elements still open there end with the input.
    const std::size_t nLength = page.bCut ? nCut : utf8.size();
    GumboOutput* pOutput = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.data(), nLength);
    if (!pOutput) {
        page.bFailed = true;
        return page;
    }
    if (const GumboNode* pTitle = FindElement(pOutput->root, GUMBO_TAG_TITLE)) {
        std::string title;
        const GumboVector& children = pTitle->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            if (child->type == GUMBO_NODE_TEXT)
                AppendText(title, child->v.text.text);
        }
        while (!title.empty() && title.back() == ' ')
            title.pop_back();
        if (!title.empty() && title.front() == ' ')
            title.erase(0, 1);
        page.strTitle = Utf8ToWide(title);
    }
    std::string text;
    if (const GumboNode* pBody = FindElement(pOutput->root, GUMBO_TAG_BODY))
        CollectText(pBody, text);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    // CollectText adds a cell's blank without looking at what precedes it. An empty first cell
    // after "x\n" leaves "x\n ", the next cell makes it "x\n y", and folding yields "x\ny".
    std::string folded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A line break swallows the blank that began the next line.
        if (text[i] == ' ' && (folded.empty() || folded.back() == '\n'))
            continue;
        folded += text[i];
    }
    page.strText = Utf8ToWide(folded);
    CollectCalls(pOutput->root, page.calls);
    // The tree's strings go away here, so title, text and calls have to be copied out before.
    gumbo_destroy_output(&kGumboDefaultOptions, pOutput);
    return page;
}

// Splits at commas outside quotes and trims blanks and tabs around each piece: 'a,b', 2 gives two
// arguments, 'a,b' with its quotes and 2. A quote that is never closed takes in the rest of the
// text, commas included.
std::vector<std::wstring> SplitArgs(const std::wstring& text)
{
    std::vector<std::wstring> args;
    std::wstring current;
    wchar_t quote = 0;
    bool bAny = false;
    const auto flush = [&] {
        std::size_t b = current.find_first_not_of(L" \t");
        std::size_t e = current.find_last_not_of(L" \t");
        args.push_back(b == std::wstring::npos ? std::wstring() : current.substr(b, e - b + 1));
        current.clear();
    };
    for (wchar_t c : text) {
        bAny = true;
        if (quote) {
            current += c;
            if (c == quote)
                quote = 0;
        } else if (c == L'\'' || c == L'"') {
            quote = c;
            current += c;
        } else if (c == L',') {
            flush();
        } else {
            current += c;
        }
    }
    // Empty text gives no arguments, while a trailing comma gives a last empty one: "a," yields
    // "a" and "".
    if (bAny)
        flush();
    return args;
}

// The minimum of 2 keeps a lone quote, which is both first and last character, from passing as a
// quoted empty string.
bool IsQuoted(const std::wstring& arg)
{
    return arg.size() >= 2 && (arg.front() == L'\'' || arg.front() == L'"') && arg.back() == arg.front();
}

std::wstring Unquote(const std::wstring& arg) { return IsQuoted(arg) ? arg.substr(1, arg.size() - 2) : arg; }

} // namespace plat::html
