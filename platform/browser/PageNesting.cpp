#include "platform/browser/PageNesting.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

namespace plat::html {
namespace {

using Names = std::initializer_list<std::string_view>;

template <typename Range>
bool IsOneOf(std::string_view name, const Range& names)
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Elements without content.
constexpr std::string_view kVoid[] = {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image", "img",
                         "input", "keygen", "link", "meta", "param", "source", "track", "wbr"};
// Elements whose text runs to their end tag without any element inside.
constexpr std::string_view kRawText[] = {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes",
                            "noscript", "plaintext"};
// Formatting elements, which a reader opens again after something else closed them.
constexpr std::string_view kFormatting[] = {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong",
                               "tt", "u"};
// Elements whose start closes an open paragraph.
constexpr std::string_view kClosesParagraph[] = {"address", "article", "aside", "blockquote", "center", "details", "dialog", "dir",
                                    "div", "dl", "dd", "dt", "fieldset", "figcaption", "figure", "footer", "form",
                                    "h1", "h2", "h3", "h4", "h5", "h6", "header", "hgroup", "hr", "li", "listing",
                                    "main", "menu", "nav", "ol", "p", "pre", "section", "summary", "table", "ul"};
constexpr std::string_view kHeadings[] = {"h1", "h2", "h3", "h4", "h5", "h6"};
// Elements that end the search for what a start tag closes.
constexpr std::string_view kScope[] = {"applet", "button", "caption", "html", "marquee", "object", "table", "td", "template", "th"};
// Elements after which the formatting elements opened inside are forgotten when they close.
constexpr std::string_view kMarkers[] = {"applet", "caption", "marquee", "object", "td", "template", "th"};
// Start tags before which a reader does not open the formatting elements again.
constexpr std::string_view kNoReopen[] = {"caption", "col", "colgroup", "dd", "dt", "li", "table", "tbody", "td",
                                          "tfoot", "th", "thead", "tr", "html", "head", "body", "frameset"};
// Elements that exist once: a second start tag adds nothing.
constexpr std::string_view kOnce[] = {"html", "head", "body", "frameset"};

struct open_t {
    std::string strName;
    std::string strAttributes; // raw text, to tell like formatting elements apart
    int nMarkers = 0;          // open marker elements below and including it
};

class CNesting {
public:
    std::size_t Depth() const { return m_open.size() + m_active.size(); }
    bool InForeign() const { return m_nForeign > 0; }

    void Start(const std::string& name, std::string_view attributes, bool bSelfClosing)
    {
        if (IsOneOf(name, kVoid) || (bSelfClosing && m_nForeign > 0))
            return;
        if (IsOneOf(name, kOnce) && Find(name) != npos)
            return;
        if (IsOneOf(name, kClosesParagraph))
            Close({"p"}, {});
        if (name == "li")
            Close({"li"}, {"ul", "ol"});
        else if (name == "dd" || name == "dt")
            Close({"dd", "dt"}, {"dl"});
        else if (name == "td" || name == "th")
            CloseInTable({"td", "th"}, {"tr"});
        else if (name == "tr")
            CloseInTable({"tr"}, {"tbody", "thead", "tfoot"});
        else if (name == "tbody" || name == "thead" || name == "tfoot")
            CloseInTable({"tbody", "thead", "tfoot"}, {});
        else if (name == "option")
            Close({"option"}, {"select"});
        else if (name == "optgroup")
            Close({"option", "optgroup"}, {"select"});
        else if (name == "a" || name == "nobr")
            End(name); // a link inside a link closes the first
        if (IsOneOf(name, kHeadings) && !m_open.empty() && IsOneOf(m_open.back().strName, kHeadings))
            m_open.pop_back();
        if (!IsOneOf(name, kClosesParagraph) && !IsOneOf(name, kNoReopen))
            Reopen();
        const int nMarkers = (m_open.empty() ? 0 : m_open.back().nMarkers) + (IsOneOf(name, kMarkers) ? 1 : 0);
        m_open.push_back({name, std::string(attributes), nMarkers});
        if (name == "svg" || name == "math")
            ++m_nForeign;
    }

    void End(const std::string& name)
    {
        if (const std::size_t nAt = Find(name); nAt != npos) {
            PopTo(nAt);
            return;
        }
        // A formatting element closed earlier by something else: the reader no longer reopens it.
        for (auto it = m_active.rbegin(); it != m_active.rend(); ++it)
            if (it->strName == name) {
                m_active.erase(std::next(it).base());
                return;
            }
    }

    // A reader opens the formatting elements closed implicitly again before text and before most
    // start tags: each is a new element of the page.
    void Reopen()
    {
        m_nReopened += m_active.size();
        for (open_t& element : m_active)
            m_open.push_back(std::move(element));
        m_active.clear();
    }
    // Elements opened again so far.
    std::size_t Reopened() const { return m_nReopened; }

private:
    static constexpr std::size_t npos = std::string::npos;

    std::size_t Find(std::string_view name) const
    {
        for (std::size_t i = m_open.size(); i-- > 0;)
            if (m_open[i].strName == name)
                return i;
        return npos;
    }

    // Closes the innermost open element named one of names, unless a scope element or one of
    // stops lies above it.
    void Close(Names names, Names stops) { CloseBefore(names, stops, true); }
    // The same for the parts of a table, which close the cells inside them: only the table or one
    // of stops ends the search.
    void CloseInTable(Names names, Names stops) { CloseBefore(names, stops, false); }

    void CloseBefore(Names names, Names stops, bool bScope)
    {
        for (std::size_t i = m_open.size(); i-- > 0;) {
            const std::string& open = m_open[i].strName;
            if (IsOneOf(open, names)) {
                PopTo(i);
                return;
            }
            if ((bScope && IsOneOf(open, kScope)) || IsOneOf(open, stops) || open == "table" || open == "template" ||
                open == "html")
                return;
        }
    }

    // Pops the open elements from index nAt on; the formatting elements above it stay active.
    void PopTo(std::size_t nAt)
    {
        for (std::size_t i = nAt; i < m_open.size(); ++i) {
            if (m_open[i].strName == "svg" || m_open[i].strName == "math")
                --m_nForeign;
            if (i > nAt && IsOneOf(m_open[i].strName, kFormatting))
                Activate(std::move(m_open[i]));
        }
        m_open.resize(nAt);
        // What was opened inside a closed cell or caption is forgotten with it.
        const int nMarkers = m_open.empty() ? 0 : m_open.back().nMarkers;
        while (!m_active.empty() && m_active.back().nMarkers > nMarkers)
            m_active.pop_back();
    }

    // Keeps a formatting element for reopening; of three like ones already kept, the first goes.
    void Activate(open_t element)
    {
        int nLike = 0;
        std::size_t nFirst = npos;
        for (std::size_t i = m_active.size(); i-- > 0 && m_active[i].nMarkers == element.nMarkers;)
            if (m_active[i].strName == element.strName && m_active[i].strAttributes == element.strAttributes) {
                ++nLike;
                nFirst = i;
            }
        if (nLike >= 3)
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(nFirst));
        m_active.push_back(std::move(element));
    }

    std::vector<open_t> m_open;
    std::vector<open_t> m_active; // formatting elements closed implicitly, which a reader reopens
    int m_nForeign = 0;           // open svg and math elements, in which "/>" closes
    std::size_t m_nReopened = 0;
};

constexpr std::size_t kReopenMargin = 4096;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The offset just past the first case-blind occurrence of "</name" from nFrom; the page's length
// when there is none.
std::size_t PastEndTag(std::string_view html, std::size_t nFrom, const std::string& name)
{
    for (std::size_t i = html.find("</", nFrom); i != std::string_view::npos; i = html.find("</", i + 2)) {
        std::size_t j = 0;
        while (j < name.size() && i + 2 + j < html.size() &&
               std::tolower(static_cast<unsigned char>(html[i + 2 + j])) == name[j])
            ++j;
        if (j == name.size())
            return i + 2 + j;
    }
    return html.size();
}

std::size_t Past(std::string_view html, std::size_t nFrom, std::string_view end)
{
    const std::size_t nAt = html.find(end, nFrom);
    return nAt == std::string_view::npos ? html.size() : nAt + end.size();
}

} // namespace

std::size_t FirstTooDeepTag(std::string_view html, std::size_t nMaxDepth)
{
    CNesting nesting;
    const std::size_t n = html.size();
    for (std::size_t i = 0; i < n;) {
        // Text up to the next tag: the reader opens the closed formatting elements again.
        const std::size_t nNext = std::min(html.find('<', i), n);
        if (std::any_of(html.begin() + static_cast<std::ptrdiff_t>(i), html.begin() + static_cast<std::ptrdiff_t>(nNext),
                        [](char c) { return !IsBlank(c); }))
            nesting.Reopen();
        // Reopened elements are new ones: past one for each byte read (and a margin), the page
        // would grow faster than its text.
        if (nesting.Reopened() > nNext + kReopenMargin)
            return i;
        i = nNext;
        if (i >= n)
            break;
        const std::size_t nTag = i;
        if (html.compare(i, 4, "<!--") == 0) {
            i = Past(html, i + 4, "-->");
            continue;
        }
        if (i + 1 < n && (html[i + 1] == '!' || html[i + 1] == '?')) {
            i = Past(html, i + 2, ">");
            continue;
        }
        const bool bEnd = i + 1 < n && html[i + 1] == '/';
        std::size_t j = i + (bEnd ? 2 : 1);
        if (j >= n || !IsLetter(html[j])) {
            i = j;
            continue;
        }
        std::string name;
        for (; j < n && !IsBlank(html[j]) && html[j] != '/' && html[j] != '>'; ++j)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[j])));
        // The attributes, up to the '>' outside a quoted value.
        const std::size_t nAttributes = j;
        bool bAfterEquals = false;
        for (; j < n && html[j] != '>'; ++j) {
            if (html[j] == '=') {
                bAfterEquals = true;
            } else if (bAfterEquals && (html[j] == '"' || html[j] == '\'')) {
                j = std::min(html.find(html[j], j + 1), n - 1);
                bAfterEquals = false;
            } else if (!IsBlank(html[j])) {
                bAfterEquals = false;
            }
        }
        if (j >= n)
            break; // a tag the page never ends is no element
        const bool bSelfClosing = j > nAttributes && html[j - 1] == '/';
        i = j + 1;
        if (bEnd) {
            nesting.End(name);
            continue;
        }
        const bool bClosed = bSelfClosing && nesting.InForeign();
        nesting.Start(name, html.substr(nAttributes, j - nAttributes), bSelfClosing);
        if (nesting.Depth() > nMaxDepth || nesting.Reopened() > nTag + kReopenMargin)
            return nTag;
        if (IsOneOf(name, kRawText) && !bClosed) {
            i = name == "plaintext" ? n : PastEndTag(html, i, name);
            nesting.End(name);
        }
    }
    return std::string_view::npos;
}

} // namespace plat::html
