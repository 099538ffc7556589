#include "panels/UITree.h"

#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/textcodec.h"
#include "platform/res/XmlText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace {

// An attribute read as a decimal integer, saturating at int's range; nothing when it is missing
// or does not start with a number.
bool ReadIntAttribute(const TiXmlElement& e, const char* name, int& out)
{
    const char* text = e.Attribute(name);
    if (!text)
        return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text)
        return false;
    out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return true;
}

// An attribute read as a finite floating-point number; nothing when it is missing, does not
// start with a number, or is infinite or not a number.
bool ReadDoubleAttribute(const TiXmlElement& e, const char* name, double& out)
{
    const char* text = e.Attribute(name);
    if (!text)
        return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Copies GBK text into a tab name of 31 bytes at most, ending before a double-byte character
// that would not fit whole.
void CopyTabName(char (&name)[32], const std::string& gbk)
{
    std::size_t n = 0;
    while (n < gbk.size()) {
        const auto lead = static_cast<unsigned char>(gbk[n]);
        const std::size_t len = (lead >= 0x81 && lead <= 0xFE && n + 1 < gbk.size()) ? 2 : 1;
        if (n + len > sizeof name - 1)
            break;
        n += len;
    }
    std::memcpy(name, gbk.data(), n);
    name[n] = '\0';
}

// The tabs of a "tabParam" value: "id@name" pieces separated by '|'; empty pieces and pieces
// without '@' make no tab.
std::vector<layouttab_t> ParseTabs(const std::string& param, bool bUtf8, int nData)
{
    std::vector<layouttab_t> tabs;
    std::size_t start = 0;
    while (start <= param.size()) {
        std::size_t end = param.find('|', start);
        if (end == std::string::npos)
            end = param.size();
        const std::string piece = param.substr(start, end - start);
        start = end + 1;
        const std::size_t at = piece.find('@');
        if (piece.empty() || at == std::string::npos)
            continue;
        layouttab_t tab;
        const std::string idText = piece.substr(0, at);
        const long long id = std::strtoll(idText.c_str(), nullptr, 10);
        tab.id = id > INT_MAX ? INT_MAX : id < INT_MIN ? INT_MIN : static_cast<int>(id);
        const std::string nameText = piece.substr(at + 1);
        CopyTabName(tab.name, bUtf8 ? plat::WideToGbk(plat::Utf8ToWide(nameText)) : nameText);
        tab.selected = tab.id == nData;
        tabs.push_back(tab);
    }
    return tabs;
}

struct parse_state_t {
    bool bUtf8 = false;
    int nNodes = 0;
};

} // namespace

int LayoutTrunc(double value)
{
    if (!(value > INT_MIN))
        return std::isnan(value) ? 0 : INT_MIN;
    if (!(value < INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

namespace QN {

CUITree::~CUITree() = default;

layoutnode_t* CUITree::NewNode()
{
    m_nodes.push_back(std::make_unique<layoutnode_t>());
    return m_nodes.back().get();
}

BOOL CUITree::ListNodes(std::vector<layoutnode_t*>& list) const
{
    list.clear();
    if (!root)
        return FALSE;
    std::deque<layoutnode_t*> queue{root};
    while (!queue.empty()) {
        layoutnode_t* pNode = queue.front();
        queue.pop_front();
        list.push_back(pNode);
        if (pNode->first)
            queue.push_back(pNode->first);
        if (pNode->second)
            queue.push_back(pNode->second);
    }
    return TRUE;
}

namespace {

// Where a split falls between from and to for the share the first child had: its extent over the
// distance from its start to the second child's end. A share that cannot be computed (the second
// child ends where the first begins, or before) splits in the middle.
double SplitAt(double from, double to, double firstExtent, double divisor)
{
    double share = divisor > 0 ? firstExtent / divisor : 0.5;
    if (!std::isfinite(share))
        share = 0.5;
    const double split = from + share * (to - from);
    return std::isfinite(split) ? split : from + 0.5 * (to - from);
}

} // namespace

void CUITree::Relayout(layoutnode_t* pNode)
{
    if (!pNode)
        return;
    layoutnode_t* a = pNode->first;
    layoutnode_t* b = pNode->second;
    // A node with no room along its split (a window of no size, as a page is before its first
    // real size and while minimised) cannot hold a proportion: its children keep the rectangles
    // they have, so the next real size divides it as before.
    const bool bRoom = pNode->position == LAYOUT_STACKED       ? pNode->bottom > pNode->top
                       : pNode->position == LAYOUT_SIDE_BY_SIDE ? pNode->right > pNode->left
                                                                : true;
    if (a && b && bRoom) {
        if (pNode->position == LAYOUT_STACKED) {
            const double split = SplitAt(pNode->top, pNode->bottom, a->bottom - a->top, b->bottom - a->top);
            a->left = b->left = pNode->left;
            a->right = b->right = pNode->right;
            a->top = pNode->top;
            a->bottom = b->top = split;
            b->bottom = pNode->bottom;
        } else if (pNode->position == LAYOUT_SIDE_BY_SIDE) {
            const double split = SplitAt(pNode->left, pNode->right, a->right - a->left, b->right - a->left);
            a->top = b->top = pNode->top;
            a->bottom = b->bottom = pNode->bottom;
            a->left = pNode->left;
            a->right = b->left = split;
            b->right = pNode->right;
        }
        Relayout(a);
        Relayout(b);
    }
    LayoutTabs(pNode);
}

void CUITree::LayoutTabs(layoutnode_t* pNode)
{
    const std::size_t n = pNode->tabs.size();
    if (n == 0)
        return;
    const double w = std::trunc((pNode->right - pNode->left) / static_cast<double>(n));
    for (std::size_t i = 0; i < n; ++i) {
        layouttab_t& tab = pNode->tabs[i];
        tab.left = pNode->left + static_cast<double>(i) * w;
        tab.right = pNode->left + static_cast<double>(i + 1) * w;
        tab.top = pNode->bottom - LAYOUT_TAB_HEIGHT;
        tab.bottom = pNode->bottom;
    }
}

void CUITree::MakeRoot(double left, double top, double right, double bottom)
{
    m_nodes.clear();
    root = NewNode();
    root->left = left;
    root->top = top;
    root->right = right;
    root->bottom = bottom;
    root->index = 1;
}

namespace {

// Builds the node of an element and, depth first, its children into nodes (which owns them).
// FALSE when the element nests deeper than LAYOUT_MAX_DEPTH or the file holds more than
// LAYOUT_MAX_NODES nodes.
bool ParseNode(const TiXmlElement& e, layoutnode_t& node, int nDepth, parse_state_t& state,
               std::vector<std::unique_ptr<layoutnode_t>>& nodes)
{
    if (nDepth > LAYOUT_MAX_DEPTH || ++state.nNodes > LAYOUT_MAX_NODES)
        return false;
    ReadIntAttribute(e, "index", node.index);
    ReadDoubleAttribute(e, "left", node.left);
    ReadDoubleAttribute(e, "top", node.top);
    ReadDoubleAttribute(e, "right", node.right);
    ReadDoubleAttribute(e, "bottom", node.bottom);
    ReadIntAttribute(e, "data", node.data);
    ReadIntAttribute(e, "position", node.position);
    if (const char* tabParam = e.Attribute("tabParam"))
        node.tabs = ParseTabs(tabParam, state.bUtf8, node.data);
    QN::CUITree::LayoutTabs(&node);
    const TiXmlElement* pLeft = e.FirstChildElement("leftNode");
    const TiXmlElement* pRight = e.FirstChildElement("rightNode");
    if (!pLeft || !pRight)
        return true;
    nodes.push_back(std::make_unique<layoutnode_t>());
    layoutnode_t* a = nodes.back().get();
    nodes.push_back(std::make_unique<layoutnode_t>());
    layoutnode_t* b = nodes.back().get();
    if (!ParseNode(*pLeft, *a, nDepth + 1, state, nodes) || !ParseNode(*pRight, *b, nDepth + 1, state, nodes))
        return false;
    a->parent = b->parent = &node;
    a->sibling = b;
    b->sibling = a;
    node.first = a;
    node.second = b;
    return true;
}

} // namespace

BOOL CUITree::LoadXml(const std::string& strPath)
{
    const CString path(strPath.c_str());
    const std::optional<std::string> bytes = plat::ReadFileBytes(path);
    if (!bytes) {
        TRACE(L"layout: %s cannot be read\n", path.GetString());
        return FALSE;
    }
    // Two levels above the root node: the document's own and "splitter".
    if (plat::XmlNestingDepth(*bytes, LAYOUT_MAX_DEPTH + 2) > LAYOUT_MAX_DEPTH + 2) {
        TRACE(L"layout: %s nests deeper than %d nodes\n", path.GetString(), LAYOUT_MAX_DEPTH);
        return FALSE;
    }
    TiXmlDocument doc;
    if (!plat::ParseXmlText(doc, *bytes, strPath, TIXML_ENCODING_LEGACY)) {
        TRACE(L"layout: %s: %hs\n", path.GetString(), doc.ErrorDesc());
        return FALSE;
    }
    const TiXmlElement* pSplitter = doc.FirstChildElement("splitter");
    const TiXmlElement* pRoot = pSplitter ? pSplitter->FirstChildElement("root") : nullptr;
    if (!pRoot) {
        TRACE(L"layout: %s has no splitter/root\n", path.GetString());
        return FALSE;
    }
    parse_state_t state;
    state.bUtf8 = plat::DeclaresUtf8(*bytes, doc);
    std::vector<std::unique_ptr<layoutnode_t>> nodes;
    nodes.push_back(std::make_unique<layoutnode_t>());
    layoutnode_t* pNewRoot = nodes.back().get();
    if (!ParseNode(*pRoot, *pNewRoot, 1, state, nodes)) {
        TRACE(L"layout: %s is larger than %d nodes or deeper than %d\n", path.GetString(), LAYOUT_MAX_NODES,
              LAYOUT_MAX_DEPTH);
        return FALSE;
    }
    m_nodes = std::move(nodes);
    root = pNewRoot;
    return TRUE;
}

} // namespace QN
